#pragma once

#include <string>
#include <vector>

// One line of the expected catalogue: a unit of a units type as the reference tables give it.
// A type without units has one line with Count 0 and the unit fields empty.
struct TExpectedUnit {
    int Ordinal = 0;
    std::string Identifier;
    std::string DisplayName;
    std::string Table;
    int Count = 0;
    int Index = -1;
    std::string Label;
    int LabelChars = 0;
    std::string PlainName;
    std::string Factor;  // decimal text as written in the reference tables
    std::string Offset;  // empty where the table has no offset column
    std::string Format;
};

// Reads the tab-separated catalogue file; throws std::runtime_error naming the file and line
// when the file is missing or a line is malformed.
std::vector<TExpectedUnit> ReadExpectedCatalogue(const std::string& path);
