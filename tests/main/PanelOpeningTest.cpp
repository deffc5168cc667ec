// Opening and showing panels over a project of every family on a real disk: what a selection opens
// and what it leaves alone, the refused switch of a connected panel, the companions of an
// addressable panel (missing, of another model, unreadable), the data upgrade before the open, the
// once-per-run notice, stored types shown as the PLM model of their size, and bad panel files.
#include "PanelOpeningFixture.h"

#include "file_formats/IKAVPanel.h"
#include "panels/ConvPanel.h"
#include "panels/KAVPanel.h"
#include "panels/PLMPanel.h"
#include "sim/OldKAVPanel.h"

#include <QFile>

#include <ostream>

namespace {

using qelttest::PanelOpeningTest;

QString Attribute(const QString &aFile, const char *aName)
{
    const IKAVPanel::IXMLKAVPanel root = LoadKAVPanel(aFile);
    return root ? root->AttributeText(aName) : QStringLiteral("<none>");
}

TEST_F(PanelOpeningTest, ASecondNodeOfThePanelOnShowReopensNothing)
{
    AddPanel("Lobby", WXLB);
    AddPanel("Office", KROB);
    Build();
    Select(Node("Lobby"));
    TPanelBase *lobby = Window->Panel();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(Opening->StatusText(), " PANEL:  Lobby");
    EXPECT_EQ(Opening->Page(), "pcKAV");
    EXPECT_NE(Window->ActualPanel(), nullptr);
    EXPECT_NE(Window->ActualMapPanel(), nullptr);
    EXPECT_NE(Window->DiagnosticPanel(), nullptr);
    EXPECT_TRUE(Window->Menus().Visible("PopUpChangePanelToQYXF")) << "WXLB is a middle model";
    Select(Sub("Lobby", 90)); // "Contact"
    EXPECT_EQ(Window->Panel(), lobby);
    EXPECT_EQ(Inspector->Prop(), lobby->PropPanelContact());

    Select(Node("Office"));
    TPanelBase *office = Window->Panel();
    ASSERT_NE(dynamic_cast<TPanelKROB *>(office), nullptr);
    EXPECT_EQ(Window->ActualPanel(), nullptr) << "the addressable companions went with the switch";
    EXPECT_EQ(Opening->Page(), "pcKROB");
    Select(Sub("Office", 41)); // "Banner"
    EXPECT_EQ(Window->Panel(), office);
    EXPECT_EQ(Inspector->Prop(), office->PropBanner());
    EXPECT_FALSE(Window->Menus().Visible("PopUpChangePanelToQYXF"));
}

TEST_F(PanelOpeningTest, RefusingToDisconnectKeepsTheConnectedPanelAndTheSelection)
{
    AddPanel("Lobby", WXLA);
    AddPanel("Annex", WXLC);
    Build();
    Select(Node("Lobby"));
    TPanelBase *lobby = Window->Panel();
    Connected = true;
    Prompt.Answers = {TPromptAnswer::paNo};
    Select(Sub("Annex", 90));
    EXPECT_EQ(Prompt.Asked, QStringList{"Do you want to disconnect from communication?"});
    EXPECT_EQ(Window->Panel(), lobby) << "nothing else opened";
    EXPECT_EQ(Window->Tree().Selected(), Node("Lobby"));
    EXPECT_EQ(Opening->PanelName(), "Lobby");
    EXPECT_EQ(Opening->StatusText(), " PANEL:  Lobby");
    EXPECT_TRUE(Connected);

    Prompt.Answers = {TPromptAnswer::paYes};
    Select(Node("Annex"));
    EXPECT_FALSE(Connected) << "Yes disconnects first";
    EXPECT_EQ(Window->Panel()->PanelName(), "Annex");
}

// Leaving a panel whose session is under way for another panel asks first, whatever the family of
// either: No keeps the panel, its session and the selection, and saves nothing; Yes ends the session
// before the panel is saved and the next panel shown.
struct TLeavingRow
{
    const char *Name;
    bool Conventional; // the session is the conventional link's (on Office), else the addressable one (on Lobby)
    const char *Next;  // the panel selected next
};

void PrintTo(const TLeavingRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class PanelLeavingTest : public PanelOpeningTest, public ::testing::WithParamInterface<TLeavingRow>
{};

TEST_P(PanelLeavingTest, ASessionUnderWayIsAskedAboutBeforeThePanelIsLeft)
{
    const TLeavingRow &row = GetParam();
    AddPanel("Lobby", WXLA);
    AddPanel("Annex", WXLC);
    AddPanel("Office", KROB);
    AddPanel("Store", KROC);
    Build();
    const QString shown = row.Conventional ? "Office" : "Lobby";
    Select(Node(shown));
    TPanelBase *panel = Window->Panel();
    ASSERT_NE(panel, nullptr);
    bool convUnderWay = false;
    QStringList ends;
    Window->ConvSession = {};
    Window->ConvSession.UnderWay = [&] { return convUnderWay; };
    Window->ConvSession.End = [&] {
        // Nothing of the panel is saved before the session has ended.
        ends << QString::fromStdString(Fingerprint());
        convUnderWay = false;
    };
    (row.Conventional ? convUnderWay : Connected) = true;
    const std::string before = Fingerprint();

    Prompt.Answers = {TPromptAnswer::paNo};
    Select(Node(row.Next));
    EXPECT_EQ(Prompt.Asked, QStringList{"Do you want to disconnect from communication?"});
    EXPECT_EQ(Window->Panel(), panel) << "another panel opened, or the panel was freed";
    EXPECT_EQ(Window->Tree().Selected(), Node(shown));
    EXPECT_EQ(Opening->StatusText(), " PANEL:  " + shown);
    EXPECT_TRUE(row.Conventional ? convUnderWay : Connected) << "No ended the session";
    EXPECT_EQ(Fingerprint(), before) << "No saved something";

    Prompt.Answers = {TPromptAnswer::paYes};
    Select(Node(row.Next));
    EXPECT_EQ(Prompt.Asked.size(), 2);
    EXPECT_FALSE(convUnderWay || Connected) << "Yes left the session under way";
    EXPECT_EQ(ends.size(), row.Conventional ? 1 : 0);
    if (!ends.isEmpty()) {
        EXPECT_EQ(ends.first().toStdString(), before) << "the panel was saved before its session ended";
    }
    EXPECT_EQ(Window->Tree().Selected(), Node(row.Next));
    ASSERT_NE(Window->Panel(), nullptr);
    EXPECT_EQ(Window->Panel()->PanelName(), row.Next);
}

INSTANTIATE_TEST_SUITE_P(Roads, PanelLeavingTest,
                         ::testing::Values(TLeavingRow{"ConnectedForAnotherAddressablePanel", false, "Annex"},
                                           TLeavingRow{"ConnectedForAConventionalPanel", false, "Office"},
                                           TLeavingRow{"ConventionalForAnAddressablePanel", true, "Lobby"},
                                           TLeavingRow{"ConventionalForAnotherConventionalPanel", true, "Store"}),
                         [](const ::testing::TestParamInfo<TLeavingRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// The project node ends a conventional operation under way without asking, before the panel is
// saved (the read put back first), as every save of the open panels does.
TEST_F(PanelOpeningTest, TheProjectNodeEndsAConventionalOperationBeforeThePanelIsSaved)
{
    AddPanel("Office", KROB);
    Build();
    Select(Node("Office"));
    ASSERT_NE(Window->Panel(), nullptr);
    const std::string before = Fingerprint();
    QStringList ends;
    Window->ConvSession = {};
    Window->ConvSession.UnderWay = [] { return true; };
    Window->ConvSession.EndOperation = [&] { ends << QString::fromStdString(Fingerprint()); };
    Select(Node("Sim"));
    EXPECT_EQ(Prompt.Asked, QStringList());
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends.first().toStdString(), before) << "the panel was saved before its operation ended";
    EXPECT_EQ(Window->Panel(), nullptr);
}

// The companions open when first asked for: opening the panel writes nothing, and a missing
// actual-map document is written only when that companion is first needed.
TEST_F(PanelOpeningTest, AMissingActualMapDocumentIsWrittenThenOpened)
{
    AddPanel("Lobby", WXLB);
    ASSERT_TRUE(QFile::remove(File("Lobby", ".AMP")));
    Build();
    Select(Node("Lobby"));
    EXPECT_FALSE(QFile::exists(File("Lobby", ".AMP")));
    ASSERT_NE(Window->ActualMapPanel(), nullptr);
    EXPECT_TRUE(QFile::exists(File("Lobby", ".AMP")));
    EXPECT_EQ(Window->ActualMapPanel()->Panel_Type(), WXLB);
}

TEST_F(PanelOpeningTest, ACompanionOfAnotherModelIsMigratedToTheConfiguredModel)
{
    AddPanel("Lobby", WXLB);
    AddPanel("Old", WXLA);
    ASSERT_TRUE(QFile::remove(File("Lobby", ".ACT")));
    ASSERT_TRUE(QFile::copy(File("Old", ".ACT"), File("Lobby", ".ACT")));
    Build();
    Select(Node("Lobby"));
    ASSERT_NE(Window->ActualPanel(), nullptr);
    EXPECT_EQ(Window->ActualPanel()->Panel_Type(), WXLB);
    EXPECT_EQ(Attribute(File("Lobby", ".ACT"), "Model"), "WXLB") << "saved as the configured model";
}

TEST_F(PanelOpeningTest, AnUnreadableCompanionIsAbsentAndTheOpenGoesOn)
{
    AddPanel("Lobby", WXLB);
    qelttest::WriteWholeFile(File("Lobby", ".DIA"), "<KAVPanel");
    Build();
    Select(Node("Lobby"));
    EXPECT_NE(Window->Panel(), nullptr);
    EXPECT_NE(Window->ActualPanel(), nullptr);
    EXPECT_EQ(Window->DiagnosticPanel(), nullptr);
    EXPECT_FALSE(Prompt.Informed.filter("Cannot open panel: ").isEmpty());
}

TEST_F(PanelOpeningTest, AVersionSixDocumentIsUpgradedBeforeItOpensAndNoBackupStays)
{
    AddPanel("Lobby", QYXF);
    TOldKAVPanelShape shape;
    shape.Version = 6;
    ASSERT_TRUE(WriteOldKAVProject(Files(), "Lobby", shape));
    Build();
    Select(Node("Lobby"));
    ASSERT_NE(Window->Panel(), nullptr);
    for (const char *extension : {".XML", ".ACT", ".AMP", ".DIA"})
        EXPECT_EQ(Attribute(File("Lobby", extension), "TOLCDBVersion"), "10") << extension;
    EXPECT_TRUE(QDir(Folder).entryList({"*.BAK"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(PanelOpeningTest, AnUpgradeThatCannotRunLeavesEveryFileAndOpensNothing)
{
    AddPanel("Lobby", QYXF);
    TOldKAVPanelShape shape;
    shape.Version = 6;
    ASSERT_TRUE(WriteOldKAVProject(Files(), "Lobby", shape));
    qelttest::WriteWholeFile(File("Lobby", ".ACT.BAK"), "left by a run that was cut short");
    Build();
    const std::string before = Fingerprint();
    Select(Node("Lobby"));
    EXPECT_EQ(Window->Panel(), nullptr);
    EXPECT_FALSE(Window->ProjectViewVisible());
    EXPECT_FALSE(Prompt.Informed.filter("already exists").isEmpty()) << Prompt.Informed.join('|').toStdString();
    EXPECT_EQ(Fingerprint(), before);
}

TEST_F(PanelOpeningTest, BadPanelFilesGiveTheirMessageAndLeaveNoPanel)
{
    struct TCase
    {
        TPanelType Type;
        const char *Content; // null: the file is missing
        const char *Message;
    };
    const TCase cases[] = {
        {KROA, nullptr, "P1.XML File does not exist!"}, // the panel and its file named
        {PLMC, "<Panel", ""},
        {QYXF, "<KAVPanel", "is not well-formed XML"},  // the data upgrade reads it first
        {ZFRA, nullptr, "P4.XML File does not exist!"}, // an addressable one too
    };
    int n = 0;
    for (const TCase &c : cases) {
        const QString name = QStringLiteral("P%1").arg(++n);
        AddPanel(name, c.Type);
        if (c.Content)
            qelttest::WriteWholeFile(File(name, ".XML"), c.Content);
        else
            QFile::remove(File(name, ".XML"));
    }
    Build();
    for (int i = 1; i <= n; ++i) {
        SCOPED_TRACE(i);
        Prompt.Informed.clear();
        Select(Node(QStringLiteral("P%1").arg(i)));
        EXPECT_EQ(Window->Panel(), nullptr);
        ASSERT_FALSE(Prompt.Informed.isEmpty());
        EXPECT_TRUE(Prompt.Informed.join('|').contains(QString::fromLatin1(cases[i - 1].Message)))
            << Prompt.Informed.join('|').toStdString();
        if (!cases[i - 1].Content) {
            EXPECT_TRUE(Prompt.Informed.first().startsWith(QStringLiteral("P%1: ").arg(i)))
                << Prompt.Informed.first().toStdString();
        }
    }
}

TEST_F(PanelOpeningTest, TheSmokeNoticeIsShownOncePerRun)
{
    AddPanel("Lobby", WXLB);
    AddPanel("Annex", WXLC);
    Build();
    Notice.SetShowVerifiedDeviceInfo(true);
    Select(Node("Lobby"));
    Select(Node("Annex"));
    Select(Node("Lobby"));
    EXPECT_EQ(Prompt.Informed.filter("To comply with UL 864 10th\u00A0edition").size(), 1);
}

TEST_F(PanelOpeningTest, StoredOlderTypesOpenAsThePLMModelOfTheirSize)
{
    AddPanel("Hall", QNTB);
    Build();
    Select(Node("Hall"));
    EXPECT_NE(dynamic_cast<TPanelPLMB *>(Window->Panel()), nullptr);
    EXPECT_EQ(Opening->Page(), "pcPLMB");
    EXPECT_EQ(Project.GetPanelInfo(0, 0, 0, "PANELTYPE"), "QNTB") << "the stored type stays";
}

} // namespace
