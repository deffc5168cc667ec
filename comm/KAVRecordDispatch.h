#pragma once
// A session step hands a received record to the diagnostics dispatcher through this. A decoder that
// refuses the record (EQeltError: a reply too short for its record, an object never made or bound,
// a report file that cannot be written) ends the running operation at once, instead of leaving the
// request to time out three times: its reason as an "(ERROR) " line in the communication-status
// log, no reply pending any more, and a general error to the session manager.
#include <QByteArray>

class TKAVCommStatusLog;
class TKAVDiagnosticsSink;
class TKAVSessionManager;

// Dispatches the record (without a dispatcher it is dropped). False when the decoder refused it;
// the operation has then been ended (on aManager's link in use) and the step must not go on.
bool DispatchRecordOrEnd(TKAVSessionManager &aManager, TKAVCommStatusLog &aLog, TKAVDiagnosticsSink *aSink,
                         int aKind, const QByteArray &aStream);
