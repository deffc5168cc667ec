// The addressable panel object with its devices, on a panel file of a project folder: opening builds
// the devices, Initialize keeps the catalogue on the panel's market place, values stored mark the
// panel, the QYX family counts its next address, and a file with a bad device opens without devices
// and says why.
#include "PanelFixture.h"

#include "devices/CatalogFixture.h"
#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDevice.h"
#include "file_formats/IKAVPanel.h"
#include "foundation/QELTGlobal.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/KAVPanelModels.h"
#include "property_model/DocNotifier.h"

#include "support/TestFiles.h"

using namespace IKAVPanel;

namespace {

class KAVDevicePanel : public PanelTest
{
protected:
    KAVDevicePanel()
    {
        Deps.Catalogue = &Builder;
        Deps.Channel = KAV_NRV;
    }

    void SetUp() override
    {
        PanelTest::SetUp();
        ASSERT_TRUE(Folder.Written);
        Builder.SetChannel(KAV_NRV);
        Builder.Initialize(false);
        // A WXLB panel with two loops: a detector at 3 and a module at 4 on loop 1, a module at 7 on
        // loop 2.
        const QString text =
            BuildNewKAVPanelXML("P1", "WXLB", FixedNow(), {"8695", "7581", "5986"},
                                [](const QString &p) { return QStringLiteral("ENC(") + p + ")"; });
        qelttest::WriteWholeFile(PanelFile(), text.toLatin1());
        const IXMLKAVPanel root = LoadKAVPanel(PanelFile());
        root->SetByName("NumberOfLoop", "2");
        const auto put = [&](int loop, bool detector, const char *model, const char *address) {
            TXMLRef<TXMLNode> e;
            if (detector)
                e = KAVLoop(*root, loop)->Get_Detectors()->Add();
            else
                e = KAVLoop(*root, loop)->Get_Modules()->Add();
            for (const auto &[name, value] : {std::pair{"Model", model},
                                              {"Address", address},
                                              {"StartAddress", address},
                                              {"ParentAddress", "0"},
                                              {"ChildAddress", "0"},
                                              {"NumberAddresses", "1"},
                                              {"SerialNumber", "0000000000"}})
                e->SetByName(name, QString::fromLatin1(value));
        };
        put(1, true, "KOVA_VQ11", "3");
        put(1, false, "KOVA_VM29", "4");
        put(2, false, "KOVA_VM29", "7");
        QString error;
        ASSERT_TRUE(root->OwnerDocument().Save(error)) << error.toStdString();
    }

    std::unique_ptr<TKAVPanel> Open(TPanelType aModel)
    {
        auto panel = MakeKAVPanel(aModel, Deps);
        EXPECT_TRUE(panel->OpenPanel(PanelFile()));
        return panel;
    }

    TBuiltInFolder Folder;
    TDefaultDevices Builder{Folder.Files};
};

TEST_F(KAVDevicePanel, OpeningBuildsTheDevicesAndInitializeKeepsTheCatalogueOnTheMarketPlace)
{
    Builder.SetMarketPlace(Canada);
    Builder.LoadModel();
    const std::unique_ptr<TKAVPanel> panel = Open(WXLB);
    EXPECT_EQ(panel->GetNumDevices(1), 2);
    EXPECT_EQ(panel->GetNumDetectors(1), 1);
    EXPECT_EQ(panel->GetNumDevices(2), 1);
    TPropDevice *module = panel->GetDeviceByAddr(2, 7);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->parent(), panel.get());
    EXPECT_FALSE(panel->PanelDirty());

    panel->Initialize();
    EXPECT_EQ(Builder.MarketPlace(), panel->GetPropPanel()->GetMarketplace());
    EXPECT_NE(Builder.MarketPlace(), Canada);

    // A value stored marks the panel; the file has it after the save.
    module->SetMessage_Line_2("Stair B");
    EXPECT_TRUE(panel->PanelDirty());
    ASSERT_TRUE(panel->SavePanel()) << panel->GetLastError().toStdString();
    EXPECT_EQ(XPathText(qelttest::ReadWholeFile(PanelFile()), "//Loop[2]/Modules/Module/@MessageLine2"),
              "Stair B");

    // The panel's relation operations run over its own groups.
    panel->CalcCorrelationInputCount();
    TRELErrors errors;
    EXPECT_TRUE(panel->Check_REL_Configuration(errors));
    EXPECT_TRUE(errors.m_listNoCoorelation.empty());
    // Only the QYX family counts a next address.
    int next = 99;
    EXPECT_FALSE(panel->NextAddress(1, next));
    EXPECT_EQ(next, 99);
}

// A renamed panel reads its document again from the new file: the devices follow, so what is stored
// afterwards reaches the file that is saved.
TEST_F(KAVDevicePanel, DevicesFollowTheDocumentOfARenamedPanel)
{
    const std::unique_ptr<TKAVPanel> panel = Open(WXLB);
    panel->Initialize();
    TPropDevice *detector = panel->GetDeviceByAddr(1, 3);
    TPropDevice *module = panel->GetDeviceByAddr(2, 7);
    ASSERT_TRUE(detector && module);
    ASSERT_TRUE(panel->RenamePanel("P1", "P2")) << panel->GetLastError().toStdString();
    EXPECT_EQ(panel->GetDeviceByAddr(2, 7), module); // the same objects
    module->SetMessage_Line_2("Stair C");
    detector->SetSerial_Number("1100000003");
    ASSERT_TRUE(panel->SavePanel());
    const QByteArray saved = qelttest::ReadWholeFile(PanelFile("P2"));
    EXPECT_EQ(XPathText(saved, "//Loop[2]/Modules/Module/@MessageLine2"), "Stair C");
    EXPECT_EQ(XPathText(saved, "//Loop[1]/Detectors/Detector/@SerialNumber"), "1100000003");
    // Adding after the rename writes the new document too.
    ASSERT_NE(panel->AddDevice(1, 9, KOVA_VM29, true, 1), nullptr);
    ASSERT_TRUE(panel->SavePanel());
    EXPECT_EQ(XPathText(qelttest::ReadWholeFile(PanelFile("P2")), "//Loop[1]/Modules/Module[2]/@Address"), "9");
}

