#include "FmtEditLogic.h"

#include "FormatHelpers.h"
#include "SysUtils.h"
#include "TxConv.h"

#include <cmath>
#include <exception>

namespace {

double ToShown(const TFmtSettings& S, double Stored)
{
    return static_cast<double>(ConvertToUnits(Stored, S.Factor, S.Offset));
}

double ToStored(const TFmtSettings& S, double Shown)
{
    return static_cast<double>(ConvertFromUnits(Shown, S.Factor, S.Offset));
}

std::string ValueAsText(const TFmtValue& V)
{
    if (const auto* s = std::get_if<std::string>(&V)) return *s;
    if (const auto* d = std::get_if<double>(&V)) return Format("%g", {*d});
    if (const auto* i = std::get_if<int64_t>(&V)) return Format("%d", {*i});
    throw EConvertError("No value to show");
}

double ValueAsReal(const TFmtValue& V)
{
    if (const auto* d = std::get_if<double>(&V)) return *d;
    if (const auto* i = std::get_if<int64_t>(&V)) return static_cast<double>(*i);
    if (const auto* s = std::get_if<std::string>(&V)) return StrToFloat(*s);
    throw EConvertError("No value to show");
}

int32_t RoundTo32(double X)
{
    const int64_t r = RoundHalfEven(X);
    if (r < INT32_MIN || r > INT32_MAX)
        throw EConvertError(Format("%g is not a 32-bit integer", {X}));
    return static_cast<int32_t>(r);
}

std::string ShowUnguarded(const TFmtSettings& S, const TFmtValue& V, const std::string& Current)
{
    const std::string& fmt = S.FormatStr;
    switch (ValueFormatKind(fmt)) {
        case TFormatKind::String:
            return Format(fmt, {ValueAsText(V)});
        case TFormatKind::Fraction: {
            double a = 0, b = 0;
            ParseFraction(ValueAsText(V), a, b);
            return Format(fmt, {ToShown(S, a), ToShown(S, b)});
        }
        default:
            break;
    }
    const double x = ToShown(S, ValueAsReal(V));
    switch (ValueFormatKind(fmt)) {
        case TFormatKind::Integer:
            return Format(fmt, {RoundHalfEven(x)});
        case TFormatKind::Float:
            return FormatByType(S, x);
        default:
            return Current;
    }
}

}  // namespace

TFormatKind ValueFormatKind(const std::string& Fmt)
{
    if (IsStringFormat(Fmt)) return TFormatKind::String;
    if (IsFractionFormat(Fmt)) return TFormatKind::Fraction;
    if (IsIntegerFormat(Fmt)) return TFormatKind::Integer;
    if (IsFloatFormat(Fmt)) return TFormatKind::Float;
    return TFormatKind::Other;
}

TFormatKind KeyFormatKind(const std::string& Fmt)
{
    if (IsFractionFormat(Fmt)) return TFormatKind::Fraction;
    if (IsIntegerFormat(Fmt)) return TFormatKind::Integer;
    if (IsFloatFormat(Fmt)) return TFormatKind::Float;
    return TFormatKind::Other;
}

bool IsCharAllowedFor(const std::string& Fmt, char32_t C)
{
    const bool digit = C >= U'0' && C <= U'9';
    switch (KeyFormatKind(Fmt)) {
        case TFormatKind::Fraction:
            return digit || C == U'-' || C == U'.' || C == U'/';
        case TFormatKind::Integer:
            return digit || C == U'-';
        case TFormatKind::Float:
            return digit || C == U'-' || C == U'.' ||
                   ((C == U'e' || C == U'E') && IsGeneralFormat(Fmt));
        default:
            return true;
    }
}

std::string ShowValue(const TFmtSettings& S, const TFmtValue& V, const std::string& CurrentText)
{
    try {
        return ShowUnguarded(S, V, CurrentText);
    } catch (const std::exception&) {
        return std::string();
    }
}

TFmtValue ReadValue(const TFmtSettings& S, const std::string& Text)
{
    const std::string& fmt = S.FormatStr;
    try {
        switch (ValueFormatKind(fmt)) {
            case TFormatKind::String:
                return Format(fmt, {Text});
            case TFormatKind::Fraction: {
                double a = 0, b = 0;
                if (ParseFraction(Text, a, b)) return Format(fmt, {ToStored(S, a), ToStored(S, b)});
                return Format("%0.4g", {ToStored(S, a)});
            }
            case TFormatKind::Integer:
                return static_cast<int64_t>(
                    RoundTo32(ToStored(S, StrToFloat(NormaliseNumberText(Text)))));
            default:
                return ToStored(S, StrToFloat(NormaliseNumberText(Text)));
        }
    } catch (const std::exception&) {
        return Text;
    }
}

std::string FormatByType(const TFmtSettings& S, double X)
{
    switch (S.FormatType) {
        case ft_Auto:
            return Format(SigDigsFormat(S.SigDigs, 12, X), {X});
        case ft_AutoOverride:
            // Signed on purpose: every negative value takes significant digits.
            if (std::pow(10.0, 2 - S.Decimals) > X)
                return Format(SigDigsFormat(S.SigDigs, 12, X), {X});
            return Format(S.FormatStr, {X});
        default:
            return Format(S.FormatStr, {X});
    }
}

bool CheckRange(const TFmtSettings& S, double& V)
{
    const double lo = ToShown(S, S.RangeLo);
    const double hi = ToShown(S, S.RangeHi);
    if (std::fabs(lo - hi) < 0.00001) return true;
    if (V < lo && !(lo != 0 && std::fabs((lo - V) / lo) <= 0.005)) {
        V = lo;
        return false;
    }
    if (V > hi && !(hi != 0 && std::fabs((V - hi) / hi) <= 0.005)) {
        V = hi;
        return false;
    }
    return true;
}

TValidation ValidateFmtText(const TFmtSettings& S, const std::string& Text)
{
    TValidation result;
    const std::string& fmt = S.FormatStr;
    const TFormatKind kind = ValueFormatKind(fmt);
    if (kind == TFormatKind::String) {
        result.NewText = Format(fmt, {Text});
        return result;
    }
    // A text that is not a number stays as typed; a range failure found before that stands.
    try {
        const std::string n = NormaliseNumberText(Text);
        if (kind == TFormatKind::Fraction) {
            double a = 0, b = 0;
            const bool fraction = ParseFraction(n, a, b);
            if (!CheckRange(S, a)) result.InRange = false;
            if (fraction && !CheckRange(S, b)) result.InRange = false;
            result.NewText = fraction ? Format(fmt, {a, b})
                                      : Format(std::string_view(fmt).substr(0, fmt.find('/')), {a});
            return result;
        }
        double x = StrToFloat(n);
        if (!CheckRange(S, x)) result.InRange = false;
        result.NewText =
            kind == TFormatKind::Integer ? Format(fmt, {RoundTo32(x)}) : FormatByType(S, x);
    } catch (const std::exception&) {
    }
    return result;
}
