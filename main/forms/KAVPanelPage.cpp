#include "main/forms/KAVPanelPage.h"

#include "main/KAVPanelPage.h"
#include "main/MainWindowModel.h"
#include "main/NodeNumbers.h"
#include "main/PanelView.h"
#include "main/ProjectTreeModel.h"
#include "main/ReadWriteCommands.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"

#include <QCheckBox>
#include <QPointer>
#include <QSignalBlocker>

namespace {

// The annunciator boxes show their annunciator's state, each box's click handler held back meanwhile.
void ShowAnnunciators(TFormQELT &aWindow, TKAVPanel &aPanel, const TKAVPanelPage &aPage)
{
    for (int n = 1; n <= 8; ++n)
        if (auto *box = aWindow.findChild<QCheckBox *>(QStringLiteral("cbAnnunciator%1").arg(n))) {
            const QSignalBlocker block(box);
            box->setChecked(TKAVPanelPage::AnnunciatorOn(aPanel, n));
            box->setEnabled(aPage.MayEditAnnunciators());
        }
}

} // namespace

void InstallKAVPanelPage(TFormQELT &aWindow, TPanelView &aView, std::shared_ptr<TKAVPanelPage> aPage,
                         TReadWriteCommands *aReadWrite)
{
    TMainWindowModel &model = aWindow.Model();
    TPanelViewHooks &hooks = aView.Hooks();
    QPointer<TFormQELT> window(&aWindow);
    hooks.PrepareKAVFacia = [window, aPage](TKAVPanel &aPanel) {
        TKAVPanelPage::UpdateNACVisibility(aPanel);
        for (int n = 3; n <= 4; ++n)
            if (QWidget *nac = window ? window->findChild<QWidget *>(QStringLiteral("pnlKAVNAC%1").arg(n)) : nullptr)
                nac->setVisible(TKAVPanelPage::NACVisible(aPanel, n));
        if (window)
            ShowAnnunciators(*window, aPanel, *aPage);
    };
    for (int n = 1; n <= 8; ++n)
        if (auto *box = aWindow.findChild<QCheckBox *>(QStringLiteral("cbAnnunciator%1").arg(n)))
            QObject::connect(box, &QCheckBox::clicked, &aWindow, [window, &model, aPage, n](bool aChecked) {
                auto *panel = dynamic_cast<TKAVPanel *>(model.Panel());
                if (!panel || !window)
                    return;
                aPage->SetAnnunciatorEnabled(*panel, n, aChecked);
                ShowAnnunciators(*window, *panel, *aPage);
                model.Tree().SelectPanelNode(KAVClickTarget(TKAVClick::Annunciator, n, false).Code, false);
            });
    hooks.OnPanelNameExit = [&model, aPage, aReadWrite](QString &aOldName, QString &aNewName) {
        bool renamed = false;
        const bool done = aPage->OnPanelNameExit(model.Panel(), aOldName, aNewName, renamed);
        if (aReadWrite)
            aReadWrite->SetPanelRenamed(renamed);
        TProjectNode *node = TProjectTreeModel::FindPanelNode(model.Tree().Selected());
        if (node && node->ImageIndex > 2) {
            node->Text = done ? aNewName : aOldName;
            if (model.Tree().OnStructureChange)
                model.Tree().OnStructureChange();
        }
        return done;
    };
}
