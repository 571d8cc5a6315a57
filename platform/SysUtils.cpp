#include "SysUtils.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// ---------------------------------------------------------------------------------------------
// Decimal digits of a double. Every real conversion rounds on these digits rather than on the
// binary value, so 2.675 (stored as 2.67499999...) still rounds to 2.68 as a user expects.

// Value = 0.D1D2...Dn x 10^Exp; Count == 0 means zero.
struct TDecimal {
    char Digits[40];
    int Count = 0;
    int Exp = 0;
    bool Negative = false;
};

// The shortest digit string that reads back as Value (finite values only).
TDecimal ToDecimal(double Value)
{
    TDecimal d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::scientific);
    const char* p = buf;
    const char* const end = res.ptr;
    if (*p == '-') {
        d.Negative = true;
        ++p;
    }
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') d.Digits[d.Count++] = *p;
    int exp10 = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, exp10);
    while (d.Count > 0 && d.Digits[d.Count - 1] == '0') --d.Count;
    d.Exp = d.Count == 0 ? 0 : exp10 + 1;
    return d;
}

// Keeps the first Keep digits, rounding half away from zero on the first dropped digit.
void RoundDigits(TDecimal& d, int Keep)
{
    if (Keep >= d.Count) return;
    if (Keep < 0) {  // even the first kept position lies beyond the digits: an implicit 0
        d.Count = 0;
        return;
    }
    const bool up = d.Digits[Keep] >= '5';
    d.Count = Keep;
    if (up) {
        int i = d.Count - 1;
        while (i >= 0 && d.Digits[i] == '9') --i;
        if (i < 0) {  // 9.99 -> 10.0: one digit more in front
            d.Digits[0] = '1';
            d.Count = 1;
            ++d.Exp;
        } else {
            ++d.Digits[i];
            d.Count = i + 1;
        }
    }
    while (d.Count > 0 && d.Digits[d.Count - 1] == '0') --d.Count;
    if (d.Count == 0) d.Exp = 0;
}

char DigitAt(const TDecimal& d, int Index)
{
    return Index >= 0 && Index < d.Count ? d.Digits[Index] : '0';
}

bool AppendNonFinite(std::string& Out, double Value)
{
    if (std::isnan(Value)) {
        Out += "NAN";
        return true;
    }
    if (std::isinf(Value)) {
        Out += Value < 0 ? "-INF" : "INF";
        return true;
    }
    return false;
}

void AppendExponent(std::string& Out, int Exp, bool PlusSign)
{
    if (Exp < 0)
        Out += '-';
    else if (PlusSign)
        Out += '+';
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, Exp < 0 ? -Exp : Exp);
    for (auto n = res.ptr - buf; n < 3; ++n) Out += '0';
    Out.append(buf, res.ptr);
}

// Precision of %g and %e: none, 0 or above 18 counts as 15.
int RealPrecision(int Precision)
{
    return Precision <= 0 || Precision > 18 ? 15 : Precision;
}

void AppendGeneral(std::string& Out, double Value, int Precision)
{
    if (AppendNonFinite(Out, Value)) return;
    const int p = RealPrecision(Precision);
    TDecimal d = ToDecimal(Value);
    RoundDigits(d, p);
    if (d.Count == 0) {
        Out += '0';
        return;
    }
    if (d.Negative) Out += '-';
    if (d.Exp >= -3 && d.Exp <= p) {
        if (d.Exp <= 0) {
            Out += "0.";
            Out.append(static_cast<size_t>(-d.Exp), '0');
            Out.append(d.Digits, static_cast<size_t>(d.Count));
        } else {
            for (int i = 0; i < d.Exp; ++i) Out += DigitAt(d, i);
            if (d.Count > d.Exp) {
                Out += '.';
                Out.append(d.Digits + d.Exp, static_cast<size_t>(d.Count - d.Exp));
            }
        }
        return;
    }
    Out += d.Digits[0];
    if (d.Count > 1) {
        Out += '.';
        Out.append(d.Digits + 1, static_cast<size_t>(d.Count - 1));
    }
    Out += 'E';
    AppendExponent(Out, d.Exp - 1, false);
}

void AppendScientific(std::string& Out, double Value, int Precision)
{
    if (AppendNonFinite(Out, Value)) return;
    const int p = RealPrecision(Precision);
    TDecimal d = ToDecimal(Value);
    RoundDigits(d, p);
    if (d.Negative && d.Count > 0) Out += '-';
    Out += DigitAt(d, 0);
    if (p > 1) {
        Out += '.';
        for (int i = 1; i < p; ++i) Out += DigitAt(d, i);
    }
    Out += 'E';
    AppendExponent(Out, d.Count == 0 ? 0 : d.Exp - 1, true);
}

