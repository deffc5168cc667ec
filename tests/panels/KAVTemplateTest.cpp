// The template cache and the check of a panel's system events against it.
#include "panels/DataCompatFixture.h"
#include "panels/DataCompatibilityFlags.h"
#include "panels/DataCompatibilityTexts.h"

#include <QFile>

using namespace IKAVPanel;

namespace {

// Loads the template once per channel and checks which model it is built for. KAV_DRL and KAV_WRT
// share PVNC, so four channels give three models.
TEST_F(DataCompatTest, TemplateOfEachEdition)
{
    const struct
    {
        TChannel Channel;
        const char *Model;
    } cases[] = {{KAV_QYX, "QYXF"}, {KAV_NRV, "WXLC"}, {KAV_DRL, "PVNC"}, {KAV_WRT, "PVNC"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Model);
        // A template file already on disk is used as it stands, so without this the first
        // channel's file would also answer for the others. The cache is new in each round for the
        // same reason: once loaded, it does not load again.
        QFile::remove(Files().KAVTemplateFileName());
        TKAVTemplateCache cache;
        cache.LoadTemplateSystemEvents(Files(), c.Channel);
        ASSERT_TRUE(cache.IsLoaded());
        EXPECT_EQ(cache.TemplateKAVPanel()->AttributeText("Model"), c.Model);
        EXPECT_EQ(cache.TemplateKAVPanel()->AttributeText("PanelName"), "KAVPanelTemplate");
        EXPECT_EQ(cache.TemplateKAVPanel()->Get_SystemEvents()->Count(), 141);
        // The key is the event's ID followed by one digit for the row's name: 1001 and 1 for
        // "Active" make 10011. The lookup must lead to the first row of the first event in the
        // cached document.
        EXPECT_EQ(cache.TemplateEvent("10011"),
                  KAVSystemEvent(*cache.TemplateKAVPanel(), 1)->Get_Events()->Event(0));
    }
}

// KAVTemplateCache() is shared by the whole program, so the test clears it at the start, to be
// free of what earlier tests loaded, and at the end, to leave nothing for later ones.
TEST_F(DataCompatTest, TheProgramsTemplateAnswersTheBlockDecoders)
{
    KAVTemplateCache().Clear();
    QString lcd = "unchanged";
    // With no template loaded the lookup answers false and leaves the caller's text as it was.
    EXPECT_FALSE(KAVTemplateEventLCD("10011", lcd));
    EXPECT_EQ(lcd, "unchanged");
    KAVTemplateCache().LoadTemplateSystemEvents(Files(), KAV_QYX);
    EXPECT_TRUE(KAVTemplateEventLCD("10011", lcd));
    EXPECT_EQ(
        lcd,
        KAVSystemEvent(*KAVTemplateCache().TemplateKAVPanel(), 1)->Get_Events()->Event(0)->AttributeText("LCD"));
    // No row has this key, so the answer is false although the template is loaded.
    EXPECT_FALSE(KAVTemplateEventLCD("99", lcd));
    KAVTemplateCache().Clear();
}

// The name adds a digit from 1 to 8 to the event ID, and must match exactly, case included. A name
// that is not known falls back to 1, the digit of "Active": "trouble" gives 30291, while "Trouble"
// gives 30292.
TEST(KAVTemplateKey, NameIndexes)
{
    const struct
    {
        const char *Name;
        const char *Key;
    } cases[] = {{"Active", "30291"},    {"Trouble", "30292"},      {"Disable", "30293"},
                 {"Pre Alarm", "30294"}, {"Alarm Verify", "30295"}, {"Maintenance Alert", "30296"},
                 {"Test", "30297"},      {"Active3", "30298"},      {"trouble", "30291"},
                 {"", "30291"},          {"Supervisory", "30291"}};
    for (const auto &c : cases)
        EXPECT_EQ(TKAVTemplateCache::EventKey("3029", c.Name), c.Key) << c.Name;
}

// A template file already there is used as it stands, loaded once; one with two rows under one key
// is refused and the cache stays empty.
TEST_F(DataCompatTest, TemplateFileAsItStandsAndLoadedOnce)
{
    TOldKAVPanelShape shape;
    shape.Version = 10;
    QByteArray text = OldKAVPanelXML(shape);
    // Replaces each matching "Active" row by a "Trouble" row. Event 1001 then answers to key 10012
    // and no longer to 10011, which shows that the file's own rows were loaded and not a newly
    // built template.
    text.replace(
        "<Event Name=\"Active\" LCD=\"Yes\" Printer=\"Yes\" IPAccount=\"255\" Account=\"Account_1\" CID=\"000\"/>",
        "<Event Name=\"Trouble\" LCD=\"No\" Printer=\"No\" IPAccount=\"128\" Account=\"Account_2\" CID=\"354\"/>");
    qelttest::WriteWholeFile(Files().KAVTemplateFileName(), text);
    fCache.LoadTemplateSystemEvents(Files(), KAV_QYX);
    EXPECT_EQ(qelttest::ReadWholeFile(Files().KAVTemplateFileName()), text);
    EXPECT_EQ(fCache.TemplateEvent("10012")->AttributeText("Account"), "Account_2");
    EXPECT_EQ(fCache.TemplateEvent("10011"), nullptr);
    QFile::remove(Files().KAVTemplateFileName());
    fCache.LoadTemplateSystemEvents(Files(), KAV_QYX); // cached: the file is neither read nor written
    EXPECT_FALSE(QFile::exists(Files().KAVTemplateFileName()));

    // Turns each "Trouble" row into two rows with unknown names. Both fall back to digit 1, so
    // event 1001 has key 10011 twice, and loading must throw.
    text.replace("<Event Name=\"Trouble\"", "<Event Name=\"Supervisory\"/><Event Name=\"Bogus\"");
    qelttest::WriteWholeFile(Files().KAVTemplateFileName(), text);
    // A new cache is needed because fCache is already loaded and would not read the changed file.
    TKAVTemplateCache fresh;
    EXPECT_THROW(fresh.LoadTemplateSystemEvents(Files(), KAV_QYX), EQeltError);
    EXPECT_FALSE(fresh.IsLoaded());
    EXPECT_EQ(fresh.TemplateEventCount(), 0);
}

// The per-row pass over a panel whose list matches the template: what each row ends with.
struct TRowCase
{
    const char *Name, *LCD, *CID;                      // the panel's row
    const char *ExpectLCD, *ExpectCID, *ExpectAccount; // after the check
};

// A row in words in a failure message.
void PrintTo(const TRowCase &aCase, std::ostream *aOut)
{
    *aOut << "system event \"" << aCase.Name << "\" with LCD " << aCase.LCD << " and CID " << aCase.CID;
}

// Joins the project files, cache and prompt of DataCompatTest with one TRowCase per run.
class SystemEventRows : public DataCompatTest, public ::testing::WithParamInterface<TRowCase>
{};

// Writes a template and a project from the same shape, so their event lists match and the check
// goes row by row instead of replacing the list. Then it changes one row on each side and runs the
// step.
TEST_P(SystemEventRows, TakeTheTemplatesDisplayAndReporting)
{
    const TRowCase &c = GetParam();
    TOldKAVPanelShape shape;
    shape.Version = 10;
    qelttest::WriteWholeFile(Files().KAVTemplateFileName(), OldKAVPanelXML(shape));
    WriteProject(shape);
    // The template's "Active" row of event 1001: shown, reported with 354 on account 2.
    {
        // The template is edited and saved before the cache loads it, because a loaded cache does
        // not look at the file again. The braces release the document before that.
        const IXMLKAVPanel t = LoadKAVPanel(Files().KAVTemplateFileName());
        WriteKAVEventRow(*KAVSystemEvent(*t, 1)->Get_Events()->Event(0), "Active", "Yes", "No", "128", "Account_2",
                         "354");
        QString error;
        ASSERT_TRUE(t->OwnerDocument().Save(error));
    }
    fCache.LoadTemplateSystemEvents(Files(), KAV_QYX);
    EditAll([&](TXMLKAVPanelType &r) {
        // The new name must survive the check: events are matched by ID, so a different name alone
        // does not make the list a different one.
        KAVSystemEvent(r, 1)->SetByName("Name", "Renamed");
        WriteKAVEventRow(*KAVSystemEvent(r, 1)->Get_Events()->Event(0), c.Name, c.LCD, "Yes", "255", "Account_1",
                         c.CID);
    });
    RunStep(std::make_unique<TValidateSystemEvents>(fCache, fPrompt));
    for (const char *extension : {".XML", ".DIA"}) {
        SCOPED_TRACE(extension);
        const IXMLEvent row = KAVSystemEvent(*Load(extension), 1)->Get_Events()->Event(0);
        EXPECT_EQ(row->AttributeText("LCD"), c.ExpectLCD);
        EXPECT_EQ(row->AttributeText("CID"), c.ExpectCID);
        EXPECT_EQ(row->AttributeText("Account"), c.ExpectAccount);
        // The row keeps its own name, even an unknown one that was looked up under the key of
        // "Active".
        EXPECT_EQ(row->AttributeText("Name"), c.Name);
        EXPECT_EQ(KAVSystemEvent(*Load(extension), 1)->AttributeText("Name"), "Renamed");
    }
    // Rows are adjusted silently; the notice is for a list that gets replaced.
    EXPECT_TRUE(fPrompt.Informed.isEmpty());
}

std::string RowCaseName(const ::testing::TestParamInfo<TRowCase> &info)
{
    // Picked by position, so the order must follow the Values list below. A case added there needs
    // a name here at the same place, or the index runs past the array.
    static const char *const names[] = {"SameLCDOtherCase", "NoCodeTakesReporting", "OwnCodeKept",
                                        "UnknownNameIsActive", "NoTemplateRow"};
    return names[info.index];
}

// The display is compared first, ignoring case: "yes" equals "Yes", so case 1 keeps even its code
// 000. In case 2 "No" differs and becomes "Yes", and since code 000 counts as none, 354 and
// Account_2 come along. Case 3 has code 110, so it takes the display alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemEventRows,
    ::testing::Values(TRowCase{"Active", "yes", "000", "yes", "000", "Account_1"}, // same LCD in other case
                      TRowCase{"Active", "No", "000", "Yes", "354", "Account_2"},  // takes the reporting too
                      TRowCase{"Active", "No", "110", "Yes", "110", "Account_1"},  // has a code of its own
                      TRowCase{"Supervisory", "No", "000", "Yes", "354",
                               "Account_2"},                                       // unknown name: "Active"'s key
                      TRowCase{"Trouble", "No", "000", "No", "000", "Account_1"}), // no template row
    RowCaseName);

