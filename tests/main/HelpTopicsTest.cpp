// Every help topic the program can open has a page among the help pages the build made: every
// property of every property class (the help catalogue's walk), every event of the notification
// grids, every window topic and help context; a property's page says what the setting does. The
// object inspector shows a real page for every row of a panel's groups and of a loop device.
#include "devices/PropDevice.h"
#include "diagnostics/ComparisonPresenter.h"
#include "diagnostics/DiagnosticsPresenter.h"
#include "diagnostics/MappingPresenter.h"
#include "diagnostics/forms/DeviceMismatchForm.h"
#include "editors/CorrelationModel.h"
#include "editors/ObjectInspectorModel.h"
#include "editors/UserKeyModel.h"
#include "editors/ZoneModel.h"
#include "foundation/HelpAddress.h"
#include "foundation/HelpTopics.h"
#include "foundation/KAVFiles.h"
#include "foundation/WebHelpModel.h"
#include "main/HelpCatalog.h"
#include "main/MainWindowHelp.h"
#include "panels/KAVPanel.h"
#include "property_model/PropertyInfo.h"
#include "sim/SimKAVWorld.h"
#include "support/HelpPages.h"
#include "support/FaciaPanels.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The help pane over the build's pages, as the program has it.
struct THelpPane
{
    QTemporaryDir Dir;
    TKAVFiles Files{Dir.path()};
    THelpAddress Address{Files, qelttest::HelpDir()};
    TWebHelpModel Pane{Address};

    // The page a topic below the embedded topics shows; empty when the "no help page" page is shown.
    QString PageOf(const QString &aEmbeddedPage)
    {
        Pane.ShowHelp(Pane.HelpTopicBase() + aEmbeddedPage);
        return Pane.Page().toLocalFile();
    }
};

QString Text(const QString &aFile)
{
    QFile file(aFile);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The catalogue is made once for the suite (it opens a new panel of every model).
class HelpTopics : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Catalog = new THelpCatalog; }
    static void TearDownTestSuite()
    {
        delete Catalog;
        Catalog = nullptr;
    }
    static THelpCatalog *Catalog;
};
THelpCatalog *HelpTopics::Catalog = nullptr;

// The first few of a list, for a failure message.
std::string Some(const QStringList &aList)
{
    return QStringLiteral("%1 of them, e.g. %2")
        .arg(aList.size())
        .arg(aList.mid(0, 25).join(QStringLiteral(", ")))
        .toStdString();
}

} // namespace

TEST_F(HelpTopics, TheCatalogueReachesEveryPropertyClass)
{
    const THelpCatalog &catalog = *Catalog;
    EXPECT_TRUE(catalog.Error().isEmpty()) << catalog.Error().toStdString();
    // A class is reached when objects of it, or of a class descending from it, were walked.
    QList<const TPropClassInfo *> reached;
    for (const TPropClassEntry &entry : RegisteredPropClasses())
        if (catalog.ReachedClasses().contains(entry.Info().ClassName()))
            reached << &entry.Info();
    QStringList missing;
    for (const TPropClassEntry &entry : RegisteredPropClasses())
        if (std::none_of(reached.begin(), reached.end(),
                         [&](const TPropClassInfo *r) { return r->InheritsFrom(entry.Info()); }))
            missing << entry.Info().ClassName();
    EXPECT_TRUE(missing.isEmpty()) << Some(missing);
    // The pages that follow a value: a device model's, an event's.
    bool model = false, event = false;
    for (const THelpPropertyTopic &topic : catalog.PropertyTopics()) {
        model = model
                || (topic.Property == QLatin1String("Model") && !topic.Value.isEmpty()
                    && dynamic_cast<TPropDevice *>(topic.Object));
        event = event || (topic.Property == QLatin1String("Event") && !topic.Value.isEmpty());
    }
    EXPECT_TRUE(model);
    EXPECT_TRUE(event);
    EXPECT_FALSE(catalog.EventColumnPages().isEmpty());
}

