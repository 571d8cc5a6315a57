/*
 * Checks with one table how a file name is split into path and name, and how its extension is
 * replaced or added.
 */
#include "SysUtils.h"

#include <gtest/gtest.h>

namespace {

struct TFileNameCase {
    const char* Name;
    const char* Path;     // ExtractFilePath
    const char* File;     // ExtractFileName
    const char* WithCsv;  // ChangeFileExt(Name, ".csv")
};

TEST(FileNames, SplitAndChangeExtensionOnTheNamePart)
{
    // The path keeps its trailing slash. Only a dot after the last slash starts an extension, so
    // dir.d/Results gains .csv instead of losing part of its folder, and only the last extension
    // goes, so archive.tar.gz becomes archive.tar.csv.
    const TFileNameCase cases[] = {
        {"/opt/tarvo/bin/Results.txt", "/opt/tarvo/bin/", "Results.txt",
         "/opt/tarvo/bin/Results.csv"},
        {"dir.d/Results", "dir.d/", "Results", "dir.d/Results.csv"},
        {"Results.txt", "", "Results.txt", "Results.csv"},
        {"Results", "", "Results", "Results.csv"},
        {"", "", "", ".csv"},
        {"a/b.c/", "a/b.c/", "", "a/b.c/.csv"},
        {"archive.tar.gz", "", "archive.tar.gz", "archive.tar.csv"},
        {"/Results.", "/", "Results.", "/Results.csv"},
        {"/", "/", "", "/.csv"},
    };
    for (const TFileNameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ExtractFilePath(c.Name), c.Path);
        EXPECT_EQ(ExtractFileName(c.Name), c.File);
        EXPECT_EQ(ChangeFileExt(c.Name, ".csv"), c.WithCsv);
        // path and name put back together give the whole
        EXPECT_EQ(ExtractFilePath(c.Name) + ExtractFileName(c.Name), c.Name);
    }
}

}  // namespace
