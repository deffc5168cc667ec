/*
 * Ties the rules in TKAVPanelPage to the window's widgets, which are looked up by object name; a
 * widget that is not found is skipped. InstallKAVPanelPage fills the view's hooks, builds the loop
 * controls and connects the tabs and boxes. A click is stored in the open panel through the page
 * object, and the widgets are then drawn again from the panel. When a facia is prepared,
 * everything is drawn once and a subscription to the panel's document redraws single pictures
 * afterwards. The handlers ask the model for the open panel at each event, because it may have
 * changed or be of another type by then.
 */
#include "main/forms/KAVPanelPage.h"

#include "facia/KAVPanelPage.h"
#include "main/MainWindowModel.h"
#include "main/NodeNumbers.h"
#include "main/PanelView.h"
#include "main/ProjectTreeModel.h"
#include "main/ReadWriteCommands.h"
#include "facia/forms/FaciaPictures.h"
#include "main/forms/QELTForm.h"
#include "editors/forms/EventNotificationForm.h"
#include "foundation/forms/Clrgrid.h"
#include "panels/KAVPanel.h"

#include "foundation/StringResource.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// A picture of the CMS or Annunciators tab takes its image; an annunciator's "Enabled" box follows
// its picture, the box's click handler held back meanwhile.
void ShowPicture(TFormQELT &aWindow, TKAVPanel &aPanel, TKAVPicture aPicture)
{
    const bool account = aPicture.Kind == TKAVPicture::IPAccount;
    const QString number = QString::number(aPicture.Number);
    // Account 3 is the label "imgKAVCMSOHReceiver3", annunciator 3 the label "imgKAVAnnunciator3".
    auto *picture = aWindow.findChild<QLabel *>(
        (account ? QStringLiteral("imgKAVCMSOHReceiver") : QStringLiteral("imgKAVAnnunciator")) + number);
    if (picture) {
        const int image = TKAVPanelPage::PictureImage(aPanel, aPicture);
        const QPixmap shown =
            FaciaPartPicture(account ? QStringLiteral("receiver") : QStringLiteral("annunciator"), number);
        // The index that means a picture in full colour differs by kind: 1 for an account, 0 for
        // an annunciator. Any other index shows the greyed copy.
        picture->setPixmap(image == (account ? 1 : 0) ? shown : FaciaUnusedPicture(shown));
        // The index is kept on the label because the pixmap alone does not tell which state is on
        // show.
        picture->setProperty("ImageIndex", image);
    }
    // Stands outside the test for the label, so the box is brought up to date even where no
    // picture was found.
    if (!account)
        if (auto *box = aWindow.findChild<QCheckBox *>(QStringLiteral("cbAnnunciator") + number)) {
            const QSignalBlocker block(box);
            box->setChecked(TKAVPanelPage::AnnunciatorOn(aPanel, aPicture.Number));
        }
}

void ShowPictures(TFormQELT &aWindow, TKAVPanel &aPanel)
{
    for (int n = 1; n <= 8; ++n)
        for (TKAVPicture::TKind kind : {TKAVPicture::IPAccount, TKAVPicture::Annunciator})
            ShowPicture(aWindow, aPanel, {kind, n});
}

// The Annunciators tab: pictures and boxes, the boxes disabled for an operator or a visitor.
void ShowAnnunciators(TFormQELT &aWindow, TKAVPanel &aPanel, const TKAVPanelPage &aPage)
{
    for (int n = 1; n <= 8; ++n) {
        ShowPicture(aWindow, aPanel, {TKAVPicture::Annunciator, n});
        // ShowPicture sets the box's tick but not whether it can be used; that depends on the role
        // and is set here.
        if (auto *box = aWindow.findChild<QCheckBox *>(QStringLiteral("cbAnnunciator%1").arg(n)))
            box->setEnabled(aPage.MayEditAnnunciators());
    }
}

// The controls of each loop on the Devices tab, by the names the page gives them.
struct TLoopNames
{
    // FastGroup and OwnRange are null for a loop without a fast group range, which is the first
    // loop.
    const char *Mapping, *ClassA, *ClassB, *FastGroup, *OwnRange;
};
// Indexed by loop number less one. The names of loops 3 and 4 are built differently from those of
// loop 2, so they are listed here and not composed from the number.
constexpr TLoopNames kLoopNames[] = {
    {"cbKAVLoop1EnableMapping", "rbKAVLoop1ClassA", "rbKAVLoop1ClassB", nullptr, nullptr},
    {"cbKAVLoop2EnableMapping", "rbKAVLoop2ClassA", "rbKAVLoop2ClassB", "rgKAVFastGroupRange",
     QELT_TR_NOOP("101 To 125")},
    {"cbKAVEnblMapLoop3", "rbKAVClsALoop3", "rbKAVClsBLoop3", "rgKAVFastGroupRangeL3", QELT_TR_NOOP("126 To 150")},
    {"cbKAVEnblMapLoop4", "rbKAVClsALoop4", "rbKAVClsBLoop4", "rgKAVFGRPnl2", QELT_TR_NOOP("151 To 175")},
};

QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // captions passed here are QELT_TR_NOOP
}

template <class T>
T *Child(QWidget *aParent, const char *aName)
{
    return aParent ? aParent->findChild<T *>(QString::fromLatin1(aName)) : nullptr;
}

// The Devices tab shows the open panel's loop settings; a visitor's loop boxes are disabled.
void ShowLoops(TFormQELT &aWindow, TKAVPanel &aPanel, const TKAVPanelPage &aPage)
{
    const auto views = aPage.ShowLoopOptions(aPanel);
    for (int l = 1; l <= 4; ++l) {
        auto *box = aWindow.findChild<QGroupBox *>(QStringLiteral("gbKAVDeviceLoop%1").arg(l));
        if (!box)
            continue;
        const TKAVLoopView &v = views[size_t(l - 1)];
        const TLoopNames &names = kLoopNames[l - 1];
        box->setVisible(v.GroupVisible);
        box->setEnabled(aPage.MayEditLoops());
        auto *mapping = Child<QCheckBox>(box, names.Mapping);
        auto *classA = Child<QRadioButton>(box, names.ClassA);
        auto *classB = Child<QRadioButton>(box, names.ClassB);
        // Visibility and the role's rule are already applied to the box at this point; only the
        // settings inside are left out while its controls have not been built.
        if (!mapping || !classA || !classB)
            continue;
        // setChecked does not raise clicked, which the store handlers listen to; the blockers keep
        // the toggled signals quiet as well.
        const QSignalBlocker b1(mapping), b2(classA), b3(classB);
        mapping->setChecked(v.Mapping);
        mapping->setVisible(v.MappingVisible);
        // The two radio buttons share a parent, and Qt refuses to clear the checked one of such a
        // pair. Going from Class A to Class B, it is the call on classB that clears classA.
        classA->setChecked(v.ClassA);
        classB->setChecked(v.ClassB);
        if (auto *range = Child<QGroupBox>(box, names.FastGroup))
            if (auto *group = range->findChild<QButtonGroup *>()) {
                // An exclusive group does not let its checked button be cleared. With the rule
                // lifted, an item that matches neither id leaves both buttons empty; item 1 clears
                // button 0 and checks button 1.
                group->setExclusive(false);
                for (QAbstractButton *b : group->buttons()) {
                    const QSignalBlocker block(b);
                    b->setChecked(group->id(b) == v.FastGroupItem);
                }
                group->setExclusive(true);
            }
    }
}

