// The addressable page in the main window, driven by clicks: an annunciator's "Enabled" box, a
// loop's fast group range on the Devices tab, the panel rename from the inspector's name row
// (files, project entry, tree node; a refused name puts the old text back), and for an operator the
// NAC click (NACs tab, the group disabled in the inspector, Ctrl adds), the pictures that follow the
// panel's settings and the Events tab's grid; the brand front's display lines.
#include "PanelOpeningFixture.h"

#include "facia/KAVPanelPage.h"
#include "main/forms/KAVPanelPage.h"
#include "main/forms/EventNotificationBinding.h"
#include "main/forms/PanelViewBinding.h"
#include "editors/forms/EventNotificationForm.h"
#include "foundation/forms/Clrgrid.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

using qelttest::PanelOpeningTest;

// The addressable page of the edition these tests use, for a user of aRole.
std::shared_ptr<TKAVPanelPage> KAVPage(TUserPrompt &aPrompt, TAuthority aRole,
                                       std::function<bool(const QString &)> aSaveProjectEntry = {})
{
    return std::make_shared<TKAVPanelPage>(TKAVPanelPage::TEnv{.Prompt = aPrompt,
                                                               .Role = [aRole] { return aRole; },
                                                               .Edition = KAV_NRV,
                                                               .SaveProjectEntry = std::move(aSaveProjectEntry),
                                                               .LogActivity = {},
                                                               .ReopenCompanions = {}});
}

TEST_F(PanelOpeningTest, AddressablePageControlsAndRename)
{
    AddPanel("Lobby", WXLC);
    TFormQELT window(*Window);
    BindPanelView(window, *View);
    QStringList entries;
    auto page = KAVPage(Prompt, Administrator, [&](const QString &aName) {
        entries << aName;
        return true;
    });
    InstallKAVPanelPage(window, *View, page, nullptr);
    Window->ShowProjectView();
    Build();
    window.RefreshTree();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Select(Node("Lobby"));
    auto *panel = dynamic_cast<TKAVPanel *>(Window->Panel());
    ASSERT_NE(panel, nullptr);

    auto *kav = window.findChild<QTabWidget *>("pcKAV");
    kav->setCurrentWidget(window.findChild<QWidget *>("tsKAVAnnunciators"));
    auto *box = window.findChild<QCheckBox *>("cbAnnunciator2");
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_EQ(panel->GetPropAnnunciator(2)->GetAnnunciator_Type(), LCD_C);

    kav->setCurrentWidget(window.findChild<QWidget *>("tsKAVDevices"));
    auto *range = window.findChild<QGroupBox *>("rgKAVFastGroupRangeL3");
    ASSERT_NE(range, nullptr);
    QList<QRadioButton *> items = range->findChildren<QRadioButton *>();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1]->text(), "126 To 150");
    QTest::mouseClick(items[1], Qt::LeftButton, {}, QPoint(6, items[1]->height() / 2));
    EXPECT_EQ(panel->GetPropLoop(3)->GetFast_Group_Range(), gr126To150);
    EXPECT_TRUE(items[1]->isChecked());

    QString oldName = "Lobby", bad = "Lobby/x";
    ASSERT_TRUE(View->Hooks().OnPanelNameExit);
    EXPECT_FALSE(View->Hooks().OnPanelNameExit(oldName, bad));
    EXPECT_EQ(Node("Lobby")->Text, "Lobby");
    EXPECT_TRUE(entries.isEmpty());
    QString good = "Hall";
    EXPECT_TRUE(View->Hooks().OnPanelNameExit(oldName, good));
    EXPECT_NE(Node("Hall"), nullptr);
    EXPECT_EQ(entries, QStringList{"Hall"});
    EXPECT_TRUE(QFile::exists(Files().GetPanelFileName("Hall")));
}

TEST_F(PanelOpeningTest, EveryCMSPictureHasItsCaptionAndSelectsItsNode)
{
    AddPanel("Lobby", WXLC);
    TFormQELT window(*Window);
    BindPanelView(window, *View);
    auto page = KAVPage(Prompt, Administrator);
    InstallKAVPanelPage(window, *View, page, nullptr);
    Window->ShowProjectView();
    Build();
    window.RefreshTree();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Select(Node("Lobby"));
    auto *kav = window.findChild<QTabWidget *>("pcKAV");
    kav->setCurrentWidget(window.findChild<QWidget *>("tsKAVCMS"));

    // Picture, panel and caption of each part; a click on any of them selects its node.
    const struct
    {
        const char *Part;
        const char *Caption;
        int Node;
    } kParts[] = {
        {"KAVCMSDialer", "Telco Dialer", 941},       {"KAVAccount1", "Telco Account 1", 943},
        {"KAVAccount2", "Telco Account 2", 944},     {"KAVCMSOffPremiseDefaults", "Off-Premises Defaults", 946},
        {"KAVCMSpathSelection", "CMS Path", 947},    {"KAVCMSIPDialer1", "IP Dialer 1", 9421},
        {"KAVCMSIPDialer8", "IP Dialer 8", 9428},    {"KAVCMSOHReceiver1", "IP Account 1", 9451},
        {"KAVCMSOHReceiver8", "IP Account 8", 9458},
    };
    for (const auto &part : kParts) {
        SCOPED_TRACE(part.Part);
        for (const char *kind : {"img", "pnl", "lbl"}) {
            auto *control =
                window.findChild<QWidget *>(QString::fromLatin1(kind) + QString::fromLatin1(part.Part));
            ASSERT_NE(control, nullptr) << kind;
            EXPECT_TRUE(control->isVisible()) << kind;
            Select(Node("Lobby"));
            kav->setCurrentWidget(window.findChild<QWidget *>("tsKAVCMS"));
            QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(3, 3));
            ASSERT_NE(Window->Tree().Selected(), nullptr);
            EXPECT_EQ(Window->Tree().Selected()->NodeCode(), part.Node) << kind;
        }
        auto *caption = window.findChild<QLabel *>(QStringLiteral("lbl") + QString::fromLatin1(part.Part));
        EXPECT_EQ(caption->text(), part.Caption);
    }
    EXPECT_EQ(window.findChild<QWidget *>("pnlKAVCMSpathSelection")->toolTip(), "CMS Path Configuration");
}

