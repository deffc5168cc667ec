// Creating an addressable panel object: every model opens, creates and binds its groups in order,
// completes zones and correlations in both documents (in memory: the next save writes them); two-NAC
// models trim their document.
#include "KAVPanelFixture.h"

#include "foundation/QeltError.h"
#include "property_model/EnumInfo.h"
#include "support/TestFiles.h"

using qelttest::ReadWholeFile;

// Runs one round per model: new documents, open, compare with the model's own table entry, save,
// then count the nodes on disk. NewKAV writes P1 and its extension afresh each time, so nothing
// completed for one model reaches the next.
TEST_F(KAVPanelTest, EveryModelOpensCompletesAndSaves)
{
    for (const TPanelType model : kKAVModels) {
        // Adds the model's name to each failure message of this round; without it the loop would
        // hide which model failed. An ASSERT that fails ends the test, so the models after it are
        // not run.
        SCOPED_TRACE(EnumName(model).toStdString());
        const std::unique_ptr<TKAVPanel> panel = NewKAV(model);
        ASSERT_TRUE(panel);
        // Looks up the table entry whose Model matches, to compare the panel with the figures it
        // is built from. The last return is there because the lambda must give a pointer on each
        // path: a model added to kKAVModels but not to this list would be compared with
        // QYXDModel's figures.
        const TKAVPanelModel &info = *[&] {
            for (const TKAVPanelModel *m : {&QYXDModel, &QYXEModel, &QYXFModel, &WXLAModel, &WXLBModel, &WXLCModel,
                                            &PVNAModel, &PVNBModel, &PVNCModel, &ZFRAModel, &ZFRBModel})
                if (m->Model == model)
                    return m;
            return &QYXDModel;
        }();
        EXPECT_EQ(panel->Panel_Type(), model);
        EXPECT_EQ(panel->MaxDevicePerLoop(), info.MaxDevicePerLoop);
        EXPECT_EQ(panel->NumZones(), info.NumZones);
        EXPECT_EQ(panel->NumNACZones(), info.NumNACZones);
        // Both sides are truth values: the loop count must be hidden on a model with two NAC zones
        // and visible on the others.
        EXPECT_EQ(panel->GetPropPanel()->IsHidden("Number_of_Loops"), info.NumNACZones == 2);
        // This is the highest index, not the number of correlations: they run from 0 to 199, which
        // is why 200 nodes are expected in the saved files below.
        EXPECT_EQ(panel->GetNumCorrelation(), 199);
        EXPECT_EQ(panel->NumOfLoop(), 1);

        // What Initialize completed goes to disk with the next save.
        ASSERT_TRUE(panel->SavePanel());
        const QByteArray saved = ReadWholeFile(PanelFile());
        EXPECT_EQ(Count(saved, "/KAVPanel/Zones/Zone"), info.NumZones);
        EXPECT_EQ(Count(saved, "/KAVPanel/Correlations/Correlation"), 200);
        EXPECT_EQ(Count(saved, "/KAVPanel/NACZones/NACZone"), info.NumNACZones);
        const QByteArray ext = ReadWholeFile(ExtFile());
        // The extension was written empty, so its zones and correlations can only come from
        // opening and initialising the panel.
        EXPECT_EQ(Count(ext, "/KAVPanelExtension/Zones/Zone"), info.NumZones);
        EXPECT_EQ(Count(ext, "/KAVPanelExtension/Correlations/Correlation"), 200);
        EXPECT_TRUE(ShownErrors.isEmpty());
    }
    // A model type outside the addressable family must give null, not some default panel.
    EXPECT_EQ(MakeKAVPanel(KROA, Deps), nullptr);
}

