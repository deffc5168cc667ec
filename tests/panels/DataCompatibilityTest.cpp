// The upgrade contract on real files: every old version reaches the current layout in one run, and
// every failure leaves the project folder exactly as it was.
#include "panels/DataCompatFixture.h"
#include "panels/DataCompatibilityTexts.h"
#include "panels/PanelFixture.h"
#include "file_formats/ILoopStatus.h"
#include "support/PermissionChecks.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>
#include <vector>

using namespace IKAVPanel;

namespace {

const char *const kDocuments[] = {".XML", ".ACT", ".AMP", ".DIA"};

class DataCompatLadder : public DataCompatTest, public ::testing::WithParamInterface<int>
{};

TEST_P(DataCompatLadder, ReachesTheCurrentLayoutInOneRun)
{
    const int version = GetParam();
    WriteProject(version);
    ASSERT_EQ(Run(), "");
    const QStringList templateIDs = SystemEventIDs(*fCache.TemplateKAVPanel());
    ASSERT_EQ(templateIDs.size(), 141);
    EXPECT_EQ(templateIDs, OldKAVSystemEventIDs(10)); // the old files' list agrees with the template
    for (const char *extension : kDocuments) {
        SCOPED_TRACE(extension);
        const IXMLKAVPanel root = Load(extension);
        EXPECT_EQ(root->AttributeText("TOLCDBVersion"), "10");
        EXPECT_EQ(SystemEventIDs(*root), templateIDs);
        EXPECT_EQ(root->AttributeText("KAVExtended"), "1");
        EXPECT_EQ(root->Get_Devices()->Get_Loops()->Count(), 4);
        EXPECT_EQ(root->Get_IPSettings()->Count(), 8);
        EXPECT_EQ(root->Get_Correlations()->Count(), 199);
        EXPECT_EQ(root->Get_UserKeys()->Count(), 2);
        EXPECT_EQ(root->Get_CMSSetting()->AttributeText("CMSPath"), "TelcoandIP");
        EXPECT_EQ(root->AttributeText("Cloud_Connectivity"), "No");
        // Every document's codes are readable with the installation key.
        for (const char *code :
             {"Password", "OldPassword", "Level1Password", "Level2Password", "AnnunciatorPassword"})
            EXPECT_EQ(DecryptWithInstallKey(root->AttributeText(code)), "4321") << code;
    }
    // The lists matched, so no reset notice; nothing of the run is left behind.
    EXPECT_FALSE(fPrompt.Informed.contains(QString(DataCompatMsg::SystemEventsReset)));
    EXPECT_TRUE(QFile::exists(File(".EXT")) || version > 1);
    for (const QString &name : FileNames())
        EXPECT_FALSE(name.endsWith(".BAK")) << name.toStdString();
    if (version <= 5) {
        const IXMLLoopStatusType status = LoadLoopStatus(File(".DLS"));
        EXPECT_EQ(status->LoopStatusItem(0)->AttributeCount(), 22);
        EXPECT_EQ(status->LoopStatusItem(1)->GetB(21), "0");
        EXPECT_EQ(Load(".XML")->Get_Dialer()->AttributeText("TransmissionTestFrequency"), "168");
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, DataCompatLadder, ::testing::Range(1, 10));

// Version texts the ladder reads: missing or empty is version 1, 0 and below start at the extended
// step, 11 and above get the system-event check only.
TEST_F(DataCompatTest, VersionTexts)
{
    const struct
    {
        int Fixture;
        const char *Stored; // null: the attribute removed
        const char *After;
    } cases[] = {{1, nullptr, "10"}, {1, "", "10"}, {5, "0", "10"}, {5, "-3", "10"}, {10, "11", "11"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Stored ? c.Stored : "missing");
        WriteProject(c.Fixture);
        EditAll([&](TXMLKAVPanelType &r) {
            if (c.Stored)
                r.SetByName("TOLCDBVersion", c.Stored);
            else
                r.RemoveAttribute("TOLCDBVersion");
        });
        if (c.Fixture == 10)
            EditAll([](TXMLKAVPanelType &r) { r.Get_SystemEvents()->Delete(0); });
        fPrompt.Informed.clear();
        ASSERT_EQ(Run(), "");
        EXPECT_EQ(X(".DIA", "/KAVPanel/@TOLCDBVersion"), c.After);
        EXPECT_EQ(Load(".XML")->Get_SystemEvents()->Count(), 141);
        EXPECT_EQ(fPrompt.Informed.size(), c.Fixture == 10 ? 1 : 0);
    }
}

TEST_F(DataCompatTest, VersionOneWritesAMissingExtensionFileOnly)
{
    WriteProject(1);
    ASSERT_EQ(Run(), "");
    EXPECT_EQ(LoadKAVPanelExtension(File(".EXT"))->Get_Zones()->Count(), 0);

    WriteProject(1);
    qelttest::WriteWholeFile(
        File(".EXT"),
        "<KAVPanelExtension><Zones><Zone Number=\"1\" ZoneName=\"Hall\"/></Zones></KAVPanelExtension>");
    ASSERT_EQ(Run(), "");
    EXPECT_EQ(LoadKAVPanelExtension(File(".EXT"))->Get_Zones()->Zone(0)->Get_ZoneName(), "Hall");
}

TEST_F(DataCompatTest, CurrentPanelTouchesNothing)
{
    WriteProject(1);
    ASSERT_EQ(Run(), "");
    qelttest::WriteWholeFile(File(".XML.BAK"), "someone else's copy");
    const auto before = Fingerprint();
    fPrompt.Informed.clear();
    ASSERT_EQ(Run(), "");
    EXPECT_EQ(Fingerprint(), before);
    EXPECT_TRUE(fPrompt.Informed.isEmpty());
}

// The failures of a run: the loader's or the conversion's message reaches the caller, and every file
// of the folder is as it was (a foreign ".BAK" included), none added, none of the run's ".BAK" left.
// A conversion's message names the document and the attribute.
struct TFailureCase
{
    const char *Name;
    int Version;
    std::function<void(DataCompatTest &)> Break;
    const char *MessagePart;
    std::vector<const char *> MoreParts = {};
};

// A row in words in a failure message.
void PrintTo(const TFailureCase &aCase, std::ostream *aOut)
{
    *aOut << aCase.Name << " at version " << aCase.Version << ", told with \"" << aCase.MessagePart << "\"";
}

class DataCompatFailure : public DataCompatTest, public ::testing::WithParamInterface<TFailureCase>
{};

TEST_P(DataCompatFailure, LeavesTheFolderAsItWas)
{
    const TFailureCase &c = GetParam();
    WriteProject(c.Version);
    qelttest::WriteWholeFile(fProject.Folder() + "Other.XML.BAK", "foreign");
    const qelttest::TScopedPermissionChecks checks; // a read-only file refuses root too
    ASSERT_TRUE(checks.Active());
    c.Break(*this);
    const auto before = Fingerprint();
    const QString message = Run();
    EXPECT_TRUE(message.contains(QLatin1String(c.MessagePart))) << message.toStdString();
    for (const char *part : c.MoreParts)
        EXPECT_TRUE(message.contains(QLatin1String(part))) << message.toStdString();
    EXPECT_EQ(Fingerprint(), before);
}

// A document's attribute rewritten through the binding, saved in place.
void SetAttribute(DataCompatTest &t, const char *extension, const std::function<void(TXMLKAVPanelType &)> &change)
{
    const IXMLKAVPanel root = LoadKAVPanel(t.fProject.Folder() + "P1" + extension);
    change(*root);
    QString error;
    ASSERT_TRUE(root->OwnerDocument().Save(error));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataCompatFailure,
    ::testing::Values(
        TFailureCase{"NoDiagnosticDocument", 1, [](DataCompatTest &t) { QFile::remove(t.File(".DIA")); },
                     "P1.DIA"},
        TFailureCase{"NoLoopStatus", 5, [](DataCompatTest &t) { QFile::remove(t.File(".DLS")); }, "P1.DLS"},
        TFailureCase{"VersionNotANumber",
                     1,
                     [](DataCompatTest &t) {
                         SetAttribute(t, ".XML", [](TXMLKAVPanelType &r) { r.SetByName("TOLCDBVersion", "abc"); });
                     },
                     "Integer",
                     {"P1.XML", "TOLCDBVersion=\"abc\""}},
        TFailureCase{"AddressNotANumber",
                     2,
                     [](DataCompatTest &t) {
                         SetAttribute(t, ".AMP", [](TXMLKAVPanelType &r) {
                             KAVLoop(r, 2)->Get_Modules()->Module(1)->SetByName("Address", "1O2");
                         });
                     },
                     "1O2",
                     {"P1.AMP", "(Address)"}},
        // Fails at 2 -> 3, after 1 -> 2 wrote all four documents and the extension file: the
        // extension file the run made goes too.
        TFailureCase{"AddressNotANumberAfterTheFirstStep", 1,
                     [](DataCompatTest &t) {
                         SetAttribute(t, ".DIA", [](TXMLKAVPanelType &r) {
                             KAVLoop(r, 1)->Get_Detectors()->Detector(0)->SetByName("ParentAddress", "");
                         });
                     },
                     "ParentAddress"},
        TFailureCase{"FiftySevenSystemEvents", 2,
                     [](DataCompatTest &t) {
                         SetAttribute(t, ".ACT", [](TXMLKAVPanelType &r) {
                             while (r.Get_SystemEvents()->Count() > 57)
                                 r.Get_SystemEvents()->Delete(57);
                         });
                     },
                     "List index out of bounds (57)"},
        TFailureCase{"ReadOnlyCompanion", 1,
                     [](DataCompatTest &t) { QFile::setPermissions(t.File(".AMP"), QFileDevice::ReadOwner); },
                     "P1.AMP"},
        TFailureCase{"UnreadableCode", 8,
                     [](DataCompatTest &t) {
                         SetAttribute(t, ".DIA", [](TXMLKAVPanelType &r) {
                             r.SetByName("Level1Password", "bm90IGEgY29kZQ==");
                         });
                     },
                     "Level1Password"}),
    [](const ::testing::TestParamInfo<TFailureCase> &info) { return std::string(info.param.Name); });

// A save cut short by a full disk fails the step; the run is rolled back like any other failure.
TEST_F(DataCompatTest, AFullDiskRollsTheRunBack)
{
    WriteProject(1);
    fCache.LoadTemplateSystemEvents(Files(), KAV_QYX); // written before the disk fills
    const std::string before = Fingerprint();
    QString message;
    {
        qelttest::TScopedFileSizeLimit limit(rlim_t(QFileInfo(File(".XML")).size() + 100));
        ASSERT_TRUE(limit.Active());
        message = Run();
    }
    EXPECT_TRUE(message.contains("P1.XML")) << message.toStdString();
    EXPECT_EQ(Fingerprint(), before);
}

TEST_F(DataCompatTest, AnEarlierBackupRefusesTheRun)
{
    WriteProject(3);
    qelttest::WriteWholeFile(File(".XML.BAK"), "left by a run that was cut short");
    const auto before = Fingerprint();
    const QString message = Run();
    EXPECT_TRUE(message.contains("P1.XML.BAK")) << message.toStdString();
    EXPECT_EQ(Fingerprint(), before);
    EXPECT_EQ(Load(".XML")->AttributeText("TOLCDBVersion"), "3");
}

TEST_F(DataCompatTest, ATemplateThatFailsToLoadTouchesNothing)
{
    WriteProject(2);
    qelttest::WriteWholeFile(Files().KAVTemplateFileName(), "<KAVPanel><SystemEvents>");
    const auto before = Fingerprint();
    EXPECT_NE(Run(), "");
    EXPECT_FALSE(fCache.IsLoaded());
    EXPECT_EQ(Fingerprint(), before);
}

} // namespace
