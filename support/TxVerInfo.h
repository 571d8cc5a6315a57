#pragma once

// Reads the version resource of a program file and builds the window caption from it.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// The file has no version information.
class ENoVerInfoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The version information cannot be read, or has no translation table.
class EVerInfoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The version information has no fixed part of full length.
class eNoFixeVerInfo : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fixed part of a version block: thirteen 32-bit fields, 52 bytes.
struct TVSFixedFileInfo {
    uint32_t dwSignature;
    uint32_t dwStrucVersion;
    uint32_t dwFileVersionMS;
    uint32_t dwFileVersionLS;
    uint32_t dwProductVersionMS;
    uint32_t dwProductVersionLS;
    uint32_t dwFileFlagsMask;
    uint32_t dwFileFlags;
    uint32_t dwFileOS;
    uint32_t dwFileType;
    uint32_t dwFileSubtype;
    uint32_t dwFileDateMS;
    uint32_t dwFileDateLS;
};
static_assert(sizeof(TVSFixedFileInfo) == 52);

// Keys of the string table, indexed by GetStringInfo.
inline constexpr const char* VerInfoKeys[10] = {
    "CompanyName",     "FileDescription",  "FileVersion", "InternalName",   "LegalCopyright",
    "LegalTrademarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments"};

// The version information of one file, read whole when the reader is made. Translation and
// FixedInfo point into VerBuffer and live as long as the reader. Construction raises
// ENoVerInfoError, EVerInfoError or eNoFixeVerInfo; a reader that exists is complete.
class TVerInfoRes {
public:
    explicit TVerInfoRes(const std::string& AFileName);
    TVerInfoRes(const TVerInfoRes&) = delete;
    TVerInfoRes& operator=(const TVerInfoRes&) = delete;

    // The value of VerInfoKeys[Key] in the string table of the first translation; empty when
    // the key is missing (or out of range).
    std::string GetStringInfo(uint8_t Key) const;
    std::string GetProductName() const { return GetStringInfo(7); }
    // The fixed part's file version as "%d.%d.%d.%d".
    std::string GetFileVersion() const;

    uint32_t VerHandle = 0;
    int32_t VerSize = 0;
    std::vector<uint8_t> VerBuffer;
    const uint32_t* Translation = nullptr;  // low 16 bits language, high 16 bits code page
    const TVSFixedFileInfo* FixedInfo = nullptr;
    std::vector<std::string> FileFlags;  // names of the set flags, in a fixed order
    std::string VerFileName;

private:
    void ReadVersionInfo();
    void ReadFixedInfo();
    void ReadFileFlags();
};

// "Product 1.2.2.0": the product name, a space and the file version of AFileName. Raises the
// reader's errors.
std::string GetVersionCaption(const std::string& AFileName);

// "%d.%d.%d.%d" of the four 16-bit halves.
std::string VersionToString(uint32_t MS, uint32_t LS);
