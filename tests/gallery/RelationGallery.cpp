// The zone editor in the gallery: a four-loop panel whose devices report in several zones, once with
// zone 3 chosen and once with the relation drop-down open.
#include "devices/PropDevice.h"
#include "editors/forms/ZoneForm.h"
#include "foundation/HelpViewer.h"
#include "gallery/Gallery.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"

namespace {

// Puts the zone editor over a panel built in a simulated world and registers it as two gallery
// windows. The constructor fills the panel with devices and zone names, and ZoneEditor then builds
// the model and the form on top of it. Panel, help viewer and model are handed to the fixture
// because the form goes on using them after the function returns. If the world or the panel cannot
// be made, Panel stays null and an empty widget is shown instead.
struct TZoneGallery
{
    TZoneGallery()
    {
        QString error;
        if (!World.Valid(error))
            return;
        Panel = World.NewPanel(WXLC, 10, 4, QStringLiteral("Main_Building"), error);
        if (!Panel)
            return;
        // Hands back the new device so a caller can set more on it, or null when the panel did not
        // add it.
        const auto add = [&](int loop, int addr, TDeviceModel model, qint64 zone, qint64 secZone,
                             const char *line1) -> TPropDevice * {
            TPropDevice *d = Panel->AddDevice(loop, addr, model, true, 1);
            if (d) {
                d->SetZone(zone);
                d->SetSecZone(secZone);
                d->SetMessage_Line_1(QString::fromLatin1(line1));
            }
            return d;
        };
        add(1, 1, KOVA_VQ11, 4, 0, "Lobby");
        add(1, 2, KOVA_VQ11, 4, 0, "Corridor 1");
        if (TPropDevice *d = add(1, 3, KOVA_VQ12, 4, 8, "Kitchen"))
            d->SetDevice_Type(dtHeat_Smoke_Alarm);
        // The zone pairs differ on purpose: here 4 is both first and second zone, the garage has
        // only a second zone, and the roof has neither.
        add(2, 1, KOVB_VQ33, 4, 4, "Boiler room");
        add(2, 2, KOVB_VQ31, 0, 1, "Garage");
        add(3, 5, KOVA_VQ11, 2, 0, "Stair A");
        add(4, 7, KOVA_VQ11, 0, 0, "Roof");
        Panel->GetPropZone(1)->SetZoneName(QStringLiteral("Garage"));
        Panel->GetPropZone(2)->SetZoneName(QStringLiteral("Stairs"));
        Panel->GetPropZone(3)->SetZoneName(QStringLiteral("Ground floor"));
        Panel->GetPropZone(3)->SetMessage_Line_1(QStringLiteral("GROUND FLOOR"));
        Panel->GetPropZone(4)->SetZoneName(QStringLiteral("Kitchen smoke"));
    }
    // Declared before Panel, so the panel is destroyed first while its world still exists.
    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
};

struct TNoHelp final : IHelpViewer
{
    void ShowHelp(const QString &) override {}
    void ShowLastHelpTopic() override {}
};

std::unique_ptr<QWidget> ZoneEditor(qelttest::TGalleryFixture &f, bool aListOpen)
{
    auto &gallery = f.Keep(std::make_unique<TZoneGallery>());
    auto &help = f.Keep(std::make_unique<TNoHelp>());
    if (!gallery.Panel)
        return std::make_unique<QWidget>();
    const TZoneEditorContext context{
        *gallery.Panel,           Administrator, KAV_NRV,   3, f.Files().AppPath() + QStringLiteral("FORMS.INI"),
        TZoneModel::kHelpContext, help,          f.Prompt()};
    // Zone 3 is given here and in the context above; change both together.
    auto &model = f.Keep(std::make_unique<TZoneModel>(*gallery.Panel, true, KAV_NRV, f.Prompt(), 3));
    auto form = std::make_unique<TFormZone>(model, context);
    form->Start();
    // The list is opened only after Start, on a form that is already running.
    if (aListOpen)
        model.ShowRelationList(true);
    return form;
}

QELT_GALLERY_WINDOW("zone_editor", [](qelttest::TGalleryFixture &f) { return ZoneEditor(f, false); });
QELT_GALLERY_WINDOW("zone_editor_relation_list", [](qelttest::TGalleryFixture &f) { return ZoneEditor(f, true); });

} // namespace
