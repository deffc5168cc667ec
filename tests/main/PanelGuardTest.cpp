// The window model's panel guard: every road that frees or replaces one of the open panel objects
// (the configured panel and its three companions) runs each live guard with the object that goes,
// while it still exists; the panel view's inspector lets go only when the panel it shows goes.
#include "PanelOpeningFixture.h"

#include "panels/KAVPanel.h"
#include "panels/KAVPanelModels.h"

#include <QHash>

#include <functional>
#include <vector>

namespace qelttest {
namespace {

class PanelGuardTest : public PanelOpeningTest
{
protected:
    std::unique_ptr<TPanelBase> NewPanel(const QString &aName)
    {
        std::unique_ptr<TKAVPanel> panel = MakeKAVPanel(QYXD, World.Deps());
        Names[panel.get()] = aName;
        return panel;
    }
    // The name a panel object was made with; read while the object still exists (its type is asked).
    QString NameOf(TPanelBase &aPanel)
    {
        EXPECT_EQ(aPanel.Panel_Type(), QYXD);
        return Names.value(&aPanel);
    }
    QHash<const TPanelBase *, QString> Names;
    // The four objects open: "configured", "actual", "map", "diagnostic".
    void OpenAll()
    {
        Window->SetPanel(NewPanel(QStringLiteral("configured")));
        Window->SetActualPanel(NewPanel(QStringLiteral("actual")));
        Window->SetActualMapPanel(NewPanel(QStringLiteral("map")));
        Window->SetDiagnosticPanel(NewPanel(QStringLiteral("diagnostic")));
    }
};

// Each road, the names of the objects that went (read from each object while the guard runs), in
// the order they went.
TEST_F(PanelGuardTest, EveryRoadThatFreesOrReplacesAPanelGoesThroughTheRelease)
{
    struct TRoad
    {
        const char *Name;
        std::function<void()> Run;
        QStringList Gone;
    };
    const TRoad roads[] = {
        {"SetPanel", [this] { Window->SetPanel(NewPanel("new")); }, {"configured"}},
        {"SetActualPanel", [this] { Window->SetActualPanel(NewPanel("new")); }, {"actual"}},
        {"SetActualMapPanel", [this] { Window->SetActualMapPanel(NewPanel("new")); }, {"map"}},
        {"SetDiagnosticPanel", [this] { Window->SetDiagnosticPanel(NewPanel("new")); }, {"diagnostic"}},
        {"SetActualPanel(null)", [this] { Window->SetActualPanel(nullptr); }, {"actual"}},
        {"FreePanel", [this] { Window->FreePanel(); }, {"configured"}},
        {"FreeActualMapPanel", [this] { Window->FreeActualMapPanel(); }, {"map"}},
        {"SaveOpenPanels",
         [this] { (void)Window->SaveOpenPanels(TAfterSave::Free); },
         {"configured", "actual", "diagnostic"}},
        {"FreeAllPanels", [this] { Window->FreeAllPanels(); }, {"configured", "actual", "map", "diagnostic"}},
        {"Shutdown", [this] { Window->Shutdown(); }, {"configured", "actual", "diagnostic", "map"}},
    };
    for (const TRoad &road : roads) {
        SCOPED_TRACE(road.Name);
        Window->FreeAllPanels();
        OpenAll();
        QStringList gone;
        const TMainWindowModel::TPanelGuard guard =
            Window->GuardPanel([this, &gone](TPanelBase &aGoing) { gone << NameOf(aGoing); });
        road.Run();
        EXPECT_EQ(gone.join(',').toStdString(), road.Gone.join(',').toStdString());
    }
}

// A guard is heard while its handle is kept; a release may drop its own and make new ones.
TEST_F(PanelGuardTest, AGuardIsHeardWhileItsHandleIsKept)
{
    OpenAll();
    int heard = 0;
    TMainWindowModel::TPanelGuard dropped = Window->GuardPanel([&heard](TPanelBase &) { ++heard; });
    dropped.reset();
    TMainWindowModel::TPanelGuard self;
    TMainWindowModel::TPanelGuard made;
    self = Window->GuardPanel([&](TPanelBase &) {
        ++heard;
        self.reset(); // lets go of itself while it runs
        made = Window->GuardPanel([&heard](TPanelBase &) { heard += 100; });
    });
    Window->FreeActualPanel();
    EXPECT_EQ(heard, 1) << "the dropped guard is not heard, the one made meanwhile not yet";
    Window->FreeDiagnosticPanel();
    EXPECT_EQ(heard, 101);
}

// The panel view: the inspector keeps the configured panel's group when a companion goes or is
// replaced, and lets go of it (and of the panel the IP rules consult) when the configured panel goes.
TEST_F(PanelGuardTest, TheInspectorLetsGoOnlyWhenItsPanelGoes)
{
    OpenAll();
    auto *configured = dynamic_cast<TKAVPanel *>(Window->Panel());
    ASSERT_NE(configured, nullptr);
    Inspector->SetProp(configured->GetPropPanel());
    Inspector->KAVPanel = configured;
    Window->SetActualPanel(NewPanel(QStringLiteral("read again")));
    Window->FreeActualMapPanel();
    Window->FreeDiagnosticPanel();
    EXPECT_EQ(Inspector->Prop(), configured->GetPropPanel());
    EXPECT_EQ(Inspector->KAVPanel, configured);
    Window->FreePanel();
    EXPECT_EQ(Inspector->Prop(), nullptr);
    EXPECT_EQ(Inspector->KAVPanel, nullptr);
}

// Every hook of the panel view is in its checked table: an empty table names each, in order, and a
// filled one names none.
TEST(PanelViewHooks, MissingNamesEveryEmptyHook)
{
    TPanelViewHooks hooks;
    const QStringList all = hooks.Missing();
    EXPECT_EQ(all.size(), 34);
    EXPECT_EQ(all.first(), "ShowFirstPage");
    EXPECT_TRUE(all.contains("OnProjectNameExit"));
    EXPECT_EQ(all.last(), "OnPanelNameExit");
    hooks.OnProjectNameExit = [](QString &, QString &) { return true; };
    hooks.SetCommPanel = [](TPanelBase *) {};
    const QStringList left = hooks.Missing();
    EXPECT_EQ(left.size(), 32);
    EXPECT_FALSE(left.contains("OnProjectNameExit") || left.contains("SetCommPanel"));
}

} // namespace
} // namespace qelttest
