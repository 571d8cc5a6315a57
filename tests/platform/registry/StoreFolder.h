/*
 * Points the process environment at folders inside a temporary directory and gives tests helpers
 * to write and read the store files there. The constructor records the old variables before
 * overwriting them and the destructor puts them back, so code under test must read them while the
 * object is alive. The environment is shared by the whole process, so overlapping objects have to
 * be destroyed in reverse order of creation.
 */
#pragma once

// A fresh per-user and machine-wide store for one test: both XDG folders point into a
// temporary folder of the build tree for the fixture's lifetime, and are restored afterwards.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

class StoreFolder {
public:
    StoreFolder() : Dir(QStringLiteral(TEST_TMP_BASE "/store-XXXXXX"))
    {
        // Thrown before the environment is touched, since the destructor does not run for a
        // constructor that throws.
        if (!Dir.isValid()) throw std::runtime_error("no temporary folder for the store");
        Save("XDG_CONFIG_HOME", OldHome);
        Save("XDG_CONFIG_DIRS", OldDirs);
        SetUserFolder(Path("user"));
        ::setenv("XDG_CONFIG_DIRS", (Path("machine") + ":" + Path("machine2")).c_str(), 1);
    }
    ~StoreFolder()
    {
        Restore("XDG_CONFIG_HOME", OldHome);
        Restore("XDG_CONFIG_DIRS", OldDirs);
    }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    std::string Path(const std::string& Sub) const
    {
        return Dir.filePath(QString::fromStdString(Sub)).toStdString();
    }
    void SetUserFolder(const std::string& Folder)
    {
        ::setenv("XDG_CONFIG_HOME", Folder.c_str(), 1);
    }
    std::string UserFile() const { return Path("user/Halvren/registry.conf"); }
    std::string MachineFile() const { return Path("machine/Halvren/registry.conf"); }

    // Writes a store file by hand, as a user or an installer would.
    static void WriteText(const std::string& File, const std::string& Text)
    {
        // The constructor only names the user and machine folders; they come into being here.
        QDir().mkpath(QFileInfo(QString::fromStdString(File)).absolutePath());
        QFile f(QString::fromStdString(File));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(Text.data(), static_cast<qint64>(Text.size())) !=
                static_cast<qint64>(Text.size()))
            throw std::runtime_error("cannot write " + File);
    }
    // A file that cannot be opened and an empty file both give an empty string.
    static std::string ReadText(const std::string& File)
    {
        QFile f(QString::fromStdString(File));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll().toStdString();
    }

private:
    // An unset variable leaves Slot empty, so Restore can tell it from one set to an empty string.
    static void Save(const char* Name, std::optional<std::string>& Slot)
    {
        if (const char* v = std::getenv(Name)) Slot = v;
    }
    static void Restore(const char* Name, const std::optional<std::string>& Slot)
    {
        if (Slot)
            ::setenv(Name, Slot->c_str(), 1);
        else
            ::unsetenv(Name);
    }

    QTemporaryDir Dir;
    std::optional<std::string> OldHome, OldDirs;
};
