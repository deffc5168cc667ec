#pragma once
// The single entry through which the session hands every diagnostics or report reply of an
// addressable panel to the object that decodes it (DispatchDiagnosticsRecord), and the refresh of
// what shows it afterwards: the diagnostics window and the main window's facia, each reached through
// a small view interface and each possibly absent.
//
// Record kinds: 0 loop progress, 1 panel status, 2 mapping errors, 4 analog status, 5 message
// counters, 7 event history, 8 walk test, 9 sensitivity, 10 device status. Kinds 3, 6 and above 10
// decode nothing.
//
// A decoder's error (EQeltError: a reply too short for its record, a keeper never created or bound,
// a report file that cannot be written) is not caught here: it reaches the session step that handed
// the reply in, which ends its operation. Everything runs on the user-interface thread.
#include "comm/KAVSessionHost.h"

#include <QByteArray>
#include <QString>

#include <functional>

// What the diagnostics window does when a record arrives (it registers while it exists).
class TDiagnosticsRecordView
{
public:
    virtual ~TDiagnosticsRecordView() = default;
    // The LED "ledCommStatus" lights with the hint "New data received" (the window's timer puts it out).
    virtual void ShowNewDataReceived() = 0;
    virtual void Refresh_LoopProgress() = 0;
    virtual void Refresh_LoopStatus() = 0;
    virtual void UpdateLoopSelections(bool IsFormShow) = 0;
    // The loop status did not change: the last-update label shows aLastUpdate (local text) and the
    // LED "ledLoopStatus" lights.
    virtual void ShowLoopStatusUnchanged(const QString &aLastUpdate) = 0;
    virtual void Refresh_AnalogStatus() = 0;
};

// What the main window does after a panel-status record: it redraws the facia's LEDs.
class TKAVFaciaView
{
public:
    virtual ~TKAVFaciaView() = default;
    virtual void UpdateKAVFacia(quint16 aLedStatus) = 0;
};

// The decoders, by kind. Program() gives the program's own: the keepers' single instances and the
// four report data objects; tests hand in their own. An empty decoder decodes nothing.
struct TDiagnosticsDecoders
{
    using TDecode = std::function<void(const QByteArray &)>;
    TDecode LoopProgress; // 0
    // 1: true when the loop status changed and a new history item was stored.
    std::function<bool(const QByteArray &)> PanelStatus;
    std::function<QString()> LoopStatusLastUpdate; // the loop-status document's LastUpdate as stored
    std::function<quint16()> LedStatus;            // the facia's LED word of the last status record
    TDecode MappingErrors;                         // 2
    TDecode AnalogStatus;                          // 4
    TDecode MessageCounters;                       // 5
    TDecode History;                               // 7
    TDecode WalkTest;                              // 8
    TDecode Sensitivity;                           // 9
    TDecode DeviceStatus;                          // 10

    static TDiagnosticsDecoders Program();
};

class TDiagnosticsDispatcher final : public TKAVDiagnosticsSink
{
public:
    explicit TDiagnosticsDispatcher(TDiagnosticsDecoders aDecoders = TDiagnosticsDecoders::Program());

    // The diagnostics window registers while it exists, the main window while it shows a facia
    // (null: none).
    void SetView(TDiagnosticsRecordView *aView) { fView = aView; }
    void SetFacia(TKAVFaciaView *aFacia) { fFacia = aFacia; }

    // Lights the window's "New data received" for every kind, decodes the record by its kind, then
    // refreshes: kind 0 the window's loop progress; kind 1 the window's loop status and loop
    // selections when the status changed, else its last-update label (through DateTimeTextToLocal)
    // and loop-status LED, and in both cases the facia; kind 4 the window's analog status. Raises
    // whatever the decoder raises (the refresh then does not run).
    void DispatchDiagnosticsRecord(int Kind, const QByteArray &Stream) override;

private:
    void PanelStatusRecord(const QByteArray &Stream);

    TDiagnosticsDecoders fDecoders;
    TDiagnosticsRecordView *fView = nullptr;
    TKAVFaciaView *fFacia = nullptr;
};
