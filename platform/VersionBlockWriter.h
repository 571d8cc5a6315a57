#pragma once

// Builds VS_VERSIONINFO blocks: the build's generator makes the program's own from its version
// description, and tests make small, odd or deliberately broken ones.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One node of the tree. Text values are UTF-8 here and UTF-16 with a NUL in the block.
struct TVersionNode {
    std::string Key;
    bool Text = false;
    std::vector<uint8_t> Value;  // binary value; for a text node, the UTF-8 text
    std::vector<TVersionNode> Children;

    static TVersionNode TextValue(std::string Key, const std::string& Text);
    static TVersionNode Binary(std::string Key, std::vector<uint8_t> Value);
    static TVersionNode Branch(std::string Key, bool Text, std::vector<TVersionNode> Children);
};

// The node's bytes: header, key, padding, value, padding, children (each 4-aligned relative to
// the start of the output, which is where the node must sit). Raises std::length_error when a
// node grows past the 16-bit length field.
std::vector<uint8_t> SerialiseVersionNode(const TVersionNode& Node);

// The 52-byte fixed part; Signature and StrucVersion have their standard values by default.
struct TFixedFileInfo {
    uint32_t Signature = 0xFEEF04BD;
    uint32_t StrucVersion = 0x00010000;
    uint32_t FileVersionMS = 0, FileVersionLS = 0;
    uint32_t ProductVersionMS = 0, ProductVersionLS = 0;
    uint32_t FileFlagsMask = 0, FileFlags = 0;
    uint32_t FileOS = 0, FileType = 0, FileSubtype = 0;
    uint32_t FileDateMS = 0, FileDateLS = 0;
};
std::vector<uint8_t> FixedFileInfoBytes(const TFixedFileInfo& Info);

// "1.2.2.0" into the two 32-bit halves; false for anything but four numbers 0..65535.
bool ParseVersionNumber(const std::string& Text, uint32_t& MS, uint32_t& LS);

// A whole block: the fixed part, one string table per translation key (e.g. "040904E4") and
// the translation list, each DWORD holding the language in its low and the code page in its
// high 16 bits.
struct TVersionInfo {
    TFixedFileInfo Fixed;
    std::string StringTableKey = "040904E4";
    std::vector<std::pair<std::string, std::string>> Strings;
    std::vector<uint32_t> Translations = {0x04E40409};
};
TVersionNode VersionInfoTree(const TVersionInfo& Info);
std::vector<uint8_t> BuildVersionBlock(const TVersionInfo& Info);
