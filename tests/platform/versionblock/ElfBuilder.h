#pragma once

// Minimal ELF64 little-endian files with chosen sections, written from scratch so the tests can
// also make them wrong in every way that matters to a reader (offsets past the end, a broken
// name table, truncation) without depending on the system's binutils.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

struct TElfSectionSpec {
    std::string Name;
    std::vector<uint8_t> Data;
    uint32_t Type = 1;  // PROGBITS; 8 is NOBITS
};

struct TElfImage {
    std::vector<uint8_t> Bytes;
    // Where things are, for tests that break them.
    uint64_t SectionTable = 0;       // e_shoff
    std::vector<uint64_t> DataAt;    // file offset of each spec's data
    std::vector<uint64_t> HeaderAt;  // file offset of each spec's section header
    uint64_t NamesHeaderAt = 0;      // section header of the name table

    void Put16(uint64_t At, uint16_t V) { std::memcpy(&Bytes[At], &V, 2); }
    void Put32(uint64_t At, uint32_t V) { std::memcpy(&Bytes[At], &V, 4); }
    void Put64(uint64_t At, uint64_t V) { std::memcpy(&Bytes[At], &V, 8); }

    bool Write(const std::string& File) const
    {
        std::ofstream out(File, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(Bytes.data()),
                  static_cast<std::streamsize>(Bytes.size()));
        return static_cast<bool>(out.flush());
    }
};

// Offsets inside the headers, from the ELF64 format.
namespace ElfField {
constexpr uint64_t Class = 4, Data = 5, ShOff = 40, ShEntSize = 58, ShNum = 60, ShStrNdx = 62;
constexpr uint64_t ShName = 0, ShType = 4, ShOffset = 24, ShSize = 32, ShLink = 40;
}  // namespace ElfField

inline TElfImage BuildElf(const std::vector<TElfSectionSpec>& Sections)
{
    TElfImage img;
    img.Bytes.assign(64, 0);
    const uint8_t ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
    std::memcpy(img.Bytes.data(), ident, sizeof ident);
    img.Put16(16, 2);   // executable
    img.Put16(18, 62);  // x86-64
    img.Put32(20, 1);   // version
    img.Put16(52, 64);  // e_ehsize

    std::string names(1, '\0');
    std::vector<uint32_t> nameAt;
    for (const auto& s : Sections) {
        nameAt.push_back(static_cast<uint32_t>(names.size()));
        names += s.Name + '\0';
        img.DataAt.push_back(img.Bytes.size());
        if (s.Type != 8) img.Bytes.insert(img.Bytes.end(), s.Data.begin(), s.Data.end());
    }
    const uint32_t namesName = static_cast<uint32_t>(names.size());
    names += std::string(".shstrtab") + '\0';
    const uint64_t namesAt = img.Bytes.size();
    img.Bytes.insert(img.Bytes.end(), names.begin(), names.end());
    while (img.Bytes.size() % 8) img.Bytes.push_back(0);

    img.SectionTable = img.Bytes.size();
    const uint16_t count = static_cast<uint16_t>(Sections.size() + 2);
    img.Bytes.resize(img.Bytes.size() + 64u * count, 0);
    auto header = [&](size_t index, uint32_t name, uint32_t type, uint64_t offset, uint64_t size) {
        const uint64_t at = img.SectionTable + 64 * index;
        img.Put32(at + ElfField::ShName, name);
        img.Put32(at + ElfField::ShType, type);
        img.Put64(at + ElfField::ShOffset, offset);
        img.Put64(at + ElfField::ShSize, size);
        return at;
    };
    for (size_t i = 0; i < Sections.size(); ++i)
        img.HeaderAt.push_back(
            header(i + 1, nameAt[i], Sections[i].Type, img.DataAt[i], Sections[i].Data.size()));
    img.NamesHeaderAt = header(Sections.size() + 1, namesName, 3, namesAt, names.size());

    img.Put64(ElfField::ShOff, img.SectionTable);
    img.Put16(ElfField::ShEntSize, 64);
    img.Put16(ElfField::ShNum, count);
    img.Put16(ElfField::ShStrNdx, static_cast<uint16_t>(count - 1));
    return img;
}
