#pragma once

// Free functions the formatted edit box rests on: format-string classification, clean-up of
// typed number text, fractions and significant-digit formats. Strings are UTF-8; the helpers
// read "." as the decimal point, "E" as the exponent letter, "-" as the minus sign and "/" as
// the fraction bar, whatever the locale.

#include <string>

// S without its blanks (character 32 only; tabs stay).
std::string StripBlanks(const std::string& S);

// Number of decimals that show Value with SigDigs significant digits, at most MaxDecimals. A
// value with one integer digit shows from its first non-zero decimal on and ignores SigDigs
// (1.5 -> 3, 0.05 -> 4); a negative MaxDecimals counts as 0.
int DecimalsForSigDigs(int SigDigs, int MaxDecimals, double Value);

// "%0.Nf" with N from DecimalsForSigDigs.
std::string SigDigsFormat(int SigDigs, int MaxDecimals, double Value);

// The one digit after the first "." of Fmt (or the first character when there is no "."),
// 0 when it is not a digit: "%0.12f" gives 1.
int DecimalsInFormat(const std::string& Fmt);

// Typed text made ready for the text-to-number conversion: blanks removed, one "E", one ".",
// "-" only in front or right after "E", exponents above 300 cut to their first two characters,
// each side of a "/" cleaned on its own. Does not check that the result is a number. Raises
// EConvertError when the text behind "E" is not an integer ("1E-").
std::string NormaliseNumberText(const std::string& S);

// Splits S at its first "/" into A and B and returns true; without "/" only A is set and the
// result is false. Raises EConvertError when a part is not a number, an empty part included.
bool ParseFraction(const std::string& S, double& A, double& B);

// Format kinds by the letters Fmt holds anywhere, literal text included.
bool IsStringFormat(const std::string& Fmt);    // "s" or "S"
bool IsIntegerFormat(const std::string& Fmt);   // "d" or "D"
bool IsGeneralFormat(const std::string& Fmt);   // "g" or "G"
bool IsFloatFormat(const std::string& Fmt);     // "f", "F" or a general format
bool IsFractionFormat(const std::string& Fmt);  // "/"