// Checks the group order by name, then the numbers each group carries. Groups differ in how they
// are indexed, so the expected values below show which lookups count from 0 and which from 1.
TEST_F(KAVPanelTest, GroupsInTheirOrderWithTheirIdentities)
{
    const std::unique_ptr<TKAVPanel> panel = NewKAV(QYXF);
    const QStringList names = GroupNames(*panel);
    QStringList named;
    // Groups without a name are left out, so positions in this list are not the panel's own group
    // indexes.
    for (const QString &name : names)
        if (!name.isEmpty())
            named << name;
    // The first groups, and the order of the families around the numbered ones.
    const QStringList head = {"Panel_Contact", "Account_1",  "Account_2",  "Dialer_Advanced_Configuration",
                              "TELCO_DIALER",  "NAC_Zone_1", "NAC_Zone_2", "NAC_Zone_3",
                              "NAC_Zone_4",    "Banner",     "PANEL",      "Annunciator_1"};
    EXPECT_EQ(named.mid(0, head.size()), head);
    // Gives a group's position in the filtered list. The comparisons below set the last numbered
    // group of one family against the first of the next, which checks the family order without
    // listing each group.
    const auto at = [&](const char *aName) { return named.indexOf(QString::fromLatin1(aName)); };
    EXPECT_LT(at("Annunciator_8"), at("Printer_Or_VQB"));
    EXPECT_LT(at("Printer_Or_VQB"), at("TCPIP"));
    EXPECT_LT(at("TCPIP"), at("ComPort_Or_USB"));
    EXPECT_LT(at("ComPort_Or_USB"), at("Loop_1"));
    EXPECT_LT(at("Loop_4"), at("Zone_1"));
    EXPECT_LT(at("Zone_32"), at("IP_Dialer_1"));
    EXPECT_LT(at("IP_Dialer_8"), at("IP_Account_1"));
    EXPECT_EQ(named.mid(named.size() - 3), QStringList({"Off_Premises_Defaults", "Modem", "CMS_Path"}));

    // One event group per system event, named after it with blanks as underscores, one row per Event.
    const QByteArray bytes = Bytes(*panel);
    const int events = Count(bytes, "/KAVPanel/SystemEvents/SystemEvent");
    ASSERT_EQ(panel->PropEvents().size(), events);
    // Takes every seventeenth event, 1, 18, 35 and so on, as a sample. GetPropEvent counts from 1
    // as XPath positions do, so k serves both without a shift.
    for (int k = 1; k <= events; k += 17) {
        TPropKAVEvent *event = panel->GetPropEvent(k);
        const QByteArray path = "/KAVPanel/SystemEvents/SystemEvent[" + QByteArray::number(k) + "]";
        QString name = XPathText(bytes, (path + "/@Name").constData());
        EXPECT_EQ(event->Name(), "Event_" + name.replace(' ', '_'));
        EXPECT_EQ(event->EventID, k);
        EXPECT_EQ(event->Event_Notification_Count(), Count(bytes, (path + "/Events/Event").constData()));
    }

    // Correlations and user keys are fetched by an index from 0 but carry a number from 1: index
    // 199 is correlation 200 and index 1 is user key 2. The accounts and loops below are fetched
    // by the number they carry.
    EXPECT_EQ(panel->GetCorrelation(199)->Correlation_Num, 200);
    EXPECT_EQ(panel->GetUserKey(1)->UserKeyNumber, 2);
    EXPECT_EQ(panel->GetPropKAVIPAccounts(5)->GetAccount_Index(), 5);
    EXPECT_EQ(panel->GetPropKAVIPAccounts(5)->IPAccountIndex, 5);
    EXPECT_EQ(panel->GetPropLoop(3)->LoopNum, 3);
    // A loop out of range gives null, unlike the zones, correlations, user keys and NAC zones at
    // the end of this test, which throw. Callers of GetPropLoop have to check the result.
    EXPECT_EQ(panel->GetPropLoop(5), nullptr);
    // PropIPDialer takes no number and stands for the last dialer, number 8.
    EXPECT_EQ(panel->PropIPDialer(), panel->GetPropKAVIPDialers(8));
    EXPECT_EQ(panel->GetPropBanner()->MaxLength("Line_1", 0), 20);
    EXPECT_EQ(panel->GetPropBanner()->HelpFolder(), "KAV\\");
    TPropNotification *row = panel->GetPropZone(7)->GetEventNotification(3);
    EXPECT_EQ(row->ParentNum, 7);
    EXPECT_EQ(row->NotificationNum, 3);
    // Each of these indexes is just outside its range: zone 33 of 32, correlation index 200 where
    // 199 is the last, user key -1 below the first, and NAC zone 5 of 4.
    EXPECT_THROW(panel->GetPropZone(33), EQeltError);
    EXPECT_THROW(panel->GetCorrelation(200), EQeltError);
    EXPECT_THROW(panel->GetUserKey(-1), EQeltError);
    EXPECT_THROW(panel->GetPropKAVNACZone(5), EQeltError);
}

