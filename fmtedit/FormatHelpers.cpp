#include "FormatHelpers.h"

#include "SysUtils.h"

#include <algorithm>

namespace {

bool Holds(const std::string& S, const char* Chars)
{
    return S.find_first_of(Chars) != std::string::npos;
}

// Keeps the first C of S and removes every later one.
std::string KeepFirst(const std::string& S, char C)
{
    const size_t first = S.find(C);
    if (first == std::string::npos) return S;
    std::string out = S.substr(0, first + 1);
    for (size_t i = first + 1; i < S.size(); ++i)
        if (S[i] != C) out += S[i];
    return out;
}

// A "-" survives in front, or directly behind an "E" from the third character on.
std::string KeepLegalMinus(const std::string& S)
{
    if (S.size() < 2) return S;
    std::string out(1, S[0]);
    for (size_t i = 1; i < S.size(); ++i) {
        if (S[i] == '-' && !(i >= 2 && S[i - 1] == 'E')) continue;
        out += S[i];
    }
    return out;
}

std::string NormaliseExponent(const std::string& S)
{
    const size_t e = S.find('E');
    if (e == std::string::npos || e + 1 >= S.size()) return S;
    const std::string typed = S.substr(e + 1);
    std::string exponent = typed;
    if (const size_t dot = exponent.find('.'); dot != std::string::npos) exponent.erase(dot, 1);
    const int32_t value = StrToInt(exponent);
    // Beyond any double: keep what the user began with rather than overflow the conversion.
    if (value > 300 || value < -300) exponent = typed.substr(0, 2);
    return S.substr(0, e + 1) + exponent;
}

}  // namespace

std::string StripBlanks(const std::string& S)
{
    std::string out;
    out.reserve(S.size());
    std::copy_if(S.begin(), S.end(), std::back_inserter(out), [](char c) { return c != ' '; });
    return out;
}

int DecimalsForSigDigs(int SigDigs, int MaxDecimals, double Value)
{
    MaxDecimals = std::max(MaxDecimals, 0);
    std::string t;
    AppendFixed(t, Value, MaxDecimals);
    const size_t dot = t.find('.');
    const int n = static_cast<int>(dot == std::string::npos ? t.size() : dot);
    int d = 0;
    if (n == 1) {
        d = 3;
        if (t.size() >= 3 && dot != std::string::npos) {
            const size_t nonZero = t.find_first_not_of('0', dot + 1);
            if (nonZero != std::string::npos) d = static_cast<int>(nonZero) + 1;
        }
    } else {
        d = SigDigs > n ? SigDigs - n : 0;
    }
    return std::min(d, MaxDecimals);
}

std::string SigDigsFormat(int SigDigs, int MaxDecimals, double Value)
{
    return "%0." + std::to_string(DecimalsForSigDigs(SigDigs, MaxDecimals, Value)) + "f";
}

int DecimalsInFormat(const std::string& Fmt)
{
    const size_t dot = Fmt.find('.');
    const size_t at = dot == std::string::npos ? 0 : dot + 1;
    if (at >= Fmt.size()) return 0;
    const char c = Fmt[at];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::string NormaliseNumberText(const std::string& S)
{
    std::string t = StripBlanks(S);
    if (const size_t bar = t.find('/'); bar != std::string::npos) {
        t = KeepFirst(t, '/');
        const size_t at = t.find('/');
        return NormaliseNumberText(t.substr(0, at)) + "/" + NormaliseNumberText(t.substr(at + 1));
    }
    if (t.empty()) t.push_back('0');
    std::replace(t.begin(), t.end(), 'e', 'E');
    t = KeepFirst(t, 'E');
    t = KeepLegalMinus(t);
    if (t == "-") t[0] = '0';
    t = KeepFirst(t, '.');
    if (t.front() == 'E') t.insert(t.begin(), '1');
    return NormaliseExponent(t);
}

bool ParseFraction(const std::string& S, double& A, double& B)
{
    const size_t bar = S.find('/');
    if (bar == std::string::npos) {
        A = StrToFloat(S);
        return false;
    }
    A = StrToFloat(std::string_view(S).substr(0, bar));
    B = StrToFloat(std::string_view(S).substr(bar + 1));
    return true;
}

bool IsStringFormat(const std::string& Fmt)
{
    return Holds(Fmt, "sS");
}
bool IsIntegerFormat(const std::string& Fmt)
{
    return Holds(Fmt, "dD");
}
bool IsGeneralFormat(const std::string& Fmt)
{
    return Holds(Fmt, "gG");
}
bool IsFloatFormat(const std::string& Fmt)
{
    return Holds(Fmt, "fF") || IsGeneralFormat(Fmt);
}
bool IsFractionFormat(const std::string& Fmt)
{
    return Holds(Fmt, "/");
}
