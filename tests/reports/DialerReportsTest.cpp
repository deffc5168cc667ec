// The dialer and releasing reports over panels made by the panel classes, read as the printed bands
// ("Band: text | text").
#include "KAVReportFixtures.h"
#include "foundation/QeltError.h"
#include "reports/ReportExport.h"

using namespace reporttest;

namespace {

// Checks the releasing and dialer reports line by line against panels whose attributes the tests
// set by XPath. A test builds a panel, adds devices, changes attributes with Set and calls
// PrepareForm or Dialer; the bands it gets are a snapshot, so a later Set shows only after another
// call. AddReleasingModule lays out a six-address module for the releasing report, and
// AccountBands cuts one account's section out of the dialer report, with the header at index 0 and
// a notice, if there is one, at index 1.
class DialerReportsTest : public KAVReportTest
{
protected:
    TReportPages PrepareForm(TKAVPanel &panel, TReportForm form)
    {
        // The panel is saved first because the request carries both its file and the live object,
        // and the two have to agree. A failed save is recorded, but the report is still prepared.
        EXPECT_TRUE(panel.SavePanel()) << panel.GetLastError().toStdString();
        TReportRequest r;
        r.Form = form;
        r.FileName = PanelFile();
        r.ProjectName = QStringLiteral("Alpha");
        r.Panel = &panel;
        return fRegistry->PrepareReport(r);
    }
    QStringList REL(TKAVPanel &panel) { return PrintedBands(PrepareForm(panel, TReportForm::rfKAVREL)); }
    QStringList Dialer(TKAVPanel &panel) { return PrintedBands(PrepareForm(panel, TReportForm::rfKAVDialer)); }

    // A releasing module on loop 2 from address 20, its six addresses of the given device types.
    static void AddReleasingModule(TKAVPanel &panel, const QStringList &types)
    {
        for (int k = 0; k < 6; ++k) {
            // Addresses 20 to 25 get the positions 1 to 6. A failed assertion here leaves this
            // helper and not the calling test, which then goes on with an incomplete module.
            ASSERT_TRUE(panel.AddDevice(2, 20 + k, KOVA_REL, true, k + 1))
                << panel.DeviceList().LastError().toStdString();
            // The shared start address ties the six addresses together as one module, which the
            // report prints as "20-25".
            Set(panel, Module(2, 20 + k) + "/@StartAddress", "20");
            Set(panel, Module(2, 20 + k) + "/@DeviceType", types.value(k));
        }
    }
    static QString Account(int n)
    {
        // The number is padded to two digits to match the document, so 1 selects '01'.
        return QStringLiteral("/KAVPanel/Dialer/Accounts/Account[@Number='%1']").arg(n, 2, 10, QLatin1Char('0'));
    }
    // Selected by position, counted from 1 as XPath does, and not by a number attribute as the
    // telco accounts are.
    static QString IPSetting(int n) { return QStringLiteral("/KAVPanel/IPSettings/IPSetting[%1]").arg(n); }
    static QString Event(const QString &parent, const QString &name)
    {
        return parent + QStringLiteral("/Events/Event[@Name='%1']").arg(name);
    }
    // The bands of one account: from its header to the next account's.
    static QStringList AccountBands(const QStringList &bands, const QString &header)
    {
        QStringList out;
        for (const QString &b : bands) {
            // Tested before the line is added and only once the section has begun, so the wanted
            // header does not end its own section and the headers before it are passed over. The
            // last account runs to the end of the report.
            if (!out.isEmpty() && (b.startsWith("QRBandTelcoAccount:") || b.startsWith("QRBandIPAccount:")))
                break;
            if (!out.isEmpty() || b.startsWith(header))
                out << b;
        }
        return out;
    }
};

} // namespace

