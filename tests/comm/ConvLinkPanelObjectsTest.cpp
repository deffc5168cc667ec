// The conventional link with the real panel objects behind it: KRO and PLM panels opened from
// their files in a project folder, written to the simulated panel and read back into another panel
// object, and a status read that fills the panel's status file.
#include "ConvLinkFixture.h"

#include "comm/ConvStatus.h"
#include "foundation/Crypto.h"
#include "foundation/XMLTemplates.h"
#include "panels/PanelComponent.h"
#include "property_model/StatusComponent.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"
#include "support/TestProjectFolder.h"

#include <pugixml.hpp>

namespace {

using G = TConvGroup;

QString XPath(const QString &aFile, const char *aPath)
{
    const QByteArray bytes = qelttest::ReadWholeFile(aFile);
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())))
        return QStringLiteral("<not XML>");
    const pugi::xpath_node node = doc.select_node(aPath);
    return node ? QString::fromUtf8(node.attribute().value()) : QStringLiteral("<none>");
}

class ConvLinkPanelObjectsTest : public ConvLinkFixture
{
protected:
    void SetUp() override
    {
        ConvLinkFixture::SetUp();
        ASSERT_TRUE(Project.IsValid());
        fUseStatusFileName = [this](const QString &name) { return Project.Files().GetStatusFileName(name); };
        fUseStatus = &fStatusLink;
    }

    // A new panel file of the model named aName, opened and initialised, with the simulated
    // panel's passcode.
    template <class T>
    std::unique_ptr<T> NewPanel(const QString &aName)
    {
        const QDateTime made(QDate(2024, 1, 2), QTime(12, 0));
        const T probe(Deps);
        const QString text =
            probe.Family() == TConvFamily::KRO
                ? BuildNewKROPanelXML(TKROModel::KROC, made, EncryptWithBuiltInPhrase("4960327"))
                : BuildNewPLMPanelXML(probe.IDCZoneCount(), "PLMA", made, EncryptWithBuiltInPhrase("7581"));
        qelttest::WriteWholeFile(Project.Files().GetPanelFileName(aName), text.toLatin1());
        auto panel = std::make_unique<T>(Deps);
        EXPECT_TRUE(panel->OpenPanel(Project.Files().GetPanelFileName(aName)))
            << panel->GetLastError().toStdString();
        panel->Initialize();
        panel->SetPanelName(aName);
        panel->SetValue(G::Panel, 0, QStringLiteral("Passcode"), QStringLiteral("1234"), false);
        panel->SetValue(G::Panel, 0, QStringLiteral("Old_Passcode"), QStringLiteral("1234"), false);
        return panel;
    }

    static QByteArray Block(TConvLinkPanel &aPanel)
    {
        return EncodeConvBlock(aPanel.Family(), aPanel.IDCZoneCount(), aPanel.NACCount(),
                               [&aPanel](G g, int i, const QString &n) { return aPanel.Value(g, i, n); });
    }

    TTestProjectFolder Project;
    TScriptedPrompt Prompt;
    TStatus StatusObject;
    TConvStatusObject fStatusLink{&StatusObject};
    TPanelDeps Deps{Project.Files(), Prompt, StatusObject, ReportHost()};
};

} // namespace

// What a KROC panel object writes comes back, through the link and the documents, into another.
TEST_F(ConvLinkPanelObjectsTest, KROPanelWrittenAndReadBackThroughItsDocuments)
{
    const auto source = NewPanel<TPanelKROC>(QStringLiteral("Source"));
    EXPECT_TRUE(source->SetValue(G::IDCZone, 3, "Zone_Type", "Monitor_nonLatching", false));
    EXPECT_TRUE(source->SetValue(G::Account, 2, "Account_ID", "98AB", false));
    EXPECT_TRUE(source->SetValue(G::Banner, 0, "Line_1", "Hello", false));
    EXPECT_TRUE(source->SetValue(G::IDCEvent, 5, "CID", "1A3", false));
    EXPECT_FALSE(source->SetValue(G::IDCZone, 11, "Zone_Type", "Monitor_nonLatching", false)); // no such zone
    EXPECT_FALSE(source->SetValue(G::PLMSystemEvent, 1, "NoSuchProperty", "1", false));
    EXPECT_EQ(source->Value(G::Panel, 0, "Model"), QStringLiteral("KROC"));

    SerialLink();
    fLink->Panel = source.get();
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_EQ(fSim->Memory(0).left(kKROBlockSize), Block(*source));

    const auto target = NewPanel<TPanelKROC>(QStringLiteral("Target"));
    ASSERT_NE(Block(*target), Block(*source));
    fLink->Panel = target.get();
    fRec.clear();
    ASSERT_TRUE(Run(3));
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_EQ(Block(*target), Block(*source));
    ASSERT_TRUE(target->SavePanel());
    const QString file = Project.Files().GetPanelFileName(QStringLiteral("Target"));
    EXPECT_EQ(XPath(file, "/Panel/IDCZones/IDCZone[3]/@ReportType"), QStringLiteral("Monitor_nonLatching"));
    EXPECT_EQ(XPath(file, "/Panel/Dialer/Accounts/Account[2]/@AccountCode"), QStringLiteral("98AB"));
    EXPECT_EQ(XPath(file, "/Panel/Events/IDC/IDCEvent[5]/@CID"), QStringLiteral("1A3"));
    EXPECT_FALSE(qelttest::ReadWholeFile(file).contains("1234")); // the passcodes stay enciphered
}

