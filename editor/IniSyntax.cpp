#include "IniSyntax.h"

#include <algorithm>

namespace {

bool IsBlank(char C)
{
    return C == ' ' || C == '\t';
}

void Fill(uint8_t* Styles, size_t From, size_t To, TIniStyle Style)
{
    std::fill(Styles + From, Styles + To, static_cast<uint8_t>(Style));
}

// Quoted strings between From and To of one line; everything else keeps isDefault.
void StyleValue(std::string_view Line, uint8_t* Styles, size_t From)
{
    size_t i = From;
    while (i < Line.size()) {
        const char quote = Line[i];
        if (quote != '"' && quote != '\'') {
            ++i;
            continue;
        }
        const size_t close = Line.find(quote, i + 1);
        const size_t end = close == std::string_view::npos ? Line.size() : close + 1;
        Fill(Styles, i, end, isString);
        i = end;
    }
}

void StyleLine(std::string_view Line, uint8_t* Styles)
{
    Fill(Styles, 0, Line.size(), isDefault);
    size_t first = 0;
    while (first < Line.size() && IsBlank(Line[first])) ++first;
    if (first == Line.size()) return;

    const char lead = Line[first];
    if (lead == ';' || lead == '#') {
        Fill(Styles, first, Line.size(), isComment);
        return;
    }
    if (lead == '[') {
        const size_t close = Line.find(']', first);
        Fill(Styles, first, close == std::string_view::npos ? Line.size() : close + 1, isSection);
        return;
    }
    const size_t equals = Line.find('=', first);
    if (equals == std::string_view::npos) {
        StyleValue(Line, Styles, first);
        return;
    }
    Fill(Styles, first, equals, isKey);
    Styles[equals] = isAssignment;
    StyleValue(Line, Styles, equals + 1);
}

}  // namespace

void StyleIniText(std::string_view Text, uint8_t* Styles)
{
    size_t start = 0;
    while (start < Text.size()) {
        size_t end = Text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = Text.size();
        StyleLine(Text.substr(start, end - start), Styles + start);
        // Empty lines between breaks have no bytes to style.
        size_t next = end;
        while (next < Text.size() && (Text[next] == '\r' || Text[next] == '\n'))
            Styles[next++] = isDefault;
        start = next;
    }
}
