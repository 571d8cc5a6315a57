#pragma once

// The colouring rules of INI-style text, apart from any editor: a line whose first non-blank
// character is "[" is a section header, one that starts with ";" or "#" a comment; on other
// lines the text before the first "=" is the key name, and text in double or single quotes is
// a string. A quote left open runs to the end of its line.

#include <cstdint>
#include <string_view>

enum TIniStyle : uint8_t {
    isDefault = 0,
    isComment = 1,
    isSection = 2,
    isKey = 3,
    isAssignment = 4,
    isString = 5,
};
constexpr int IniStyleCount = 6;

// Writes one style per byte of Text (any number of lines, any line breaks) into Styles, which
// must hold Text.size() entries. Line breaks get isDefault.
void StyleIniText(std::string_view Text, uint8_t* Styles);
