// The file named on the command line: parameters joined with one space into a full path.
#include "CommandLineFileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CommandLine : public testing::Test {
protected:
    void SetUp() override
    {
        Previous = QDir::currentPath();
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(QDir::setCurrent(Dir.path()));
        // The oracle: the current folder as the system reports it, links resolved.
        Current = QDir::current().canonicalPath().toStdString();
    }
    void TearDown() override { QDir::setCurrent(Previous); }

    QTemporaryDir Dir{QStringLiteral(TEST_TMP_BASE "/cmdline-XXXXXX")};
    QString Previous;
    std::string Current;
};

TEST_F(CommandLine, ParametersBecomeOneFullPath)
{
    const std::string parent = Current.substr(0, Current.rfind('/'));
    struct Case {
        std::vector<std::string> Params;
        std::string Expected;
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{"results.csv"}, Current + "/results.csv"},
        {{"a", "dir/file.txt"}, Current + "/a dir/file.txt"},
        {{"/abs/x", "y.ini"}, "/abs/x y.ini"},
        {{"two", "", "blanks"}, Current + "/two  blanks"},
        {{"../up.txt"}, parent + "/up.txt"},
        {{"./here/./f.ini"}, Current + "/here/f.ini"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& p : c.Params) joined += "[" + p + "]";
        EXPECT_EQ(CommandLineFileName(c.Params), c.Expected) << joined;
    }
}

TEST_F(CommandLine, TheProgramsOwnArgumentsAreUsedWithoutTheProgram)
{
    std::string program = "/usr/bin/TarvoControl", a = "my", b = "file.txt";
    char* argv[] = {program.data(), a.data(), b.data(), nullptr};
    int argc = 3;
    const QCoreApplication app(argc, argv);
    EXPECT_EQ(CommandLineFileName(), Current + "/my file.txt");
}

}  // namespace
