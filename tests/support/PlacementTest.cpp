// Placement rules without windows: the key of a program file, the screen rules on any screen
// size, and reading and writing a placement on a temporary store.
#include "Placement.h"
#include "Registry.h"
#include "StoreFolder.h"

#include <QFile>
#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(RegistryKeyPath, NameOfTheProgramFileWithoutFolderAndLastExtension)
{
    struct Case {
        std::string File, Key;
    };
    for (const Case& c :
         {Case{"/opt/halvren/TarvoControl", "Software\\Halvren\\TarvoControl"},
          Case{"/home/u/apps/Other.exe", "Software\\Halvren\\Other"},
          Case{"Other", "Software\\Halvren\\Other"}, Case{"/a/b.d/Name", "Software\\Halvren\\Name"},
          Case{"/a/Tarvo.Control.exe", "Software\\Halvren\\Tarvo.Control"},
          Case{"./rel/Prog.bin", "Software\\Halvren\\Prog"}}) {
        EXPECT_EQ(RegistryKeyPath(c.File), c.Key) << c.File;
    }
    // Empty stands for this very program.
    EXPECT_EQ(RegistryKeyPath(""), "Software\\Halvren\\tst_support");
}

TEST(FitToScreen, OnlyTheTopLeftCornerIsBroughtBack)
{
    struct Case {
        const char* Label;
        int W, H, Left, Top, FitLeft, FitTop;
    };
    const std::vector<Case> cases = {
        {"on screen", 1920, 1080, 100, 200, 100, 200},
        {"left of the screen", 1920, 1080, -50, 10, 0, 10},
        {"far right", 1920, 1080, 1850, 10, 1720, 10},
        {"at the right margin", 1920, 1080, 1820, 10, 1820, 10},
        {"one past the right margin", 1920, 1080, 1821, 10, 1720, 10},
        {"above the screen", 1920, 1080, 10, -1, 10, 0},
        {"below the screen", 1920, 1080, 10, 2000, 10, 880},
        {"at the bottom margin", 1920, 1080, 10, 980, 10, 980},
        {"one past the bottom margin", 1920, 1080, 10, 981, 10, 880},
        {"both corners off", 1024, 768, 5000, -5000, 824, 0},
        {"another screen", 800, 600, 750, 550, 600, 400},
        // Narrower than 200: the rules apply literally and the edge may end up negative.
        {"tiny screen", 150, 150, 60, 60, -50, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        int left = c.Left, top = c.Top;
        FitToScreen(left, top, c.W, c.H);
        EXPECT_EQ(left, c.FitLeft);
        EXPECT_EQ(top, c.FitTop);
    }
}

const std::string kApp = "/opt/halvren/TarvoControl";
const std::string kSection = "Software\\Halvren\\TarvoControl\\ControlForm";
const TPlacement kDesign{30, 40, 320, 240, true, 0};

TRestoredPlacement Restore(bool RestoreVisible = false, bool RestoreSize = true,
                           const std::string& App = kApp)
{
    return ReadPlacement("ControlForm", kDesign, RestoreVisible, RestoreSize, 1920, 1080, App);
}

TEST(Placement, FirstRunKeepsTheDesignAndCreatesOnlyTheProgramKey)
{
    StoreFolder store;
    const TRestoredPlacement r = Restore();
    EXPECT_EQ(r.Placement, kDesign);
    EXPECT_FALSE(r.SizeFromStore);
    const TRegistry reg;
    EXPECT_TRUE(reg.KeyExists("Software\\Halvren\\TarvoControl"));
    EXPECT_FALSE(reg.KeyExists(kSection));

    WritePlacement("ControlForm", TPlacement{1, 2, 3, 4, true, 2}, kApp);
    struct Value {
        const char* Name;
        TRegValue Stored;
    };
    for (const Value& v : {Value{"Left", uint32_t{1}}, Value{"Top", uint32_t{2}},
                           Value{"Width", uint32_t{3}}, Value{"Height", uint32_t{4}},
                           Value{"Visible", std::string("1")}, Value{"WinState", uint32_t{2}}})
        EXPECT_EQ(reg.ReadValue(kSection, v.Name), v.Stored) << v.Name;
    EXPECT_EQ(reg.ValueNames(kSection),
              (std::vector<std::string>{"Left", "Top", "Width", "Height", "Visible", "WinState"}));
}

TEST(Placement, StoredValuesAreReadFittedAndWrittenBack)
{
    struct Case {
        const char* Label;
        std::vector<std::pair<const char*, TRegValue>> Stored;
        bool RestoreVisible, RestoreSize;
        TPlacement Expected;
        bool SizeFromStore;
    };
    const std::vector<Case> cases = {
        {"left -50", {{"Left", uint32_t(-50)}}, false, true, {0, 40, 320, 240, true, 0}, false},
        {"left 1850",
         {{"Left", uint32_t{1850}}},
         false,
         true,
         {1720, 40, 320, 240, true, 0},
         false},
        {"left 1820",
         {{"Left", uint32_t{1820}}},
         false,
         true,
         {1820, 40, 320, 240, true, 0},
         false},
        {"top 2000", {{"Top", uint32_t{2000}}}, false, true, {30, 880, 320, 240, true, 0}, false},
        {"width as text",
         {{"Width", std::string("640")}},
         false,
         true,
         {30, 40, 640, 240, true, 0},
         true},
        {"width not a number", {{"Width", std::string("abc")}}, false, true, kDesign, true},
        {"size not restored",
         {{"Width", uint32_t{700}}, {"Height", uint32_t{500}}},
         false,
         false,
         kDesign,
         false},
        {"visible restored",
         {{"Visible", std::string("1")}},
         true,
         true,
         {30, 40, 320, 240, true, 0},
         false},
        {"visible restored, none stored", {}, true, true, {30, 40, 320, 240, false, 0}, false},
        {"visible not restored", {{"Visible", std::string("0")}}, false, true, kDesign, false},
        {"state", {{"WinState", uint32_t{2}}}, false, true, {30, 40, 320, 240, true, 2}, false},
        {"all of them",
         {{"Left", uint32_t{5}},
          {"Top", uint32_t{6}},
          {"Width", uint32_t{7}},
          {"Height", std::string("8")},
          {"Visible", std::string("0")},
          {"WinState", uint32_t{1}}},
         true,
         true,
         {5, 6, 7, 8, false, 1},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        StoreFolder store;
        TRegistry reg;
        for (const auto& [name, value] : c.Stored) reg.WriteValue(kSection, name, value);
        const TRestoredPlacement r = Restore(c.RestoreVisible, c.RestoreSize);
        EXPECT_EQ(r.Placement, c.Expected);
        EXPECT_EQ(r.SizeFromStore, c.SizeFromStore);
    }
}

TEST(Placement, AValueStoredAsTextIsWrittenBackAsText)
{
    StoreFolder store;
    TRegistry reg;
    reg.WriteValue(kSection, "Width", std::string("640"));
    const TPlacement p = Restore().Placement;
    WritePlacement("ControlForm", TPlacement{p.Left, p.Top, p.Width + 60, p.Height, false, 0},
                   kApp);
    EXPECT_EQ(reg.ReadValue(kSection, "Width"), TRegValue(std::string("700")));
    EXPECT_EQ(reg.ReadValue(kSection, "Height"), TRegValue(uint32_t{240}));
    EXPECT_EQ(reg.ReadValue(kSection, "Visible"), TRegValue(std::string("0")));
}

TEST(Placement, AProgramFileNamedOtherUsesItsOwnKey)
{
    StoreFolder store;
    WritePlacement("ControlForm", TPlacement{500, 600, 700, 800, true, 0}, kApp);
    EXPECT_EQ(Restore(false, true, "/somewhere/Other.exe").Placement, kDesign);
    EXPECT_TRUE(TRegistry().KeyExists("Software\\Halvren\\Other"));

    // A real program file renamed Other finds its key by its own name.
    const QString other = QString::fromStdString(store.Path("Other"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VERINFO_PROBE), other));
    QProcess probe;
    probe.start(other, {QStringLiteral("placement")});
    ASSERT_TRUE(probe.waitForFinished(60000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.readAllStandardOutput().toStdString(), "Software\\Halvren\\Other");
    const TRegistry reg;
    EXPECT_EQ(reg.ReadValue("Software\\Halvren\\Other\\ControlForm", "Width"),
              TRegValue(uint32_t{333}));
    EXPECT_EQ(reg.ReadValue(kSection, "Width"), TRegValue(uint32_t{700}));
}

TEST(Placement, AStoreThatCannotBeReadStillOpensTheWindowButSavingFails)
{
    StoreFolder store;
    // A folder where the store's file belongs: nothing can be read from or written to it.
    QDir().mkpath(QString::fromStdString(store.UserFile()));
    TRestoredPlacement r;
    EXPECT_NO_THROW(
        r = ReadPlacement("ControlForm", {-10, 5000, 1, 2, true, 1}, true, true, 1920, 1080, kApp));
    EXPECT_EQ(r.Placement, (TPlacement{0, 880, 1, 2, false, 1}));  // defaults, still fitted
    EXPECT_THAT([] { WritePlacement("ControlForm", kDesign, kApp); },
                ThrowsMessage<ERegistryException>(HasSubstr(store.UserFile())));
}

}  // namespace
