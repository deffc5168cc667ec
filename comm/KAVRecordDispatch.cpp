#include "comm/KAVRecordDispatch.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/uKAVSessionManager.h"
#include "foundation/QeltError.h"

namespace {

constexpr char kDecoderErrorPrefix[] = "(ERROR) ";

} // namespace

bool DispatchRecordOrEnd(TKAVSessionManager &Manager, TKAVCommStatusLog &Log, TKAVDiagnosticsSink *Sink, int Kind,
                         const QByteArray &Stream)
{
    if (!Sink)
        return true;
    QString reason;
    if (FalseOnError(reason, [&] {
            Sink->DispatchDiagnosticsRecord(Kind, Stream);
            return true;
        }))
        return true;
    Log.SetError();
    Log.AddCommStatusLog(QString::fromLatin1(kDecoderErrorPrefix) + reason);
    Log.SetDefaults();
    if (CurrentKAVLink)
        CurrentKAVLink->OnDataReady = nullptr;
    Manager.OnComErrorHandler(etGeneralError);
    return false;
}
