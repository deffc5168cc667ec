#pragma once
// The rule of the four coder digits of a zone or notification: a zero ends the code, so no digit
// after a zero may be greater than zero. The coder frame checks its four fields with it.
#include <QString>

#include <array>

struct TCoderCheck
{
    bool Passed = true;
    int InvalidIndex = -1; // position 1 … 4 of the first zero when the check failed
    int Offending = -1;    // position 1 … 4 of the first non-zero digit after that zero
};

class TCoderDigits
{
public:
    // "Zero is invalid if a trailing number is greater than zero!"
    static QString ZeroInvalidText();
    // Empty fields become "0"; a field that is no number counts 0.
    static TCoderCheck Check(std::array<QString, 4> &aFields);
};