// The panel's notifier: two windows listen; each hears a stored value once, after the document holds
// it, and each device added, removed and moved, with the lists already showing it.
TEST_F(KAVDevicePanel, ListenersHearStoredValuesAndDeviceChangesOnceEach)
{
    const std::unique_ptr<TKAVPanel> panel = Open(WXLB);
    panel->Initialize();
    TPropDevice *module = panel->GetDeviceByAddr(2, 7);
    ASSERT_NE(module, nullptr);
    // Loop 1 starts empty: the fixture's elements there lack the links a move reads.
    panel->DeleteDevice(1, 3, true);
    panel->DeleteDevice(1, 4, true);
    QStringList heard[2];
    const auto listen = [&](QStringList &aLog) {
        return [&aLog, &panel](const TDocChange &c) {
            if (c.Kind == DocValue) {
                const QByteArray doc = panel->XMLKAVPanel()->OwnerDocument().SaveToXML();
                aLog << c.PropName + "=" + XPathText(doc, "//Loop[2]/Modules/Module/@MessageLine2");
            } else if (c.Kind == DocStructure) {
                const TPropDevice *listed = panel->GetDeviceByAddr(c.Loop, c.Address);
                aLog << QStringLiteral("structure %1 %2 %3 from %4, listed %5")
                            .arg(int(c.Structure))
                            .arg(c.Loop)
                            .arg(c.Address)
                            .arg(c.FromAddress)
                            .arg(listed != nullptr && listed == c.Object);
            }
        };
    };
    TDocSubscription first = panel->DocNotifier().Subscribe(listen(heard[0]));
    const TDocSubscription second = panel->DocNotifier().Subscribe(listen(heard[1]));

    module->SetMessage_Line_2("Stair B");
    for (const QStringList &log : heard)
        EXPECT_EQ(log, QStringList({"Message_Line_2=Stair B"}));

    heard[0].clear(), heard[1].clear();
    ASSERT_NE(panel->AddDevice(1, 9, KOVA_VM29, true, 1), nullptr); // its set-up is not told apart
    panel->MoveDevice(1, 9, 12);
    ASSERT_NE(panel->AddDevice(1, 12, KOVA_VM29, true, 1), nullptr); // replaces the one moved there
    panel->DeleteDevice(1, 12, true);
    const QStringList expected = {"structure 1 1 9 from 0, listed 1", "structure 3 1 12 from 9, listed 1",
                                  "structure 2 1 12 from 0, listed 0", "structure 1 1 12 from 0, listed 1",
                                  "structure 2 1 12 from 0, listed 0"};
    for (const QStringList &log : heard)
        EXPECT_EQ(log, expected);

    // A window that closed hears nothing more.
    heard[0].clear(), heard[1].clear();
    first.Drop();
    module->SetMessage_Line_2("Stair C");
    EXPECT_EQ(heard[0], QStringList());
    EXPECT_EQ(heard[1], QStringList({"Message_Line_2=Stair C"}));
}

TEST_F(KAVDevicePanel, TheQYXFamilyCountsItsNextAddressAgainstItsDevicesPerLoop)
{
    const std::unique_ptr<TKAVPanel> panel = Open(QYXD);
    int next = 0;
    EXPECT_FALSE(panel->NextAddress(1, next));
    EXPECT_EQ(next, 5);
    ASSERT_NE(panel->AddDevice(1, 64, KOVA_VM29, true, 1), nullptr);
    EXPECT_TRUE(panel->NextAddress(1, next));
    EXPECT_EQ(next, 65);
    panel->DeleteAllDevices();
    EXPECT_FALSE(panel->NextAddress(2, next));
    EXPECT_EQ(next, 1);
}

TEST_F(KAVDevicePanel, AFileWithABadDeviceOpensWithoutDevicesAndSaysWhy)
{
    const QByteArray good = qelttest::ReadWholeFile(PanelFile());
    qelttest::WriteWholeFile(PanelFile(), WithAttribute(good, "//Loop[2]/Modules/Module/@Address", "1000"));
    const QByteArray bad = LoadKAVPanel(PanelFile())->OwnerDocument().SaveToXML();
    const std::unique_ptr<TKAVPanel> panel = Open(WXLB);
    EXPECT_EQ(panel->GetNumDevices(1) + panel->GetNumDevices(2), 0);
    EXPECT_EQ(panel->GetLastError(), "Cannot parse data");
    ASSERT_EQ(Prompt.Errors.size(), 1);
    EXPECT_EQ(Prompt.Errors[0], "Loop 2: device address 1000 is outside 1 to 999");
    EXPECT_EQ(panel->XMLKAVPanel()->OwnerDocument().SaveToXML(), bad);
}

} // namespace