// Saves a document completed for 16 zones, then opens the same files as a 32-zone model. Zones 17
// to 32 must be added with their default texts and event rows, in the panel file and in the
// extension alike.
TEST_F(KAVPanelTest, SixteenZoneDocumentGainsTheMissingZonesAndCorrelations)
{
    WriteKAVPanel(QYXD);
    // The panel is a temporary that is gone after this statement, so the second opening starts
    // from the files alone.
    ASSERT_TRUE(OpenKAV(QYXD)->SavePanel());
    const QByteArray before = ReadWholeFile(PanelFile());
    ASSERT_EQ(Count(before, "/KAVPanel/Zones/Zone"), 16);

    const std::unique_ptr<TKAVPanel> panel = OpenKAV(QYXE);
    ASSERT_TRUE(panel->SavePanel());
    const QByteArray saved = ReadWholeFile(PanelFile());
    EXPECT_EQ(Count(saved, "/KAVPanel/Zones/Zone"), 32);
    EXPECT_EQ(XPathText(saved, "/KAVPanel/Zones/Zone[17]/@Number"), "17");
    EXPECT_EQ(XPathText(saved, "/KAVPanel/Zones/Zone[32]/@ZoneName"), "Zone 32");
    EXPECT_EQ(XPathText(saved, "/KAVPanel/Zones/Zone[32]/@MessageLine1"), "Zone 32");
    QStringList cids;
    // XPath positions start at 1, so this gathers the CIDs of the seven event rows of zone 17, the
    // first added zone, in document order. The order matters: 118 is expected twice, in rows 4 and
    // 5.
    for (int row = 1; row <= 7; ++row)
        cids << XPathText(saved,
                          ("/KAVPanel/Zones/Zone[17]/Events/Event[" + std::to_string(row) + "]/@CID").c_str());
    EXPECT_EQ(cids, QStringList({"110", "373", "570", "118", "118", "393", "614"}));
    EXPECT_EQ(Count(saved, "/KAVPanel/Zones/Zone[20]/Events/Event"), 7);
    EXPECT_EQ(XPathText(saved, "/KAVPanel/Zones/Zone[20]/@BytePool"), QString(96, '0'));
    EXPECT_EQ(Count(saved, "/KAVPanel/Correlations/Correlation"), 200);
    EXPECT_EQ(XPathText(saved, "/KAVPanel/Correlations/Correlation[200]/@Description"), "Correlation 200");
    EXPECT_EQ(XPathText(saved, "/KAVPanel/Correlations/Correlation[5]/Events/Event/@CID"), "570");
    const QByteArray ext = ReadWholeFile(ExtFile());
    EXPECT_EQ(Count(ext, "/KAVPanelExtension/Zones/Zone"), 32);
    EXPECT_EQ(XPathText(ext, "/KAVPanelExtension/Zones/Zone[32]/@ZoneName"), "Zone 32");
    EXPECT_EQ(Count(ext, "/KAVPanelExtension/Correlations/Correlation"), 200);
    EXPECT_EQ(panel->GetPropZone(32)->GetZoneName(), "Zone 32");
}

