// Wide strings: the length-prefixed layout other code reads directly, the null/empty
// equivalence, and UTF-8 <-> UTF-16 conversion checked against Qt's converter.

#include "ComRuntime.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

uint32_t PrefixOf(BSTR s)
{
    uint32_t prefix;
    std::memcpy(&prefix, reinterpret_cast<const char*>(s) - 4, 4);
    return prefix;
}

struct TTextCase {
    const char* Name;
    std::string_view Utf8;
    std::u16string_view Utf16;
};

using namespace std::string_view_literals;

const TTextCase RoundTripCases[] = {
    {"ascii", "Fake Coil"sv, u"Fake Coil"sv},
    {"embedded NUL", "a\0b"sv, u"a\0b"sv},
    {"trailing NUL", "ab\0"sv, u"ab\0"sv},
    {"Latin-1 and euro", "\xC3\x85ngstr\xC3\xB6m \xE2\x82\xAC"sv, u"\u00C5ngstr\u00F6m \u20AC"sv},
    {"outside the basic plane", "x\xF0\x9F\x98\x80y"sv, u"x\U0001F600y"sv},
    {"highest code point", "\xF4\x8F\xBF\xBF"sv, u"\U0010FFFF"sv},
    {"last before surrogates", "\xED\x9F\xBF"sv, u"\uD7FF"sv},
    {"first after surrogates", "\xEE\x80\x80"sv, u"\uE000"sv},
};

TEST(BstrTest, RoundTripsKeepEveryCharacterAndTheLengthPrefixCountsBytes)
{
    for (const TTextCase& c : RoundTripCases) {
        SCOPED_TRACE(c.Name);
        WideString w(c.Utf8);
        ASSERT_NE(w.Get(), nullptr);
        EXPECT_EQ(std::u16string_view(w.Get(), SysStringLen(w.Get())), c.Utf16);
        EXPECT_EQ(PrefixOf(w.Get()), c.Utf16.size() * 2);
        EXPECT_EQ(SysStringByteLen(w.Get()), c.Utf16.size() * 2);
        EXPECT_EQ(w.Get()[c.Utf16.size()], u'\0');
        EXPECT_EQ(w.ToUtf8(), c.Utf8);
    }
}

TEST(BstrTest, NullIsTheEmptyStringButAnAllocatedEmptyStringIsNotNull)
{
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    EXPECT_EQ(BstrToUtf8(nullptr), "");
    SysFreeString(nullptr);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);

    BSTR empty = SysAllocString(u"");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    EXPECT_EQ(PrefixOf(empty), 0u);
    EXPECT_EQ(empty[0], u'\0');
    SysFreeString(empty);

    WideString fromEmptyText{std::string_view()};
    EXPECT_EQ(fromEmptyText.ToUtf8(), "");
    EXPECT_EQ(SysStringLen(fromEmptyText.Get()), 0u);
}

TEST(BstrTest, AllocationByLengthCopiesExactlyThatManyUnits)
{
    // Without source data the characters are zeros, still terminated.
    BSTR zeros = SysAllocStringLen(nullptr, 3);
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(std::u16string_view(zeros, 4), u"\0\0\0\0"sv);
    EXPECT_EQ(PrefixOf(zeros), 6u);
    SysFreeString(zeros);

    // A prefix of a longer text: the copy stops at the length, not at a NUL.
    BSTR part = SysAllocStringLen(u"abcdef", 4);
    EXPECT_EQ(std::u16string_view(part, SysStringLen(part)), u"abcd");
    EXPECT_EQ(part[4], u'\0');
    SysFreeString(part);

    // A byte length may be odd: the prefix keeps it, the character count rounds down.
    BSTR bytes = SysAllocStringByteLen("abc", 3);
    EXPECT_EQ(SysStringByteLen(bytes), 3u);
    EXPECT_EQ(SysStringLen(bytes), 1u);
    EXPECT_EQ(std::memcmp(bytes, "abc\0\0", 5), 0);
    SysFreeString(bytes);

    // A length whose byte count cannot be stored in the prefix is refused, not truncated.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr);
}

