// The diagnostics window in the gallery, one picture per tab, over a panel "P1" of four loops with
// stored loop conditions, loop progress, a day of analog readings, mapping errors and counters.
#include "diagnostics/DiagnosticsFixture.h"
#include "diagnostics/DiagnosticsPresenter.h"
#include "diagnostics/forms/DiagnosticsForm.h"
#include "diagnostics/LoopStatusHistoryModel.h"
#include "diagnostics/forms/LoopStatusHistoryForm.h"
#include "gallery/Gallery.h"
#include "support/LoopDevicePanel.h"

#include <QTabWidget>

namespace {

// Fills the documents of the bound panel with fixture data.
void FillDocuments()
{
    const IXMLLoopStatusType status = TPanelStatus::Instance().XMLLoopStatus();
    // Clearing first makes the result independent of what the document held before.
    status->Clear();
    // The number counts days, with the time of day as the fraction: 0.4 of a day is 9:36, the same
    // moment as the fixed clock given to the presenter.
    status->Set_LastUpdate(QStringLiteral("45352.4"));
    // The rows list fewer than 21 values; C++ fills the remaining elements with zero.
    const int bytes[2][21] = {{0x40, 0, 0x90, 0, 0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x70},
                              {0x40, 0, 0, 0, 0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x70}};
    for (int i = 0; i < 2; ++i) {
        const IXMLLoopStatusItemType item = status->Add();
        item->Set_DateTime(QString::number(45352.4 - i * 0.25));
        // SetB numbers its bytes from 1 while the array starts at 0, hence b - 1.
        for (int b = 1; b <= 21; ++b)
            item->SetB(b, QString::number(bytes[i][b - 1]));
    }
    const IXMLLoopProgressType progress = TLoopProgress::Instance().XMLLoopProgress();
    progress->Set_LastUpdate(QStringLiteral("45352.4"));
    // Unlike the other documents, this one is not cleared or extended: the items it already has
    // are filled in, and their count decides how many loops get data.
    for (int i = 0; i < progress->Count(); ++i) {
        const IXMLLoopProgressItemType item = progress->LoopProgressItem(i);
        item->Set_Loop(QString::number(i + 1));
        // Actual and expected counts fall together by 5 per loop, so each loop lacks the same
        // number: 40 of 42 devices on loop 1, 35 of 37 on loop 2. Mapping is 12 short, and 2 of 4
        // ends of line are found.
        item->Set_ActDevices(QString::number(40 - i * 5));
        item->Set_ActSerial(QString::number(38 - i * 5));
        item->Set_actMapping(QString::number(30 - i * 5));
        item->Set_ActEOL(QString::number(2));
        item->Set_expDevices(QString::number(42 - i * 5));
        item->Set_expMapping(QString::number(42 - i * 5));
        item->Set_expEOL(QString::number(4));
    }
    const IXMLAnalogStatusType analog = TAnalogStatus::Instance().XMLAnalogStatus();
    analog->Clear();
    analog->Set_LastUpdate(QStringLiteral("45352.4"));
    for (int i = 0; i < 120; ++i) {
        const IXMLAnalogStatusItemType item = analog->Add();
        // One reading a minute, as a day has 1440 minutes, so 120 of them reach back about two
        // hours. The fixed format with six decimals is needed: the default keeps six significant
        // digits, which leaves one decimal here and would make neighbouring minutes look the same.
        item->Set_DateTime(QString::number(45352.4 - i / 1440.0, 'f', 6));
        // The sine swings by up to 300 around 12000, BV falls steadily from 2720 to 2601, and CC
        // repeats from 40 to 56, which gives three curves that are easy to tell apart.
        item->Set_AC(12000 + int(300 * std::sin(i / 9.0)));
        item->Set_BV(2720 - i);
        item->Set_CC(40 + (i % 17));
        item->Set_GI(0);
    }
    const IXMLMappingErrorsType mapping = TMappingError::Instance().XMLMappingErrors();
    mapping->Clear();
    mapping->Set_LastUpdate(QStringLiteral("45352.4"));
    for (int i = 0; i < 6; ++i) {
        const IXMLMappingErrorType item = mapping->Add();
        item->Set_DateTime(QStringLiteral("45352.3"));
        // The remainder alternates the six errors between loop 1 and loop 2.
        item->Set_Loop(QString::number(i % 2 + 1));
        item->Set_Error(QString::number(i + 1));
    }
    const IXMLMessageCountersType counters = TMessageCounter::Instance().XMLMessageCounters();
    counters->Clear();
    counters->Set_LastUpdate(QStringLiteral("45352.4"));
    for (int loop = 1; loop <= 4; ++loop)
        for (int id = 0; id < 6; ++id) {
            const IXMLMessageCounterType item = counters->Add();
            item->Set_ID(id);
            item->Set_Loop(loop);
            // The value tells where it belongs: loop 2 with ID 3 gives 200 + 21 = 221. Only ID 3
            // carries errors, 2 on each loop.
            item->Set_Count(100 * loop + id * 7);
            item->Set_Error(id == 3 ? 2 : 0);
        }
}

// The diagnostic panel's devices: a few on each of two loops, some in trouble or fault.
void FillDevices(qelttest::TLoopDevicePanel &aPanel)
{
    struct TDevice
    {
        int Loop, Address;
        const char *Serial;
        TDeviceModel Model;
        const char *Name, *Shown;
        quint32 State, Trouble;
        int Current, Dirty;
    };
    // State and Trouble are bit masks, written as shifts so that the bit numbers can be read off:
    // the second device has state bits 1 and 11 and trouble bits 5 and 12.
    const TDevice devices[] = {
        {1, 1, "1100000101", KOVA_VQ11, "KOVA_VQ11", "VQ11", 0, 0, 19, 3},
        {1, 2, "1100000102", KOVA_VQ12, "KOVA_VQ12", "VQ12", (1u << 1) | (1u << 11), (1u << 5) | (1u << 12), 17,
         12},
        {1, 3, "1100000103", KOVB_VQ31, "KOVB_VQ31", "VQ31", 1u << 3, 0, 18, 8},
        {1, 4, "1100000104", KOVA_VQ13, "KOVA_VQ13", "VQ13", 0, 0, 20, 2},
        {2, 1, "1100000201", KOVA_VQ11, "KOVA_VQ11", "VQ11", 1u << 5, 1u << 12, 16, 41},
        {2, 2, "1100000202", KOVA_VQ12, "KOVA_VQ12", "VQ12", 0, 0, 19, 5},
    };
    for (const TDevice &d : devices) {
        TPropDetector &device = aPanel.AddDetector(d.Loop, d.Address);
        device.SetSerial_Number(QString::fromLatin1(d.Serial));
        device.SetModel(d.Model);
        // The model's name as the device catalogue shows it.
        device.AddValueDisplayStr(QStringLiteral("Model"), QLatin1String(d.Name), QLatin1String(d.Shown));
        device.SetState_Bits(d.State);
        device.SetInternal_Trouble_Bits(d.Trouble);
        device.SetResponse_Current(d.Current);
        device.SetDirty(d.Dirty);
        device.SetCoLifeTime(812);
        device.SetHourly_Retries(d.Loop);
        device.SetDaily_Retries(3 * d.Address);
        device.SetProduction_Date(44800.5 + d.Address);
        // Loop and address make up the room number, so loop 2, address 1 is Room 201.
        device.SetMessage_Line_1(QStringLiteral("Room %1").arg(100 * d.Loop + d.Address));
        device.SetMessage_Line_2(QStringLiteral("Floor %1").arg(d.Loop));
    }
}

// A fortnight of stored readings for every device in the history, older than the window's own.
void FillHistory()
{
    for (int i = 0; i < DeviceStatusHistory->Count(); ++i) {
        const IXMLDeviceStatusType entry = DeviceStatusHistory->DeviceStatus(i);
        // Takes the last value, so each entry must already have at least one; that is why the
        // window function calls this after InitializeDiagnostics.
        const IXMLValueType latest = entry->Value(entry->Count() - 1);
        std::vector<std::array<QString, 6>> older;
        // Counts down so that the oldest reading comes first: day 14 is dated 45338.4 and day 1 is
        // dated 45351.4.
        for (int day = 14; day >= 1; --day)
            older.push_back({QString::number(45338.4 + 14 - day, 'f', 1), QString::number(2 + (day * 7 + i) % 9),
                             QString::number(day % 5 == 0 ? 2 : 0), QString::number(day % 5 == 0 ? 16 : 0),
                             QString::number(46 + (day + i) % 6), QString::number(800 + day)});
        // The texts are copied out before Clear empties the entry, because the existing reading
        // has to be put back afterwards.
        const std::array<QString, 6> now{latest->Get_DT(), latest->Get_D(), latest->Get_SB(),
                                         latest->Get_TB(), latest->Get_Q(), latest->Get_L()};
        entry->Clear();
        // Goes in last, so the window's own reading is again the newest and stays at the end of
        // the entry.
        older.push_back(now);
        // The positions must match the order in which the arrays were filled: DT, D, SB, TB, Q, L.
        for (const auto &r : older) {
            const IXMLValueType value = entry->Add();
            value->Set_DT(r[0]);
            value->Set_D(r[1]);
            value->Set_SB(r[2]);
            value->Set_TB(r[3]);
            value->Set_Q(r[4]);
            value->Set_L(r[5]);
        }
    }
}

// aStopped: a refresh that did not reach its end (the session ended under it) has just ended.
std::unique_ptr<QWidget> DiagnosticsWindow(qelttest::TGalleryFixture &aFixture, int aTab, bool aStopped = false)
{
    QString error;
    RefreshBuiltInFiles(aFixture.Files(), qelttest::LookupFileSteps(), qelttest::TestProgramDate(), error);
    // The path is captured by value, so the function stays usable after this one has returned.
    aFixture.Files().SetProjectFolderSource([path = aFixture.DataPath()] { return path + QLatin1Char('/'); });
    TDiagnosticsEnvironment environment;
    environment.DataFolder = aFixture.DataPath();
    environment.DatabaseVersion = [] { return 18; };
    environment.Channel = [] { return KAV_NRV; };
    // A fixed clock keeps the pictures the same from run to run; it agrees with the 45352.4 in the
    // stored documents.
    environment.Now = [] { return QDateTime(QDate(2024, 3, 1), QTime(9, 36)); };
    TDiagnosticsHost host;
    host.CurrentPanelName = [] { return QStringLiteral("P1"); };
    host.AdvancedCounters = [] { return true; };
    host.RefreshRateMs = [] { return 3000; };
    auto &devices = aFixture.Keep(std::make_unique<qelttest::TLoopDevicePanel>(2));
    FillDevices(devices);
    // Capturing by reference is possible because the fixture owns the devices, so they don't end
    // with this function.
    host.DiagnosticPanel = [&devices]() -> TKAVPanelDevices * { return &devices; };
    host.DiagnosticPanelLastModified = [] { return QStringLiteral("45352.4"); };
    auto &presenter = aFixture.Keep(
        std::make_unique<TDiagnosticsPresenter>(host, environment, aFixture.Files(), aFixture.Prompt()));
    // The order from here on matters. The panel is chosen first because FillDocuments writes into
    // the documents of the bound panel; the presenter is initialised once they are filled, and
    // only then does FillHistory extend the history.
    presenter.SetDiagnosticsPanel(QStringLiteral("P1"));
    FillDocuments();
    presenter.InitializeDiagnostics();
    FillHistory();
    auto form = std::make_unique<TFormDiagnostics>(presenter);
    form->show();
    form->Tabs()->setCurrentIndex(aTab);
    // This tab needs a selection to have something to show: first the device, then one of its
    // history rows, then a trouble bit. The refresh brings the form in line with these choices.
    if (aTab == TDiagnosticsPresenter::tabDeviceHistory) {
        presenter.SelectDevice(1);
        presenter.SelectDeviceHistoryRow(0);
        presenter.SelectTroubleBit(1);
        form->Refresh();
    }
    if (aStopped) {
        presenter.ReadDiagnosticsFromPanel(); // no panel to read: it ends at once, short
        form->Refresh();
    }
    return form;
}

// Each registration binds one tab number, as the gallery passes nothing but the fixture.
QELT_GALLERY_WINDOW("diagnostics_loop_status", [](qelttest::TGalleryFixture &f) {
    return DiagnosticsWindow(f, TDiagnosticsPresenter::tabLoopStatus);
});
QELT_GALLERY_WINDOW("diagnostics_device_faults", [](qelttest::TGalleryFixture &f) {
    return DiagnosticsWindow(f, TDiagnosticsPresenter::tabDeviceFaults);
});
// Device Faults after a refresh the session's end stopped: the window says it shows the last
// complete refresh.
QELT_GALLERY_WINDOW("diagnostics_refresh_stopped", [](qelttest::TGalleryFixture &f) {
    // The last argument asks for the refresh that ends early, on the same tab and the same data as
    // the ordinary Device Faults picture.
    return DiagnosticsWindow(f, TDiagnosticsPresenter::tabDeviceFaults, true);
});
QELT_GALLERY_WINDOW("diagnostics_analog_status", [](qelttest::TGalleryFixture &f) {
    return DiagnosticsWindow(f, TDiagnosticsPresenter::tabAnalogStatus);
});
QELT_GALLERY_WINDOW("diagnostics_mapping_errors", [](qelttest::TGalleryFixture &f) {
    return DiagnosticsWindow(f, TDiagnosticsPresenter::tabMappingErrors);
});
QELT_GALLERY_WINDOW("diagnostics_advanced_counters", [](qelttest::TGalleryFixture &f) {
    return DiagnosticsWindow(f, TDiagnosticsPresenter::tabAdvancedCounters);
});
QELT_GALLERY_WINDOW("diagnostics_device_history", [](qelttest::TGalleryFixture &f) {
    return DiagnosticsWindow(f, TDiagnosticsPresenter::tabDeviceHistory);
});

// The loop-status history window of "P1" over the same stored loop conditions.
QELT_GALLERY_WINDOW("loop_status_history", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    // Called for its side effect: it binds panel P1 and fills the documents that the history model
    // reads. The window itself is only hidden, and it is destroyed when this function returns.
    const std::unique_ptr<QWidget> diagnostics = DiagnosticsWindow(f, 0);
    diagnostics->hide();
    // The model gets only the panel's name, so it has to match the name under which the documents
    // were filled above.
    auto &model = f.Keep(std::make_unique<TLoopStatusHistoryModel>(QStringLiteral("P1")));
    auto window = std::make_unique<TFormLoopStatus_History>(model, f.Prompt());
    window->show();
    return window;
});

} // namespace
