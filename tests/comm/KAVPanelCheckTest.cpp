// The check of the connected panel: model and brand codes, the migration offer, its boxes and the
// order of the reported errors; the firmware check.
#include "LinkFixture.h"

#include "comm/KAVPanelCodes.h"
#include "comm/uKAVSerialComm.h"

#include <optional>

namespace {

class KAVPanelCheckTest : public LinkFixture
{
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        fLink = std::make_unique<TKAVSerialCommunication>(fPort.get(), fEnv);
        Attach(*fLink);
        // Recorded in the same list as the link's events, so a test can check that the window
        // leaves the top before a box and returns after it.
        fHost.OnSetCommStatusOnTop = [this](bool top) { fRec.Events << QStringLiteral("host:OnTop:%1").arg(top); };
        // Without this permission a model mismatch ends with no migration question, so the rows
        // below that expect one depend on it.
        fHost.OnMayChangePanelType = [] { return true; }; // a role that may save
    }
};

// A name needs both codes: 103 is PVNC, WXLC or QYXF by brand, and 101 is valid only with brand 3.
TEST_F(KAVPanelCheckTest, ConnectedPanelNames)
{
    const struct
    {
        uint8_t type, brand;
        const char *name;
    } cases[] = {
        {100, 1, "PVNA"},
        {102, 1, "PVNB"},
        {103, 1, "PVNC"},
        {101, 1, "Invalid Panel Type"},
        {100, 2, "WXLA"},
        {102, 2, "WXLB"},
        {103, 2, "WXLC"},
        {100, 3, "QYXD"},
        {101, 3, "QYXE"},
        {103, 3, "QYXF"},
        {102, 3, "Invalid Panel Type"},
        {100, 4, "Invalid Panel Type"},
        {0, 0, "Invalid Panel Type"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConnectedPanelName(c.type, c.brand), QString::fromLatin1(c.name))
            << int(c.type) << "/" << int(c.brand);
    // The opposite direction, from the project's model and channel to the codes expected of the
    // panel. ZFRB expects 101, which with brand 3 reads back as QYXE; KROA and ZMB have no code
    // and give 0.
    EXPECT_EQ(ExpectedPanelTypeCode(ZFRB), 101);
    EXPECT_EQ(ExpectedPanelTypeCode(KROA), 0);
    EXPECT_EQ(ExpectedPanelBrand(KAV_WRT), 3);
    EXPECT_EQ(ExpectedPanelBrand(ZMB), 0);
}

TEST_F(KAVPanelCheckTest, TypeAndBrandOutcomes)
{
    // Used alone as the warning after a No, and as the first half of the question, which follows
    // it with no space between.
    const QString mismatchWXL =
        QStringLiteral("Panel Type Mismatch: Expecting \"WXLB\" panel but connected to \"WXLC\" panel.");
    // The brand is judged before the type: 0x55 with brand 9 is wrong in both, yet only the brand
    // error is reported. An accepted migration still answers false, because this session is
    // dropped and the host is told to migrate and then to reconnect; over serial a reminder box
    // comes as well, over TCP/IP none.
    const struct
    {
        const char *what;
        TPanelType model;
        TChannel channel;
        TConnectionType connection;
        uint8_t type, brand;
        std::optional<TPromptAnswer> answer; // the migration question, when asked
        QString question;
        bool result;
        QStringList events; // from the link and the host, after the box handling
        QStringList warned;
    } cases[] = {
        {"matching", QYXF, KAV_QYX, ctComPort, 103, 3, {}, {}, true, {}, {}},
        {"WXLB, migration declined",
         WXLB,
         KAV_NRV,
         ctTcpIp,
         103,
         2,
         TPromptAnswer::paNo,
         mismatchWXL + "Do you wish to migrate from WXLB To WXLC?",
         false,
         {"com:etWrongPanelType"},
         {mismatchWXL}},
        {"WXLB, migration accepted over serial",
         WXLB,
         KAV_NRV,
         ctComPort,
         103,
         2,
         TPromptAnswer::paYes,
         mismatchWXL + "Do you wish to migrate from WXLB To WXLC?",
         false,
         {"com:etNone", "host:PanelMigration:1", "host:Connect_Disconnect"},
         {"Please set \"RS232 TOLC Enable\" option again after migration."}},
        {"PVNB, migration accepted over TCP/IP",
         PVNB,
         KAV_DRL,
         ctTcpIp,
         103,
         1,
         TPromptAnswer::paYes,
         "Panel Type Mismatch: Expecting \"PVNB\" panel but connected to \"PVNC\" panel.Do you wish to migrate from PVNB To PVNC?",
         false,
         {"com:etNone", "host:PanelMigration:1", "host:Connect_Disconnect"},
         {}},
        {"QYXE offers QYXF",
         QYXE,
         KAV_QYX,
         ctComPort,
         103,
         3,
         TPromptAnswer::paNo,
         "Panel Type Mismatch: Expecting \"QYXE\" panel but connected to \"QYXF\" panel.Do you wish to migrate from QYXE To QYXF?",
         false,
         {"com:etWrongPanelType"},
         {"Panel Type Mismatch: Expecting \"QYXE\" panel but connected to \"QYXF\" panel."}},
        {"ZFRB gets no offer",
         ZFRB,
         KAV_QYX,
         ctComPort,
         103,
         3,
         {},
         {},
         false,
         {"com:etWrongPanelType"},
         {"Panel Type Mismatch: Expecting \"ZFRB\" panel but connected to \"QYXF\" panel."}},
        {"unknown codes",
         QYXF,
         KAV_QYX,
         ctComPort,
         0x55,
         9,
         {},
         {},
         false,
         {"info:Panel Brand Mismatch: connected to \"Invalid Panel Type\" panel, a brand this program does not "
          "work with.",
          "com:etWrongPanelBrand"},
         {}},
        {"other brand, same type",
         QYXF,
         KAV_QYX,
         ctComPort,
         103,
         2,
         {},
         {},
         false,
         {"info:Panel Brand Mismatch: connected to \"WXLC\" panel, a brand this program does not work with.",
          "com:etWrongPanelBrand"},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fRec = {};
        fPrompt.Asked.clear();
        fPrompt.Warned.clear();
        fPanel.Model = c.model;
        fPanel.ConnectionType = c.connection;
        // Copied by value because the lambda stays in fEnv after this row, and after the whole
        // table, has gone.
        const TChannel channel = c.channel;
        fEnv.Channel = [channel] { return channel; };
        TKAVSerialCommunication link(fPort.get(), fEnv);
        Attach(link);
        // Rows without an answer expect no question; should one be asked, the comparison of Asked
        // below fails the row.
        if (c.answer)
            fPrompt.Answers.push_back(*c.answer);
        // The verdict comes through a callback, possibly after the call has returned. The optional
        // keeps "not answered yet" apart from false, and the assertion stops the test before an
        // empty one is read.
        std::optional<bool> result;
        link.VerifyCurrentPanelType(c.type, c.brand, [&](bool accepted) { result = accepted; });
        ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
        EXPECT_EQ(*result, c.result);
        EXPECT_EQ(fPrompt.Asked, c.question.isEmpty() ? QStringList() : QStringList{c.question});
        EXPECT_EQ(fPrompt.Warned, c.warned);
        // A notice under a session never waits (no loop of its own while a reply is handled).
        EXPECT_EQ(fPrompt.NotifiedLater, fPrompt.Warned.size() + fPrompt.Errors.size());
        // These two are not cleared at the top of the loop with the other records, so they must be
        // cleared here: the sum above compares them with this row's boxes alone.
        fPrompt.NotifiedLater = 0;
        fPrompt.Errors.clear();
        // Every outcome is framed by this pair, the matching panel included, which gives just
        // "host:OnTop:0" and "host:OnTop:1". The whole list is compared, so order and extra events
        // count too.
        QStringList expected{"host:OnTop:0"};
        expected << c.events << "host:OnTop:1";
        EXPECT_EQ(fRec.Events, expected);
    }
    // The links made in the loop are destroyed by now, so the global goes back to the fixture's
    // own link, which still lives.
    CurrentKAVLink = fLink.get();
}

// A host that is not told whether the panel's type may change says no: the mismatch ends the check
// without the migration question (it used to be offered, and its Yes writes the project).
TEST_F(KAVPanelCheckTest, AHostNotToldOffersNoPanelTypeChange)
{
    fHost.OnMayChangePanelType = nullptr;
    // The same mismatch as the WXLB rows of the table, where the question is asked; the missing
    // permission is the only thing that can suppress it here.
    fPanel.Model = WXLB;
    fPanel.ConnectionType = ctTcpIp;
    fEnv.Channel = [] { return KAV_NRV; };
    TKAVSerialCommunication link(fPort.get(), fEnv);
    Attach(link);
    // A Yes is left ready so that a question asked by mistake would go on to the migration event
    // and show up in both checks below.
    fPrompt.Answers.push_back(TPromptAnswer::paYes); // what a question would be answered
    std::optional<bool> result;
    link.VerifyCurrentPanelType(103, 2, [&](bool accepted) { result = accepted; });
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_EQ(fPrompt.Asked, QStringList());
    EXPECT_FALSE(fRec.Events.contains("host:PanelMigration:1")) << fRec.Events.join('|').toStdString();
    // Done while the local link still exists; it is destroyed when the test returns, and the
    // global must not be left pointing to it.
    CurrentKAVLink = fLink.get();
}

// Unlike the panel type check, this one answers at once by its return value and sends no OnTop
// events. A pass leaves no trace at all; a failure gives one error event and one box that waits
// for nothing.
TEST_F(KAVPanelCheckTest, FirmwareDatabaseVersion)
{
    EXPECT_TRUE(fLink->VerifyFirmwareVersion(18, QStringLiteral("04.30.00")));
    EXPECT_TRUE(fRec.Events.isEmpty());
    EXPECT_FALSE(fLink->VerifyFirmwareVersion(17, QStringLiteral("04.10.00")));
    EXPECT_EQ(fRec.Events, QStringList{"com:etWrongPanelFWVersion"});
    ASSERT_EQ(fPrompt.Errors.size(), 1);
    EXPECT_EQ(fPrompt.NotifiedLater, 1);
    // The box shows the firmware text it was given, 04.10.00, and not the database version 17.
    EXPECT_EQ(fPrompt.Errors[0],
              QStringLiteral("This Version of TOLC is not compatible with 04.10.00 firmware version. "
                             "Please check the release notes and TOLC about box for compatible "
                             "firmware versions."));
}

// Pins the numbers behind the names: a value inserted or moved in the middle shifts those after it
// and fails here. etNone is the last error, so 0 to 12 makes a count of 13.
TEST_F(KAVPanelCheckTest, EnumerationOrdinalsAndNames)
{
    EXPECT_EQ(int(etTimeOut), 0);
    EXPECT_EQ(int(etCableError), 10);
    EXPECT_EQ(int(etNone), 12);
    EXPECT_EQ(EnumCount<TComErrorType>(), 13);
    EXPECT_EQ(EnumName(etConnectionAborted), QStringLiteral("etConnectionAborted"));
    EXPECT_EQ(int(ctDisconnected), 3);
    EXPECT_EQ(int(ctBusy), 6);
    EXPECT_EQ(int(dsOther), 6);
    EXPECT_EQ(int(dsGT80), 2);
    EXPECT_EQ(ComErrorInfoText(etRetryFailed), QStringLiteral("Retry Failed and Communications Were Aborted"));
    // Not every error has an information text; a timeout gives an empty one, so a caller must
    // expect that.
    EXPECT_TRUE(ComErrorInfoText(etTimeOut).isEmpty());
}

} // namespace
