// The store's text: values keep their type and exact bytes through a write and a fresh parse,
// the file reads like a registry export, and lines that cannot be parsed survive every rewrite.
#include "RegistryFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kUser = "HKEY_CURRENT_USER";

TRegistryFile Reparse(const TRegistryFile& f)
{
    return TRegistryFile::Parse(f.Serialise(), kUser);
}

struct ValueCase {
    const char* Label;
    std::string Name;
    TRegValue Value;
};

TEST(RegistryFile, ValuesSurviveWriteAndParseWithTypeAndBytes)
{
    const std::vector<ValueCase> cases = {
        {"number zero", "Zero", uint32_t{0}},
        {"number 100", "Left", uint32_t{100}},
        {"all bits", "Max", uint32_t{0xFFFFFFFFu}},
        {"sign bit", "Neg", uint32_t{0x80000000u}},
        {"text that looks like a number", "Width", std::string("640")},
        {"empty text", "Empty", std::string()},
        {"quotes and backslashes", "Q\"uo\\te", std::string("C:\\dir\\\"x\"\\")},
        {"line breaks and tabs", "multi", std::string("a\nb\r\nc\td")},
        {"control and delete bytes", "ctl", std::string("\x01\x1f\x7f", 3)},
        {"equals and brackets", "a=b", std::string("[HKEY_CURRENT_USER\\X]")},
        {"surrounding blanks", " pad ", std::string("  two  ")},
        {"UTF-8", "Größe", std::string("Ærø 温度")},
        {"default value", "", std::string("the default")},
        {"dword-like text", "fake", std::string("dword:00000001")},
    };
    TRegistryFile f(kUser);
    for (const auto& c : cases) f.SetValue("Software\\Halvren\\T", c.Name, c.Value);
    const TRegistryFile back = Reparse(f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const TRegValue* v = back.FindValue("Software\\Halvren\\T", c.Name);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(*v, c.Value);
    }
    // Writing again what was read gives the same text: nothing drifts from one save to the next.
    EXPECT_EQ(back.Serialise(), f.Serialise());
}

TEST(RegistryFile, WritesRegistryExportLines)
{
    TRegistryFile f(kUser);
    f.SetValue("Software\\Halvren\\TarvoControl\\ControlForm", "Left", uint32_t{100});
    f.SetValue("Software\\Halvren\\TarvoControl\\ControlForm", "Visible", std::string("1"));
    f.SetValue("Software\\Halvren\\TarvoControl\\ControlForm", "", std::string("a \"b\""));
    const std::string text = f.Serialise();
    EXPECT_NE(text.find("\n[HKEY_CURRENT_USER\\Software\\Halvren\\TarvoControl\\ControlForm]\n"
                        "\"Left\"=dword:00000064\n"
                        "\"Visible\"=\"1\"\n"
                        "@=\"a \\\"b\\\"\"\n"),
              std::string::npos)
        << text;
}

TEST(RegistryFile, UnparsableLinesAreKeptVerbatimAndNeighboursStillRead)
{
    const std::vector<std::string> bad = {
        "\"Bin\"=hex:01,02,03",        // a type this store does not know
        "\"Open=\"no closing quote",   // unterminated name
        "\"Esc\"=\"bad \\q escape\"",  // unknown escape
        "\"Big\"=dword:123456789",     // nine digits
        "\"Hex\"=dword:12G4",          // not hexadecimal
        "\"Trail\"=\"x\" junk",        // text after the value
        "just some words",
        "[HKEY_CURRENT_USER\\Unclosed",
        "; a comment someone added",
    };
    for (const std::string& line : bad) {
        SCOPED_TRACE(line);
        const std::string text =
            "[HKEY_CURRENT_USER\\K]\n\"Before\"=dword:00000001\n" + line + "\n\"After\"=\"two\"\n";
        TRegistryFile f = TRegistryFile::Parse(text, kUser);
        ASSERT_NE(f.FindValue("K", "Before"), nullptr);
        EXPECT_EQ(*f.FindValue("K", "Before"), TRegValue(uint32_t{1}));
        ASSERT_NE(f.FindValue("K", "After"), nullptr);
        EXPECT_EQ(*f.FindValue("K", "After"), TRegValue(std::string("two")));

        f.SetValue("K", "New", uint32_t{7});
        f.SetValue("Other", "X", std::string("y"));
        const std::string out = f.Serialise();
        EXPECT_NE(out.find("\n" + line + "\n"), std::string::npos) << out;
        const TRegistryFile again = TRegistryFile::Parse(out, kUser);
        EXPECT_EQ(again.Serialise(), out);
        EXPECT_EQ(again.ValueNames("K"), (std::vector<std::string>{"Before", "After", "New"}));
    }
}

TEST(RegistryFile, SectionsOfAnotherRootAndStrayLeadingTextAreKept)
{
    const std::string text =
        "stray first line\n"
        "\"Early\"=\"before any section\"\n"
        "[HKEY_LOCAL_MACHINE\\Software\\X]\n"
        "\"Foreign\"=dword:00000005\n"
        "[HKEY_CURRENT_USER\\Software\\X]\n"
        "\"Own\"=dword:00000006\n";
    TRegistryFile f = TRegistryFile::Parse(text, kUser);
    EXPECT_EQ(f.FindValue("Software\\X", "Foreign"), nullptr);
    EXPECT_EQ(f.FindValue("", "Early"), nullptr);
    ASSERT_NE(f.FindValue("Software\\X", "Own"), nullptr);
    f.SetValue("Software\\X", "Own", uint32_t{8});
    const std::string out = f.Serialise();
    for (const char* kept : {"stray first line\n", "\"Early\"=\"before any section\"\n",
                             "[HKEY_LOCAL_MACHINE\\Software\\X]\n\"Foreign\"=dword:00000005\n"})
        EXPECT_NE(out.find(kept), std::string::npos) << kept;
    EXPECT_EQ(*TRegistryFile::Parse(out, kUser).FindValue("software\\x", "OWN"),
              TRegValue(uint32_t{8}));
}