TEST_F(HelpTopics, EveryTopicTheProgramOpensHasAPage)
{
    const THelpCatalog &catalog = *Catalog;
    THelpPane help;
    QStringList missing;
    for (const QString &page : catalog.EmbeddedPages())
        if (help.PageOf(page).isEmpty())
            missing << page;
    EXPECT_TRUE(missing.isEmpty()) << Some(missing);

    // Every help context a Help button opens, and every page of the full help a menu opens.
    std::vector<int> contexts{TZoneModel::kHelpContext,          TCorrelationModel::kHelpContext,
                              TUserKeyModel::kHelpContext,       TMainWindowHelp::CommunicationHelpContext,
                              TMapPresenter::HelpContext,        TMapPresenter::MismatchesHelpContext,
                              TComparisonPresenter::HelpContext, TFormDeviceMismatches::HelpContext};
    contexts.insert(contexts.end(), TDiagnosticsPresenter::DiagnosticsHelpContexts.begin(),
                    TDiagnosticsPresenter::DiagnosticsHelpContexts.end());
    for (int context : contexts)
        EXPECT_FALSE(HelpContextPage(context).isEmpty()) << "help context " << context << " has no page";
    for (const THelpContextPage &context : HelpContextPages()) {
        help.Pane.ShowHelpContext(context.Context);
        EXPECT_TRUE(help.Pane.Page().toLocalFile().endsWith(QLatin1String(context.Page))) << context.Page;
    }
    for (const QString &page : FullHelpPages()) {
        help.Pane.ShowHelp(help.Address.FullHelpTopic(page));
        EXPECT_TRUE(help.Pane.Page().isValid()) << page.toStdString();
    }
    // The Help menu's index lists every page.
    help.Pane.ShowHelp(help.Address.IndexTopic());
    ASSERT_TRUE(help.Pane.Page().isValid());
    const QString index = Text(help.Pane.Page().toLocalFile());
    QStringList unlisted;
    for (const QString &page : catalog.EmbeddedPages())
        if (!index.contains(QLatin1String("Embedded_Topics/") + page + QLatin1Char('"'), Qt::CaseInsensitive))
            unlisted << page;
    for (const QString &page : FullHelpPages())
        if (!index.contains(QLatin1String("\"Help_topics/") + page + QLatin1Char('"')))
            unlisted << page;
    EXPECT_TRUE(unlisted.isEmpty()) << Some(unlisted);
}

// A property's page carries the group's sentences on the setting, and what the tables say of it.
TEST_F(HelpTopics, APropertyPageSaysWhatTheSettingDoes)
{
    const THelpCatalog &catalog = *Catalog;
    THelpPane help;
    QSet<QString> pages;
    for (const THelpPropertyTopic &topic : catalog.PropertyTopics())
        pages.insert(topic.Page);
    QStringList withoutText;
    for (const QString &page : std::as_const(pages)) {
        const QString file = help.PageOf(page);
        if (!file.isEmpty() && !Text(file).contains(QLatin1String("<div class=\"meaning\">")))
            withoutText << page;
    }
    EXPECT_TRUE(withoutText.isEmpty()) << Some(withoutText);

    struct TCase
    {
        const char *Page;
        std::vector<const char *> Says;
    };
    const TCase cases[] = {
        // An addressable panel's choice: caption, choices and a new panel's value.
        {"KAV/Panel_AC_Fail_Delay.HTM",
         {"<h1>AC Fail Delay</h1>", "<b>Choices</b>", "<b>New value</b>", "15 hours"}},
        // The choices differ by model: each model's own.
        {"KAV/Panel_Number_of_Loops.HTM", {"<b>QYXF, WXLC, PVNC:</b>", "1, 2, 3, 4"}},
        // The rule the editor applies: a class A zone locks its partner; KROA's class is fixed.
        {"KRO_CONV/IDCs_IDC_Class.HTM", {"locks it", "<b>KROA:</b>", "Shown only"}},
        // What a CMS path hides.
        {"KAV/CMSPath_CMS_Path.HTM", {"inactive", "Modem or None"}},
        // A range and a length.
        {"KAV/IPAccountTCP_IP_Port.HTM", {"1025 to 65535"}},
        {"KAV/Panel_Panel_Name.HTM", {"Up to 32 characters"}},
        // A page named after a value has the value's own sentences.
        {"KAV/Event_AC_Power_Event.HTM", {"<h1>Event: AC Power</h1>", "mains"}},
    };
    for (const TCase &c : cases) {
        const QString page = Text(help.PageOf(QString::fromLatin1(c.Page)));
        for (const char *says : c.Says)
            EXPECT_TRUE(page.contains(QLatin1String(says))) << c.Page << " lacks " << says;
    }
    // A secret's page never gives a value.
    for (const char *secret :
         {"KAV/Panel_Password.HTM", "KAV/IPAccountEncryption_Key.HTM", "KRO_CONV/Panel_Passcode.HTM"}) {
        const QString page = Text(help.PageOf(QString::fromLatin1(secret)));
        EXPECT_FALSE(page.isEmpty()) << secret;
        EXPECT_FALSE(page.contains(QLatin1String("New value"))) << secret;
    }
    // A device model's page lists the device types the model takes.
    const auto model =
        std::find_if(catalog.PropertyTopics().begin(), catalog.PropertyTopics().end(), [](const auto &t) {
            return t.Property == QLatin1String("Model") && !t.Value.isEmpty()
                   && dynamic_cast<TPropDevice *>(t.Object);
        });
    ASSERT_NE(model, catalog.PropertyTopics().end());
    EXPECT_TRUE(Text(help.PageOf(model->Page)).contains(QLatin1String("<b>Device types</b>")))
        << model->Page.toStdString();
}

