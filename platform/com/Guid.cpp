// The registry text form of a GUID: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}". Data1..Data3 are
// numbers written most significant digit first; Data4 is eight bytes in string order.

#include "ComRuntime.h"

#include <array>

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// Length of the text form, braces included, and where its dashes stand.
constexpr size_t TextLength = 38;
constexpr std::array<size_t, 4> DashPositions = {9, 14, 19, 24};

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendHex(std::string& out, uint64_t value, int digits)
{
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += HexDigits[(value >> shift) & 0xF];
}

[[noreturn]] void RaiseBadText(std::string_view s)
{
    throw EOleSysError("'" + std::string(s) + "' is not a valid GUID", E_INVALIDARG);
}

}  // namespace

std::string GUIDToString(const GUID& g)
{
    std::string out;
    out.reserve(TextLength);
    out += '{';
    AppendHex(out, g.Data1, 8);
    out += '-';
    AppendHex(out, g.Data2, 4);
    out += '-';
    AppendHex(out, g.Data3, 4);
    out += '-';
    for (int i = 0; i < 8; ++i) {
        if (i == 2) out += '-';
        AppendHex(out, g.Data4[i], 2);
    }
    out += '}';
    return out;
}

GUID StringToGUID(std::string_view s)
{
    if (s.size() != TextLength || s.front() != '{' || s.back() != '}') RaiseBadText(s);
    // The 32 digits in text order; every other inner character must be a dash where one belongs.
    std::array<uint8_t, 32> digits{};
    size_t n = 0;
    for (size_t pos = 1; pos + 1 < TextLength; ++pos) {
        const bool dashHere = pos == DashPositions[0] || pos == DashPositions[1] ||
                              pos == DashPositions[2] || pos == DashPositions[3];
        if (dashHere) {
            if (s[pos] != '-') RaiseBadText(s);
            continue;
        }
        const int v = HexValue(s[pos]);
        if (v < 0) RaiseBadText(s);
        digits[n++] = static_cast<uint8_t>(v);
    }
    auto number = [&](size_t first, size_t count) {
        uint64_t v = 0;
        for (size_t i = 0; i < count; ++i) v = (v << 4) | digits[first + i];
        return v;
    };
    GUID g{};
    g.Data1 = static_cast<uint32_t>(number(0, 8));
    g.Data2 = static_cast<uint16_t>(number(8, 4));
    g.Data3 = static_cast<uint16_t>(number(12, 4));
    for (size_t i = 0; i < 8; ++i) g.Data4[i] = static_cast<uint8_t>(number(16 + 2 * i, 2));
    return g;
}
