#pragma once
// The operations of an addressable session that run a request chain, and how the session tells what
// became of them.
#include <QString>

#include <memory>

// The public operations that run a request chain.
enum class TKAVOperation {
    opConfigurationDownload,
    opConfigurationUpload,
    opPanelStatusUpload,
    opPanelDiagnosticUpload,
    opMappingUpload,
    opHistoryReport,
    opWalkTestReport,
    opDeviceStatusReport,
    opDeviceSensitivityReport,
};
inline constexpr int kKAVOperationCount = 9;

// The operation's name, as the lines and notices that name one give it ("Read from panel").
QString KAVOperationName(TKAVOperation aOp);

// How an operation asked is taken: it may start now, it waits for the one under way, or it is
// refused (told in words).
enum class TAsked { akNow, akLater, akRefused };

// While one lives, the operation that ended is still settling (a question of its end is open): the
// next one waits.
using TOperationHold = std::shared_ptr<void>;

// How the last run of an operation ended.
enum class TOperationEnd {
    oeNone,       // never run
    oeUnderWay,   // started, not ended yet
    oeReached,    // its chain reached its end
    oeStopped,    // the user ended the session under it (Cancel, a Disconnect)
    oeFailed,     // the session failed under it, or its connection
    oeNotStarted, // the connection declined, or the wait for a pending reply given up
};
