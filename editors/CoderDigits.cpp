/*
 * Turns the four digit fields into numbers, filling blank ones in place, and reports the first
 * digit that breaks the zero rule.
 */
#include "editors/CoderDigits.h"

#include "foundation/StringResource.h"

QString TCoderDigits::ZeroInvalidText()
{
    return TranslateText(QStringLiteral("Zero is invalid if a trailing number is greater than zero!"));
}

TCoderCheck TCoderDigits::Check(std::array<QString, 4> &aFields)
{
    std::array<int, 4> values{};
    for (size_t i = 0; i < aFields.size(); ++i) {
        if (aFields[i].trimmed().isEmpty())
            aFields[i] = QStringLiteral("0");
        values[i] = aFields[i].trimmed().toInt(); // no number: 0
    }
    int zero = 5;
    for (int i = 0; i < 4; ++i)
        if (values[size_t(i)] == 0) {
            zero = i + 1;
            break;
        }
    // zero is a position, so as an index it already names the next digit: 3,0,2,0 gives
    // InvalidIndex 2, Offending 3.
    TCoderCheck result;
    for (int i = zero; i < 4; ++i)
        if (values[size_t(i)] != 0) {
            result.Passed = false;
            result.InvalidIndex = zero;
            result.Offending = i + 1;
            break;
        }
    return result;
}
