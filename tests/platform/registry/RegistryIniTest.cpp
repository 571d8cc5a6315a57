// The INI-style view's rules: numbers keep the type a value already has, numbers are read from
// either type, truth values are texts "1"/"0", opening creates the key but reading never creates
// a section, and a number where a text is asked for is a type error.
#include "Registry.h"
#include "RegistryHelper.h"
#include "StoreFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

const std::string kKey = "Software\\Halvren\\App";
const std::string kSection = kKey + "\\Form";

TEST(RegIniFile, ReadIntegerFromEitherTypeOrTheDefault)
{
    struct Case {
        const char* Label;
        std::optional<TRegValue> Stored;  // nullopt: no value
        int32_t Expected;                 // with default 77
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, 77},
        {"number", uint32_t{640}, 640},
        {"number with the sign bit", uint32_t{0xFFFFFFCEu}, -50},
        {"text", std::string("640"), 640},
        {"negative text", std::string("-50"), -50},
        {"text with plus", std::string("+12"), 12},
        {"largest", std::string("2147483647"), INT_MAX},
        {"smallest", std::string("-2147483648"), INT_MIN},
        {"too large", std::string("2147483648"), 77},
        {"letters", std::string("abc"), 77},
        {"trailing letters", std::string("12px"), 77},
        {"hex text", std::string("0x10"), 77},
        {"empty text", std::string(), 77},
        {"only a sign", std::string("-"), 77},
        {"fraction", std::string("1.5"), 77},
    };
    StoreFolder store;
    TRegistry reg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        reg.DeleteValue(kSection, "V");
        if (c.Stored) reg.WriteValue(kSection, "V", *c.Stored);
        const TRegIniFile ini(TRootKey::HKEY_CURRENT_USER, kKey);
        EXPECT_EQ(ini.ReadInteger("Form", "V", 77), c.Expected);
    }
    // A missing section reads as the default too.
    EXPECT_EQ(TRegIniFile(TRootKey::HKEY_CURRENT_USER, kKey).ReadInteger("None", "V", -3), -3);
}

TEST(RegIniFile, WriteIntegerKeepsTheTypeTheValueAlreadyHas)
{
    struct Case {
        const char* Label;
        std::optional<TRegValue> Before;
        int32_t Written;
        TRegValue After;
    };
    const std::vector<Case> cases = {
        {"new value becomes a number", std::nullopt, 640, uint32_t{640}},
        {"negative number", std::nullopt, -50, uint32_t{0xFFFFFFCEu}},
        {"number stays a number", uint32_t{1}, 2, uint32_t{2}},
        {"text stays a text", std::string("640"), 700, std::string("700")},
        {"any text stays a text", std::string("abc"), -1, std::string("-1")},
    };
    StoreFolder store;
    TRegistry reg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        reg.DeleteValue(kSection, "Width");
        if (c.Before) reg.WriteValue(kSection, "Width", *c.Before);
        TRegIniFile(TRootKey::HKEY_CURRENT_USER, kKey).WriteInteger("Form", "Width", c.Written);
        EXPECT_EQ(RunHelper({"get", QString::fromStdString(kSection), "Width"}),
                  std::holds_alternative<std::string>(c.After)
                      ? "string " + std::get<std::string>(c.After)
                      : "dword " + std::to_string(std::get<uint32_t>(c.After)));
    }
}