constexpr double Pow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr uint64_t Pow10Int[] = {1,      10,      100,      1000,      10000,
                                 100000, 1000000, 10000000, 100000000, 1000000000};

// The common case of a sweep value without the digit string: when the scaled value is clearly
// away from a half, rounding it directly gives the same digits as rounding the shortest
// decimal digits would. Returns false, writing nothing, when that is not certain.
bool AppendFixedQuick(std::string& Out, double Value, int Decimals)
{
    if (Decimals > 9) return false;
    const double scaled = std::fabs(Value) * Pow10[Decimals];
    if (!(scaled < 1e9)) return false;  // keeps the binary error below a millionth
    const double whole = std::floor(scaled);
    const double frac = scaled - whole;
    // Below 1e9 the scaling and the binary value are both off by far less than this margin.
    if (std::fabs(frac - 0.5) < 1e-6) return false;
    const uint64_t n = static_cast<uint64_t>(whole) + (frac > 0.5 ? 1 : 0);
    const uint64_t intPart = n / Pow10Int[Decimals];
    uint64_t fracPart = n % Pow10Int[Decimals];
    char buf[48];
    char* p = buf;
    if (n != 0 && Value < 0) *p++ = '-';
    p = std::to_chars(p, buf + sizeof buf, intPart).ptr;
    if (Decimals > 0) {
        *p++ = '.';
        for (int i = Decimals - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + fracPart % 10);
            fracPart /= 10;
        }
        p += Decimals;
    }
    Out.append(buf, p);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The formatter.

[[noreturn]] void ThrowBadFormat(std::string_view Fmt)
{
    throw EConvertError("Format '" + std::string(Fmt) + "' invalid or incompatible with argument");
}

struct TSpec {
    bool LeftAlign = false;
    int Width = 0;
    int Precision = -1;  // -1: none given
    char Kind = 0;       // lower-case conversion letter
};

// Number of characters (not bytes) of a UTF-8 text, for padding.
size_t CharCount(std::string_view S)
{
    size_t n = 0;
    for (const char c : S)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

void AppendPadded(std::string& Out, std::string_view Body, const TSpec& Spec)
{
    const size_t len = CharCount(Body);
    const size_t pad = Spec.Width > 0 && static_cast<size_t>(Spec.Width) > len
                           ? static_cast<size_t>(Spec.Width) - len
                           : 0;
    if (!Spec.LeftAlign) Out.append(pad, ' ');
    Out += Body;
    if (Spec.LeftAlign) Out.append(pad, ' ');
}

// Integer argument as a 64-bit signed value and, for %u and %x, as its unsigned pattern: a
// negative value that fits 32 bits is taken as 32-bit (an HRESULT passed as int gives 80004005).
bool IntegerArg(const TFormatArg& Arg, int64_t& Signed, uint64_t& Unsigned)
{
    if (const auto* s = std::get_if<int64_t>(&Arg.Value)) {
        Signed = *s;
        Unsigned = *s < 0 && *s >= INT32_MIN ? static_cast<uint32_t>(static_cast<int32_t>(*s))
                                             : static_cast<uint64_t>(*s);
        return true;
    }
    if (const auto* u = std::get_if<uint64_t>(&Arg.Value)) {
        Signed = static_cast<int64_t>(*u);
        Unsigned = *u;
        return true;
    }
    return false;
}

void AppendInteger(std::string& Out, const TFormatArg& Arg, const TSpec& Spec, std::string_view Fmt)
{
    int64_t s = 0;
    uint64_t u = 0;
    if (!IntegerArg(Arg, s, u)) ThrowBadFormat(Fmt);
    char buf[32];
    bool negative = false;
    std::to_chars_result res{};
    if (Spec.Kind == 'd') {
        negative = s < 0;
        // The magnitude as unsigned so that INT64_MIN does not overflow.
        const uint64_t mag = negative ? 0 - static_cast<uint64_t>(s) : static_cast<uint64_t>(s);
        res = std::to_chars(buf, buf + sizeof buf, mag);
    } else if (Spec.Kind == 'u') {
        res = std::to_chars(buf, buf + sizeof buf, u);
    } else {
        res = std::to_chars(buf, buf + sizeof buf, u, 16);
        for (char* p = buf; p < res.ptr; ++p)
            if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
    }
    std::string body;
    if (negative) body += '-';
    const auto digits = static_cast<int>(res.ptr - buf);
    if (Spec.Precision > digits) body.append(static_cast<size_t>(Spec.Precision - digits), '0');
    body.append(buf, res.ptr);
    AppendPadded(Out, body, Spec);
}

void AppendReal(std::string& Out, const TFormatArg& Arg, const TSpec& Spec, std::string_view Fmt)
{
    const auto* v = std::get_if<double>(&Arg.Value);
    if (!v) ThrowBadFormat(Fmt);
    std::string body;
    switch (Spec.Kind) {
        case 'f':
            AppendFixed(body, *v, Spec.Precision < 0 ? 2 : Spec.Precision);
            break;
        case 'g':
            AppendGeneral(body, *v, Spec.Precision);
            break;
        default:
            AppendScientific(body, *v, Spec.Precision);
            break;
    }
    AppendPadded(Out, body, Spec);
}

void AppendText(std::string& Out, const TFormatArg& Arg, const TSpec& Spec, std::string_view Fmt)
{
    const auto* s = std::get_if<std::string_view>(&Arg.Value);
    if (!s) ThrowBadFormat(Fmt);
    std::string_view text = *s;
    if (Spec.Precision >= 0 && text.size() > static_cast<size_t>(Spec.Precision)) {
        size_t cut = static_cast<size_t>(Spec.Precision);
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut);
    }
    AppendPadded(Out, text, Spec);
}

