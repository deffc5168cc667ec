#include "comm/PleaseWait.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVSessionTexts.h"
#include "comm/uKAVCommunication.h"

#include <QTimer>

TPleaseWait::TPleaseWait(TKAVCommStatusLog &Log, int BusyInterval) : fLog(Log), fTimer(std::make_unique<QTimer>())
{
    fTimer->setInterval(BusyInterval);
    QObject::connect(fTimer.get(), &QTimer::timeout, fTimer.get(), [this] { Timer1Timer(); });
    fTimer->start();
}

TPleaseWait::~TPleaseWait() = default;

bool TPleaseWait::Running() const
{
    return fTimer->isActive();
}

int TPleaseWait::Interval() const
{
    return fTimer->interval();
}

void TPleaseWait::Timer1Timer()
{
    if (fFinished)
        return;
    fLog.AppendLine(QString::fromLatin1(kBusyTimerLine));
    if (fLink && !fLink->OnDataReady) {
        fLog.AppendLine(QString::fromLatin1(kBusyTimerWaitCompleteLine));
        Finish(true);
    }
}

void TPleaseWait::Cancel()
{
    if (!fFinished)
        Finish(false);
}

void TPleaseWait::Finish(bool Ok)
{
    fFinished = true;
    fTimer->stop();
    if (OnFinished) {
        const std::function<void(bool)> handler = OnFinished; // the handler may free this object
        handler(Ok);
    }
}
