#pragma once

// Where a window's placement is kept: "Software\Halvren\" and the program file's name.

#include <string>

// An empty AppFileName stands for the running program's own file.
std::string RegistryKeyPath(const std::string& AppFileName);
