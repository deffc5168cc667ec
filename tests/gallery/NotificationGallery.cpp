// The notification grid, its two frames and the multi-select window in the gallery, on a real
// addressable panel.
#include "editors/forms/EvNotificationMultiSelectForm.h"
#include "editors/forms/EventNotificationForm.h"
#include "editors/forms/PropFrameCoder.h"
#include "editors/forms/PropFrameIPAccounts.h"
#include "foundation/HelpViewer.h"
#include "gallery/Gallery.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"

#include <QVBoxLayout>

namespace {

struct TNotificationGallery
{
    TNotificationGallery()
    {
        // Not reported; if the world or the panel cannot be made, Panel stays null and
        // GalleryPanel returns null.
        QString error;
        if (World.Valid(error))
            Panel = World.NewPanel(QYXF, 22, 1, QStringLiteral("Main_Building"), error);
    }
    // Declared first, so it is destroyed after the panel it made.
    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
};

TKAVPanel *GalleryPanel(qelttest::TGalleryFixture &aFixture)
{
    // One panel serves all pictures here, and a change made for one stays for the next. Each
    // therefore works on its own zones: 1 and 2 for the multi-select, 3 for the coder, 5 for the
    // flagged grid and 6 for the IP selector.
    static TNotificationGallery *gallery = nullptr;
    if (!gallery)
        gallery = &aFixture.Keep(std::make_unique<TNotificationGallery>());
    return gallery->Panel.get();
}

// Help topics go nowhere in the pictures.
struct TNoHelp final : IHelpViewer
{
    void ShowHelp(const QString &) override {}
    void ShowLastHelpTopic() override {}
};

IHelpViewer &NoHelp(qelttest::TGalleryFixture &aFixture)
{
    // Kept by the fixture, since the forms receive the viewer by reference and outlive the
    // function that makes them.
    static TNoHelp *help = nullptr;
    if (!help)
        help = &aFixture.Keep(std::make_unique<TNoHelp>());
    return *help;
}

TNotificationList ZoneRows(TKAVPanel *aPanel, int aZone)
{
    // Without a panel the list is empty, so the grid still opens, with no rows, and its callers
    // need no null check.
    return aPanel ? NotificationRows(*aPanel->GetPropZone(aZone)) : TNotificationList{};
}

// The grid over zone aZone (zones 1 and 2 are kept for the multi-select picture).
std::unique_ptr<TFormEventNotification> Grid(qelttest::TGalleryFixture &f, int aZone)
{
    auto form = std::make_unique<TFormEventNotification>(NoHelp(f), f.Prompt());
    form->AddProps(ZoneRows(GalleryPanel(f), aZone));
    return form;
}

} // namespace

QELT_GALLERY_WINDOW("event_notification_flagged", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TNotificationList rows = ZoneRows(GalleryPanel(f), 5);
    // The flag is set through the row's pointer before Grid fetches the rows of zone 5 again, so
    // it has to sit on the row itself and not in this list. The size is checked because index 1 is
    // the second row.
    if (rows.size() > 1)
        rows[1]->SetWarning(noCID, true);
    auto form = Grid(f, 5);
    form->Refresh();
    return form;
});

QELT_GALLERY_WINDOW("event_notification_ip_selector",
                    [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
                        auto form = Grid(f, 6);
                        form->resize(668, 200);
                        form->Model().SelectCell(3, 1);
                        return form;
                    });

QELT_GALLERY_WINDOW("coder_frame", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    auto host = std::make_unique<QWidget>();
    host->resize(140, 30);
    // A child of the host, which deletes it. Without a panel the host is still returned, with a
    // frame that has no zone.
    auto *frame = new TPropFrameCoder(f.Prompt(), host.get());
    frame->move(8, 4);
    if (TKAVPanel *panel = GalleryPanel(f)) {
        TPropKAVZone *zone = panel->GetPropZone(3);
        // The three coders are set before SetProp, so the frame is handed a zone that already
        // holds 1, 2 and 3.
        zone->SetCoder1(1);
        zone->SetCoder2(2);
        zone->SetCoder3(3);
        frame->SetProp(zone);
    }
    return host;
});

QELT_GALLERY_WINDOW("notification_multiselect_zones",
                    [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
                        TKAVPanel *panel = GalleryPanel(f);
                        if (!panel)
                            return std::make_unique<QWidget>();
                        // Changes the first row of zone 2 before the form is built, so the form
                        // opens on the changed value.
                        TNotificationList zone2 = ZoneRows(panel, 2);
                        if (!zone2.isEmpty())
                            zone2.first()->SetCID(QStringLiteral("111"));
                        auto form =
                            std::make_unique<TFormEvNotificationMultiSelect>(*panel, TRelationListType::rltZone,
                                                                             Owner, NoHelp(f), f.Prompt());
                        // Items count from 0, so these two are zones 1 and 2; with both selected
                        // the window shows its state for several zones.
                        form->SelectItem(0);
                        form->SelectItem(1);
                        return form;
                    });
