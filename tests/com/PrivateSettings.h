#pragma once

// Points the per-user and machine-wide settings stores at fresh folders for the life of the
// object, so registrations made by one test process are never seen by another.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <unistd.h>

class TPrivateSettings {
public:
    TPrivateSettings() : FSavedHome(Get("XDG_CONFIG_HOME")), FSavedDirs(Get("XDG_CONFIG_DIRS"))
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarvo-com-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        FRoot = pattern;
        std::filesystem::create_directories(UserFolder());
        std::filesystem::create_directories(MachineFolder());
        PointAt(UserFolder(), MachineFolder());
    }
    TPrivateSettings(const TPrivateSettings&) = delete;
    TPrivateSettings& operator=(const TPrivateSettings&) = delete;
    ~TPrivateSettings()
    {
        Restore("XDG_CONFIG_HOME", FSavedHome);
        Restore("XDG_CONFIG_DIRS", FSavedDirs);
        std::error_code ec;
        std::filesystem::remove_all(FRoot, ec);
    }

    std::filesystem::path Folder() const { return FRoot; }
    std::filesystem::path UserFolder() const { return FRoot / "user"; }
    std::filesystem::path MachineFolder() const { return FRoot / "machine"; }

private:
    static std::optional<std::string> Get(const char* Name)
    {
        const char* v = std::getenv(Name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void Restore(const char* Name, const std::optional<std::string>& Value)
    {
        if (Value)
            ::setenv(Name, Value->c_str(), 1);
        else
            ::unsetenv(Name);
    }
    static void PointAt(const std::filesystem::path& User, const std::filesystem::path& Machine)
    {
        ::setenv("XDG_CONFIG_HOME", User.c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", Machine.c_str(), 1);
    }

    std::filesystem::path FRoot;
    std::optional<std::string> FSavedHome;
    std::optional<std::string> FSavedDirs;
};
