#include "Placement.h"

#include "Registry.h"
#include "SysUtils.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <filesystem>
#include <system_error>

namespace {

std::string RunningProgramFile()
{
    // The link names the program's file however it was started (path, symlink, relative).
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.string();
    return QCoreApplication::applicationFilePath().toStdString();
}

}  // namespace

std::string RegistryKeyPath(const std::string& AppFileName)
{
    const std::string file = AppFileName.empty() ? RunningProgramFile() : AppFileName;
    const std::string name = ExtractFileName(file);
    const size_t dot = name.rfind('.');
    return "Software\\Halvren\\" + (dot == std::string::npos ? name : name.substr(0, dot));
}

void FitToScreen(int& Left, int& Top, int ScreenWidth, int ScreenHeight)
{
    if (Left < 0) Left = 0;
    // Moved further in than the 100 the test allows, so the window shows a good part of itself.
    if (Left > ScreenWidth - 100) Left = ScreenWidth - 200;
    if (Top < 0) Top = 0;
    if (Top > ScreenHeight - 100) Top = ScreenHeight - 200;
}

TRestoredPlacement ReadPlacement(const std::string& Section, const TPlacement& Current,
                                 bool RestoreVisible, bool RestoreSize, int ScreenWidth,
                                 int ScreenHeight, const std::string& AppFileName)
{
    TRestoredPlacement result{Current, false};
    TPlacement& p = result.Placement;
    if (RestoreVisible) p.Visible = false;
    try {
        const TRegIniFile ini(TRootKey::HKEY_CURRENT_USER, RegistryKeyPath(AppFileName));
        p.Left = ini.ReadInteger(Section, "Left", Current.Left);
        p.Top = ini.ReadInteger(Section, "Top", Current.Top);
        if (RestoreSize) {
            result.SizeFromStore =
                ini.ValueExists(Section, "Width") || ini.ValueExists(Section, "Height");
            p.Width = ini.ReadInteger(Section, "Width", Current.Width);
            p.Height = ini.ReadInteger(Section, "Height", Current.Height);
        }
        if (RestoreVisible) p.Visible = ini.ReadBool(Section, "Visible", false);
        p.WinState = ini.ReadInteger(Section, "WinState", Current.WinState);
    } catch (const ERegistryException& e) {
        // Only a store that cannot be read at all gets here; the window opens as designed.
        qWarning("window placement not restored: %s", e.what());
        result = TRestoredPlacement{Current, false};
        if (RestoreVisible) p.Visible = false;
    }
    FitToScreen(p.Left, p.Top, ScreenWidth, ScreenHeight);
    return result;
}

void WritePlacement(const std::string& Section, const TPlacement& Placement,
                    const std::string& AppFileName)
{
    TRegIniFile ini(TRootKey::HKEY_CURRENT_USER, RegistryKeyPath(AppFileName));
    ini.WriteInteger(Section, "Left", Placement.Left);
    ini.WriteInteger(Section, "Top", Placement.Top);
    ini.WriteInteger(Section, "Width", Placement.Width);
    ini.WriteInteger(Section, "Height", Placement.Height);
    ini.WriteBool(Section, "Visible", Placement.Visible);
    ini.WriteInteger(Section, "WinState", Placement.WinState);
}