// Reads a decimal count at Fmt[i]; -1 when there is none.
int ReadCount(std::string_view Fmt, size_t& i)
{
    int n = -1;
    while (i < Fmt.size() && Fmt[i] >= '0' && Fmt[i] <= '9') {
        n = (n < 0 ? 0 : n) * 10 + (Fmt[i] - '0');
        if (n > 100000) ThrowBadFormat(Fmt);
        ++i;
    }
    return n;
}

// Parses the conversion that starts after the "%" at Fmt[i]; leaves i behind its letter.
TSpec ReadSpec(std::string_view Fmt, size_t& i)
{
    TSpec spec;
    if (i < Fmt.size() && Fmt[i] == '-') {
        spec.LeftAlign = true;
        ++i;
    }
    spec.Width = ReadCount(Fmt, i);
    if (i < Fmt.size() && Fmt[i] == '.') {
        ++i;
        spec.Precision = std::max(ReadCount(Fmt, i), 0);
    }
    if (i >= Fmt.size()) ThrowBadFormat(Fmt);
    const char c = static_cast<char>(Fmt[i] | 0x20);  // letters in either case
    if (std::strchr("duxsfge", c) == nullptr) ThrowBadFormat(Fmt);
    spec.Kind = c;
    ++i;
    return spec;
}

// ---------------------------------------------------------------------------------------------
// Conversions from text.

bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