// Builds the loop controls into the Devices tab's loop boxes; each stores its setting at once.
void BuildLoopControls(TFormQELT &aWindow, const std::shared_ptr<TKAVPanelPage> &aPage)
{
    TMainWindowModel &model = aWindow.Model();
    QPointer<TFormQELT> window(&aWindow);
    // Gives null when no panel is open or the open one is of another type, and the click then
    // stores nothing.
    const auto panel = [&model] { return dynamic_cast<TKAVPanel *>(model.Panel()); };
    for (int l = 1; l <= 4; ++l) {
        auto *box = aWindow.findChild<QGroupBox *>(QStringLiteral("gbKAVDeviceLoop%1").arg(l));
        // A box that already has a check box was filled by an earlier install, so a second one
        // does not double the controls.
        if (!box || box->findChild<QCheckBox *>())
            continue;
        const TLoopNames &names = kLoopNames[l - 1];
        // Loop 1 has no fast group range and gets the low box; in the others the range box ends at
        // 68 + 92 = 160, inside the 170.
        box->resize(150, l == 1 ? 90 : 170);
        auto *mapping = new QCheckBox(Tr(QELT_TR_NOOP("Enable Mapping")), box);
        mapping->setObjectName(QString::fromLatin1(names.Mapping));
        mapping->setGeometry(8, 20, 136, 20);
        auto *classA = new QRadioButton(Tr(QELT_TR_NOOP("Class A")), box);
        classA->setObjectName(QString::fromLatin1(names.ClassA));
        classA->setGeometry(8, 42, 68, 20);
        auto *classB = new QRadioButton(Tr(QELT_TR_NOOP("Class B")), box);
        classB->setObjectName(QString::fromLatin1(names.ClassB));
        classB->setGeometry(76, 42, 68, 20);
        // The result of aStore is not used: the loops are redrawn from the panel in either case,
        // so a setting that was not taken shows its stored value again.
        const auto store = [window, aPage, panel](const std::function<bool(TKAVPanel &)> &aStore) {
            if (TKAVPanel *p = panel(); p && window) {
                aStore(*p);
                ShowLoops(*window, *p, *aPage);
            }
        };
        QObject::connect(mapping, &QCheckBox::clicked, box, [store, aPage, l](bool aChecked) {
            store([&](TKAVPanel &p) { return aPage->SetLoopMapping(p, l, aChecked); });
        });
        QObject::connect(classA, &QRadioButton::clicked, box, [store, aPage, l](bool aChecked) {
            store([&](TKAVPanel &p) { return aPage->SetLoopClassA(p, l, aChecked); });
        });
        QObject::connect(classB, &QRadioButton::clicked, box, [store, aPage, l](bool aChecked) {
            // Class B has no setting of its own here: choosing it stores Class A as false.
            store([&](TKAVPanel &p) { return aPage->SetLoopClassA(p, l, !aChecked); });
        });
        if (!names.FastGroup)
            continue;
        auto *range = new QGroupBox(Tr(QELT_TR_NOOP("Fast Group Range")), box);
        range->setObjectName(QString::fromLatin1(names.FastGroup));
        range->setGeometry(6, 68, 138, 92);
        auto *group = new QButtonGroup(range);
        // The position is the button's id, which SetFastGroupItem receives and ShowLoops compares
        // with FastGroupItem. For loop 3, item 0 is "1 To 25" and item 1 is "126 To 150".
        const char *items[] = {QELT_TR_NOOP("1 To 25"), names.OwnRange};
        for (int item = 0; item < 2; ++item) {
            auto *button = new QRadioButton(Tr(items[item]), range);
            button->setGeometry(8, 22 + item * 24, 124, 20);
            group->addButton(button, item);
        }
        QObject::connect(group, &QButtonGroup::idClicked, box, [store, aPage, l](int aItem) {
            store([&](TKAVPanel &p) { return aPage->SetFastGroupItem(p, l, aItem); });
        });
    }
}

// The tabs' rules when shown: the Devices tab's loops (a visitor's disabled), the Annunciators tab's
// pictures and boxes (an operator's or visitor's boxes disabled), the Events tab's notification grid
// (disabled for an operator or a visitor).
void BindTabShows(TFormQELT &aWindow, QObject *aBinding, const std::shared_ptr<TKAVPanelPage> &aPage,
                  QPointer<TFormEventNotification> aEvents)
{
    auto *tabs = aWindow.findChild<QTabWidget *>(QStringLiteral("pcKAV"));
    if (!tabs)
        return;
    TMainWindowModel &model = aWindow.Model();
    QPointer<TFormQELT> window(&aWindow);
    QObject::connect(tabs, &QTabWidget::currentChanged, aBinding,
                     [window, tabs, aPage, aEvents, &model](int aIndex) {
                         // When the last tab is removed the index is -1 and widget() gives null,
                         // which the test below catches.
                         QWidget *tab = tabs->widget(aIndex);
                         auto *panel = dynamic_cast<TKAVPanel *>(model.Panel());
                         if (!window || !tab || !panel)
                             return;
                         // The tab is told by its object name, so the order of the tabs can change
                         // without touching this code.
                         const QString name = tab->objectName();
                         if (name == QLatin1String("tsKAVDevices"))
                             ShowLoops(*window, *panel, *aPage);
                         else if (name == QLatin1String("tsKAVAnnunciators"))
                             ShowAnnunciators(*window, *panel, *aPage);
                         else if (name == QLatin1String("tsKAVEvents") && aEvents)
                             aEvents->Grid().setEnabled(aPage->MayEditGroups());
                     });
}

} // namespace

