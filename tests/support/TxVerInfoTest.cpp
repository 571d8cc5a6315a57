// The version reader: its three errors, the flag names, version text, the string table of the
// first translation and the caption, on small files the tests build.
#include "TestBlocks.h"
#include "TxVerInfo.h"
#include "VerInfoFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing::StrEq;
using testing::ThrowsMessage;

TVersionInfo AllStrings()
{
    TVersionInfo info = SampleVersionInfo();
    info.Strings.clear();
    for (const char* key : VerInfoKeys) info.Strings.emplace_back(key, std::string("v-") + key);
    return info;
}

// A block with the root's fixed part replaced by Fixed bytes (possibly none or too few).
std::vector<uint8_t> WithFixedBytes(std::vector<uint8_t> Fixed)
{
    TVersionNode root = VersionInfoTree(SampleVersionInfo());
    root.Value = std::move(Fixed);
    return SerialiseVersionNode(root);
}

TEST(TxVerInfo, EachMissingPartRaisesItsErrorWithItsMessage)
{
    VerInfoFiles files;
    TVersionNode noVar = VersionInfoTree(SampleVersionInfo());
    noVar.Children.pop_back();
    TVersionNode emptyVar = VersionInfoTree(SampleVersionInfo());
    emptyVar.Children.back().Children.clear();
    TVersionNode emptyTranslation = VersionInfoTree(SampleVersionInfo());
    emptyTranslation.Children.back().Children[0].Value.clear();
    std::vector<uint8_t> badRoot = BuildVersionBlock(SampleVersionInfo());
    Set16(badRoot, 6, 'v' + 1);  // the root's key no longer reads VS_VERSION_INFO

    struct Case {
        const char* Label;
        std::string File;
        std::function<void(const std::string&)> Expect;
    };
    const auto noVerInfo = [](const std::string& f) {
        EXPECT_THAT([&] { TVerInfoRes r(f); },
                    ThrowsMessage<ENoVerInfoError>(StrEq("No Version Info Available.")));
    };
    const auto verInfo = [](const char* message) {
        return [message](const std::string& f) {
            EXPECT_THAT([&] { TVerInfoRes r(f); }, ThrowsMessage<EVerInfoError>(StrEq(message)));
        };
    };
    const auto noFixed = [](const std::string& f) {
        EXPECT_THAT([&] { TVerInfoRes r(f); },
                    ThrowsMessage<eNoFixeVerInfo>(StrEq("No fixed file info")));
    };
    const std::vector<Case> cases = {
        {"file without a block", files.WithoutBlock(), noVerInfo},
        {"missing file", files.Missing(), noVerInfo},
        {"block that cannot be read", files.WithBlock(badRoot),
         verInfo("Cannot obtain version info.")},
        {"no VarFileInfo", files.WithBlock(SerialiseVersionNode(noVar)),
         verInfo("No language info.")},
        {"no Translation", files.WithBlock(SerialiseVersionNode(emptyVar)),
         verInfo("No language info.")},
        {"empty Translation", files.WithBlock(SerialiseVersionNode(emptyTranslation)),
         verInfo("No language info.")},
        {"no fixed part", files.WithBlock(WithFixedBytes({})), noFixed},
        {"fixed part of 48 bytes", files.WithBlock(WithFixedBytes(std::vector<uint8_t>(48, 1))),
         noFixed},
        {"fixed part of 51 bytes", files.WithBlock(WithFixedBytes(std::vector<uint8_t>(51, 1))),
         noFixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        c.Expect(c.File);
        // The caption passes the same error on.
        EXPECT_ANY_THROW(GetVersionCaption(c.File));
    }
}

TEST(TxVerInfo, VersionTextIsFourUnsignedDecimalParts)
{
    struct Case {
        uint32_t MS, LS;
        const char* Text;
    };
    for (const Case& c : {Case{0xFFFF0000, 0x000A0007, "65535.0.10.7"}, Case{0, 0, "0.0.0.0"},
                          Case{0x00010002, 0x00020000, "1.2.2.0"},
                          Case{0xFFFFFFFF, 0xFFFFFFFF, "65535.65535.65535.65535"},
                          Case{0x80000001, 0x00100000, "32768.1.16.0"}}) {
        EXPECT_EQ(VersionToString(c.MS, c.LS), c.Text);
    }
    VerInfoFiles files;
    TVersionInfo info = SampleVersionInfo();
    info.Fixed.FileVersionMS = 65535u << 16 | 0;
    info.Fixed.FileVersionLS = 10u << 16 | 7;
    const TVerInfoRes r(files.WithBlock(BuildVersionBlock(info)));
    EXPECT_EQ(r.GetFileVersion(), "65535.0.10.7");
    EXPECT_EQ(GetVersionCaption(r.VerFileName), "Demo Product 65535.0.10.7");
}

TEST(TxVerInfo, FlagNamesFollowFlagsAndMaskInTheirFixedOrder)
{
    struct Case {
        uint32_t Flags, Mask;
        std::vector<std::string> Names;
    };
    const std::vector<std::string> all = {"Pre-release", "Private build", "Special build", "Debug"};
    const std::vector<Case> cases = {
        {0x00, 0x3F, {}},
        {0x2B, 0x3F, all},
        {0x3F, 0x3F, all},  // 4 and 10 have no names
        {0x14, 0x3F, {}},
        {0x2B, 0x00, {}},  // nothing counts outside the mask
        {0x2B, 0x0A, {"Pre-release", "Private build"}},
        {0xFFFFFFFF, 0x01, {"Debug"}},
    };
    VerInfoFiles files;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.Flags << "/" << c.Mask);
        TVersionInfo info = SampleVersionInfo();
        info.Fixed.FileFlags = c.Flags;
        info.Fixed.FileFlagsMask = c.Mask;
        const TVerInfoRes r(files.WithBlock(BuildVersionBlock(info)));
        EXPECT_EQ(r.FileFlags, c.Names);
    }
}