// A window's page: what it is for, its controls, the usual steps, and links to the pages it relates to.
TEST(HelpTopicsWindows, AWindowPageNamesItsControlsAndSteps)
{
    THelpPane help;
    help.Pane.ShowHelpContext(HelpContext::ZoneEditor);
    const QString page = Text(help.Pane.Page().toLocalFile());
    for (const char *says : {"<h1>Zone editor</h1>", "<h2>Controls</h2>", "<h2>Usual steps</h2>", "<ol>",
                             "<b>Message line 1</b>", "href=\"Correlation_Editor.htm\"", "index.htm"})
        EXPECT_TRUE(page.contains(QLatin1String(says))) << says;
}

// Through the inspector as the program uses it: every row of every group of a new addressable and
// conventional panel, and of a loop device, shows a page (never the "no help page" page).
TEST(HelpTopicsInspector, TheInspectorShowsAPageForEveryRow)
{
    THelpPane help;
    TScriptedPrompt prompt;
    TObjectInspectorModel inspector(help.Pane, prompt, TInspectorServices{});
    QStringList missing;
    const auto walk = [&](TPropBase &aGroup) {
        inspector.SetProp(&aGroup);
        for (int row = 0; row < inspector.PropCount(); ++row) {
            inspector.SelectCell(row);
            if (!help.Pane.Page().isValid())
                missing << aGroup.Name() + QLatin1Char('.') + inspector.GetPropName(row);
        }
    };
    qelttest::TFaciaPanels panels;
    for (TPanelType model : {QYXE, KROB, PLMC}) {
        std::unique_ptr<TPanelBase> panel = panels.Open(model);
        ASSERT_NE(panel, nullptr) << panels.LastError.toStdString();
        for (TPropBase *group : panel->findChildren<TPropBase *>())
            walk(*group);
    }
    sim::TKAVWorld world(KAV_QYX);
    QString error;
    ASSERT_TRUE(world.Valid(error)) << error.toStdString();
    std::unique_ptr<TKAVPanel> panel = world.NewPanel(QYXE, 10, 1, QStringLiteral("Devices"), error);
    ASSERT_NE(panel, nullptr) << error.toStdString();
    ASSERT_TRUE(world.AddDevices(*panel, 1, 1, 1, error)) << error.toStdString();
    for (int address : {1, 201}) {
        TPropDevice *device = panel->GetDeviceByAddr(1, address);
        ASSERT_NE(device, nullptr) << address;
        walk(*device);
    }
    EXPECT_TRUE(missing.isEmpty()) << Some(missing);
}
