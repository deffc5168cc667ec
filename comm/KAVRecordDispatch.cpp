/*
 * Feeds one record to the diagnostics sink and turns a refusal into the end of the running
 * operation, so a session step only has to test the returned bool and leave on false.
 */
#include "comm/KAVRecordDispatch.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/uKAVSessionManager.h"
#include "foundation/QeltError.h"

namespace {

constexpr char kDecoderErrorPrefix[] = "(ERROR) ";

} // namespace

bool DispatchRecordOrEnd(TKAVSessionManager &aManager, TKAVCommStatusLog &aLog, TKAVDiagnosticsSink *aSink,
                         int aKind, const QByteArray &aStream)
{
    // A missing sink counts as success, so a read without diagnostics still walks on.
    if (!aSink)
        return true;
    QString reason;
    if (FalseOnError(reason, [&] {
            aSink->DispatchDiagnosticsRecord(aKind, aStream);
            return true;
        }))
        return true;
    aLog.SetError();
    aLog.AddCommStatusLog(QString::fromLatin1(kDecoderErrorPrefix) + reason);
    aLog.SetDefaults();
    // No reply is awaited any more on the link the record came in on.
    if (TKAVBaseCommunication *link = aManager.Link())
        link->OnDataReady = nullptr;
    aManager.OnComErrorHandler(etGeneralError);
    return false;
}