TEST_F(DialerReportsTest, ReleasingModuleRolesCorrelationsAndResetOption)
{
    auto panel = NewPanel(WXLC, 2);
    ASSERT_TRUE(panel);
    Add(*panel, 1, 5, KOVA_VQ12); // loop 1: no releasing module, no page
    AddReleasingModule(*panel,
                       {"Monitor", "Pull_Station", "Supervised_Output", "None", "Supervised_Output", "Monitor"});
    // Address 22 feeds correlation 5 and is fed by 6; 3003 activates 5 and restores 6.
    Set(*panel, Module(2, 22) + "/@CorrelationOUT", "10"); // bit 4: correlation 5
    Set(*panel, Module(2, 22) + "/@CorrelationIN1", "20"); // bit 5: correlation 6
    Set(*panel, Module(2, 22) + "/@MessageLine1", "Agent");
    // The masks are hexadecimal: "10" is bit 4, correlation 5, and the "30" below is bits 4 and 5,
    // correlations 5 and 6. Correlation 5 is thus in both masks and must print as "Activate"; 6 is
    // in the second alone and prints as "Restore".
    Set(*panel, "/KAVPanel/SystemEvents/SystemEvent[@ID='3003']/@CorrelationIN1", "10");
    Set(*panel, "/KAVPanel/SystemEvents/SystemEvent[@ID='3003']/@CorrelationIN2", "30");
    const TReportPages pages = PrepareForm(*panel, TReportForm::rfKAVREL);
    const QStringList bands = PrintedBands(pages);
    // The whole list is compared, so an extra band or a changed order fails too. Addresses 20 and
    // 25 are both monitors, yet one is "Abort" and the other has no role: the caption depends on
    // the position in the module as well as on the type.
    const QStringList expected = {
        "QRBandLoop: ",
        "QRBandModule: REL | Loop | 2 | Address Range: | 20-25",
        "QRBandDevice: Abort | Address: | 20 | Device Type: | Monitor | Corr. Group | Count | Delay | Reset | Messages",
        "QRBandDeviceEnd: ",
        "QRBandDevice: Manual | Address: | 21 | Device Type: | Pull Station | Corr. Group | Count | Delay | Reset | Messages",
        "QRBandDeviceEnd: ",
        "QRBandDevice: Release1 | Address: | 22 | Device Type: | Supervised Output | Corr. Group | Count | Delay | Reset | Messages",
        "QRBandCorrelation: 5 | 1 | 0 | Activate | Agent | ",
        "QRBandCorrelation: 6 | 1 | 0 | Restore | Agent | ",
        "QRBandDeviceEnd: ",
        "QRBandDevice: Release2 | Address: | 23 | Device Type: | None | Corr. Group | Count | Delay | Reset | Messages",
        "QRBandDeviceEnd: ",
        "QRBandDevice: Prerelease1 | Address: | 24 | Device Type: | Supervised Output | Corr. Group | Count | Delay | Reset | Messages",
        "QRBandDeviceEnd: ",
        // A type that matches no role: the neutral caption, not the role before it.
        "QRBandDevice: Device: | Address: | 25 | Device Type: | Monitor | Corr. Group | Count | Delay | Reset | Messages",
        "QRBandDeviceEnd: ",
        "QRBandLoopEnd: ",
    };
    EXPECT_EQ(bands, expected);
    // The page header is read straight from the first page, because the list of printed bands does
    // not contain it.
    const QStringList header = pages.Pages.at(0).BandTexts(pages.Pages.at(0).Bands.at(0));
    EXPECT_TRUE(header.contains("Releasing Report")) << header.join('|').toStdString();
    EXPECT_TRUE(header.contains("Alpha"));
    EXPECT_TRUE(header.contains("P1"));
}

TEST_F(DialerReportsTest, ReleasingReportWithoutModulesIsRefused)
{
    auto panel = NewPanel(WXLC, 2);
    ASSERT_TRUE(panel);
    Add(*panel, 1, 5, KOVA_VQ12);
    try {
        // This call also saves the panel, so the file that the ShowReport request below names
        // already exists.
        PrepareForm(*panel, TReportForm::rfKAVREL);
        ADD_FAILURE() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_EQ(e.Message(), "No Rel Devices");
    }

    // Shown, the refusal is the message and the end of the run, not a failure: the box closes after
    // the message and nothing is previewed. A document that cannot be read still fails.
    TReportRequest r;
    r.Form = TReportForm::rfKAVREL;
    r.FileName = PanelFile();
    r.Panel = panel.get();
    r.WaitBox = true;
    // The recorded window events are cleared before each run, so the comparison sees that run
    // alone.
    fWindows.Events.clear();
    EXPECT_NO_THROW(fRegistry->ShowReport(r));
    EXPECT_EQ(fWindows.Events, (QStringList{"box Preparing Report . . .", "refused No Rel Devices", "close"}));
    r.FileName = PanelFile() + ".missing";
    fWindows.Events.clear();
    EXPECT_THROW(fRegistry->ShowReport(r), EQeltError);
    // An unreadable document must reach the caller as an exception and must not be shown as a
    // refusal.
    EXPECT_FALSE(fWindows.Events.join('|').contains("refused"));
}