TEST(RegistryFile, KeysAndNamesIgnoreCaseAndSeparatorNoise)
{
    TRegistryFile f(kUser);
    f.SetValue("Software\\Halvren\\TarvoControl\\ControlForm", "Left", uint32_t{1});
    struct Probe {
        const char* Key;
        const char* Name;
    };
    for (const Probe& p : {Probe{"software\\HALVREN\\tarvocontrol\\controlform", "LEFT"},
                           Probe{"\\Software\\\\Halvren\\TarvoControl\\ControlForm\\", "left"}}) {
        SCOPED_TRACE(p.Key);
        ASSERT_NE(f.FindValue(p.Key, p.Name), nullptr);
    }
    // Writing with other case updates the one value instead of adding a second.
    EXPECT_TRUE(f.SetValue("SOFTWARE\\halvren\\TARVOCONTROL\\controlFORM", "lEfT", uint32_t{2}));
    EXPECT_EQ(f.ValueNames("Software\\Halvren\\TarvoControl\\ControlForm"),
              std::vector<std::string>{"Left"});
    EXPECT_EQ(*f.FindValue("Software\\Halvren\\TarvoControl\\ControlForm", "Left"),
              TRegValue(uint32_t{2}));
    EXPECT_FALSE(f.SetValue("Software\\Halvren\\TarvoControl\\ControlForm", "Left", uint32_t{2}));
    // Non-ASCII names fold too.
    f.SetValue("Software\\ÄÖ", "Ñame", std::string("v"));
    EXPECT_NE(f.FindValue("software\\äö", "ñAME"), nullptr);
}

TEST(RegistryFile, KeyTreeParentsSubkeysAndDeletion)
{
    TRegistryFile f(kUser);
    f.SetValue("Software\\Halvren\\TarvoControl\\ControlForm", "Left", uint32_t{1});
    f.SetValue("Software\\Halvren\\TarvoControl\\IniPadForm", "Left", uint32_t{2});
    f.SetValue("Software\\Halvren\\TarvoControlOld", "x", uint32_t{3});
    f.SetValue("Software\\Halvren", "company", std::string("c"));

    EXPECT_TRUE(f.KeyExists("Software\\Halvren\\TarvoControl"));  // a parent with no values
    EXPECT_FALSE(f.KeyExists("Software\\Halvren\\Tarvo"));        // a prefix is no parent
    EXPECT_EQ(f.SubKeyNames("Software\\Halvren"),
              (std::vector<std::string>{"TarvoControl", "TarvoControlOld"}));
    EXPECT_EQ(f.SubKeyNames("software\\halvren\\tarvocontrol"),
              (std::vector<std::string>{"ControlForm", "IniPadForm"}));
    EXPECT_EQ(f.SubKeyNames(""), std::vector<std::string>{"Software"});

    EXPECT_TRUE(f.DeleteKey("Software\\Halvren\\TarvoControl"));
    EXPECT_FALSE(f.KeyExists("Software\\Halvren\\TarvoControl\\ControlForm"));
    EXPECT_NE(f.FindValue("Software\\Halvren\\TarvoControlOld", "x"), nullptr);
    EXPECT_NE(f.FindValue("Software\\Halvren", "company"), nullptr);
    EXPECT_FALSE(f.DeleteKey("Software\\Halvren\\TarvoControl"));

    EXPECT_TRUE(f.CreateKey("Software\\Empty"));
    EXPECT_FALSE(f.CreateKey("software\\empty"));
    EXPECT_TRUE(Reparse(f).KeyExists("Software\\Empty"));
}

TEST(RegistryFile, RepeatedSectionsMergeAndTheLastDuplicateWins)
{
    const std::string text =
        "[HKEY_CURRENT_USER\\K]\n\"A\"=dword:00000001\n\"B\"=\"first\"\n"
        "[HKEY_CURRENT_USER\\Other]\n\"C\"=\"c\"\n"
        "[hkey_current_user\\k]\n\"b\"=\"second\"\n\"D\"=dword:00000004\n";
    const TRegistryFile f = TRegistryFile::Parse(text, kUser);
    EXPECT_EQ(*f.FindValue("K", "A"), TRegValue(uint32_t{1}));
    EXPECT_EQ(*f.FindValue("K", "B"), TRegValue(std::string("second")));
    EXPECT_EQ(*f.FindValue("K", "D"), TRegValue(uint32_t{4}));
    EXPECT_EQ(*f.FindValue("Other", "C"), TRegValue(std::string("c")));
    EXPECT_EQ(f.ValueNames("K"), (std::vector<std::string>{"A", "B", "D"}));
}

TEST(RegistryFile, CarriageReturnLineEndsAndLowerCaseHexAreRead)
{
    const std::string text = "[HKEY_CURRENT_USER\\K]\r\n\"A\"=dword:0000ff\r\n\"B\"=\"x\"\r\n";
    const TRegistryFile f = TRegistryFile::Parse(text, kUser);
    ASSERT_NE(f.FindValue("K", "A"), nullptr);
    EXPECT_EQ(*f.FindValue("K", "A"), TRegValue(uint32_t{255}));
    EXPECT_EQ(*f.FindValue("K", "B"), TRegValue(std::string("x")));
}

}  // namespace
