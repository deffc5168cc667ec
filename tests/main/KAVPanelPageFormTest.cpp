// The addressable page in the main window, driven by clicks: an annunciator's "Enabled" box, a
// loop's fast group range on the Devices tab, and the panel rename from the inspector's name row
// (files, project entry, tree node; a refused name puts the old text back).
#include "PanelOpeningFixture.h"

#include "main/KAVPanelPage.h"
#include "main/forms/KAVPanelPage.h"
#include "main/forms/PanelViewBinding.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

using qelttest::PanelOpeningTest;

TEST_F(PanelOpeningTest, AddressablePageControlsAndRename)
{
    AddPanel("Lobby", WXLC);
    TFormQELT window(*Window);
    BindPanelView(window, *View);
    QStringList entries;
    auto page = std::make_shared<TKAVPanelPage>(TKAVPanelPage::TEnv{
        .Prompt = Prompt,
        .Role = [] { return Administrator; },
        .Edition = KAV_NRV,
        .SaveProjectEntry = [&](const QString &aName) { entries << aName; return true; },
        .LogActivity = {},
        .ReopenCompanions = {}});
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

} // namespace
