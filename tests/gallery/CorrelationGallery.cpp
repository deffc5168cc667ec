// The correlation and user-key editors in the gallery: group 2 with its inputs, outputs and "Reset"
// on restore; key 1 on Disable with its groups and their options.
#include "devices/PropDevice.h"
#include "editors/forms/CorrelationForm.h"
#include "editors/forms/UserKeyForm.h"
#include "foundation/HelpViewer.h"
#include "gallery/Gallery.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"

#include <QTimer>

namespace {

struct TCorrelationGallery
{
    // Either early return leaves Panel null, which both editor functions test before they go on.
    TCorrelationGallery()
    {
        QString error;
        if (!World.Valid(error))
            return;
        Panel = World.NewPanel(WXLC, 10, 4, QStringLiteral("Main_Building"), error);
        if (!Panel)
            return;
        // AddDevice may give null; the lambda passes that on, and the loop below skips such an
        // entry.
        const auto add = [&](int loop, int addr, TDeviceModel model, const char *line1) -> TPropDevice * {
            TPropDevice *d = Panel->AddDevice(loop, addr, model, true, 1);
            if (d)
                d->SetMessage_Line_1(QString::fromLatin1(line1));
            return d;
        };
        // The relation texts are hex bit masks with group 1 in bit 0, so "2" is bit 1 and stands
        // for group 2.
        for (TPropDevice *d :
             {add(1, 1, KOVA_VQ11, "Lobby"), add(1, 2, KOVA_VQ11, "Corridor 1"), add(2, 4, KOVA_VQ11, "Stair A")})
            if (d)
                d->SetCorrelation_IN1(QStringLiteral("2"));
        // The Roof device gets no relation, so the panel also holds a device outside group 2.
        add(3, 9, KOVA_VQ11, "Roof");
        Panel->GetPropZone(3)->SetCorrelation_IN1(QStringLiteral("2"));
        Panel->GetPropKAVNACZone(1)->SetCorrelation_OUT(QStringLiteral("2"));
        Panel->GetPropEvent(43)->SetCorrelation_IN2(QStringLiteral("2"));
        const char *names[] = {"Ground floor alarm", "Lobby cross zone", "Stairs", "Kitchen", "Plant room"};
        // Indexes start at 0 and group numbers at 1: index 0 names group 1, and GetCorrelation(1)
        // below is group 2, the one the editor opens on.
        for (int i = 0; i < 5; ++i)
            Panel->GetCorrelation(i)->SetCorrelation_Name(QString::fromLatin1(names[i]));
        Panel->GetCorrelation(1)->SetActivation_Count(2);
        Panel->GetCorrelation(1)->SetDelay(30);
        TPropUserKey *key = Panel->GetUserKey(0);
        // In the two masks below, hex 5 is 101 in binary, bits 0 and 2, so groups 1 and 3; hex 14
        // is 10100, bits 2 and 4, so groups 3 and 5.
        key->SetUser_Key_Function(ufDisable);
        key->SetCorrelation_Devices(QStringLiteral("5")); // groups 1 and 3 by members
        key->SetCorrelation_Groups(QStringLiteral("14")); // groups 3 and 5 as groups
    }
    // Declared before Panel, so that the panel is destroyed first and the world it came from still
    // exists then.
    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
};

// Does nothing on a help request, so no help window can appear beside the editor.
struct TNoHelp final : IHelpViewer
{
    void ShowHelp(const QString &) override {}
    void ShowLastHelpTopic() override {}
};

TRelationEditorContext Context(qelttest::TGalleryFixture &f, TCorrelationGallery &aGallery, int aLast)
{
    // Handed to the fixture because the viewer must live as long as the form that gets this
    // context.
    auto &help = f.Keep(std::make_unique<TNoHelp>());
    return {*aGallery.Panel,
            Administrator,
            KAV_NRV,
            aLast,
            f.Files().AppPath() + QStringLiteral("FORMS.INI"),
            TCorrelationModel::kHelpContext,
            help,
            f.Prompt()};
}

std::unique_ptr<QWidget> CorrelationEditor(qelttest::TGalleryFixture &f)
{
    auto &gallery = f.Keep(std::make_unique<TCorrelationGallery>());
    // Without a panel a blank widget stands in, since the model below dereferences the pointer.
    if (!gallery.Panel)
        return std::make_unique<QWidget>();
    auto &model = f.Keep(std::make_unique<TCorrelationModel>(*gallery.Panel, true, KAV_NRV, f.Prompt(), 2));
    auto form = std::make_unique<TFormCorrelation>(model, Context(f, gallery, 2));
    form->Start();
    return form;
}

std::unique_ptr<QWidget> UserKeyEditor(qelttest::TGalleryFixture &f)
{
    auto &gallery = f.Keep(std::make_unique<TCorrelationGallery>());
    if (!gallery.Panel)
        return std::make_unique<QWidget>();
    auto &model = f.Keep(std::make_unique<TUserKeyModel>(*gallery.Panel, true, KAV_NRV, f.Prompt(), 1));
    auto form = std::make_unique<TFormUserKeys>(model, Context(f, gallery, 1));
    // The zero-delay timer set next fires only once the event loop runs, after this function has
    // returned the form. The form is its context object, so the call is dropped if the form is
    // destroyed first.
    form->Start();
    // Row 003 chosen once the window stands, so its option list floats over the row.
    QTimer::singleShot(0, form.get(), [&model] { model.DestinationRowSelected(1); });
    return form;
}

QELT_GALLERY_WINDOW("correlation_editor", CorrelationEditor);
QELT_GALLERY_WINDOW("user_key_editor", UserKeyEditor);

} // namespace
