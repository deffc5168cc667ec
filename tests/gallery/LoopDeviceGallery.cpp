// The loop-device window in the gallery, on a WXLC panel with devices on loop 1: the detector page
// with a selected row, the module page with a pair, a releasing module and a DZQ module, and the
// numeric entry box.
#include "devices/PropDevice.h"
#include "editors/LoopDeviceEditing.h"
#include "editors/forms/LoopDeviceForm.h"
#include "editors/forms/LoopDeviceNumericForm.h"
#include "gallery/Gallery.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"

#include <QTabWidget>

namespace {

struct TLoopDeviceGallery
{
    TLoopDeviceGallery()
    {
        // Only tells why a step failed and is not shown; on failure Panel stays null and Window
        // returns no widget.
        QString error;
        if (World.Valid(error))
            Panel = World.NewPanel(WXLC, 22, 2, QStringLiteral("Main_Building"), error);
        if (!Panel)
            return;
        // The editing object ends with the constructor. The devices it adds stay, because it works
        // on the panel by reference.
        TLoopDeviceEditing editing(*Panel, World.Catalogue(), World.Deps().Prompt, KAV_NRV);
        // The braces name the loop and the address range of the grid, and the start address that
        // follows lies inside it: 1 and 8 in 1 to 125, and 126, 131, 136 and 150 in 126 to 250.
        editing.Add({1, 1, 125}, 1, KOVA_VQ11, 6);
        editing.Add({1, 1, 125}, 8, KOVA_VQ12, 2);
        editing.Add({1, 126, 250}, 126, KOVA_M22, 2);
        editing.Add({1, 126, 250}, 131, KOVA_VM29, 3);
        editing.Add({1, 126, 250}, 136, KOVA_REL, 1);
        editing.Add({1, 126, 250}, 150, KOVA_DZQ_NAC, 1);
        // Address 2 comes from the first Add, six devices from address 1. If it is not there, the
        // text is left out.
        if (TPropDevice *d = Panel->GetDeviceByAddr(1, 2))
            d->SetMessage_Line_2(QStringLiteral("Lobby east"));
    }
    // Declared before Panel, so the panel made by this world is destroyed before it.
    sim::TKAVWorld World{KAV_NRV};
    std::unique_ptr<TKAVPanel> Panel;
};

TLoopDeviceGallery &Gallery(qelttest::TGalleryFixture &aFixture)
{
    // Both device windows share one panel, filled once. The fixture of the first call owns the
    // gallery; this pointer only finds it again.
    static TLoopDeviceGallery *gallery = nullptr;
    if (!gallery)
        gallery = &aFixture.Keep(std::make_unique<TLoopDeviceGallery>());
    return *gallery;
}

std::unique_ptr<QWidget> Window(qelttest::TGalleryFixture &aFixture, int aGrid, int aRow, int aCol)
{
    TLoopDeviceGallery &gallery = Gallery(aFixture);
    if (!gallery.Panel)
        return nullptr;
    auto form = std::make_unique<TFormConfig>(*gallery.Panel, TLoopDeviceWindowDeps{gallery.World.Catalogue(),
                                                                                    KAV_NRV,
                                                                                    Administrator,
                                                                                    aFixture.Help(),
                                                                                    aFixture.Prompt(),
                                                                                    {}});
    form->resize(1280, 860);
    // The grid is made active before a cell in it is selected. SelectCell takes the column first
    // and Window the row, so Window(f, 1, 2, 3) selects column 3, row 2 of grid 1.
    form->Model().SetActiveGrid(aGrid);
    form->Model().SelectCell(aCol, aRow, false);
    return form;
}

QELT_GALLERY_WINDOW("loop_device_detectors", [](qelttest::TGalleryFixture &f) { return Window(f, 1, 2, 3); });
QELT_GALLERY_WINDOW("loop_device_modules", [](qelttest::TGalleryFixture &f) { return Window(f, 2, 1, 2); });
QELT_GALLERY_WINDOW("loop_device_numeric_entry", [](qelttest::TGalleryFixture &) -> std::unique_ptr<QWidget> {
    auto box = std::make_unique<TFormNumeric>();
    // Needs no panel. The value 131 lies in the module range 126 to 250, whose upper end is passed
    // first.
    box->Setup(QStringLiteral("Address"), 131, 250, 126);
    return box;
});

} // namespace
