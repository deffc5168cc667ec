// The loop mapping window in the gallery, in both layouts, and the device mismatch lists, over an
// installed loop with T-taps, a balanced end of line, a two-address module and devices in every
// state of the legend.
#include "diagnostics/MappingPresenter.h"
#include "diagnostics/forms/ActualExpectedForm.h"
#include "diagnostics/forms/DeviceMismatchForm.h"
#include "diagnostics/forms/MapForm.h"
#include "foundation/forms/WebHelpForm.h"
#include "gallery/Gallery.h"

#include "support/LoopDevicePanel.h"

#include <QTableWidget>

namespace {

using qelttest::TLoopDevicePanel;

struct TMapPanels
{
    TLoopDevicePanel Actual{2};
    TLoopDevicePanel Expected{2};
    std::unique_ptr<TMapPresenter> Presenter; // goes before the panels it works on
    // Built over *Presenter and declared after it, so it is destroyed first.
    std::unique_ptr<TComparisonPresenter> Comparison;
};

// Address, short address, next short address, level; a module when Short > 128.
struct TInstalled
{
    int Address, Short, Next, Level;
    TDeviceModel Model;
    // Sets both the anchor and the balanced flag of the device; only address 3 has it.
    bool Balanced = false;
    // Second address of a two-address module, 0 for none: address 20 has child 21, which is a row
    // of its own in the table.
    int Child = 0;
};

// Makes a new pair of panels on each call, unlike the shared galleries elsewhere, so a window may
// add or change devices without altering another window's picture. The fixture keeps the pair
// after the window function returns.
TMapPanels &Panels(qelttest::TGalleryFixture &f)
{
    auto &p = f.Keep(std::make_unique<TMapPanels>());
    // Next names the short address one step nearer the panel, and 0 ends the chain at level 1.
    // Address 3 goes to 2, then 1, then 0, with levels 3, 2 and 1. Address 4 also names 1, which
    // makes the branch there. Modules chain among themselves: 130 goes to 129.
    const TInstalled installed[] = {
        {1, 1, 0, 1, TDeviceModel(2)},         {2, 2, 1, 2, TDeviceModel(2)}, {3, 3, 2, 3, TDeviceModel(2), true},
        {4, 4, 1, 2, TDeviceModel(2)},         {5, 5, 0, 1, TDeviceModel(2)}, {6, 6, 5, 2, TDeviceModel(2)},
        {20, 129, 0, 1, KOVA_VM29, false, 21}, {21, 130, 129, 2, KOVA_VM29},  {22, 131, 0, 1, KOVA_VM43},
    };
    int serial = 11;
    for (const TInstalled &d : installed) {
        // Short addresses 129 to 131 make modules and 1 to 6 detectors. The casts give both
        // branches the common base type, so the setters below serve either kind.
        TPropDevice &a = d.Short > 128 ? static_cast<TPropDevice &>(p.Actual.AddModule(1, d.Address))
                                       : static_cast<TPropDevice &>(p.Actual.AddDetector(1, d.Address));
        a.SetModel(d.Model);
        a.SetShort_Address(d.Short);
        a.SetNext_Address(d.Next);
        a.SetLevel(d.Level);
        a.SetMapped(Yes);
        a.SetCommunicating(Yes);
        a.SetEol_Anchor(d.Balanced ? Yes : No);
        a.SetBalanced(d.Balanced ? Yes : No);
        a.SetChild_Address(d.Child);
        // Pads the counter to eight decimal digits after "01": the first device gets 0100000011
        // and the ninth 0100000019. The counter also moves on for address 5, which has no expected
        // partner.
        a.SetSerial_Number(QStringLiteral("01%1").arg(serial++, 8, 10, QLatin1Char('0')));
        // Leaves before the expected device is made, so address 5 exists in Actual only and also
        // gets no message line.
        if (d.Address == 5)
            continue; // installed, not configured
        TPropDevice &e = d.Short > 128 ? static_cast<TPropDevice &>(p.Expected.AddModule(1, d.Address))
                                       : static_cast<TPropDevice &>(p.Expected.AddDetector(1, d.Address));
        e.SetModel(d.Model);
        // Model, serial number and first message line are made equal on both sides, so the
        // differences between the panels are the ones set on purpose after the loop.
        e.SetSerial_Number(a.GetSerial_Number());
        e.SetMessage_Line_1(QStringLiteral("ZONE %1").arg(d.Address));
        a.SetMessage_Line_1(e.GetMessage_Line_1());
    }
    // These changes have to follow the loop, which would otherwise overwrite them or not yet have
    // made the devices. The lookups are used without a null check, so addresses 2, 3, 4 and 6 must
    // stay in the table.
    p.Actual.GetDeviceByAddr(1, 2)->SetMessage_Line_1(QStringLiteral("LOBBY"));    // warning
    p.Actual.GetDeviceByAddr(1, 4)->SetCommunicating(No);                          // comm fault
    p.Actual.GetDeviceByAddr(1, 6)->SetReconciled(true);                           // reconciled
    // The installed detector keeps model 2, so only the expected side disagrees.
    p.Expected.GetDeviceByAddr(1, 3)->SetModel(TDeviceModel(51));                  // error
    p.Expected.AddDetector(1, 40).SetMessage_Line_1(QStringLiteral("STORE ROOM")); // not installed
    return p;
}

// The environment points into p and does not own the panels, so p has to outlive whatever is built
// from it.
TMapEnvironment Environment(TMapPanels &p, bool aMapped)
{
    TMapEnvironment env;
    env.Actual = &p.Actual;
    env.Expected = &p.Expected;
    env.Edition = KAV_NRV;
    // Captures the flag by value, because the function is called after Environment has returned.
    // The loop number is ignored: each loop gets the same answer, and that answer chooses between
    // the two layouts.
    env.LoopMappingEnabled = [aMapped](int) { return aMapped; };
    env.ActualDatabaseVersion = [] { return 18; };
    return env;
}

std::unique_ptr<QWidget> MapWindow(qelttest::TGalleryFixture &f, bool aMapped)
{
    TMapPanels &p = Panels(f);
    const TMapEnvironment env = Environment(p, aMapped);
    // Stored in the kept panels rather than in a local, since the form is built on a reference to
    // it and leaves this function.
    p.Presenter = std::make_unique<TMapPresenter>(env, f.Prompt());
    auto form = std::make_unique<TFormMap>(*p.Presenter);
    // Clears a maximised or full-screen state, so the size set next is the size of the picture.
    form->setWindowState(Qt::WindowNoState);
    form->resize(1100, 720);
    return form;
}

QELT_GALLERY_WINDOW("loop_map_mapped", [](qelttest::TGalleryFixture &f) { return MapWindow(f, true); });
QELT_GALLERY_WINDOW("loop_map_by_address", [](qelttest::TGalleryFixture &f) { return MapWindow(f, false); });
QELT_GALLERY_WINDOW("device_mismatches", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TMapPanels &p = Panels(f);
    auto form = std::make_unique<TFormDeviceMismatches>(KAV_NRV);
    // Works straight on the two panels, with no presenter. Loop 1 is where Panels puts its
    // devices.
    form->SetActualPanel(&p.Actual);
    form->SetExpectedPanel(&p.Expected);
    form->SetLoopNumber(1);
    return form;
});