TEST(TxVerInfo, StringsComeFromTheFirstTranslationsTable)
{
    VerInfoFiles files;
    const TVerInfoRes r(files.WithBlock(BuildVersionBlock(AllStrings())));
    for (uint8_t key = 0; key < 10; ++key)
        EXPECT_EQ(r.GetStringInfo(key), std::string("v-") + VerInfoKeys[key]);
    EXPECT_EQ(r.GetProductName(), "v-ProductName");
    EXPECT_EQ(r.GetStringInfo(10), "");
    EXPECT_EQ(r.GetStringInfo(255), "");
    EXPECT_EQ(*r.Translation, 0x04E40409u);

    // Two tables; the translation list names the German one first.
    TVersionInfo two = AllStrings();
    two.Translations = {0x04B00407, 0x04E40409};
    TVersionNode root = VersionInfoTree(two);
    root.Children[0].Children.push_back(TVersionNode::Branch(
        "040704B0", true, {TVersionNode::TextValue("ProductName", "Produkt")}));
    const TVerInfoRes german(files.WithBlock(SerialiseVersionNode(root)));
    EXPECT_EQ(german.GetProductName(), "Produkt");
    EXPECT_EQ(german.GetStringInfo(0), "");  // no fall-back to another table
}

TEST(TxVerInfo, CaptionIsProductNameSpaceFileVersion)
{
    struct Case {
        const char* Label;
        std::vector<std::pair<std::string, std::string>> Strings;
        const char* Caption;
    };
    const std::vector<Case> cases = {
        {"product name", {{"ProductName", "Demo Product"}}, "Demo Product 1.2.3.4"},
        {"empty product name", {{"ProductName", ""}}, " 1.2.3.4"},
        {"no product name", {{"CompanyName", "Demo Company"}}, " 1.2.3.4"},
        {"string versions do not count",
         {{"ProductName", "P"}, {"FileVersion", "9.9.9.9"}, {"ProductVersion", "8.8"}},
         "P 1.2.3.4"},
    };
    VerInfoFiles files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        TVersionInfo info = SampleVersionInfo();
        info.Strings = c.Strings;
        EXPECT_EQ(GetVersionCaption(files.WithBlock(BuildVersionBlock(info))), c.Caption);
    }
}

TEST(TxVerInfo, DamagedBlocksGiveOneOfTheErrorsNeverACrash)
{
    // Every byte of a good block set to values that break lengths, types and keys. The reader
    // may still succeed on harmless damage; anything else must be one of its errors.
    VerInfoFiles files;
    const std::vector<uint8_t> good = BuildVersionBlock(AllStrings());
    for (size_t at = 0; at < good.size(); ++at) {
        for (const uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t(good[at] + 1)}) {
            std::vector<uint8_t> bad = good;
            bad[at] = value;
            const std::string file = files.WithBlock(bad);
            try {
                const TVerInfoRes r(file);
                for (uint8_t key = 0; key < 10; ++key) (void)r.GetStringInfo(key);
                (void)r.GetFileVersion();
            } catch (const ENoVerInfoError&) {
            } catch (const EVerInfoError&) {
            } catch (const eNoFixeVerInfo&) {
            } catch (const std::exception& e) {
                ADD_FAILURE() << "byte " << at << " = " << int(value) << ": " << e.what();
            }
        }
    }
}

}  // namespace
