#pragma once

// The results file of a sweep: created anew (an existing file is emptied), written through
// one buffer, and closed with every write and the close itself checked, so a full disk or a
// vanished folder is reported instead of leaving a silently short file.

#include <string>
#include <string_view>

class TResultsFile {
public:
    TResultsFile() = default;
    TResultsFile(const TResultsFile&) = delete;
    TResultsFile& operator=(const TResultsFile&) = delete;
    // Writes what is buffered and closes without reporting: the failure that unwound the run
    // is the one to show.
    ~TResultsFile();

    // Creates or empties the file; raises std::runtime_error naming the path and the cause.
    void Open(const std::string& Path);
    bool IsOpen() const { return FFd >= 0; }

    // Appends to the buffer; the buffer goes to the file when it fills and at Close.
    void Write(std::string_view Text)
    {
        FBuffer.append(Text);
        if (FBuffer.size() >= FlushSize) Flush();
    }
    std::string& Buffer() { return FBuffer; }
    void FlushIfFull()
    {
        if (FBuffer.size() >= FlushSize) Flush();
    }

    void Flush();
    // Writes what is buffered and closes; raises on any failure of either.
    void Close();

private:
    static constexpr size_t FlushSize = 64 * 1024;
    int FFd = -1;
    std::string FPath;
    std::string FBuffer;
};
