#include "ResultsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {
[[noreturn]] void Fail(const char* What, const std::string& Path, int Err)
{
    throw std::runtime_error(std::string(What) + " \"" + Path + "\": " + std::strerror(Err));
}
}  // namespace

TResultsFile::~TResultsFile()
{
    if (FFd < 0) return;
    // A run that failed keeps the lines it wrote: they go out before the file is closed.
    try {
        Flush();
    } catch (...) {
    }
    ::close(FFd);
}

void TResultsFile::Open(const std::string& Path)
{
    if (FFd >= 0) Close();
    FPath = Path;
    FBuffer.clear();
    FBuffer.reserve(FlushSize + 1024);
    FFd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FFd < 0) Fail("Cannot create file", Path, errno);
}

void TResultsFile::Flush()
{
    const char* p = FBuffer.data();
    size_t left = FBuffer.size();
    while (left > 0) {
        const ssize_t n = ::write(FFd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write file", FPath, errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    FBuffer.clear();
}

void TResultsFile::Close()
{
    if (FFd < 0) return;
    try {
        Flush();
    } catch (...) {
        ::close(FFd);
        FFd = -1;
        throw;
    }
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0) Fail("Cannot close file", FPath, errno);
}
