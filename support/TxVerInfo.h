#pragma once

// Reads the version resource of a program file and builds the window caption from it.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class ENoVerInfoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class EVerInfoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class eNoFixeVerInfo : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Product 1.2.2.0": the product name, a space and the file version of AFileName. Raises the
// reader's errors.
std::string GetVersionCaption(const std::string& AFileName);

// "%d.%d.%d.%d" of the four 16-bit halves.
std::string VersionToString(uint32_t MS, uint32_t LS);