// Opens a document written for QYXF as ZFRA: the model passed to OpenKAV decides, not the one
// named in the file. The two surplus NAC zones go from memory at once, but the file keeps all four
// until SavePanel.
TEST_F(KAVPanelTest, TwoNACModelTrimsAFourNACDocument)
{
    WriteKAVPanel(QYXF);
    ASSERT_EQ(Count(ReadWholeFile(PanelFile()), "/KAVPanel/NACZones/NACZone"), 4);
    const std::unique_ptr<TKAVPanel> panel = OpenKAV(ZFRA);
    EXPECT_EQ(panel->NumNACZones(), 2);
    EXPECT_EQ(Count(Bytes(*panel), "/KAVPanel/NACZones/NACZone"), 2);
    EXPECT_EQ(Count(ReadWholeFile(PanelFile()), "/KAVPanel/NACZones/NACZone"), 4); // until it is saved
    ASSERT_TRUE(panel->SavePanel());
    EXPECT_EQ(Count(ReadWholeFile(PanelFile()), "/KAVPanel/NACZones/NACZone"), 2);
}

// Opens a copy of the panel file under its companion name while P1's extension lies on disk. The
// panel must work without an extension document, and neither opening nor saving may touch that
// file.
TEST_F(KAVPanelTest, CompanionsNeverReadOrWriteTheExtension)
{
    WriteKAVPanel(QYXE);
    const QString actual = Project.Files().GetActualPanelFileName("P1");
    ASSERT_TRUE(QFile::copy(PanelFile(), actual));
    // Kept to compare the extension byte for byte, once after opening and once after saving.
    const QByteArray extBefore = ReadWholeFile(ExtFile());
    const std::unique_ptr<TKAVPanel> panel = OpenKAV(QYXE, actual);
    EXPECT_FALSE(panel->XMLKAVPanelExt());
    EXPECT_EQ(ReadWholeFile(ExtFile()), extBefore);
    ASSERT_TRUE(panel->SavePanel());
    EXPECT_EQ(ReadWholeFile(ExtFile()), extBefore);
    // The companion itself is still completed and saved; only the extension is left alone.
    EXPECT_EQ(Count(ReadWholeFile(actual), "/KAVPanel/Zones/Zone"), 32);
    // The new name ends in ".XML" like a panel file, yet no ".EXT" may appear beside it, because
    // this panel has no extension document to write.
    EXPECT_TRUE(panel->SavePanelAs(Project.Folder() + "Copy.XML"));
    EXPECT_FALSE(QFile::exists(Project.Folder() + "Copy.EXT"));
    // Lower-case ".xml" is not the panel file either.
    const QString lower = Project.Folder() + "P2.xml";
    ASSERT_TRUE(QFile::copy(PanelFile(), lower));
    EXPECT_FALSE(OpenKAV(QYXE, lower)->XMLKAVPanelExt());
}

// The folder name contains ".XML" as well, so the extension's path must come from the end of the
// file name: "Site.XML/P1.XML" has to give "Site.XML/P1.EXT", with the folder part unchanged.
TEST_F(KAVPanelTest, ExtensionIsFoundBesideTheFileInAFolderNamedLikeOne)
{
    const QString folder = Project.Folder() + "Site.XML/";
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteKAVPanel(QYXD);
    ASSERT_TRUE(QFile::rename(PanelFile(), folder + "P1.XML"));
    ASSERT_TRUE(QFile::rename(ExtFile(), folder + "P1.EXT"));
    const std::unique_ptr<TKAVPanel> panel = OpenKAV(QYXD, folder + "P1.XML");
    ASSERT_TRUE(panel->XMLKAVPanelExt());
    ASSERT_TRUE(panel->SavePanel());
    // WriteKAVPanel left the extension empty, so finding 16 zones here proves that this very file
    // was opened, completed and saved.
    EXPECT_EQ(Count(ReadWholeFile(folder + "P1.EXT"), "/KAVPanelExtension/Zones/Zone"), 16);
}