// The comparison of the warning device (address 2) on its own, or docked into the map, on the row
// of its differing first message line, with the help pane of that row.
TComparisonPresenter &Compared(qelttest::TGalleryFixture &f, TMapPanels &p, IHelpViewer *aHelp = nullptr)
{
    // The presenter comes first because the comparison is built over it. It also stays in p, where
    // the docked window takes it for its map.
    p.Presenter = std::make_unique<TMapPresenter>(Environment(p, true), f.Prompt());
    p.Presenter->Show(900, 60);
    p.Comparison = std::make_unique<TComparisonPresenter>(*p.Presenter, f.Prompt(), aHelp);
    TPropDevice *actual = p.Actual.GetDeviceByAddr(1, 2);
    p.Comparison->SetDevices(actual, p.Expected.GetDeviceByAddr(1, 2));
    // The devices must be set before the rows are read. The row is found by name, not by a fixed
    // index, so rows added before it do not move the selection to another property.
    const std::vector<TComparisonRow> rows = p.Comparison->Rows();
    for (int r = 0; r < int(rows.size()); ++r)
        if (rows[size_t(r)].Name == QLatin1String("Message_Line_1"))
            p.Comparison->Grid().SelectRow(r);
    return *p.Comparison;
}

QELT_GALLERY_WINDOW("actual_expected_floating", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TMapPanels &p = Panels(f);
    // Made before Compared is called, which needs its viewer for the help of the selected row.
    auto *help = new TFormWebHelp(f.Help());
    auto form = std::make_unique<TFormActualExpected>(Compared(f, p, &help->Viewer()), nullptr, help);
    form->Refresh();
    return form;
});
QELT_GALLERY_WINDOW("actual_expected_docked", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TMapPanels &p = Panels(f);
    auto *help = new TFormWebHelp(f.Help());
    // Has to run before the map is made: it creates the p.Presenter that the next line
    // dereferences.
    TComparisonPresenter &c = Compared(f, p, &help->Viewer());
    auto map = std::make_unique<TFormMap>(*p.Presenter);
    map->setWindowState(Qt::WindowNoState);
    map->resize(1280, 720);
    // The map is its parent, so Qt deletes it with the map and no smart pointer holds it here.
    auto *comparison = new TFormActualExpected(c, map.get(), help);
    comparison->Refresh();
    map->DockWindow(*comparison);
    comparison->SetDocked(true);
    return map;
});
QELT_GALLERY_WINDOW("select_expected", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TMapPanels &p = Panels(f);
    // The spare device is added before the presenter and comparison are built. Address 41 exists
    // in Expected only, with the same model 2 as the installed device at address 5.
    p.Expected.AddDetector(1, 41).SetMessage_Line_1(QStringLiteral("SPARE"));
    p.Expected.GetDeviceByAddr(1, 41)->SetModel(TDeviceModel(2));
    TComparisonPresenter &c = Compared(f, p);
    // Replaces the pair chosen by Compared: address 5 is installed but not configured, so it has
    // no expected device to pass, and the dialog is there to choose one.
    c.SetDevices(p.Actual.GetDeviceByAddr(1, 5), nullptr);
    return std::make_unique<TFormSelectExpected>(c);
});

} // namespace
