#pragma once
// The text of the EQeltError an action raises, for tests that check what a failure says.
#include "foundation/QeltError.h"

#include <QString>

#include <string>
#include <utility>

namespace qelttest {

// The message of the EQeltError that aAction raises, or "<no error>" when it raises none. Any other
// exception passes through.
template <class F>
QString ErrorOf(F &&aAction)
{
    try {
        aAction();
    } catch (const EQeltError &e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// The same as a standard string, for comparing with text literals.
template <class F>
std::string ErrorText(F &&aAction)
{
    return ErrorOf(std::forward<F>(aAction)).toStdString();
}

} // namespace qelttest
