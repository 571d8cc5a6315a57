#pragma once

// The file the program was asked to open: all command-line parameters joined with one space
// (an unquoted path with blanks arrives split) and made a full path; empty without parameters.

#include <string>
#include <vector>

std::string CommandLineFileName();
std::string CommandLineFileName(const std::vector<std::string>& Params);
