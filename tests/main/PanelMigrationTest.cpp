// The type change of an open middle-size addressable panel on real files: the QYXE change with its
// module addresses, report menu and diagnostics; the other brands; a type that cannot change; a
// failure after the documents that leaves every file and the project entry as they were; and the
// name check of a new panel.
#include "PanelOpeningFixture.h"

#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDevice.h"
#include "panels/KAVDeviceList.h"
#include "file_formats/IKAVPanel.h"
#include "panels/KAVPanel.h"

#include <QFile>

namespace {

using qelttest::PanelOpeningTest;
using namespace IKAVPanel;

// The helpers work on two sides of a save: Add changes a panel object in memory, while Addresses
// reads a panel file from disk. A test has to call SaveOpenPanels between them, or the file still
// shows the old devices.
class PanelMigrationTest : public PanelOpeningTest
{
protected:
    // A device of the catalogue's first single-address model of its kind added to a panel object.
    void Add(TPanelBase *aPanel, int aLoop, bool aDetector, int aAddress)
    {
        auto *panel = dynamic_cast<TKAVPanel *>(aPanel);
        ASSERT_NE(panel, nullptr);
        const TDefaultDevices &catalogue = World.Catalogue();
        QList<TDefaultDeviceEntry> entries;
        if (aDetector)
            catalogue.GetAllDetectors(entries);
        else
            catalogue.GetAllModules(entries);
        // Entries without a device are passed over, and so are models that take more than one
        // address, because those would also occupy addresses the test did not ask for. The first
        // match is added and ends the search.
        for (const TDefaultDeviceEntry &e : entries)
            if (e.Device && catalogue.GetModelNumAddress(qint32(e.Device->GetModel())) <= 1) {
                ASSERT_NE(panel->AddDevice(aLoop, aAddress, e.Device->GetModel(), true, 1), nullptr)
                    << panel->DeviceList().LastError().toStdString();
                return;
            }
        // Like the assertions above, this ends the helper but not the calling test, which goes on
        // with the device missing.
        FAIL() << "no single-address model";
    }
    QStringList Addresses(const QString &aFile, int aLoop, bool aDetectors)
    {
        const IXMLKAVPanel root = LoadKAVPanel(aFile);
        QStringList list;
        // The two collections have different types, so both arms are cast to their common base to
        // make one expression. The addresses come back in the order of the file.
        TXMLNodeCollection &items =
            aDetectors ? static_cast<TXMLNodeCollection &>(*KAVLoop(*root, aLoop)->Get_Detectors())
                       : static_cast<TXMLNodeCollection &>(*KAVLoop(*root, aLoop)->Get_Modules());
        for (int i = 0; i < items.Count(); ++i)
            list << items.ItemNode(i)->AttributeText("Address");
        return list;
    }
    QStringList DiagnosticsFiles(const QString &aName)
    {
        return {Files().GetDiagLoopStatusFileName(aName),    Files().GetDiagLoopProgressFileName(aName),
                Files().GetDiagAnalogStatusFileName(aName),  Files().GetDiagMessageCountersFileName(aName),
                Files().GetDiagMappingErrorsFileName(aName), Files().GetDiagDeviceStatusHistory(aName)};
    }
};

TEST_F(PanelMigrationTest, AQYXEPanelBecomesQYXFWithItsModulesMovedAndDiagnosticsGone)
{
    AddPanel("Lobby", QYXE);
    // The six files are made beforehand so that their absence at the end proves a deletion;
    // otherwise that check would pass with nothing done.
    for (const QString &file : DiagnosticsFiles("Lobby"))
        qelttest::WriteWholeFile(file, "<x/>");
    Build();
    Select(Node("Lobby"));
    ASSERT_NE(Window->DiagnosticPanel(), nullptr);
    static_cast<TKAVPanel *>(Window->Panel())->GetPropPanel()->SetNumber_of_Loops(TNumLoop(1));
    static_cast<TKAVPanel *>(Window->DiagnosticPanel())->GetPropPanel()->SetNumber_of_Loops(TNumLoop(1));
    Add(Window->Panel(), 1, true, 1);
    Add(Window->Panel(), 1, false, 105);
    Add(Window->DiagnosticPanel(), 1, true, 3);
    Add(Window->DiagnosticPanel(), 2, true, 4);
    // KeepOpen writes the files and leaves the panels open for the migration. The two assertions
    // after it confirm the starting addresses on disk, so that the later differences can be put
    // down to the migration.
    ASSERT_TRUE(Window->SaveOpenPanels(TAfterSave::KeepOpen).isEmpty());
    ASSERT_EQ(Addresses(File("Lobby", ".XML"), 1, false), QStringList{"105"});
    ASSERT_EQ(Addresses(File("Lobby", ".DIA"), 2, true), QStringList{"4"});
    Migration->PanelMigration(true);

    EXPECT_EQ(StatusLines, (QStringList{"Migration Started...", "Migration Completed."}));
    EXPECT_EQ(Project.GetPanelInfo(0, 0, 0, "PANELTYPE"), "QYXF");
    // All four files of the panel must carry the new model, the configured one and its three
    // companions alike.
    for (const char *extension : {".XML", ".ACT", ".AMP", ".DIA"})
        EXPECT_EQ(LoadKAVPanel(File("Lobby", extension))->AttributeText("Model"), "QYXF") << extension;
    // The module moves up by 200, from 105 to 305.
    EXPECT_EQ(Addresses(File("Lobby", ".XML"), 1, false), QStringList{"305"});
    EXPECT_FALSE(Window->Menus().Visible("mnuReportREL"));
    for (const QString &file : DiagnosticsFiles("Lobby"))
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    // The diagnostic file survives with its new model but loses its detectors, 3 on loop 1 and 4
    // on loop 2. Both loops are read, since clearing just the first would leave the second one's
    // behind.
    EXPECT_TRUE(Addresses(File("Lobby", ".DIA"), 1, true).isEmpty());
    EXPECT_TRUE(Addresses(File("Lobby", ".DIA"), 2, true).isEmpty());
    // Reopened as its new type.
    ASSERT_NE(Window->Panel(), nullptr);
    // The panel is fetched from the window again, as the migration reopens it and a pointer taken
    // earlier could not be relied on.
    EXPECT_EQ(Window->Panel()->Panel_Type(), QYXF);
    EXPECT_EQ(Node("Lobby")->ImageIndex, TProjectTreeModel::PanelImageIndex(QYXF));
    EXPECT_TRUE(QDir(Folder).entryList({"*.BAK"}, QDir::Files).isEmpty());
}

TEST_F(PanelMigrationTest, OtherBrandsKeepTheReleasingReportAndOtherTypesChangeNothing)
{
    AddPanel("Lobby", WXLB);
    AddPanel("Annex", PVNC);
    Build();
    // The item is made visible by hand first, so the check after the migration shows that a change
    // to WXLC leaves it alone, unlike the change to QYXF.
    Window->Menus().SetItemVisible("mnuReportREL", true);
    Select(Node("Lobby"));
    // The argument is the type the panel has now, not the one it is to become: WXLB leads to WXLC.
    EXPECT_TRUE(Migration->Do_PanelTypeMigration(WXLB));
    EXPECT_EQ(Project.GetPanelInfo(0, 0, 0, "PANELTYPE"), "WXLC");
    EXPECT_TRUE(Window->Menus().Visible("mnuReportREL"));

    Select(Node("Annex"));
    const std::string before = Fingerprint();
    // PVNC is refused with a message and a false result, and the equal fingerprints show that the
    // refusal comes without any lasting change.
    EXPECT_FALSE(Migration->Do_PanelTypeMigration(PVNC));
    EXPECT_EQ(Prompt.Informed.last(), "Invalid Paneltype Cannot able to Migrate!");
    EXPECT_EQ(Fingerprint(), before);
}

TEST_F(PanelMigrationTest, AFailureAfterTheDocumentsPutsEveryFileAndTheTypeBack)
{
    AddPanel("Lobby", PVNB);
    Build();
    Select(Node("Lobby"));
    Add(Window->Panel(), 1, true, 1);
    ASSERT_TRUE(Window->SaveOpenPanels(TAfterSave::KeepOpen).isEmpty());
    // Taken after the save, so the state to be restored already includes the added detector.
    const std::string before = Fingerprint();
    // The hook runs once the documents are migrated, when there is work to undo. The exception
    // must not leave Do_PanelTypeMigration: its text goes to the user and the result is false.
    Migration->AfterDocumentsMigrated = [] { throw EQeltError(QStringLiteral("disk full")); };
    EXPECT_FALSE(Migration->Do_PanelTypeMigration(PVNB));
    EXPECT_EQ(Prompt.Informed.last(), "disk full");
    EXPECT_EQ(Project.GetPanelInfo(0, 0, 0, "PANELTYPE"), "PVNB");
    EXPECT_EQ(Fingerprint(), before);
    ASSERT_NE(Window->Panel(), nullptr) << "the panel is open again from its files";
    EXPECT_EQ(Window->Panel()->Panel_Type(), PVNB);
}

TEST_F(PanelMigrationTest, ANewPanelNameMustNotNameAnExistingPanelFile)
{
    AddPanel("Lobby", WXLB);
    EXPECT_FALSE(Migration->IsDuplicatePnl("Annex"));
    EXPECT_TRUE(Migration->IsDuplicatePnl("Lobby"));
    EXPECT_TRUE(Migration->IsDuplicatePnl("../Lobby")) << "a name that is no file stem is refused";
    // The two refusals above return true at once but post their message. Running what was posted
    // shows a single box for both.
    RunPosted();
    EXPECT_EQ(Prompt.Errors, QStringList{"Panel name must be unique"}) << "one deferred box for what was posted";
}

} // namespace
