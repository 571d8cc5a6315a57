// Queries on a version block: the paths a caller may write, what each returns and where it
// points, and blocks broken in the ways that make careless readers loop or read past the end.
#include "GuardedBuffer.h"
#include "TestBlocks.h"
#include "VersionBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

std::string Utf16At(const void* P, uint32_t Chars)
{
    std::u16string s;
    const auto* b = static_cast<const uint8_t*>(P);
    for (uint32_t i = 0; i < Chars; ++i) s += char16_t(b[2 * i] | b[2 * i + 1] << 8);
    return std::string(s.begin(), s.end());  // the tests' texts here are ASCII
}

TEST(VersionBlockLayout, WriterPlacesEveryNodeWhereTheFormatPutsIt)
{
    const std::vector<uint8_t> b = BuildVersionBlock(SampleVersionInfo());
    // Root: header 6 + key "VS_VERSION_INFO" 32 = 38, padded to 40; the fixed part at 40..91.
    EXPECT_EQ(Get16(b, 0), b.size());
    EXPECT_EQ(Get16(b, 2), 52);
    EXPECT_EQ(Get16(b, 4), 0);
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + 40, b.begin() + 44)),
              (std::vector<uint8_t>{0xBD, 0x04, 0xEF, 0xFE}));
    // StringFileInfo right after, header 36; its table "040904E4" after that, header 24.
    EXPECT_EQ(Utf16At(&b[92 + 6], 14), "StringFileInfo");
    EXPECT_EQ(Get16(b, 92 + 4), 1);
    EXPECT_EQ(Utf16At(&b[128 + 6], 8), "040904E4");
    // VarFileInfo is the last node: wLength 68 with one translation, whose Var is 36 long and
    // holds 09 04 E4 04.
    const size_t var = b.size() - 68;
    EXPECT_EQ(Get16(b, var), 68);
    EXPECT_EQ(Utf16At(&b[var + 6], 11), "VarFileInfo");
    EXPECT_EQ(Get16(b, var + 32), 36);
    EXPECT_EQ(Get16(b, var + 32 + 2), 4);
    EXPECT_EQ((std::vector<uint8_t>(b.end() - 4, b.end())),
              (std::vector<uint8_t>{0x09, 0x04, 0xE4, 0x04}));
}

struct QueryCase {
    const char* Label;
    std::string Path;
    bool Found;
    uint32_t Len;
    const char* Text;  // nullptr: not a text
};

TEST(VersionQuery, PathsValuesAndLengths)
{
    const std::vector<QueryCase> cases = {
        {"root", "\\", true, 52, nullptr},
        {"empty path is the root", "", true, 52, nullptr},
        {"translation table", "\\VarFileInfo\\Translation", true, 4, nullptr},
        {"text with its NUL", "\\StringFileInfo\\040904E4\\ProductName", true, 13, "Demo Product"},
        {"lower case", "\\stringfileinfo\\040904e4\\productname", true, 13, "Demo Product"},
        {"no leading separator", "StringFileInfo\\040904E4\\CompanyName", true, 13, "Demo Company"},
        {"doubled and trailing separators", "\\\\StringFileInfo\\\\040904E4\\ProductName\\", true,
         13, "Demo Product"},
        {"text after a NUL ignored", "\\StringFileInfo\\040904E4\\ProductName\0junk"s, true, 13,
         "Demo Product"},
        {"branch", "\\StringFileInfo", true, 0, nullptr},
        {"key prefix", "\\StringFileInfo\\040904E4\\ProductNam", false, 0, nullptr},
        {"longer key", "\\StringFileInfo\\040904E4\\ProductNames", false, 0, nullptr},
        {"other code page", "\\StringFileInfo\\040904B0\\ProductName", false, 0, nullptr},
        {"missing key", "\\StringFileInfo\\040904E4\\LegalTrademarks", false, 0, nullptr},
        {"below a leaf", "\\VarFileInfo\\Translation\\x", false, 0, nullptr},
    };
    const std::vector<uint8_t> block = BuildVersionBlock(SampleVersionInfo());
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.Label);
        const void* sentinel = &c;
        const void* ptr = sentinel;
        uint32_t len = 99;
        ASSERT_EQ(VerQueryValue(block.data(), c.Path, ptr, len), c.Found);
        EXPECT_EQ(len, c.Len);
        if (!c.Found) {
            EXPECT_EQ(ptr, sentinel);  // left alone
            EXPECT_EQ(VersionInfoLastError(), kErrorResourceTypeNotFound);
            continue;
        }
        const auto* p = static_cast<const uint8_t*>(ptr);
        ASSERT_GE(p, block.data());
        ASSERT_LE(p + (c.Text ? 2 * len : len), block.data() + block.size());
        if (c.Text) {
            EXPECT_EQ(Utf16At(ptr, len - 1), c.Text);
            EXPECT_EQ(Get32(p + 2 * (len - 1)) & 0xFFFF, 0u);  // the NUL is inside the length
        }
    }
    const void* root = nullptr;
    uint32_t len = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\", root, len));
    EXPECT_EQ(static_cast<const uint8_t*>(root) - block.data(), 40);
    EXPECT_EQ(Get32(root), 0xFEEF04BDu);
}

TEST(VersionQuery, AnEmptyTextPointsAtTheNulEndingItsKey)
{
    const std::vector<uint8_t> block = BuildVersionBlock(SampleVersionInfo());
    const void* ptr = nullptr;
    uint32_t len = 7;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\StringFileInfo\\040904E4\\Comments", ptr, len));
    EXPECT_EQ(len, 0u);
    const auto* p = static_cast<const uint8_t*>(ptr);
    EXPECT_EQ(Utf16At(p - 16, 8), "Comments");  // the key just before
    EXPECT_EQ(p[0] | p[1] << 8, 0);
    std::string text = "stale";
    EXPECT_TRUE(VerQueryString(block.data(), "\\StringFileInfo\\040904E4\\Comments", text));
    EXPECT_EQ(text, "");
}

