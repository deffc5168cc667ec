#include "foundation/forms/GuardedApplication.h"

#include "foundation/QeltError.h"

#include <QMetaObject>
#include <QtDebug>

#include <exception>

namespace {
TGuardedApplication::TRefusalSink &Sink()
{
    static TGuardedApplication::TRefusalSink sink;
    return sink;
}
} // namespace

TGuardedApplication::TGuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

TGuardedApplication::TRefusalSink TGuardedApplication::SetRefusalSink(TRefusalSink aSink)
{
    TRefusalSink previous = std::move(Sink());
    Sink() = std::move(aSink);
    return previous;
}

bool TGuardedApplication::notify(QObject *aReceiver, QEvent *aEvent)
{
    try {
        return QApplication::notify(aReceiver, aEvent);
    } catch (const EQeltError &e) {
        Tell(e.Message());
    } catch (const std::exception &e) {
        Tell(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void TGuardedApplication::Tell(const QString &aText)
{
    qWarning("An operation was refused: %s", qUtf8Printable(aText));
    // Told from the loop once the event is over: a box opened here would run its loop inside the
    // delivery that just failed.
    QMetaObject::invokeMethod(
        this,
        [aText] {
            if (Sink())
                Sink()(aText);
        },
        Qt::QueuedConnection);
}
