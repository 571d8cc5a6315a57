#pragma once

// Where a window's placement is kept ("Software\Halvren\" and the program file's name, one
// section per window) and the rules that read, fit and write it. Free of widgets, so the rules
// can be tried on any screen size; FormPlacement applies them to a window.

#include <string>

// "Software\Halvren\" followed by the name part of AppFileName without its last extension.
// An empty AppFileName stands for the running program's own file.
std::string RegistryKeyPath(const std::string& AppFileName);

// A window's placement in screen pixels: frame position and outer size.
struct TPlacement {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;
    int WinState = 0;  // 0 normal, 1 minimised, 2 maximised

    bool operator==(const TPlacement&) const = default;
};

// Brings a window whose top-left corner lies off a ScreenWidth x ScreenHeight screen back onto
// it: a negative edge becomes 0, a left edge beyond ScreenWidth - 100 becomes ScreenWidth - 200,
// a top edge beyond ScreenHeight - 100 becomes ScreenHeight - 200. The size plays no part.
void FitToScreen(int& Left, int& Top, int ScreenWidth, int ScreenHeight);

struct TRestoredPlacement {
    TPlacement Placement;
    bool SizeFromStore = false;  // Width or Height was read from the store
};

// Reads Section's values over Current (the window's placement now, used as every default),
// fits the position to the screen and returns the result. Width and Height are read only when
// RestoreSize, Visible only when RestoreVisible (default hidden). Opening creates the program
// key; reading never creates the section. A store that cannot be read gives the defaults:
// a window always opens. AppFileName as for RegistryKeyPath.
TRestoredPlacement ReadPlacement(const std::string& Section, const TPlacement& Current,
                                 bool RestoreVisible, bool RestoreSize, int ScreenWidth,
                                 int ScreenHeight, const std::string& AppFileName = {});

// Writes all six values of Section, in the order Left, Top, Width, Height, Visible ("1"/"0"),
// WinState. Raises ERegistryException when the store cannot be written.
void WritePlacement(const std::string& Section, const TPlacement& Placement,
                    const std::string& AppFileName = {});