// Checks "[+-]digits[.digits][(E|e)[+-]digits]" with digits on at least one side of ".".
// Gives the decimal position of the leading significant digit, to tell overflow from underflow.
bool IsFloatText(std::string_view S, long long& Magnitude)
{
    size_t i = 0;
    if (i < S.size() && (S[i] == '+' || S[i] == '-')) ++i;
    long long intDigits = 0, leadingZeros = 0, fracDigits = 0, fracZeros = 0;
    bool significant = false;
    for (; i < S.size() && IsDigit(S[i]); ++i, ++intDigits) {
        if (S[i] != '0') significant = true;
        if (!significant) ++leadingZeros;
    }
    if (i < S.size() && S[i] == '.') {
        for (++i; i < S.size() && IsDigit(S[i]); ++i, ++fracDigits) {
            if (S[i] != '0') significant = true;
            if (!significant) ++fracZeros;
        }
    }
    if (intDigits + fracDigits == 0) return false;
    long long exp10 = 0;
    if (i < S.size() && (S[i] == 'E' || S[i] == 'e')) {
        ++i;
        bool negExp = false;
        if (i < S.size() && (S[i] == '+' || S[i] == '-')) negExp = S[i++] == '-';
        if (i >= S.size()) return false;
        for (; i < S.size() && IsDigit(S[i]); ++i)
            if (exp10 < 100000000) exp10 = exp10 * 10 + (S[i] - '0');
        if (negExp) exp10 = -exp10;
    }
    if (i != S.size()) return false;
    Magnitude = intDigits > leadingZeros ? exp10 + (intDigits - leadingZeros) : exp10 - fracZeros;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void AppendFixed(std::string& Out, double Value, int Decimals)
{
    if (AppendNonFinite(Out, Value)) return;
    if (Decimals < 0) Decimals = 0;
    if (AppendFixedQuick(Out, Value, Decimals)) return;
    TDecimal d = ToDecimal(Value);
    RoundDigits(d, d.Exp + Decimals);
    const bool zero = d.Count == 0;
    const int intDigits = zero || d.Exp <= 0 ? 1 : d.Exp;
    // The whole text is built in one piece: this runs for every value of every sweep point.
    const size_t start = Out.size();
    Out.resize(start + (!zero && d.Negative) + static_cast<size_t>(intDigits) +
               (Decimals > 0 ? 1 + static_cast<size_t>(Decimals) : 0));
    char* p = Out.data() + start;
    if (!zero && d.Negative) *p++ = '-';
    if (zero || d.Exp <= 0) {
        *p++ = '0';
    } else {
        for (int i = 0; i < d.Exp; ++i) *p++ = DigitAt(d, i);
    }
    if (Decimals == 0) return;
    *p++ = '.';
    for (int i = 0; i < Decimals; ++i) *p++ = zero ? '0' : DigitAt(d, d.Exp + i);
}

void FormatTo(std::string& Out, std::string_view Fmt, std::initializer_list<TFormatArg> Args)
{
    auto arg = Args.begin();
    size_t i = 0;
    while (i < Fmt.size()) {
        const size_t pct = Fmt.find('%', i);
        if (pct == std::string_view::npos) {
            Out.append(Fmt.substr(i));
            break;
        }
        Out.append(Fmt.substr(i, pct - i));
        i = pct + 1;
        if (i < Fmt.size() && Fmt[i] == '%') {
            Out += '%';
            ++i;
            continue;
        }
        const TSpec spec = ReadSpec(Fmt, i);
        if (arg == Args.end()) ThrowBadFormat(Fmt);
        switch (spec.Kind) {
            case 'd':
            case 'u':
            case 'x':
                AppendInteger(Out, *arg, spec, Fmt);
                break;
            case 's':
                AppendText(Out, *arg, spec, Fmt);
                break;
            default:
                AppendReal(Out, *arg, spec, Fmt);
                break;
        }
        ++arg;
    }
}

std::string Format(std::string_view Fmt, std::initializer_list<TFormatArg> Args)
{
    std::string out;
    FormatTo(out, Fmt, Args);
    return out;
}

bool TryStrToFloat(std::string_view S, double& Value)
{
    long long magnitude = 0;
    if (!IsFloatText(S, magnitude)) return false;
    const bool negative = S.front() == '-';
    if (S.front() == '+' || S.front() == '-') S.remove_prefix(1);
    double v = 0;
    const auto res = std::from_chars(S.data(), S.data() + S.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        if (magnitude > 0) return false;  // beyond the largest double
        v = 0;                            // below the smallest: it is zero
    } else if (res.ec != std::errc() || res.ptr != S.data() + S.size()) {
        return false;
    }
    Value = negative ? -v : v;
    return true;
}

double StrToFloat(std::string_view S)
{
    double v = 0;
    if (!TryStrToFloat(S, v))
        throw EConvertError("'" + std::string(S) + "' is not a valid floating point value");
    return v;
}

bool TryStrToInt(std::string_view S, int32_t& Value)
{
    size_t i = 0;
    const bool negative = !S.empty() && S[0] == '-';
    if (!S.empty() && (S[0] == '+' || S[0] == '-')) i = 1;
    if (i >= S.size()) return false;
    int64_t mag = 0;
    for (; i < S.size(); ++i) {
        if (!IsDigit(S[i])) return false;
        mag = mag * 10 + (S[i] - '0');
        if (mag > int64_t(INT32_MAX) + 1) return false;
    }
    const int64_t v = negative ? -mag : mag;
    if (v > INT32_MAX) return false;
    Value = static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(std::string_view S)
{
    int32_t v = 0;
    if (!TryStrToInt(S, v))
        throw EConvertError("'" + std::string(S) + "' is not a valid integer value");
    return v;
}

int64_t RoundHalfEven(double Value)
{
    // 2^63 is exact in a double; every double below it in magnitude fits int64 once rounded.
    constexpr double limit = 9223372036854775808.0;
    if (!(Value >= -limit && Value < limit))
        throw EConvertError(Format("%g cannot be rounded to a 64-bit integer", {Value}));
    double whole = std::floor(Value);
    const double frac = Value - whole;  // exact for doubles
    if (frac > 0.5 || (frac == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    if (whole >= limit)
        throw EConvertError(Format("%g cannot be rounded to a 64-bit integer", {Value}));
    return static_cast<int64_t>(whole);
}

std::string ExtractFilePath(std::string_view FileName)
{
    const size_t slash = FileName.rfind('/');
    return slash == std::string_view::npos ? std::string()
                                           : std::string(FileName.substr(0, slash + 1));
}

std::string ExtractFileName(std::string_view FileName)
{
    const size_t slash = FileName.rfind('/');
    return std::string(slash == std::string_view::npos ? FileName : FileName.substr(slash + 1));
}

std::string ChangeFileExt(std::string_view FileName, std::string_view Ext)
{
    const size_t slash = FileName.rfind('/');
    const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const size_t dot = FileName.rfind('.');
    const size_t stemEnd =
        dot != std::string_view::npos && dot >= nameStart ? dot : FileName.size();
    std::string out(FileName.substr(0, stemEnd));
    out += Ext;
    return out;
}