TEST_F(DialerReportsTest, DialerAccountsNoticesRowsAndCodes)
{
    auto panel = NewPanel(WXLC, 2);
    ASSERT_TRUE(panel);
    Add(*panel, 1, 5, KOVA_VQ12);
    Set(*panel, Event(Detector(1, 5), "Active") + "/@CID", "110");
    Set(*panel, Event(Detector(1, 5), "Active") + "/@Account", "Account_1_2");
    // Unlike the correlation masks this one is decimal and counts from the top bit: 160 is 128 +
    // 32, with 128 for account 1, 64 for account 2 and 32 for account 3.
    Set(*panel, Event(Detector(1, 5), "Active") + "/@IPAccount", "160"); // IP accounts 1 and 3
    Set(*panel, Account(1) + "/@AccountCode", "1234");
    Set(*panel, Account(2) + "/@AccountCode", "5678");
    Set(*panel, Account(2) + "/@Format", "42");
    Set(*panel, IPSetting(1) + "/IPDialer/@ReceiverType", "Active");
    Set(*panel, IPSetting(1) + "/IPAccount/@Number", "4321");
    Set(*panel, IPSetting(2) + "/IPDialer/@ReceiverType", "Active");
    // Account 2 has an active receiver like 1 and 3, so its number "FFFF" is what must disable it.
    // Account 4 is left as built and has to be disabled as well.
    Set(*panel, IPSetting(2) + "/IPAccount/@Number", "FFFF");
    Set(*panel, IPSetting(3) + "/IPDialer/@ReceiverType", "Active");
    Set(*panel, IPSetting(3) + "/IPAccount/@Number", "0003");
    const QStringList bands = Dialer(*panel);

    // The text ends where the event code begins, so the same prefix serves for accounts that print
    // a code and, used alone, for the 4/2 account, which leaves it blank.
    const QString active = "QRBandEvent: Detector | 1 | 005 | Loop 1 Device 005 | Active | ";
    // Telco 1 (CID): the device with its code, the parent's columns on its first row only.
    const QStringList telco1 = AccountBands(bands, "QRBandTelcoAccount: Telco Account | 01");
    // The code is put together from 1, the event's CID 110, group 01 and address 005, giving
    // 111001005. The trouble row below has 373 in place of 110.
    EXPECT_TRUE(telco1.contains(active + "111001005")) << telco1.join('\n').toStdString();
    EXPECT_TRUE(telco1.contains("QRBandEvent:  |  |  |  | Trouble | 137301005"))
        << telco1.join('\n').toStdString();
    EXPECT_TRUE(telco1.value(0).endsWith("| CID"));
    // Telco 2 (4/2): the Account_1_2 row without code, the CID head blank.
    const QStringList telco2 = AccountBands(bands, "QRBandTelcoAccount: Telco Account | 02");
    EXPECT_TRUE(telco2.contains(active)) << telco2.join('\n').toStdString();
    EXPECT_TRUE(telco2.value(0).endsWith("| Event | ")) << telco2.value(0).toStdString();
    // IP accounts: 1 gets the row (code always), 2 is disabled, 3 gets it too.
    const QStringList ip1 = AccountBands(bands, "QRBandIPAccount: IP Account | 1 ");
    EXPECT_TRUE(ip1.contains(active + "111001005")) << ip1.join('\n').toStdString();
    EXPECT_EQ(AccountBands(bands, "QRBandIPAccount: IP Account | 2 ").value(1),
              "QRBandNotice: This IP Account is disabled");
    EXPECT_TRUE(AccountBands(bands, "QRBandIPAccount: IP Account | 3 ").contains(active + "111001005"));
    EXPECT_EQ(AccountBands(bands, "QRBandIPAccount: IP Account | 4 ").value(1),
              "QRBandNotice: This IP Account is disabled");

    // System events carry their internal point number; a two-loop panel lists no loop 3 events.
    EXPECT_TRUE(telco1.contains("QRBandEvent: Events |  | 095 | DHCP Communication Fault | Trouble | 135400095"))
        << telco1.join('\n').toStdString();
    EXPECT_TRUE(std::none_of(telco1.begin(), telco1.end(), [](const QString &b) { return b.contains("Loop 3"); }));
    // No correlation is used by anything: none is listed.
    EXPECT_TRUE(
        std::none_of(telco1.begin(), telco1.end(), [](const QString &b) { return b.contains("Correlation"); }));
}

