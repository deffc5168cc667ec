// The conventional link filling the program's own objects: the status object bound to a status
// document, and the panel's event history on disk through the history record decoder.
#include "ConvLinkFixture.h"

#include "file_formats/HistoryRecord.h"
#include "file_formats/IHistory.h"
#include "file_formats/IStatus.h"
#include "foundation/XMLTemplates.h"
#include "property_model/PropertyComponent.h"
#include "property_model/StatusComponent.h"
#include "support/TestProjectFolder.h"

namespace {

using G = TConvGroup;

class ConvLinkObjectsTest : public ConvLinkFixture
{
protected:
    TTestProjectFolder fProject;
};

TEST_F(ConvLinkObjectsTest, StatusGoesIntoTheStatusDocument)
{
    ASSERT_TRUE(fProject.IsValid());
    const QString file = fProject.Files().GetStatusFileName("Panel1");
    ASSERT_TRUE(WriteTextFile(file, GetDefaultStatusXML()));
    TStatus status;
    status.SetXMLStatus(LoadStatus(file));
    TConvStatusObject object(&status);
    fUseStatus = &object;
    sim::TConvPanelConfig c;
    c.DialerVersion = {0x02, 0x10, 0x05};
    c.TypeCode = 11;
    c.Jumper = false;
    c.Unattended = true;
    c.StatusBytes[9] = 0x40;  // zone 10: service detector
    c.StatusBytes[18] = 0x08; // NAC 4 disabled
    c.StatusBytes[19] = 0x10; // AC failure
    fPanel = sim::TFakeConvPanel(PLMC);
    SerialLink(c);
    ASSERT_TRUE(Run(129));
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_EQ(status.Panel()->GetDialer_Version(), "02.10.05");
    EXPECT_EQ(status.Panel()->GetJumper(), "Out");
    EXPECT_EQ(status.Panel()->GetUnattended_DownLoad(), "Enabled");
    EXPECT_EQ(status.Panel()->GetRevision_Level(), 4);
    EXPECT_EQ(status.GetStatusIDC(10)->GetService_Detector(), "Yes");
    EXPECT_EQ(status.GetStatusIDC(10)->GetAlarm(), "No");
    EXPECT_EQ(status.GetStatusNAC(4)->GetDisabled(), "Yes");
    EXPECT_EQ(status.System()->GetAC_Failure(), "Yes");
    EXPECT_EQ(status.System()->GetWalk_Test(), "No");
}

TEST_F(ConvLinkObjectsTest, HistoryGoesIntoThePanelsHistoryFile)
{
    ASSERT_TRUE(fProject.IsValid());
    fUseHistory = [this]() -> std::unique_ptr<TConvHistoryStore> {
        return std::make_unique<TConvHistoryFile>(fProject.Files());
    };
    sim::TConvPanelConfig c;
    c.History << QByteArray::fromHex("0C 1F 17 09 05 96 04 31") << QByteArray::fromHex("01 02 18 17 3B 0C 05 20");
    SerialLink(c);
    ASSERT_TRUE(Run(130));
    EXPECT_EQ(Errors(), QStringList());
    IXMLEventHistories doc = LoadEventHistories(fProject.Files().GetPanelHistoryFileName("Panel1"));
    ASSERT_EQ(doc->Count(), 2);
    const auto field = [&](int i, const char *name) { return doc->EventHistory(i)->GetByName(name); };
    EXPECT_EQ(field(0, "Date"), "12/31/2024");
    EXPECT_EQ(field(0, "Time"), "09:05");
    EXPECT_EQ(field(0, "State"), "Activation");
    EXPECT_EQ(field(0, "Code"), HistoryEventName(22, THistoryCodeColumn::KRO));
    EXPECT_EQ(field(0, "ID"), "4");
    EXPECT_EQ(field(0, "Success"), "Both");
    EXPECT_EQ(field(0, "Delivery"), "Account 1");
    EXPECT_EQ(field(1, "State"), "Restoration");
    EXPECT_EQ(field(1, "Success"), "Account 2");
    EXPECT_EQ(field(1, "Delivery"), "None");

    // A PLM panel's codes are named from the PLM column.
    TearDown();
    fPanel = sim::TFakeConvPanel(PLMC);
    fPanel.Name = QStringLiteral("Panel2");
    c.TypeCode = 11;
    c.DialerVersion = {2, 0, 0};
    SerialLink(c);
    fRec.clear();
    ASSERT_TRUE(Run(130));
    EXPECT_EQ(Errors(), QStringList());
    IXMLEventHistories plm = LoadEventHistories(fProject.Files().GetPanelHistoryFileName("Panel2"));
    ASSERT_EQ(plm->Count(), 2);
    EXPECT_EQ(plm->EventHistory(0)->GetByName("Code"), HistoryEventName(22, THistoryCodeColumn::PLM));
}

} // namespace
