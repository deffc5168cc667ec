// The routing of diagnostics and report records: every kind to its decoder and to what refreshes
// after it, with and without the windows, and a decoder's error reaching the caller before any
// refresh. The program's own decoders reach the keepers' single instances and the report objects.
#include "DiagnosticsFixture.h"
#include "reports/DiagnosticsDispatch.h"
#include "reports/ReportDataObjects.h"
#include "reports/uReports_History.h"

namespace {

using qelttest::TDiagnosticsTest;

// Records every call, in order, as one list.
struct TCalls
{
    // Calls are kept as plain text, so one list comparison finds a missing, extra or misplaced
    // call.
    QStringList Log;
};

// One object plays both the window and the facia, so the calls to either land in one log and their
// order can be compared.
class TRecordingView final : public TDiagnosticsRecordView, public TKAVFaciaView
{
public:
    // The log is held by reference and has to outlive the view, so the tests declare it first.
    explicit TRecordingView(TCalls &aCalls) : fCalls(aCalls) {}
    void ShowNewDataReceived() override { fCalls.Log << "led"; }
    void Refresh_LoopProgress() override { fCalls.Log << "Refresh_LoopProgress"; }
    void Refresh_LoopStatus() override { fCalls.Log << "Refresh_LoopStatus"; }
    void UpdateLoopSelections(bool IsFormShow) override
    {
        // The flag is written as 0 or 1, hence "UpdateLoopSelections:0" in the expected lists.
        fCalls.Log << QStringLiteral("UpdateLoopSelections:%1").arg(IsFormShow);
    }
    void ShowLoopStatusUnchanged(const QString &aLastUpdate) override { fCalls.Log << "unchanged:" + aLastUpdate; }
    void Refresh_AnalogStatus() override { fCalls.Log << "Refresh_AnalogStatus"; }
    void UpdateKAVFacia(quint16 aLedStatus) override { fCalls.Log << QStringLiteral("facia:%1").arg(aLedStatus); }

private:
    TCalls &fCalls;
};

// The decoders keep references to both arguments, so the log and the flag must live as long as any
// dispatcher that uses them.
TDiagnosticsDecoders RecordingDecoders(TCalls &aCalls, bool &aChanged)
{
    const auto record = [&aCalls](const char *aName) {
        // The name is captured by value because it is a parameter of the outer lambda and is gone
        // once that returns. The log is captured by reference, so all decoders write to the same
        // one.
        return [&aCalls, aName](const QByteArray &s) { aCalls.Log << QString::fromLatin1(aName) + ":" + s; };
    };
    TDiagnosticsDecoders d;
    d.LoopProgress = record("LoopProgress");
    // The result decides what follows in the window: true refreshes the loop status and the loop
    // selections, false only shows the time of the last update.
    d.PanelStatus = [&aCalls, &aChanged](const QByteArray &s) {
        aCalls.Log << "PanelStatus:" + s;
        return aChanged;
    };
    d.LoopStatusLastUpdate = [] { return QStringLiteral("N/A"); };
    // The highest bit is set on purpose: the facia must get 32769, the unsigned value of 0x8001.
    d.LedStatus = [] { return quint16(0x8001); };
    d.MappingErrors = record("MappingErrors");
    d.AnalogStatus = record("AnalogStatus");
    d.MessageCounters = record("MessageCounters");
    d.History = record("History");
    d.WalkTest = record("WalkTest");
    d.Sensitivity = record("Sensitivity");
    d.DeviceStatus = record("DeviceStatus");
    return d;
}

TEST(DiagnosticsDispatch, EveryKindToItsDecoderAndRefresh)
{
    const struct
    {
        int Kind;
        // Only the panel-status decoder returns this, so it matters for kind 1 alone.
        bool Changed;
        QStringList WithViews;   // the window and the facia registered
        QStringList WithoutView; // neither
    } cases[] = {
        {0, false, {"led", "LoopProgress:r", "Refresh_LoopProgress"}, {"LoopProgress:r"}},
        {1,
         true,
         {"led", "PanelStatus:r", "Refresh_LoopStatus", "UpdateLoopSelections:0", "facia:32769"},
         {"PanelStatus:r"}},
        {1, false, {"led", "PanelStatus:r", "unchanged:N/A", "facia:32769"}, {"PanelStatus:r"}},
        {2, false, {"led", "MappingErrors:r"}, {"MappingErrors:r"}},
        {3, false, {"led"}, {}},
        {4, false, {"led", "AnalogStatus:r", "Refresh_AnalogStatus"}, {"AnalogStatus:r"}},
        {5, false, {"led", "MessageCounters:r"}, {"MessageCounters:r"}},
        {6, false, {"led"}, {}},
        {7, false, {"led", "History:r"}, {"History:r"}},
        {8, false, {"led", "WalkTest:r"}, {"WalkTest:r"}},
        {9, false, {"led", "Sensitivity:r"}, {"Sensitivity:r"}},
        {10, false, {"led", "DeviceStatus:r"}, {"DeviceStatus:r"}},
        {11, false, {"led"}, {}},
        {-1, false, {"led"}, {}},
    };
    for (const auto &c : cases) {
        // Each kind runs twice, with a new log, view and dispatcher, so no call carries over from
        // one run to the next.
        for (const bool views : {true, false}) {
            SCOPED_TRACE(testing::Message() << "kind " << c.Kind << (views ? " with views" : " without"));
            TCalls calls;
            // A copy is needed because the case is const and RecordingDecoders takes a reference
            // that can be changed.
            bool changed = c.Changed;
            TRecordingView view(calls);
            TDiagnosticsDispatcher dispatcher(RecordingDecoders(calls, changed));
            if (views) {
                dispatcher.SetView(&view);
                dispatcher.SetFacia(&view);
            }
            // The record "r" comes back after the colon in the log, which shows that its bytes
            // reached the decoder.
            dispatcher.DispatchDiagnosticsRecord(c.Kind, "r");
            // Kinds without a decoder (3, 6, 11 and -1) raise no error: with the window they light
            // the led, without it nothing happens.
            EXPECT_EQ(calls.Log, views ? c.WithViews : c.WithoutView);
        }
    }
}

TEST(DiagnosticsDispatch, ADecoderErrorReachesTheCallerBeforeAnyRefresh)
{
    TCalls calls;
    bool changed = true;
    TRecordingView view(calls);
    TDiagnosticsDecoders decoders = RecordingDecoders(calls, changed);
    // The throwing decoders are put in before the dispatcher is made from the set.
    decoders.AnalogStatus = [](const QByteArray &) { throw EQeltError("The analog-status reply has 3 bytes"); };
    decoders.PanelStatus = [](const QByteArray &) -> bool { throw EQeltError("no status"); };
    TDiagnosticsDispatcher dispatcher(decoders);
    dispatcher.SetView(&view);
    dispatcher.SetFacia(&view);
    EXPECT_THROW(dispatcher.DispatchDiagnosticsRecord(4, "abc"), EQeltError);
    EXPECT_THROW(dispatcher.DispatchDiagnosticsRecord(1, "abc"), EQeltError);
    // There is one "led" per dispatch, as the window is told of new data before decoding starts.
    // Neither the loop status, the analog status nor the facia is touched after the error.
    EXPECT_EQ(calls.Log, QStringList({"led", "led"}));
}

class DiagnosticsDispatchProgram : public TDiagnosticsTest
{
protected:
    void TearDown() override
    {
        // The report objects outlive the test body and the base tear-down does not release them.
        // Without this call a file bound here would still be bound in a later test.
        ReleaseReportData();
        TDiagnosticsTest::TearDown();
    }
};

// The program's decoders reach the single instances: a keeper that was never made or bound, and a
// report object without a file, refuse the record with their own error.
TEST_F(DiagnosticsDispatchProgram, RefusesWhereNothingIsMadeOrBound)
{
    // Made without arguments, the dispatcher uses the program's own decoders and not recording
    // ones.
    TDiagnosticsDispatcher dispatcher;
    const struct
    {
        int Kind;
        const char *Says;
    } cases[] = {
        {1, "Call TPanelStatus.Create() to instantiate object"},
        {2, "Call Create() to instantiate TMappingError"},
        {5, "Call Create() to instantiate TMessageCounter"},
        {0, "TLoopProgress: no document is bound"},
        {4, "TAnalogStatus: no document is bound"},
        {7, "TReports_History: no document is bound"},
        {8, "TReports_History: no document is bound"},
        {9, "TReports_Sensitivity: no document is bound"},
        {10, "TReports_DeviceStatus: no document is bound"},
    };
    // Kinds 7 and 8 give the same message because both go to a TReports_History, though to two
    // separate objects.
    for (const auto &c : cases) {
        try {
            // The expected errors speak of the absent instance or document, so that check has to
            // come before any complaint about the record itself.
            dispatcher.DispatchDiagnosticsRecord(c.Kind, QByteArray(300, '\0'));
            ADD_FAILURE() << "kind " << c.Kind << ": no error";
        } catch (const EQeltError &e) {
            EXPECT_EQ(e.Message(), c.Says) << "kind " << c.Kind;
        }
    }
    // Bound, the analog status and the walk test take their records.
    TAnalogStatus::Instance().SetEnvironment(Environment());
    TAnalogStatus::Instance().SetFilename(PanelFile(".DAS"));
    // The same kind was refused above. With a file bound, one record of 10 bytes makes one entry.
    dispatcher.DispatchDiagnosticsRecord(4, QByteArray(10, '\1'));
    EXPECT_EQ(TAnalogStatus::Instance().XMLAnalogStatus()->Count(), 1);
    WalkTestReportData().SetFilename(PanelFile(".WAT"));
    dispatcher.DispatchDiagnosticsRecord(8, QByteArray(79, '\0'));
    EXPECT_EQ(WalkTestReportData().Document()->Count(), 1);
    EXPECT_EQ(HistoryReportData().Document(), nullptr); // the history object is another one
}

} // namespace
