#include "IniSyntax.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Styles written one letter a byte: . default, C comment, S section, K key, = assignment,
// Q quoted string. The expectations below are read off the colouring rules by hand.
std::string Letters(const std::string& Text)
{
    std::vector<uint8_t> styles(Text.size(), 0xFF);
    StyleIniText(Text, styles.data());
    std::string out;
    for (const uint8_t s : styles) {
        switch (s) {
            case isDefault:
                out += '.';
                break;
            case isComment:
                out += 'C';
                break;
            case isSection:
                out += 'S';
                break;
            case isKey:
                out += 'K';
                break;
            case isAssignment:
                out += '=';
                break;
            case isString:
                out += 'Q';
                break;
            default:
                out += '?';
                break;
        }
    }
    return out;
}

TEST(IniSyntax, StylesEachKindOfLine)
{
    const struct {
        const char* Name;
        const char* Text;
        const char* Styles;
    } cases[] = {
        {"section", "[Coil]", "SSSSSS"},
        {"indented section with text after", "  [A] x", "..SSS.."},
        {"unclosed section", "[Coil", "SSSSS"},
        {"key and value", "Rows=4", "KKKK=."},
        {"key with blanks", " a b = 1", ".KKKK=.."},
        {"double-quoted value", "Name=\"x y\"", "KKKK=QQQQQ"},
        {"single-quoted value", "N='a'b", "K=QQQ."},
        {"quote left open", "N=\"ab", "K=QQQ"},
        {"second equals is value", "a=b=c", "K=..."},
        {"quotes in a key stay key", "\"k\"=1", "KKK=."},
        {"semicolon comment", "; note", "CCCCCC"},
        {"hash comment after blanks", "\t# n", ".CCC"},
        {"line without equals", "5.000, 'x'", ".......QQQ"},
        {"results header", "ma, Qai", "......."},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Letters(c.Text), c.Styles);
    }
}

TEST(IniSyntax, LinesAreStyledApartWhateverTheirBreaks)
{
    // An open quote or section ends with its line, under every kind of line break.
    const struct {
        const char* Text;
        const char* Styles;
    } cases[] = {
        {"[S\r\nk=\"v\r\n;c", "SS..K=QQ..CC"},
        {"[S\nk=\"v\n;c", "SS.K=QQ.CC"},
        {"[S\rk=\"v\r;c", "SS.K=QQ.CC"},
        {"a=1\r\n\r\n\nb", "K=......."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Letters(c.Text), c.Styles);
    }
}

}  // namespace
