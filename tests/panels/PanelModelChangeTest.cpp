// The change of a QYXE panel to QYXF on a panel object with its devices: deletions and moves of the
// address plan, the listing in the warning, nothing changed on a bad number, and the model written.
#include "PanelFixture.h"

#include "devices/CatalogFixture.h"
#include "devices/DefaultDevicesComponent.h"
#include "file_formats/IKAVPanel.h"
#include "foundation/QELTGlobal.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/KAVPanelModels.h"

#include "support/TestFiles.h"

#include <QFile>

using namespace IKAVPanel;

namespace {

// Compared whole, so the \r line breaks and the spacing are part of what is expected.
const QString kFirstWarning =
    "QYXE to QYXF migration will limit the Devices/Modules addresses from 1-125/201-325.\rModule addresses from 1 "
    "to 125 will be reassigned to new addresses 201 to 325 in QYXF project.\rNew module address in QYXF project = "
    "old module address in QYXE project + 200.\rEx: If old module address in QYXE project 105,then new module "
    "address = 105 + 200 = 305.";

// Each case writes a QYXE file with Write, loads it with Open and then calls the migration methods
// on the panel object.
class PanelModelChange : public PanelTest
{
protected:
    // The panel gets Deps when it is made, so the catalogue and the channel must be in it before
    // Open.
    PanelModelChange()
    {
        Deps.Catalogue = &Builder;
        Deps.Channel = KAV_NRV;
    }

    // Numbers are text, as the attributes hold them. A null Child is written as "0" and a null
    // Start as the device's own address: {2, false, "120", "121"} is a module of loop 2 with start
    // 120 and child 121.
    struct TDevice
    {
        int Loop;
        bool Detector;
        const char *Address, *Child = nullptr, *Start = nullptr;
    };

    void SetUp() override
    {
        PanelTest::SetUp();
        ASSERT_TRUE(Folder.Written);
        Builder.SetChannel(KAV_NRV);
        Builder.Initialize(false);
    }

    void Write(std::initializer_list<TDevice> devices)
    {
        const QString text =
            BuildNewKAVPanelXML("P1", "QYXE", FixedNow(), {"8695", "7581", "5986"},
                                [](const QString &p) { return QStringLiteral("ENC(") + p + ")"; });
        qelttest::WriteWholeFile(PanelFile(), text.toLatin1());
        const IXMLKAVPanel root = LoadKAVPanel(PanelFile());
        root->SetByName("NumberOfLoop", "3");
        for (const TDevice &d : devices) {
            TXMLRef<TXMLNode> e;
            if (d.Detector)
                e = KAVLoop(*root, d.Loop)->Get_Detectors()->Add();
            else
                e = KAVLoop(*root, d.Loop)->Get_Modules()->Add();
            // The first entry names std::pair, which fixes the element type for the braced entries
            // after it.
            for (const auto &[name, value] : {std::pair{"Model", d.Detector ? "KOVA_VQ11" : "KOVA_VM29"},
                                              {"Address", d.Address},
                                              {"StartAddress", d.Start ? d.Start : d.Address},
                                              {"ParentAddress", "0"},
                                              {"ChildAddress", d.Child ? d.Child : "0"},
                                              {"NumberAddresses", "1"},
                                              {"SerialNumber", "0000000000"}})
                e->SetByName(name, QString::fromLatin1(value));
        }
        QString error;
        ASSERT_TRUE(root->OwnerDocument().Save(error)) << error.toStdString();
    }

    // Unlike the base's OpenPanel, this neither calls Initialize nor collects ShowError texts.
    std::unique_ptr<TKAVPanel> Open()
    {
        auto panel = MakeKAVPanel(QYXE, Deps);
        EXPECT_TRUE(panel->OpenPanel(PanelFile()));
        return panel;
    }

    static QStringList Addresses(TXMLNodeCollection &list)
    {
        QStringList a;
        for (int i = 0; i < list.Count(); ++i)
            a << list.ItemNode(i)->AttributeText("Address");
        return a;
    }