TEST(RegIniFile, TruthValuesAreWrittenAsTextAndReadAsNumbers)
{
    StoreFolder store;
    TRegIniFile ini(TRootKey::HKEY_CURRENT_USER, kKey);
    ini.WriteBool("Form", "On", true);
    ini.WriteBool("Form", "Off", false);
    TRegistry reg;
    EXPECT_EQ(reg.ReadValue(kSection, "On"), TRegValue(std::string("1")));
    EXPECT_EQ(reg.ReadValue(kSection, "Off"), TRegValue(std::string("0")));

    struct Case {
        const char* Label;
        std::optional<TRegValue> Stored;
        bool WithDefaultFalse, WithDefaultTrue;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, false, true},
        {"text 1", std::string("1"), true, true},
        {"text 0", std::string("0"), false, false},
        {"text 2", std::string("2"), true, true},
        {"text -1", std::string("-1"), true, true},
        {"number 0", uint32_t{0}, false, false},
        {"number 5", uint32_t{5}, true, true},
        {"not a number", std::string("yes"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        reg.DeleteValue(kSection, "B");
        if (c.Stored) reg.WriteValue(kSection, "B", *c.Stored);
        EXPECT_EQ(ini.ReadBool("Form", "B", false), c.WithDefaultFalse);
        EXPECT_EQ(ini.ReadBool("Form", "B", true), c.WithDefaultTrue);
    }
}

TEST(RegIniFile, ReadStringGivesTextsAndRefusesNumbers)
{
    StoreFolder store;
    TRegistry reg;
    reg.WriteValue(kSection, "Text", std::string("Halvren"));
    reg.WriteValue(kSection, "Empty", std::string());
    reg.WriteValue(kSection, "Number", uint32_t{5});
    const TRegIniFile ini(TRootKey::HKEY_CURRENT_USER, kKey);
    EXPECT_EQ(ini.ReadString("Form", "Text", "d"), "Halvren");
    EXPECT_EQ(ini.ReadString("Form", "Empty", "d"), "");  // stored empty is not missing
    EXPECT_EQ(ini.ReadString("Form", "Missing", "d"), "d");
    EXPECT_EQ(ini.ReadString("NoSection", "Text", "d"), "d");
    EXPECT_THAT([&] { (void)ini.ReadString("Form", "Number", "d"); },
                ThrowsMessage<ERegistryException>(HasSubstr("Number")));
}

TEST(RegIniFile, OpeningCreatesTheKeyButReadingNeverCreatesASection)
{
    StoreFolder store;
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists(kKey));
    const TRegIniFile noCreate(TRootKey::HKEY_CURRENT_USER, kKey, false);
    EXPECT_FALSE(reg.KeyExists(kKey));
    EXPECT_EQ(noCreate.ReadInteger("Form", "Left", 5), 5);

    TRegIniFile ini(TRootKey::HKEY_CURRENT_USER, kKey);
    EXPECT_TRUE(reg.KeyExists(kKey));
    EXPECT_EQ(RunHelper({"get", QString::fromStdString(kKey), "x"}), std::string("missing"));
    EXPECT_EQ(ini.ReadInteger("Form", "Left", 5), 5);
    EXPECT_EQ(ini.ReadString("Form", "Name", "n"), "n");
    EXPECT_FALSE(ini.ReadBool("Form", "Visible", false));
    EXPECT_FALSE(ini.SectionExists("Form"));
    EXPECT_TRUE(reg.SubKeyNames(kKey).empty());

    ini.WriteInteger("Form", "Left", 10);
    EXPECT_TRUE(ini.SectionExists("Form"));
    EXPECT_EQ(reg.SubKeyNames(kKey), std::vector<std::string>{"Form"});
}

TEST(RegIniFile, AViewOnAStoreThatCannotBeWrittenReadsDefaultsAndWritesFail)
{
    StoreFolder store;
    StoreFolder::WriteText(store.Path("blocked"), "not a folder");
    store.SetUserFolder(store.Path("blocked"));
    TRegIniFile ini(TRootKey::HKEY_CURRENT_USER, kKey);  // opening must not throw
    EXPECT_EQ(ini.ReadInteger("Form", "Left", 42), 42);
    EXPECT_THAT([&] { ini.WriteInteger("Form", "Left", 1); },
                ThrowsMessage<ERegistryException>(HasSubstr(store.Path("blocked"))));
    EXPECT_THAT([&] { ini.WriteBool("Form", "Visible", true); },
                ThrowsMessage<ERegistryException>(HasSubstr("Cannot write")));
}

}  // namespace