// The hooks and handlers share ownership of aPage, while aView, the model and aReadWrite are
// captured without it and have to live as long as the hooks can be called. aReadWrite may be null;
// aEvents may be null or be freed earlier, as it is held in a QPointer on the way to the tab
// handler.
void InstallKAVPanelPage(TFormQELT &aWindow, TPanelView &aView, std::shared_ptr<TKAVPanelPage> aPage,
                         TReadWriteCommands *aReadWrite, TFormEventNotification *aEvents)
{
    TMainWindowModel &model = aWindow.Model();
    TPanelViewHooks &hooks = aView.Hooks();
    QPointer<TFormQELT> window(&aWindow);
    // The pictures follow the open panel's document while the page lives.
    auto pictures = std::make_shared<TDocSubscription>();
    hooks.PrepareKAVFacia = [window, aPage, pictures, &model](TKAVPanel &aPanel) {
        // Comes before the loop that asks NACVisible, so that the answers follow the update. Only
        // NACs 3 and 4 are shown or hidden here.
        TKAVPanelPage::UpdateNACVisibility(aPanel);
        for (int n = 3; n <= 4; ++n)
            if (QWidget *nac =
                    window ? window->findChild<QWidget *>(QStringLiteral("pnlKAVNAC%1").arg(n)) : nullptr)
                nac->setVisible(TKAVPanelPage::NACVisible(aPanel, n));
        if (!window)
            return;
        ShowPictures(*window, aPanel);
        // Draws the annunciators a second time, for the sake of the boxes' enabled state, which
        // ShowPictures leaves alone.
        ShowAnnunciators(*window, aPanel, *aPage);
        ShowLoops(*window, aPanel, *aPage);
        *pictures = TKAVPanelPage::WatchPictures(aPanel, [window, &model](TKAVPicture aPicture) {
            // The notice names only the picture, so the panel is asked for again; without an open
            // panel of this type nothing is drawn.
            if (auto *panel = dynamic_cast<TKAVPanel *>(model.Panel()); panel && window)
                ShowPicture(*window, *panel, aPicture);
        });
    };
    // The NAC click: the "NACs" tab on show, the NAC's group to the inspector under the role's rule.
    model.Facia().OnKAVNAC = [&aView, &model, aPage](int aNAC) -> TPropBase * {
        auto *panel = dynamic_cast<TKAVPanel *>(model.Panel());
        if (!panel)
            return nullptr;
        // The facia on show again (reopening nothing); without a panel node selected it stays as it is.
        if (TProjectTreeModel::FindPanelNode(model.Tree().Selected()))
            aView.Opening().DisplayPanel(panel->PanelType());
        if (aView.Hooks().ShowTab)
            aView.Hooks().ShowTab(QStringLiteral("tsKAVNACs"), {});
        // Displaying the panel and switching the tab run other code that may leave the model with
        // another panel or none, so the pointer from above is not used again.
        panel = dynamic_cast<TKAVPanel *>(model.Panel());
        return panel ? aPage->NACClicked(*panel, aNAC) : nullptr;
    };
    BuildLoopControls(aWindow, aPage);
    // The page's connections live with one object: installing the page again replaces them.
    const QString bindingName = QStringLiteral("KAVPanelPageBinding");
    // Deleting the old binding cuts the connections made with it as context; without this, a
    // second install would handle each click twice. On the first install findChild gives null and
    // the delete does nothing.
    delete aWindow.findChild<QObject *>(bindingName, Qt::FindDirectChildrenOnly);
    auto *binding = new QObject(&aWindow);
    binding->setObjectName(bindingName);
    BindTabShows(aWindow, binding, aPage, aEvents);
    for (int n = 1; n <= 8; ++n)
        if (auto *box = aWindow.findChild<QCheckBox *>(QStringLiteral("cbAnnunciator%1").arg(n)))
            QObject::connect(box, &QCheckBox::clicked, binding, [window, &model, aPage, n](bool aChecked) {
                auto *panel = dynamic_cast<TKAVPanel *>(model.Panel());
                if (!panel || !window)
                    return;
                // The setting goes into the panel first, since ShowPicture reads both the picture
                // and the tick from there.
                aPage->SetAnnunciatorEnabled(*panel, n, aChecked);
                ShowPicture(*window, *panel, {TKAVPicture::Annunciator, n});
                model.Tree().SelectPanelNode(KAVClickTarget(TKAVClick::Annunciator, n, false).Code, false);
            });
    hooks.OnPanelNameExit = [&model, &aView, aPage, aReadWrite](QString &aOldName, QString &aNewName) {
        bool renamed = false;
        // Two separate answers: done decides which name the tree node shows and is returned to the
        // caller, while renamed is passed to the opening and read/write parts.
        const bool done = aPage->OnPanelNameExit(model.Panel(), aOldName, aNewName, renamed);
        // Set on every exit, so leaving the field without a rename clears the flag of an earlier
        // one. It is in place before ShowRenamedPanel runs.
        aView.Opening().SetPanelRenamed(renamed);
        if (renamed)
            aView.Opening().ShowRenamedPanel(aNewName);
        if (aReadWrite)
            aReadWrite->SetPanelRenamed(renamed);
        TProjectNode *node = TProjectTreeModel::FindPanelNode(model.Tree().Selected());
        // A node whose image index is 2 or lower keeps its text.
        if (node && node->ImageIndex > 2) {
            node->Text = done ? aNewName : aOldName;
            // The text was written straight into the node, so the tree's listener has to be told
            // here.
            if (model.Tree().OnStructureChange)
                model.Tree().OnStructureChange();
        }
        return done;
    };
}