TEST(BstrTest, WideStringOwnsOneStringAndHandsItOver)
{
    WideString a("first");
    BSTR* slot = a.Out();  // frees "first" and offers the empty slot
    EXPECT_EQ(*slot, nullptr);
    *slot = SysAllocString(u"second");
    EXPECT_EQ(a.ToUtf8(), "second");

    WideString b(std::move(a));
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(b.ToUtf8(), "second");

    BSTR raw = b.Detach();
    EXPECT_EQ(b.Get(), nullptr);
    EXPECT_EQ(BstrToUtf8(raw), "second");
    SysFreeString(raw);
}

struct TMalformedCase {
    const char* Name;
    std::string_view Utf8;
    std::u16string_view Utf16;
};

// Each maximal ill-formed subsequence becomes one U+FFFD and decoding resumes after it.
const TMalformedCase MalformedUtf8Cases[] = {
    {"stray continuation", "a\x80z"sv, u"a\uFFFDz"sv},
    {"overlong slash", "\xC0\xAF"sv, u"\uFFFD\uFFFD"sv},
    {"overlong three-byte", "\xE0\x80\xAF"sv, u"\uFFFD\uFFFD\uFFFD"sv},
    {"encoded surrogate", "\xED\xA0\x80"sv, u"\uFFFD\uFFFD\uFFFD"sv},
    {"past U+10FFFF", "\xF4\x90\x80\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"sv},
    {"truncated at the end", "ok\xE2\x82"sv, u"ok\uFFFD"sv},
    {"truncated before ASCII", "\xE2\x82z"sv, u"\uFFFDz"sv},
    {"invalid lead bytes", "\xF8\xFF"sv, u"\uFFFD\uFFFD"sv},
};

TEST(Utf8ToUtf16Test, MalformedInputBecomesReplacementCharacters)
{
    for (const TMalformedCase& c : MalformedUtf8Cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Utf8ToUtf16(c.Utf8), c.Utf16);
    }
}

TEST(Utf16ToUtf8Test, LoneSurrogatesBecomeReplacementCharacters)
{
    const TMalformedCase cases[] = {
        {"lone high", "\xEF\xBF\xBD"sv, u"\xD800"sv},
        {"lone low before text",
         "\xEF\xBF\xBD"
         "a"sv,
         u"\xDC00"
         "a"sv},
        {"high then high then low", "\xEF\xBF\xBD\xF0\x9F\x98\x80"sv, u"\xD83D\xD83D\xDE00"sv},
        {"reversed pair", "\xEF\xBF\xBD\xEF\xBF\xBD"sv, u"\xDE00\xD83D"sv},
    };
    for (const TMalformedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Utf16ToUtf8(c.Utf16), c.Utf8);
    }
}

TEST(UtfConversionTest, AgreesWithQtOverTheWholeCodeSpace)
{
    // Every code point would be slow to build one by one; a stride that is prime to the plane
    // size visits every byte pattern position, plus the edges of each encoding length.
    std::u32string points = {0x0,    0x7F,   0x80,   0x7FF,   0x800,   0xD7FF,
                             0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF};
    for (char32_t cp = 1; cp < 0x110000; cp += 251)
        if (cp < 0xD800 || cp > 0xDFFF) points += cp;
    const QString oracle = QString::fromUcs4(points.data(), static_cast<qsizetype>(points.size()));
    const QByteArray oracleUtf8 = oracle.toUtf8();
    const std::string utf8(oracleUtf8.constData(), static_cast<size_t>(oracleUtf8.size()));
    const std::u16string utf16(reinterpret_cast<const char16_t*>(oracle.utf16()),
                               static_cast<size_t>(oracle.size()));
    EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
}

}  // namespace