TEST_F(PanelOpeningTest, AnOperatorsNACClickPicturesAndEventGrid)
{
    AddPanel("Lobby", WXLC);
    TFormQELT window(*Window);
    BindPanelView(window, *View);
    Window->Facia().Inspector = Inspector.get();
    std::unique_ptr<TFormEventNotification> events(BindEventNotificationWindow(window, *View, Help, Prompt));
    auto page = KAVPage(Prompt, auOperator);
    InstallKAVPanelPage(window, *View, page, nullptr, events.get());
    Window->ShowProjectView();
    Build();
    window.RefreshTree();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Select(Node("Lobby"));
    auto *panel = dynamic_cast<TKAVPanel *>(Window->Panel());
    ASSERT_NE(panel, nullptr);
    auto *kav = window.findChild<QTabWidget *>("pcKAV");

    // The brand front's display lines show the banner and select its node.
    panel->GetPropBanner()->SetPropValue(u"Line_1", QStringLiteral("NORTH QUAY"));
    auto *display = window.findChild<QLabel *>("fcLabelNRVDisplay1");
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->text(), "NORTH QUAY");
    QTest::mouseClick(display, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(Window->Tree().Selected()->NodeCode(), 91);

    // A NAC picture: the NACs tab, NAC 2's group alone and disabled; Ctrl adds NAC 1's.
    kav->setCurrentWidget(window.findChild<QWidget *>("tsKAVNACs"));
    auto *nac2 = window.findChild<QLabel *>("imgKAVNAC2");
    ASSERT_NE(nac2, nullptr);
    QTest::mouseClick(nac2, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(kav->currentWidget()->objectName(), "tsKAVNACs");
    EXPECT_EQ(Inspector->Props(), QList<TPropBase *>{panel->GetPropKAVNACZone(2)});
    EXPECT_TRUE(panel->GetPropKAVNACZone(2)->IsDisable("NAC_Class"));
    QTest::mouseClick(window.findChild<QWidget *>("pnlKAVNAC1"), Qt::LeftButton, Qt::ControlModifier,
                      QPoint(2, 2));
    EXPECT_EQ(Inspector->Props(), (QList<TPropBase *>{panel->GetPropKAVNACZone(2), panel->GetPropKAVNACZone(1)}));
    EXPECT_TRUE(panel->GetPropKAVNACZone(1)->IsDisable("NAC_Class"));

    // The pictures follow a change made anywhere (here the model itself).
    TPropKAVIPDialer *dialer = panel->GetPropKAVIPDialers(3);
    dialer->SetIP_Receiver(rtSurGard);
    dialer->SetReceiver_Type(Active);
    auto *account = window.findChild<QLabel *>("imgKAVCMSOHReceiver3");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->property("ImageIndex").toInt(), 1);
    dialer->SetReceiver_Type(Inactive);
    EXPECT_EQ(account->property("ImageIndex").toInt(), 0);
    auto *annunciator = window.findChild<QLabel *>("imgKAVAnnunciator6");
    auto *box = window.findChild<QCheckBox *>("cbAnnunciator6");
    panel->GetPropAnnunciator(6)->SetAnnunciator_Type(LED);
    EXPECT_EQ(annunciator->property("ImageIndex").toInt(), 0);
    EXPECT_TRUE(box->isChecked());
    panel->GetPropAnnunciator(6)->SetAnnunciator_Type(Off);
    EXPECT_EQ(annunciator->property("ImageIndex").toInt(), 1);
    EXPECT_FALSE(box->isChecked());

    // An operator's annunciator boxes and event grid are disabled when their tab shows.
    kav->setCurrentWidget(window.findChild<QWidget *>("tsKAVAnnunciators"));
    EXPECT_FALSE(box->isEnabled());
    kav->setCurrentWidget(window.findChild<QWidget *>("tsKAVEvents"));
    EXPECT_FALSE(events->Grid().isEnabled());
    // A picked tab stays through the refreshes its node's selection makes; the panel node brings the
    // brand tab back.
    EXPECT_EQ(kav->currentWidget()->objectName(), "tsKAVEvents");
    Select(Node("Lobby"));
    EXPECT_EQ(kav->currentWidget()->objectName(), "tsNRVPanel");

    // The Events tab's multi-select gets the list's current row; the Devices tab's "Map" opens the map.
    QList<int> multiSelected;
    int maps = 0;
    Window->Facia().OnEventsMultiSelect = [&](int aRow) {
        multiSelected << aRow;
        return false;
    };
    Window->Facia().OnDevicesMap = [&] { ++maps; };
    kav->setCurrentWidget(window.findChild<QWidget *>("tsKAVEvents"));
    auto *list = window.findChild<QListWidget *>("lbKAVEvents");
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 2);
    list->setCurrentRow(2);
    QTest::mouseClick(window.findChild<QPushButton *>("btnMultiSelectEvents"), Qt::LeftButton);
    EXPECT_EQ(multiSelected, QList<int>{2});
    kav->setCurrentWidget(window.findChild<QWidget *>("tsKAVDevices"));
    QTest::mouseClick(window.findChild<QPushButton *>("fcBtnDevicesMap"), Qt::LeftButton);
    EXPECT_EQ(maps, 1);
}

} // namespace
