// The panel facias in the gallery: the main window with a new panel of each conventional model on
// show (its "Panel" tab), the dialer tab of one model, and the addressable facia of each brand.
#include "foundation/RegIniComponent.h"
#include "gallery/Gallery.h"
#include "main/MainWindowModel.h"
#include "facia/forms/FaciaPages.h"
#include "facia/forms/FaciaTabs.h"
#include "main/forms/QELTForm.h"
#include "panels/PanelBase.h"
#include "property_model/PropertyProject.h"
#include "support/FaciaPanels.h"
#include "users/UserComponent.h"
#include "users/forms/LogonDialogsForm.h"

namespace {

// Everything one facia picture stands on, in an order that matters: C++ builds the members from
// top to bottom and destroys them from bottom to top. The model therefore goes before the
// settings, project, users and dialogs it was given, and the panel goes before the model and the
// object that opened it.
struct TFaciaGallery
{
    TFaciaGallery(qelttest::TGalleryFixture &aFixture, TChannel aChannel)
        : Settings(aChannel, aFixture.DataPath() + QStringLiteral("/FaciaSettings.ini")),
          Project(aFixture.Files(), Settings, aFixture.Prompt()),
          Users(aFixture.Files(), aFixture.Prompt()),
          Dialogs(aFixture.Help())
    {
        // Made in the body, once every object named here has been built. The named fields must
        // keep the order in which the struct declares them, or this does not compile.
        Model = std::make_unique<TMainWindowModel>(TMainWindowEnvironment{.Channel = aChannel,
                                                                          .Files = aFixture.Files(),
                                                                          .Settings = Settings,
                                                                          .Project = Project,
                                                                          .Users = Users,
                                                                          .Dialogs = Dialogs,
                                                                          .Prompt = aFixture.Prompt(),
                                                                          .MakeSession = false});
    }

    // Stands before Project, whose constructor is handed it: the order of declaration, not that of
    // the initializer list, decides which is built first.
    TRegIniObj Settings;
    TPropProject Project;
    TUsers Users;
    TFormLogonDialogs Dialogs;
    qelttest::TFaciaPanels Panels;
    std::unique_ptr<TMainWindowModel> Model;
    std::unique_ptr<TPanelBase> Panel;
};

std::unique_ptr<QWidget> Facia(qelttest::TGalleryFixture &f, TPanelType aType, TChannel aChannel,
                               int aDialerTab = -1)
{
    // The fixture keeps this object because the window returned below works on its model after
    // this function has ended. A new one for each call keeps the panel of one picture out of the
    // next.
    TFaciaGallery &g = f.Keep(std::make_unique<TFaciaGallery>(f, aChannel));
    auto window = std::make_unique<TFormQELT>(*g.Model);
    g.Panel = g.Panels.Open(aType);
    window->ShowFaciaPage(g.Panel.get());
    g.Model->Facia().SetLCDText(1, QStringLiteral("HARBOUR WAREHOUSE 3"));
    g.Model->Facia().SetLCDText(2, QStringLiteral("SYSTEM NORMAL"));
    // Zero is a real tab index, so -1 stands for no choice and leaves the tabs alone.
    if (aDialerTab >= 0)
        if (TFaciaPageControl *page = window->FaciaPages().Page(FaciaOfType(aType))) {
            // The outer page turns to its dialer tab; the first page control found below it is
            // then taken as the one with the dialer's own tabs, so a type passed with a dialer tab
            // must have one.
            page->setCurrentIndex(int(TConvTab::Dialer));
            page->findChild<TFaciaPageControl *>()->setCurrentIndex(aDialerTab);
        }
    return window;
}

} // namespace

QELT_GALLERY_WINDOW("facia_kroa", [](qelttest::TGalleryFixture &f) { return Facia(f, KROA, ZMB); });
QELT_GALLERY_WINDOW("facia_krob", [](qelttest::TGalleryFixture &f) { return Facia(f, KROB, ZMB); });
QELT_GALLERY_WINDOW("facia_kroc", [](qelttest::TGalleryFixture &f) { return Facia(f, KROC, ZMB); });
QELT_GALLERY_WINDOW("facia_plma", [](qelttest::TGalleryFixture &f) { return Facia(f, PLMA, QYX); });
QELT_GALLERY_WINDOW("facia_plmb", [](qelttest::TGalleryFixture &f) { return Facia(f, PLMB, QYX); });
QELT_GALLERY_WINDOW("facia_plmc", [](qelttest::TGalleryFixture &f) { return Facia(f, PLMC, QYX); });
QELT_GALLERY_WINDOW("facia_krob_dialer_system",
                    [](qelttest::TGalleryFixture &f) { return Facia(f, KROB, ZMB, int(TDialerTab::System)); });
QELT_GALLERY_WINDOW("facia_kav_qyx", [](qelttest::TGalleryFixture &f) { return Facia(f, QYXD, KAV_QYX); });
QELT_GALLERY_WINDOW("facia_kav_nrv", [](qelttest::TGalleryFixture &f) { return Facia(f, WXLA, KAV_NRV); });
QELT_GALLERY_WINDOW("facia_kav_drl", [](qelttest::TGalleryFixture &f) { return Facia(f, PVNA, KAV_DRL); });
QELT_GALLERY_WINDOW("facia_kav_wrt", [](qelttest::TGalleryFixture &f) { return Facia(f, ZFRA, KAV_WRT); });