    // Must stay declared before Builder, which is constructed from Folder.Files.
    TBuiltInFolder Folder;
    TDefaultDevices Builder{Folder.Files};
};

TEST_F(PanelModelChange, DeletesWhatDoesNotFitMovesModulesAndListsTheDeletions)
{
    // A detector at 125 stays and one at 126 goes. The two modules at 125 have a child and go,
    // whether that child is 126 or 7, while the module at 120 with child 121 stays.
    Write({{1, true, "1"},
           {1, true, "125"},
           {1, true, "126"},
           {1, true, "127"},
           {1, false, "105"},
           {1, false, "124", "0", "124"},
           {2, true, "126"},
           {2, false, "120", "121"},
           {2, false, "125", "126"},
           {3, true, "127"},
           {3, false, "125", "7"}});
    const std::unique_ptr<TKAVPanel> panel = Open();
    panel->Migrate_QYXModuleAddress();
    TXMLKAVPanelType &root = *panel->XMLKAVPanel();
    EXPECT_EQ(Addresses(*KAVLoop(root, 1)->Get_Detectors()), (QStringList{"1", "125"}));
    EXPECT_EQ(Addresses(*KAVLoop(root, 1)->Get_Modules()), (QStringList{"305", "324"}));
    EXPECT_EQ(KAVLoop(root, 1)->Get_Modules()->Module(0)->AttributeText("StartAddress"), "305");
    EXPECT_EQ(Addresses(*KAVLoop(root, 2)->Get_Detectors()), QStringList{});
    EXPECT_EQ(Addresses(*KAVLoop(root, 2)->Get_Modules()), QStringList{"320"});
    // The child address moves with its module, 121 + 200 = 321, while a parent address of 0 stays
    // 0 and does not become 200.
    EXPECT_EQ(KAVLoop(root, 2)->Get_Modules()->Module(0)->AttributeText("ChildAddress"), "321");
    EXPECT_EQ(KAVLoop(root, 2)->Get_Modules()->Module(0)->AttributeText("ParentAddress"), "0");
    EXPECT_EQ(Addresses(*KAVLoop(root, 3)->Get_Detectors()), QStringList{});
    EXPECT_EQ(Addresses(*KAVLoop(root, 3)->Get_Modules()), QStringList{});
    // Loop 3 is not listed; every deleted device of loops 1 and 2 is, once.
    ASSERT_EQ(Prompt.Warned.size(), 2);
    EXPECT_EQ(Prompt.Warned[0], kFirstWarning);
    // Within a loop the detectors come before the modules, and the names are the models without
    // "KOVA_".
    EXPECT_TRUE(Prompt.Warned[1].endsWith(
        "\rVQ11 (address 126) , VQ11 (Address 127) of Loop 1 and VQ11 (Address 126) , VM29 (Address 125) of Loop 2. "
        "are deleted.Please reconfigure from panel again."))
        << Prompt.Warned[1].toStdString();
    // The checks so far read the document in memory. This step sets the model and saves, so the
    // two reads after it find both the model and the moved addresses in the file.
    EXPECT_TRUE(panel->MigrateToNewPaneltype("QYXF"));
    EXPECT_EQ(LoadKAVPanel(PanelFile())->AttributeText("Model"), "QYXF");
    EXPECT_EQ(KAVLoop(*LoadKAVPanel(PanelFile()), 1)->Get_Modules()->Module(1)->AttributeText("Address"), "324");
}

TEST_F(PanelModelChange, NothingBeyondTheLimitsGivesOneWarning)
{
    // 125 is the highest address that fits: a module there without a child becomes 325, and with
    // nothing deleted there is no second warning.
    Write({{1, true, "125"}, {2, false, "125"}});
    const std::unique_ptr<TKAVPanel> panel = Open();
    panel->Migrate_QYXModuleAddress();
    EXPECT_EQ(Prompt.Warned, QStringList{kFirstWarning});
    EXPECT_EQ(KAVLoop(*panel->XMLKAVPanel(), 2)->Get_Modules()->Module(0)->AttributeText("Address"), "325");
}

TEST_F(PanelModelChange, ABadNumberChangesNothing)
{
    for (const char *bad : {"StartAddress", "NumberOfLoop"}) {
        SCOPED_TRACE(bad);
        // Loop 1 holds a detector to delete and a module to move, ahead of the bad StartAddress in
        // loop 3. An unchanged document therefore shows that a bad number found late leaves no
        // half-done migration.
        Write({{1, true, "126"}, {1, false, "5"}, {3, false, "9"}});
        const std::unique_ptr<TKAVPanel> panel = Open();
        TXMLKAVPanelType &root = *panel->XMLKAVPanel();
        if (QString(bad) == "NumberOfLoop")
            root.SetByName("NumberOfLoop", "5");
        else
            KAVLoop(root, 3)->Get_Modules()->Module(0)->SetByName("StartAddress", "9x");
        const QByteArray before = root.OwnerDocument().SaveToXML();
        // Prompt serves both rounds; cleared here, it can hold only what the migration itself
        // warns.
        Prompt.Warned.clear();
        EXPECT_THROW(panel->Migrate_QYXModuleAddress(), EQeltError);
        EXPECT_EQ(root.OwnerDocument().SaveToXML(), before);
        EXPECT_EQ(panel->GetNumDevices(1), 2);
        EXPECT_TRUE(Prompt.Warned.isEmpty());
    }
}

TEST_F(PanelModelChange, AFailedSaveReportsFalseAndKeepsTheModelInMemory)
{
    Write({});
    const std::unique_ptr<TKAVPanel> panel = Open();
    // The file becomes a link: the safe write refuses to write through it.
    const QString elsewhere = Project.Folder() + "elsewhere.XML";
    // The real file is now at elsewhere and the panel's file name only points to it, so reading
    // elsewhere at the end shows whether the save got through.
    ASSERT_TRUE(QFile::rename(PanelFile(), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, PanelFile()));
    EXPECT_FALSE(panel->MigrateToNewPaneltype("QYXF"));
    // The model is not put back when the save fails, so memory and file differ afterwards: QYXF
    // against QYXE.
    EXPECT_EQ(panel->XMLKAVPanel()->AttributeText("Model"), "QYXF");
    EXPECT_EQ(LoadKAVPanel(elsewhere)->AttributeText("Model"), "QYXE");
}

} // namespace
