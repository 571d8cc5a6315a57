#pragma once

// Small program files holding a chosen version block, for the reader's tests.

#include "ElfBuilder.h"
#include "VersionBlockWriter.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

class VerInfoFiles {
public:
    VerInfoFiles() : Dir(QStringLiteral(TEST_TMP_BASE "/verinfo-XXXXXX")) {}

    // A file whose .vsinfo section holds Block; without a block, a file with no such section.
    std::string WithBlock(const std::vector<uint8_t>& Block)
    {
        const std::string path = Dir.filePath(QString::number(++Count)).toStdString();
        BuildElf({{".text", {0x90, 0xC3}}, {".vsinfo", Block}}).Write(path);
        return path;
    }
    std::string WithoutBlock()
    {
        const std::string path = Dir.filePath(QString::number(++Count)).toStdString();
        BuildElf({{".text", {0x90, 0xC3}}}).Write(path);
        return path;
    }
    std::string Missing() const { return Dir.filePath(QStringLiteral("missing")).toStdString(); }

private:
    QTemporaryDir Dir;
    int Count = 0;
};
