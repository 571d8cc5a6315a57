#pragma once

// The run-time services the rest of the program formats and parses numbers with: a
// printf-like formatter with fixed rules (decimal separator "." whatever the locale,
// half-away-from-zero rounding on the decimal digits, no "-0.0", '1.5E-007' exponents) and
// strict text-to-number conversions that raise EConvertError.

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

// Raised by the conversions and by Format when a text is not a number or an argument does not
// fit its conversion.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of Format: an integer, a real or a text.
class TFormatArg {
public:
    TFormatArg(int v) : Value(static_cast<int64_t>(v)) {}
    TFormatArg(long v) : Value(static_cast<int64_t>(v)) {}
    TFormatArg(long long v) : Value(static_cast<int64_t>(v)) {}
    TFormatArg(unsigned v) : Value(static_cast<uint64_t>(v)) {}
    TFormatArg(unsigned long v) : Value(static_cast<uint64_t>(v)) {}
    TFormatArg(unsigned long long v) : Value(static_cast<uint64_t>(v)) {}
    TFormatArg(double v) : Value(v) {}
    TFormatArg(long double v) : Value(static_cast<double>(v)) {}
    TFormatArg(const char* v) : Value(std::string_view(v)) {}
    TFormatArg(std::string_view v) : Value(v) {}
    TFormatArg(const std::string& v) : Value(std::string_view(v)) {}

    std::variant<int64_t, uint64_t, double, std::string_view> Value;
};

// Formats Args by Fmt. Conversions: %d %u %x (upper-case digits) %s %f %g %e %%, each with an
// optional "-", width and ".precision" ("%0.3f", "%.8x", "%-10s"); the letters may be upper
// case. %f has two decimals by default; %g and %e count significant digits, 15 when none, 0 or
// more than 18 are given. %u and %x take a negative value that fits 32 bits as its 32-bit
// pattern. A NaN or infinite real is written "NAN", "INF" or "-INF". A conversion without an
// argument, or an argument of the wrong kind (a real for %d, an integer for %f, a number for
// %s), raises EConvertError.
std::string Format(std::string_view Fmt, std::initializer_list<TFormatArg> Args);

// Appends to Out instead of returning a new string (used on paths that run per sweep point).
void FormatTo(std::string& Out, std::string_view Fmt, std::initializer_list<TFormatArg> Args);

// Fixed-point text of Value with Decimals decimals, by the same rules as "%0.Nf".
void AppendFixed(std::string& Out, double Value, int Decimals);

// A signed decimal number with an optional exponent ("E" or "e"); anything else, the empty
// text and blanks included, raises EConvertError. A number beyond the largest double raises
// too; one below the smallest reads as zero.
double StrToFloat(std::string_view S);
bool TryStrToFloat(std::string_view S, double& Value);

// A signed decimal integer that fits 32 bits; anything else raises EConvertError.
int32_t StrToInt(std::string_view S);
bool TryStrToInt(std::string_view S, int32_t& Value);

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). A value
// outside the 64-bit range, or not a number, raises EConvertError.
int64_t RoundHalfEven(double Value);

// File-name helpers with "/" as the separator.
std::string ExtractFilePath(std::string_view FileName);  // folder part with trailing "/"
std::string ExtractFileName(std::string_view FileName);  // the part after the last "/"
// Replaces the extension of the name part (the last "." and what follows) with Ext, or
// appends Ext when the name part has none.
std::string ChangeFileExt(std::string_view FileName, std::string_view Ext);
