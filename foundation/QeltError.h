#pragma once
// The one exception type of the system: a plain error with a message text.
// Low-level helpers raise it for misuse ("Array access fault.", "Out of range"); model operations
// catch it and report failure by a Boolean and an error text (FalseOnError).
#include <QString>

#include <exception>
#include <stdexcept>

class EQeltError : public std::runtime_error
{
public:
    explicit EQeltError(const QString &message) : std::runtime_error(message.toStdString()), fMessage(message) {}
    explicit EQeltError(const char *message) : EQeltError(QString::fromUtf8(message)) {}

    // The message as the user sees it.
    const QString &Message() const noexcept { return fMessage; }

private:
    QString fMessage;
};

// How a model operation that reports by a Boolean turns a raised error into its result: runs
// aOperation (which returns bool) and returns its result; any exception it raises gives False, with
// the message in aLastError (EQeltError's text, else what() as local 8-bit text).
//   bool TPropProject::SaveActivity() { return FalseOnError(fLastError, [&] { ...; return ok; }); }
template <class F>
bool FalseOnError(QString &aLastError, F &&aOperation)
{
    try {
        return aOperation();
    } catch (const EQeltError &e) {
        aLastError = e.Message();
    } catch (const std::exception &e) {
        aLastError = QString::fromLocal8Bit(e.what());
    }
    return false;
}
