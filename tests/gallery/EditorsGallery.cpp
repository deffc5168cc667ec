// The object inspector in the gallery, on a real addressable panel: a loop device, the panel group,
// the serial connection with its chosen port absent, an IP account with its masked key hidden and
// revealed; on a real conventional panel: a zone; and the
// memo dialog. Each shows the help page of its selected row below the rows.
#include "editors/forms/MemoForm.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "devices/PropDevice.h"
#include "gallery/Gallery.h"
#include "panels/KAVPanel.h"
#include "property_model/PropertyKAVIP.h"
#include "property_model/PropertyKAVLink.h"
#include "property_model/PropertyKAVPanel.h"
#include "panels/ConvPanel.h"
#include "support/FaciaPanels.h"
#include "sim/SimKAVWorld.h"

namespace {

// One panel for every inspector picture, kept by the fixture.
struct TInspectorGallery
{
    TInspectorGallery()
    {
        QString error;
        if (World.Valid(error))
            Panel = World.NewPanel(QYXE, 10, 2, QStringLiteral("Main_Building"), error);
        if (Panel)
            World.AddDevices(*Panel, 1, 3, 1, error);
    }
    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
};

TKAVPanel *GalleryPanel(qelttest::TGalleryFixture &aFixture)
{
    static TInspectorGallery *gallery = nullptr;
    if (!gallery)
        gallery = &aFixture.Keep(std::make_unique<TInspectorGallery>());
    return gallery->Panel.get();
}

// The inspector showing aProp with the row of aRow selected (its editor placed).
std::unique_ptr<QWidget> Inspector(qelttest::TGalleryFixture &aFixture, TPropBase *aProp, const QString &aRow,
                                   bool aReveal = false, TInspectorServices aServices = {})
{
    auto form = std::make_unique<TFormObjectInspector>(aFixture.Help(), aFixture.Prompt(), std::move(aServices));
    TObjectInspectorModel &model = form->Model();
    model.SetProp(aProp);
    for (int row = 0; row < model.PropCount(); ++row)
        if (model.GetPropName(row) == aRow)
            model.SelectCell(row);
    if (aReveal)
        model.ToggleKeyMask();
    return form;
}

QELT_GALLERY_WINDOW("object_inspector_device", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TKAVPanel *panel = GalleryPanel(f);
    TPropDevice *device = panel ? panel->GetDevice(1, 0) : nullptr;
    return Inspector(f, device, QStringLiteral("Serial_Number"));
});

QELT_GALLERY_WINDOW("object_inspector_panel", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TKAVPanel *panel = GalleryPanel(f);
    return Inspector(f, panel ? panel->GetPropPanel() : nullptr, QStringLiteral("Number_of_Loops"));
});

// The serial connection with COM3 chosen while only COM1 is present (its adapter unplugged).
QELT_GALLERY_WINDOW("object_inspector_com_port_absent",
                    [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
                        TKAVPanel *panel = GalleryPanel(f);
                        TPropKAVComPort *port = panel ? panel->GetPropComPort() : nullptr;
                        if (port)
                            port->SetCom_Port_Number(TComPort(3));
                        TInspectorServices services;
                        services.ActiveCOMPorts = [] { return QStringList{QStringLiteral("COM1")}; };
                        return Inspector(f, port, QStringLiteral("Com_Port_Number"), false, std::move(services));
                    });

std::unique_ptr<QWidget> AccountKey(qelttest::TGalleryFixture &aFixture, bool aReveal)
{
    TKAVPanel *panel = GalleryPanel(aFixture);
    TPropKAVIPAccount *account = panel ? panel->GetPropKAVIPAccounts(1) : nullptr;
    if (account) {
        account->SetSecure_Communication(Yes);
        account->SetEncryption_Key(QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    }
    return Inspector(aFixture, account, QStringLiteral("Encryption_Key"), aReveal);
}

// Zone 1 of a new KROB panel, its class selected.
QELT_GALLERY_WINDOW("object_inspector_conventional", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    auto &panels = f.Keep(std::make_unique<qelttest::TFaciaPanels>());
    std::unique_ptr<TPanelBase> &panel = f.Keep(std::make_unique<std::unique_ptr<TPanelBase>>(panels.Open(KROB)));
    auto *kro = dynamic_cast<TConvPanel *>(panel.get());
    return Inspector(f, kro ? kro->PropIDCZone(1) : nullptr, QStringLiteral("IDC_Class"));
});

QELT_GALLERY_WINDOW("object_inspector_key_masked",
                    [](qelttest::TGalleryFixture &f) { return AccountKey(f, false); });
QELT_GALLERY_WINDOW("object_inspector_key_revealed",
                    [](qelttest::TGalleryFixture &f) { return AccountKey(f, true); });

QELT_GALLERY_WINDOW("memo_dialog", [](qelttest::TGalleryFixture &) -> std::unique_ptr<QWidget> {
    auto form = std::make_unique<TFormMemo>();
    form->SetLines({QStringLiteral("Lobby, east wall"), QStringLiteral("Replaced 2024-02-12")});
    return form;
});

} // namespace
