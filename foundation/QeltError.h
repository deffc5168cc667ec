#pragma once
// The one exception type of the system: a plain error with a message text.
// Low-level helpers raise it for misuse ("Array access fault.", "Out of range"); model operations
// catch it and report failure by a Boolean and an error text.
#include <QString>
#include <stdexcept>

class EQeltError : public std::runtime_error
{
public:
    explicit EQeltError(const QString &message)
        : std::runtime_error(message.toStdString()), fMessage(message) {}
    explicit EQeltError(const char *message)
        : EQeltError(QString::fromUtf8(message)) {}

    // The message as the user sees it.
    const QString &Message() const noexcept { return fMessage; }

private:
    QString fMessage;
};
