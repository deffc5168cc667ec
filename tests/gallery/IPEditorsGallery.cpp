// The IP editors in the gallery, on a real addressable panel: the IP frame on an IP account's
// address row in the inspector, the daylight-saving dialog and the IP configuration dialog.
#include "editors/DaylightSavingModel.h"
#include "editors/IPConfigurationModel.h"
#include "editors/IPRules.h"
#include "editors/forms/DaylightSavingForm.h"
#include "editors/forms/IPConfigurationForm.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "gallery/Gallery.h"
#include "panels/KAVPanel.h"
#include "property_model/PropertyKAVIP.h"
#include "property_model/PropertyKAVPanel.h"
#include "sim/SimKAVWorld.h"

namespace {

// Sets up one simulated panel and opens three editors on it, each filled with fixed values first.
// The panel is made on the first request and shared after that, so what one window writes into it
// is still there for the next. Models handed to the fixture outlive the factories that made them,
// while the inspector brings its own model. When no panel could be made, the windows are still
// built, only without its data.
struct TIPGalleryPanel
{
    TIPGalleryPanel()
    {
        QString error;
        if (World.Valid(error))
            Panel = World.NewPanel(QYXE, 10, 2, QStringLiteral("Main_Building"), error);
    }
    // World is declared before Panel, so it is built first and destroyed last, after the panel
    // made from it.
    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
};

// The static pointer is set once and points into the fixture's keeping, so all callers must use
// the same fixture. A failed panel is not tried again: later calls return null as well.
TKAVPanel *IPPanel(qelttest::TGalleryFixture &aFixture)
{
    static TIPGalleryPanel *gallery = nullptr;
    if (!gallery)
        gallery = &aFixture.Keep(std::make_unique<TIPGalleryPanel>());
    return gallery->Panel.get();
}

QELT_GALLERY_WINDOW("object_inspector_ip_frame", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    auto form = std::make_unique<TFormObjectInspector>(f.Help(), f.Prompt(), TInspectorServices{});
    TKAVPanel *panel = IPPanel(f);
    TPropKAVIPAccount *account = panel ? panel->GetPropKAVIPAccounts(1) : nullptr;
    TObjectInspectorModel &model = form->Model();
    model.KAVPanel = panel;
    model.SetProp(account);
    if (account) {
        account->SetIP1(192);
        account->SetIP2(168);
        account->SetIP3(1);
        account->SetIP4(254);
        // The row is looked up by property name, so the selection does not depend on the order of
        // the rows.
        for (int row = 0; row < model.PropCount(); ++row)
            if (model.GetPropName(row) == QLatin1String("IP1"))
                model.SelectCell(row);
    }
    return form;
});

QELT_GALLERY_WINDOW("daylight_saving_dialog", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TKAVPanel *panel = IPPanel(f);
    auto &model = f.Keep(std::make_unique<TDaylightSavingModel>(f.Prompt()));
    if (panel) {
        TPropKAVPanel &group = *panel->GetPropPanel();
        group.SetDST_Start_Month(March);
        group.SetDST_Start_Week(Second);
        group.SetDST_End_Month(November);
        group.SetDST_End_Week(First);
        group.SetDST_Start_Hour(2);
        group.SetDST_End_Hour(2);
        // The list holds a pointer to the panel's own group, not a copy, so the panel must outlive
        // the dialog.
        model.CompList = {&group};
    }
    return std::make_unique<TFormDaylightSaving>(model);
});

std::unique_ptr<QWidget> IPConfiguration(qelttest::TGalleryFixture &f)
{
    TKAVPanel *panel = IPPanel(f);
    auto &model = f.Keep(std::make_unique<TIPConfigurationModel>(f.Prompt()));
    model.OnValidate = &IPRules::SubnetMaskValid;
    if (panel) {
        TPropKAVPanel &group = *panel->GetPropPanel();
        const int values[][4] = {
            {192, 168, 1, 100}, {255, 255, 255, 0}, {192, 168, 1, 1}, {8, 8, 8, 8}, {8, 8, 4, 4}};
        const char *stems[] = {"IP", "SubNetMask", "Gateway", "Preffered_DNS_Server_IP",
                               "Alternate_DNS_Server_IP"};
        // Each property name is a stem plus a number from 1 to 4: values[1][3], a 0, goes to
        // SubNetMask4. The stems are lookup keys, so their spelling must match the properties'
        // names.
        for (int g = 0; g < 5; ++g)
            for (int i = 0; i < 4; ++i)
                group.SetPropValue(QString::fromLatin1(stems[g]) + QString::number(i + 1),
                                   QString::number(values[g][i]));
        group.SetIPMode(mStatic);
        group.SetCloud_Connectivity(Yes);
        model.PropList = {&group};
    }
    return std::make_unique<TFormIPConfiguration>(model);
}

QELT_GALLERY_WINDOW("ip_configuration_dialog", IPConfiguration);

} // namespace