TEST_F(ConvLinkPanelObjectsTest, PLMPanelWrittenAndReadBack)
{
    sim::TConvPanelConfig config;
    config.TypeCode = 4; // PLMA
    config.DialerVersion = {2, 1, 0};
    const auto source = NewPanel<TPanelPLMA>(QStringLiteral("Source"));
    EXPECT_TRUE(source->SetValue(G::Panel, 0, "Panel_Operating_Mode", "FACom", false));
    EXPECT_TRUE(source->SetValue(G::IDCZone, 2, "Description", "Lobby", false));
    EXPECT_TRUE(source->SetValue(G::PLMSystemEvent, 18, "CID", "456", false));
    EXPECT_FALSE(source->SetValue(G::SystemEvent, 1, "CID", "456", false)); // the KRO format: none here

    SerialLink(config);
    fLink->Panel = source.get();
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_EQ(fSim->Memory(0).left(kPLMBlockSize), Block(*source));

    const auto target = NewPanel<TPanelPLMA>(QStringLiteral("Target"));
    fLink->Panel = target.get();
    fRec.clear();
    ASSERT_TRUE(Run(3));
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_EQ(Block(*target), Block(*source));
    EXPECT_EQ(target->Value(G::PLMSystemEvent, 18, "CID"), QStringLiteral("456"));
    EXPECT_EQ(target->Value(G::IDCZone, 2, "Description"), QStringLiteral("Lobby           "));
    EXPECT_EQ(target->GetIDCZone(2, QStringLiteral("Description")), QStringLiteral("Lobby           "));
}

// A status read binds the panel's status file in the project folder, names its zones and saves it.
TEST_F(ConvLinkPanelObjectsTest, StatusReadFillsThePanelsStatusFile)
{
    sim::TConvPanelConfig config;
    config.TypeCode = 10;
    config.DialerVersion = {0x01, 0x2A, 0x00};
    config.StatusBytes = QByteArray(22, '\0');
    config.StatusBytes[0] = 0x01;  // zone 1 alarm
    config.StatusBytes[16] = 0x02; // NAC 2 shorted
    const auto panel = NewPanel<TPanelKROC>(QStringLiteral("Lobby"));
    EXPECT_TRUE(panel->SetValue(G::IDCZone, 1, "Description", "Hall", false));
    SerialLink(config);
    fLink->Panel = panel.get();
    ASSERT_TRUE(Run(129));
    EXPECT_EQ(Errors(), QStringList());

    const QString statusFile = Project.Files().GetStatusFileName(QStringLiteral("Lobby"));
    EXPECT_EQ(StatusObject.XMLStatus(), panel->XMLStatus());
    EXPECT_EQ(XPath(statusFile, "/Status/StatusIDCs/StatusIDC[1]/@IDCName"), QStringLiteral("Hall"));
    EXPECT_EQ(XPath(statusFile, "/Status/StatusIDCs/StatusIDC[1]/@Alarm"), QStringLiteral("Yes"));
    EXPECT_EQ(XPath(statusFile, "/Status/StatusNACs/StatusNAC[2]/@Shorted"), QStringLiteral("Yes"));
    EXPECT_EQ(panel->Value(G::Panel, 0, "Dialer_Version"), QStringLiteral("01.2A.00"));
}

// A status file that cannot be written (a folder in its place) is told in the log with the file and
// the reason, once a status; the session goes on: a status read still ends with its report's event
// and the panel's versions, and a write is not stopped at its panel check.
TEST_F(ConvLinkPanelObjectsTest, AStatusFileThatCannotBeWrittenIsToldAndTheSessionGoesOn)
{
    const auto panel = NewPanel<TPanelKROC>(QStringLiteral("Lobby"));
    const QString statusFile = Project.Files().GetStatusFileName(QStringLiteral("Lobby"));
    ASSERT_TRUE(QDir().mkpath(statusFile));
    SerialLink();
    fLink->Panel = panel.get();
    for (const uint8_t command : {uint8_t(129), uint8_t(131)}) {
        SCOPED_TRACE(command);
        fRec.clear();
        ASSERT_TRUE(Run(command));
        EXPECT_EQ(Errors(), QStringList());
        const QStringList told = fRec.filter(QStringLiteral("info:The panel status could not be saved: "));
        ASSERT_EQ(told.size(), command == 129 ? 2 : 1) << fRec.join('|').toStdString(); // the check and the read
        EXPECT_TRUE(told.first().contains(statusFile)) << told.first().toStdString();
        EXPECT_TRUE(fRec.contains(command == 129 ? QStringLiteral("upload") : QStringLiteral("download")))
            << fRec.join('|').toStdString();
        EXPECT_EQ(panel->Value(G::Panel, 0, "Version"), QStringLiteral("01.02.03"));
    }
    EXPECT_TRUE(QFileInfo(statusFile).isDir());
}
