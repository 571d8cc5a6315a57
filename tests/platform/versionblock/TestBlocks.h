#pragma once

// Version blocks the tests start from: a complete one like a program's, and helpers to read
// the little-endian fields of a block.

#include "VersionBlockWriter.h"

#include <cstdint>
#include <cstring>
#include <vector>

inline TVersionInfo SampleVersionInfo()
{
    TVersionInfo info;
    ParseVersionNumber("1.2.3.4", info.Fixed.FileVersionMS, info.Fixed.FileVersionLS);
    ParseVersionNumber("5.6.7.8", info.Fixed.ProductVersionMS, info.Fixed.ProductVersionLS);
    info.Fixed.FileFlagsMask = 0x3F;
    info.Fixed.FileOS = 4;
    info.Fixed.FileType = 1;
    info.Strings = {{"CompanyName", "Demo Company"},
                    {"ProductName", "Demo Product"},
                    {"Comments", ""},
                    {"FileDescription", "Grüße 温度"}};
    return info;
}

inline uint16_t Get16(const std::vector<uint8_t>& B, size_t At)
{
    return static_cast<uint16_t>(B.at(At) | B.at(At + 1) << 8);
}
inline uint32_t Get32(const void* P)
{
    uint32_t v;
    std::memcpy(&v, P, 4);
    return v;
}
inline void Set16(std::vector<uint8_t>& B, size_t At, uint16_t V)
{
    B.at(At) = static_cast<uint8_t>(V & 0xFF);
    B.at(At + 1) = static_cast<uint8_t>(V >> 8);
}
