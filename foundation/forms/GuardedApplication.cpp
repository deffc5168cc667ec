#include "foundation/forms/GuardedApplication.h"

#include "foundation/QeltError.h"

#include <QMetaObject>
#include <QStringList>
#include <QtDebug>

#include <exception>
#include <memory>

namespace {
TGuardedApplication::TRefusalSink &Sink()
{
    static TGuardedApplication::TRefusalSink sink;
    return sink;
}

TGuardedApplication::TEscapeWitness &Witness()
{
    static TGuardedApplication::TEscapeWitness witness;
    return witness;
}

// The texts told and not yet dismissed, of the sink in force. A new sink starts without any: the
// life of the old one's ends with it, and its dismissals no longer count.
struct TStanding
{
    QStringList Texts;
};
std::shared_ptr<TStanding> &Standing()
{
    static std::shared_ptr<TStanding> standing = std::make_shared<TStanding>();
    return standing;
}

QString InternalError(const QString &aText)
{
    return QString::fromLatin1(kInternalErrorText).arg(aText);
}
} // namespace

TGuardedApplication::TGuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

TGuardedApplication::TRefusalSink TGuardedApplication::SetRefusalSink(TRefusalSink aSink)
{
    TRefusalSink previous = std::move(Sink());
    Sink() = std::move(aSink);
    Standing() = std::make_shared<TStanding>();
    return previous;
}

TGuardedApplication::TEscapeWitness TGuardedApplication::SetEscapeWitness(TEscapeWitness aWitness)
{
    TEscapeWitness previous = std::move(Witness());
    Witness() = std::move(aWitness);
    return previous;
}

bool TGuardedApplication::notify(QObject *aReceiver, QEvent *aEvent)
{
    try {
        return QApplication::notify(aReceiver, aEvent);
    } catch (const EQeltError &e) {
        Tell(e.Message());
    } catch (const std::exception &e) {
        Tell(InternalError(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        Tell(InternalError(QStringLiteral("an error of unknown kind")));
    }
    return false;
}

void TGuardedApplication::Tell(const QString &aText)
{
    qWarning("An error stopped at the event loop: %s", qUtf8Printable(aText)); // a refusal or an internal error
    if (Witness())
        Witness()(aText);
    std::shared_ptr<TStanding> standing = Standing();
    if (standing->Texts.contains(aText))
        return; // the same refusal is on screen already, or about to be
    standing->Texts << aText;
    // Told from the loop once the event is over: a box opened here would run its loop inside the
    // delivery that just failed.
    QMetaObject::invokeMethod(
        this,
        [aText, standing] {
            auto closed = [aText, life = std::weak_ptr<TStanding>(standing)] {
                if (const std::shared_ptr<TStanding> s = life.lock())
                    s->Texts.removeOne(aText);
            };
            if (Sink())
                Sink()(aText, closed);
            else
                closed();
        },
        Qt::QueuedConnection);
}