TEST(VersionQuery, TextsComeBackAsUtf8AndSeveralTablesAreKeptApart)
{
    TVersionNode root = VersionInfoTree(SampleVersionInfo());
    root.Children[0].Children.push_back(TVersionNode::Branch(
        "040704B0", true, {TVersionNode::TextValue("ProductName", "Demo Produkt")}));
    const std::vector<uint8_t> block = SerialiseVersionNode(root);
    struct Case {
        std::string Path;
        std::string Text;
    };
    for (const Case& c : {Case{"\\StringFileInfo\\040904E4\\ProductName", "Demo Product"},
                          Case{"\\StringFileInfo\\040704B0\\ProductName", "Demo Produkt"},
                          Case{"\\StringFileInfo\\040904E4\\FileDescription", "Grüße 温度"}}) {
        std::string text;
        EXPECT_TRUE(VerQueryString(block.data(), c.Path, text)) << c.Path;
        EXPECT_EQ(text, c.Text);
    }
    std::string text;
    EXPECT_FALSE(VerQueryString(block.data(), "\\StringFileInfo\\040704B0\\CompanyName", text));
}

// Each rule breaks one field of a node; the query must fail or stay inside the block.
struct Breakage {
    const char* Label;
    void (*Apply)(std::vector<uint8_t>& Block, size_t Node);
};

void ExpectQueriesStayInside(const std::vector<uint8_t>& Block, const char* Label)
{
    const GuardedBuffer guarded(Block);
    const std::vector<std::string> paths = {"\\",
                                            "\\VarFileInfo\\Translation",
                                            "\\StringFileInfo\\040904E4\\ProductName",
                                            "\\StringFileInfo\\040904E4\\Comments",
                                            "\\StringFileInfo\\040904E4\\FileDescription",
                                            "\\StringFileInfo\\040904E4\\Missing"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(std::string(Label) + " " + path);
        const void* ptr = nullptr;
        uint32_t len = 0;
        if (VerQueryValue(guarded.Data(), path, ptr, len)) {
            const auto* p = static_cast<const uint8_t*>(ptr);
            EXPECT_GE(p, guarded.Data());
            EXPECT_LE(p + len, guarded.Data() + Get16(Block, 0));
        } else {
            EXPECT_EQ(len, 0u);
        }
        std::string text;
        (void)VerQueryString(guarded.Data(), path, text);
    }
}

TEST(VersionQuery, BrokenNodesFailCleanlyWithoutReadingPastTheBlock)
{
    const Breakage breakages[] = {
        {"zero length", [](std::vector<uint8_t>& b, size_t n) { Set16(b, n, 0); }},
        {"length below a header", [](std::vector<uint8_t>& b, size_t n) { Set16(b, n, 5); }},
        {"length past the parent",
         [](std::vector<uint8_t>& b, size_t n) { Set16(b, n, Get16(b, n) + 200); }},
        {"length 0xFFFF", [](std::vector<uint8_t>& b, size_t n) { Set16(b, n, 0xFFFF); }},
        {"value length 0xFFFF", [](std::vector<uint8_t>& b, size_t n) { Set16(b, n + 2, 0xFFFF); }},
        {"text flag flipped",
         [](std::vector<uint8_t>& b, size_t n) { Set16(b, n + 4, Get16(b, n + 4) ^ 1); }},
        {"key without its NUL",
         [](std::vector<uint8_t>& b, size_t n) {
             for (size_t p = n + 6; p + 1 < n + Get16(b, n) && p + 1 < b.size(); p += 2)
                 Set16(b, p, 'A');
         }},
    };
    const std::vector<uint8_t> good = BuildVersionBlock(SampleVersionInfo());
    // Every node start of the good block, walked by the format's rules.
    std::vector<size_t> nodes;
    const auto walk = [&](auto&& self, size_t at) -> void {
        nodes.push_back(at);
        size_t key = at + 6;
        while (Get16(good, key) != 0) key += 2;
        const size_t value = (key + 2 + 3) & ~size_t{3};
        const size_t valueBytes =
            Get16(good, at + 4) == 1 ? 2 * Get16(good, at + 2) : Get16(good, at + 2);
        for (size_t child = (value + valueBytes + 3) & ~size_t{3}; child < at + Get16(good, at);
             child = (child + Get16(good, child) + 3) & ~size_t{3})
            self(self, child);
    };
    walk(walk, 0);
    for (const size_t known : {size_t{0}, size_t{92}, size_t{128}, good.size() - 68})
        ASSERT_NE(std::find(nodes.begin(), nodes.end(), known), nodes.end()) << known;
    for (const Breakage& br : breakages) {
        for (const size_t node : nodes) {
            std::vector<uint8_t> bad = good;
            br.Apply(bad, node);
            // The root's own length bounds what the buffer holds; keep the buffer that long.
            if (node == 0 && Get16(bad, 0) > good.size()) bad.resize(Get16(bad, 0), 0);
            ExpectQueriesStayInside(bad, br.Label);
        }
    }
}

TEST(VersionQuery, EveryTruncatedBlockFailsOrStaysInside)
{
    const std::vector<uint8_t> good = BuildVersionBlock(SampleVersionInfo());
    for (size_t size = 6; size < good.size(); size += 2) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(size));
        Set16(cut, 0, static_cast<uint16_t>(size));  // the root claims only what is there
        ExpectQueriesStayInside(cut, ("cut at " + std::to_string(size)).c_str());
    }
}

}  // namespace
