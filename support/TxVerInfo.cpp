#include "TxVerInfo.h"

#include "SysUtils.h"
#include "VersionBlock.h"

#include <bit>
#include <cstdint>

// FixedInfo and Translation read the block's little-endian fields in place.
static_assert(std::endian::native == std::endian::little);

TVerInfoRes::TVerInfoRes(const std::string& AFileName) : VerFileName(AFileName)
{
    ReadVersionInfo();
    ReadFixedInfo();
    ReadFileFlags();
}

void TVerInfoRes::ReadVersionInfo()
{
    VerSize = static_cast<int32_t>(GetFileVersionInfoSize(VerFileName, VerHandle));
    if (VerSize <= 0) throw ENoVerInfoError("No Version Info Available.");
    VerBuffer.assign(static_cast<size_t>(VerSize), 0);
    if (!GetFileVersionInfo(VerFileName, VerHandle, static_cast<uint32_t>(VerSize),
                            VerBuffer.data()))
        throw EVerInfoError("Cannot obtain version info.");
    const void* ptr = nullptr;
    uint32_t len = 0;
    // An empty table has no first entry to read; it counts as no table at all.
    if (!VerQueryValue(VerBuffer.data(), "\\VarFileInfo\\Translation", ptr, len) || len < 4)
        throw EVerInfoError("No language info.");
    Translation = static_cast<const uint32_t*>(ptr);
}

void TVerInfoRes::ReadFixedInfo()
{
    const void* ptr = nullptr;
    uint32_t len = 0;
    if (!VerQueryValue(VerBuffer.data(), "\\", ptr, len) || len < sizeof(TVSFixedFileInfo))
        throw eNoFixeVerInfo("No fixed file info");
    FixedInfo = static_cast<const TVSFixedFileInfo*>(ptr);
}

void TVerInfoRes::ReadFileFlags()
{
    const uint32_t flags = FixedInfo->dwFileFlags & FixedInfo->dwFileFlagsMask;
    static constexpr struct {
        uint32_t Bit;
        const char* Name;
    } kFlags[] = {
        {0x02, "Pre-release"}, {0x08, "Private build"}, {0x20, "Special build"}, {0x01, "Debug"}};
    for (const auto& f : kFlags)
        if (flags & f.Bit) FileFlags.emplace_back(f.Name);
}

std::string TVerInfoRes::GetStringInfo(uint8_t Key) const
{
    if (Key >= std::size(VerInfoKeys)) return {};
    // The path carries its own NUL terminator, as the query expects a C string.
    const std::string path =
        Format("%s%.4x%.4x\\%s%s", {"\\StringFileInfo\\", *Translation & 0xFFFF, *Translation >> 16,
                                    VerInfoKeys[Key], std::string(1, '\0')});
    std::string value;
    return VerQueryString(VerBuffer.data(), path, value) ? value : std::string();
}

std::string TVerInfoRes::GetFileVersion() const
{
    return VersionToString(FixedInfo->dwFileVersionMS, FixedInfo->dwFileVersionLS);
}

std::string VersionToString(uint32_t MS, uint32_t LS)
{
    return Format("%d.%d.%d.%d", {MS >> 16, MS & 0xFFFF, LS >> 16, LS & 0xFFFF});
}

std::string GetVersionCaption(const std::string& AFileName)
{
    const TVerInfoRes info(AFileName);
    return info.GetProductName() + " " + info.GetFileVersion();
}