TEST_F(DialerReportsTest, DialerDisabledAndEmptyAccountsAndZoneReporting)
{
    auto panel = NewPanel(WXLC, 2);
    ASSERT_TRUE(panel);
    Add(*panel, 1, 5, KOVA_VQ12);
    Add(*panel, 1, 7, KOVA_M35);
    // The attribute is a bit mask, not a zone number: 4 is bit 2 and so means zone 3. The check
    // below that zone 4 is not listed would catch a plain reading of the number.
    Set(*panel, Module(1, 7) + "/@Zone", "4"); // zone 3
    Set(*panel, Account(1) + "/@AccountCode", "1234");
    Set(*panel, Account(1) + "/@AccountReporting", "Zone");
    Set(*panel, Account(2) + "/@AccountCode", "5678");
    Set(*panel, "/KAVPanel/Correlations/Correlation[@Number='9']/@Description", "Unused");
    QStringList bands = Dialer(*panel);
    // Zone reporting: the module in zone 3 is not listed, zone 3 is; the detector in no zone is.
    const QStringList telco1 = AccountBands(bands, "QRBandTelcoAccount: Telco Account | 01");
    EXPECT_TRUE(std::none_of(telco1.begin(), telco1.end(), [](const QString &b) { return b.contains("| 007 |"); }))
        << telco1.join('\n').toStdString();
    // No CID is set on this detector, so its code carries 111, where the test above had stored
    // 110.
    EXPECT_TRUE(telco1.contains("QRBandEvent: Detector | 1 | 005 | Loop 1 Device 005 | Active | 111101005"));
    EXPECT_TRUE(telco1.contains("QRBandEvent: Zone |  | 003 | Zone 3 | Active | 111000003"))
        << telco1.join('\n').toStdString();
    EXPECT_FALSE(telco1.join('\n').contains("| 004 | Zone 4"));
    // Nothing routed to telco 2.
    EXPECT_EQ(AccountBands(bands, "QRBandTelcoAccount: Telco Account | 02").value(1),
              "QRBandNotice: No events configured for this account.");

    // "FFFF", and a dialer in modem mode, disable the telco accounts.
    Set(*panel, Account(1) + "/@AccountCode", "FFFF");
    bands = Dialer(*panel);
    // The section must be exactly the header and the notice, so event rows printed for a disabled
    // account would fail.
    EXPECT_EQ(
        AccountBands(bands, "QRBandTelcoAccount: Telco Account | 01"),
        (QStringList{
            "QRBandTelcoAccount: Telco Account | 01 | Account ID: | FFFF | Mode: | Dual Line | Group | Loop | Address | Messages | Event | CID",
            "QRBandNotice: This Telco Account is disabled."}));
    // The valid code is put back first, so that the modem mode alone can be the reason for the
    // notices that follow.
    Set(*panel, Account(1) + "/@AccountCode", "1234");
    Set(*panel, "/KAVPanel/Dialer/@Mode", "Modem");
    bands = Dialer(*panel);
    for (const char *n : {"01", "02"})
        EXPECT_EQ(AccountBands(bands, QStringLiteral("QRBandTelcoAccount: Telco Account | ") + n).value(1),
                  "QRBandNotice: This Telco Account is disabled.");
}

TEST_F(DialerReportsTest, EachLoopWithReleasingModulesStartsAPage)
{
    auto panel = NewPanel(WXLC, 2);
    ASSERT_TRUE(panel);
    // A second module, on loop 1 at addresses 40 to 45, gives both loops something to print. Its
    // device types are left as they are, since this test looks at pages and address ranges and not
    // at roles.
    for (int k = 0; k < 6; ++k) {
        ASSERT_TRUE(panel->AddDevice(1, 40 + k, KOVA_REL, true, k + 1));
        Set(*panel, Module(1, 40 + k) + "/@StartAddress", "40");
    }
    AddReleasingModule(*panel,
                       {"Monitor", "Pull_Station", "Supervised_Output", "None", "Supervised_Output", "None"});
    const TReportPages pages = PrepareForm(*panel, TReportForm::rfKAVREL);
    // Stops the test when the count is wrong, because the lambda below reads pages 0 and 1 by
    // index.
    ASSERT_EQ(pages.Pages.size(), 2u);
    // Gives the texts of the first module band on a page, or an empty string when the page has
    // none, which then fails the comparison.
    const auto first = [&](int page) {
        const TReportPage &p = pages.Pages.at(size_t(page));
        for (const TPrintedBand &b : p.Bands)
            if (b.Name == "QRBandModule")
                return p.BandTexts(b).join(" | ");
        return QString();
    };
    EXPECT_EQ(first(0), "REL | Loop | 1 | Address Range: | 40-45");
    EXPECT_EQ(first(1), "REL | Loop | 2 | Address Range: | 20-25");

    // The pages as a user sees them, when asked for.
    if (const QByteArray keep = qgetenv("QELT_KEEP_REPORT_PDF"); !keep.isEmpty()) {
        QString error;
        EXPECT_TRUE(
            SaveReportPages(pages, QString::fromLocal8Bit(keep) + "/rel.pdf", TReportFileFormat::rffPDF, error));
        // The dialer report of the same panel is prepared afresh here, which also saves the panel
        // again.
        EXPECT_TRUE(SaveReportPages(PrepareForm(*panel, TReportForm::rfKAVDialer),
                                    QString::fromLocal8Bit(keep) + "/dialer.pdf", TReportFileFormat::rffPDF,
                                    error));
    }
}
