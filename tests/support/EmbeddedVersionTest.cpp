// The version resource as the build embeds it: read from a program file made by the same build
// step as the program's, from a stripped copy, from the program itself when it is built, and
// by a running program from its own file.
#include "TxVerInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// The program's resource as it is described in its version description.
void ExpectProgramResource(const std::string& File)
{
    const TVerInfoRes r(File);
    const struct {
        uint8_t Key;
        const char* Text;
    } strings[] = {{0, "Halvren Software"},
                   {1, "Tarvo Controller"},
                   {2, "1.2.2.0"},
                   {3, ""},
                   {4, "Copyright (C) Halvren Software"},
                   {5, ""},
                   {6, "TarvoControl"},
                   {7, "TarvoControl"},
                   {8, "1.0.0.0"},
                   {9, ""}};
    for (const auto& s : strings) EXPECT_EQ(r.GetStringInfo(s.Key), s.Text) << VerInfoKeys[s.Key];
    EXPECT_EQ(*r.Translation & 0xFFFF, 0x0409u);
    EXPECT_EQ(*r.Translation >> 16, 0x04E4u);
    EXPECT_EQ(r.FixedInfo->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(r.GetFileVersion(), "1.2.2.0");
    // One number, two places: the fixed part and the text come from the same description line.
    EXPECT_EQ(r.GetFileVersion(), r.GetStringInfo(2));
    EXPECT_EQ(VersionToString(r.FixedInfo->dwProductVersionMS, r.FixedInfo->dwProductVersionLS),
              "1.2.2.0");
    EXPECT_EQ(r.FixedInfo->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(r.FixedInfo->dwFileFlags, 0u);
    EXPECT_EQ(r.FixedInfo->dwFileOS, 4u);
    EXPECT_EQ(r.FixedInfo->dwFileType, 1u);
    EXPECT_TRUE(r.FileFlags.empty());
    EXPECT_EQ(GetVersionCaption(File), "TarvoControl 1.2.2.0");
}

TEST(EmbeddedVersion, AProgramBuiltWithTheResourceCarriesIt)
{
    ExpectProgramResource(VERINFO_PROBE);
}

TEST(EmbeddedVersion, StrippingTheProgramKeepsTheResource)
{
    QTemporaryDir dir(QStringLiteral(TEST_TMP_BASE "/strip-XXXXXX"));
    const QString copy = dir.filePath(QStringLiteral("stripped"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VERINFO_PROBE), copy));
    for (const char* mode : {"--strip-all", "--strip-unneeded", "--strip-debug"}) {
        SCOPED_TRACE(mode);
        QProcess strip;
        strip.start(QStringLiteral(STRIP_TOOL), {QString::fromLatin1(mode), copy});
        ASSERT_TRUE(strip.waitForFinished(60000));
        ASSERT_EQ(strip.exitCode(), 0) << strip.readAllStandardError().toStdString();
        EXPECT_EQ(GetVersionCaption(copy.toStdString()), "TarvoControl 1.2.2.0");
    }
    EXPECT_LT(QFileInfo(copy).size(), QFileInfo(QStringLiteral(VERINFO_PROBE)).size());
}

TEST(EmbeddedVersion, ARunningProgramReadsItsOwnFile)
{
    QProcess probe;
    probe.start(QStringLiteral(VERINFO_PROBE), {QStringLiteral("caption")});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.readAllStandardOutput().toStdString(), "TarvoControl 1.2.2.0");
}

TEST(EmbeddedVersion, TheProgramFileCarriesItsResource)
{
    if (!QFileInfo::exists(QStringLiteral(TARVO_PROGRAM)))
        GTEST_SKIP() << TARVO_PROGRAM << " has not been built in this build folder";
    ExpectProgramResource(TARVO_PROGRAM);
}

}  // namespace