// Makes the lists differ in two ways, runs the check once, and expects the template's IDs in all
// four files but a single notice for the user.
TEST_F(DataCompatTest, ADifferentListIsReplacedWithOneNotice)
{
    WriteProject(10);
    EditAll([](TXMLKAVPanelType &r) { r.Get_SystemEvents()->Add()->SetByName("ID", "99999"); });
    // This file differs by ID only. Delete counts from 0, so index 141 is the event just added
    // after the 141 others. The count is then right again, but the fifth event, which
    // KAVSystemEvent counts from 1, carries ID 1006.
    Edit(".AMP", [](TXMLKAVPanelType &r) {
        r.Get_SystemEvents()->Delete(141);
        KAVSystemEvent(r, 5)->SetByName("ID", "1006");
    });
    fCache.LoadTemplateSystemEvents(Files(), KAV_QYX);
    const TDataUpgradeNotices after = RunStep(std::make_unique<TValidateSystemEvents>(fCache, fPrompt));
    for (const char *extension : {".XML", ".ACT", ".AMP", ".DIA"}) {
        SCOPED_TRACE(extension);
        const IXMLKAVPanel r = Load(extension);
        EXPECT_EQ(SystemEventIDs(*r), SystemEventIDs(*fCache.TemplateKAVPanel()));
        EXPECT_EQ(KAVSystemEvent(*r, 1)->AttributeText("Name"),
                  KAVSystemEvent(*fCache.TemplateKAVPanel(), 1)->AttributeText("Name"));
        // Replacing the list leaves the document's version number alone.
        EXPECT_EQ(r->AttributeText("TOLCDBVersion"), "10");
    }
    EXPECT_EQ(fPrompt.Informed, QStringList{QString(DataCompatMsg::SystemEventsReset)});
    EXPECT_FALSE(after.SystemEventsNoticePending);
    // The events must be copied into the panels; moving them would empty the template for the next
    // file.
    EXPECT_EQ(fCache.TemplateKAVPanel()->Get_SystemEvents()->Count(), 141); // the template keeps its own
}

TEST_F(DataCompatTest, NoTemplateNoCheck)
{
    WriteProject(10);
    // Makes the lists differ, so that a check would have something to replace. The cache is not
    // loaded in this test, and the fingerprint, taken after this edit, must stay the same.
    EditAll([](TXMLKAVPanelType &r) { r.Get_SystemEvents()->Delete(0); });
    const std::string before = Fingerprint();
    RunStep(std::make_unique<TValidateSystemEvents>(fCache, fPrompt));
    EXPECT_EQ(Fingerprint(), before);
}

} // namespace
