// The device list over a panel file: adding by model and by object, replacing, failing adds that
// leave everything as it was, look-ups, moving, deleting, the QYX next address and the duplicate
// serial-number test.
#include "KAVDeviceFixture.h"

#include "devices/PropDevice.h"
#include "file_formats/IKAVPanelDeviceStore.h"

using namespace IKAVPanel;

namespace {

using KAVDeviceList = KAVDeviceFixture;

TEST_F(KAVDeviceList, AddingAModelNamesKeysAndWritesTheElementWithoutMarkingThePanel)
{
    TPropDevice *device = List.AddDevice(2, 7, KOVA_VQ11, true, 1);
    ASSERT_NE(device, nullptr) << List.LastError().toStdString();
    EXPECT_TRUE(device->IsDetector());
    EXPECT_EQ(device->objectName(), "Device_2_7");
    EXPECT_EQ(device->LoopNum, 2);
    int index = -1;
    EXPECT_TRUE(List.FindDeviceIndex(2, 7, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(device->GetMessage_Line_1(), "Loop 2 Device 007");
    EXPECT_EQ(device->GetStart_Address(), 7);
    EXPECT_FALSE(device->IsHidden("Serial_Number")); // shown outside KAV_QYX and KAV_WRT

    // The element is loop 2's last detector, read back through the device, with its eight rows.
    const IXMLDetectors detectors = LoopElement(2)->Get_Detectors();
    ASSERT_EQ(detectors->Count(), 1);
    EXPECT_EQ(detectors->Detector(0)->GetByName("Address"), "7");
    EXPECT_EQ(detectors->Detector(0)->GetByName("MessageLine1"), "Loop 2 Device 007");
    EXPECT_EQ(detectors->Detector(0)->Get_Events()->Count(), 8);
    EXPECT_EQ(device->GetEventNotification(8)->GetEvent(), "Active3");
    EXPECT_EQ(device->GetEventNotification(8)->ParentNum, 7);
    EXPECT_TRUE(Host.DirtyReports.empty());

    // A value stored afterwards marks the panel with the store's result.
    device->SetMessage_Line_2("Lobby");
    EXPECT_EQ(detectors->Detector(0)->GetByName("MessageLine2"), "Lobby");
    EXPECT_EQ(Host.DirtyReports, std::vector<bool>{true});

    // Positions outside the list.
    EXPECT_EQ(List.GetDevice(2, -1), nullptr);
    EXPECT_EQ(List.GetDevice(2, List.GetNumDevices(2)), nullptr);
    EXPECT_EQ(List.GetDevice(7, 0), nullptr);
}

TEST_F(KAVDeviceList, AModelAtAnOccupiedAddressReplacesTheDeviceAndItsElement)
{
    ASSERT_NE(List.AddDevice(1, 5, KOVA_VQ11, true, 1), nullptr);
    TPropDevice *module = List.AddDevice(1, 5, KOVA_VM29, true, 1);
    ASSERT_NE(module, nullptr) << List.LastError().toStdString();
    EXPECT_EQ(List.GetNumDevices(1), 1);
    EXPECT_EQ(List.GetDeviceByAddr(1, 5), module);
    EXPECT_EQ(List.GetNumDetectors(1), 0);
    EXPECT_EQ(List.GetNumModules(1), 1);
    EXPECT_EQ(LoopElement(1)->Get_Detectors()->Count(), 0);
    ASSERT_EQ(LoopElement(1)->Get_Modules()->Count(), 1);
    EXPECT_EQ(LoopElement(1)->Get_Modules()->Module(0)->GetByName("Model"), "KOVA_VM29");
    EXPECT_TRUE(Host.DirtyReports.empty());
}

// A device whose element cannot be written is not listed, and the document is as it was.
TEST_F(KAVDeviceList, AFailedAddLeavesTheListAndTheDocumentAsTheyWere)
{
    ASSERT_NE(List.AddDevice(1, 5, KOVA_VQ11, true, 1), nullptr);
    const QByteArray before = Document();

    // Loop 5 has a list but no Loop item in the document.
    EXPECT_EQ(List.AddDevice(5, 1, KOVA_VQ11, true, 1), nullptr);
    EXPECT_FALSE(List.LastError().isEmpty());
    EXPECT_EQ(List.GetNumDevices(5), 0);
    // A bare device has no element kind.
    EXPECT_EQ(List.AddDevice(1, 6, std::make_unique<TPropDevice>(), true, 0), nullptr);
    EXPECT_FALSE(List.LastError().isEmpty());
    // An occupied address refuses an object.
    EXPECT_EQ(List.AddDevice(1, 5, std::make_unique<TPropDetector>(), true, 0), nullptr);
    // A model without a default device in this edition.
    EXPECT_EQ(List.AddDevice(1, 7, QYX_VQ23, true, 1), nullptr);

    EXPECT_EQ(List.GetNumDevices(1), 1);
    EXPECT_EQ(Document(), before);
}

TEST_F(KAVDeviceList, LookUpsByAddressShortAddressSerialAndIndex)
{
    for (int addr : {30, 4, 12}) {
        // The object form, with a start address of its own for 12 (0 gives the address).
        auto module = std::make_unique<TPropModule>(Builder.Catalog());
        module->Clone(Builder.GetDefaultModule(KOVA_VM29));
        TPropDevice *d = List.AddDevice(1, addr, std::move(module), true, addr == 12 ? 40 : 0);
        ASSERT_NE(d, nullptr);
        d->SetSerial_Number(QStringLiteral("29000000%1").arg(addr, 2, 10, QLatin1Char('0')));
        d->SetShort_Address(addr + 100);
    }
    EXPECT_EQ(List.GetDevice(1, 0)->GetDevice_Address(), 4); // ascending address
    EXPECT_EQ(List.GetDevice(1, 2)->GetDevice_Address(), 30);
    EXPECT_EQ(List.GetDeviceByAddr(1, 12)->GetStart_Address(), 40);
    EXPECT_EQ(List.GetDeviceByAddr(1, 30)->GetStart_Address(), 30);
    EXPECT_EQ(List.GetDeviceByAddr(1, 30)->GetMessage_Line_1(), "Loop 1 Device 030");
    EXPECT_EQ(List.GetDeviceByShortAddr(1, 130), List.GetDeviceByAddr(1, 30));
    EXPECT_EQ(List.GetDeviceBySerialNum(1, "2900000012"), List.GetDeviceByAddr(1, 12));
    EXPECT_EQ(List.GetDeviceBySerialNum(2, "2900000012"), nullptr);
    EXPECT_EQ(List.GetDeviceIdx(1, 30), 2);
    EXPECT_EQ(List.GetDeviceIdx(1, 31), -1);
    TPropDevice *found = nullptr;
    EXPECT_FALSE(List.FindDevice(1, 31, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(List.FindDevice(1, 4));
}

TEST_F(KAVDeviceList, MovingKeepsTheElementAndRedirectsNextAddressLinks)
{
    TPropDevice *moved = List.AddDevice(1, 12, KOVA_VM29, true, 1);
    TPropDevice *linking = List.AddDevice(1, 13, KOVA_VM29, true, 1);
    TPropDevice *other = List.AddDevice(1, 14, KOVA_VM29, true, 1);
    ASSERT_TRUE(moved && linking && other);
    linking->SetNext_Address(12);
    other->SetNext_Address(13);
    moved->SetShort_Address(3);
    const TXMLModuleType *element = static_cast<TPropModule *>(moved)->XMLModule.get();
    Host.DirtyReports.clear();

    List.MoveDevice(1, 12, 20);
    EXPECT_EQ(List.GetDeviceByAddr(1, 20), moved);
    EXPECT_EQ(List.GetDeviceByAddr(1, 12), nullptr);
    EXPECT_EQ(List.GetDevice(1, 2), moved); // sorted: 13, 14, 20
    EXPECT_EQ(moved->objectName(), "Device_1_20");
    EXPECT_EQ(moved->GetDevice_Address(), 20);
    EXPECT_EQ(moved->GetStart_Address(), 20);
    EXPECT_EQ(quint32(moved->GetShort_Address()), 0x80000003u);
    EXPECT_EQ(moved->GetEventNotification(1)->ParentNum, 20);
    EXPECT_EQ(static_cast<TPropModule *>(moved)->XMLModule.get(), element);
    EXPECT_EQ(LoopElement(1)->Get_Modules()->Module(0)->GetByName("Address"), "20");
    EXPECT_EQ(linking->GetNext_Address(), 20);
    EXPECT_EQ(other->GetNext_Address(), 13);
    EXPECT_TRUE(Host.DirtyReports.empty());

    // Onto a taken address: nothing changes. From an empty address: nothing happens.
    EXPECT_FALSE(List.MoveDevice(*moved, 13));
    EXPECT_EQ(moved->GetDevice_Address(), 20);
    List.MoveDevice(1, 50, 60);
    EXPECT_EQ(List.GetNumDevices(1), 3);
}

TEST_F(KAVDeviceList, DeletingRemovesTheElementAndLeavesLinksAsTheyAre)
{
    TPropDevice *kept = List.AddDevice(1, 3, KOVA_VQ11, true, 1);
    ASSERT_NE(List.AddDevice(1, 4, KOVA_VQ11, true, 1), nullptr);
    ASSERT_NE(List.AddDevice(1, 9, KOVA_VM29, true, 1), nullptr);
    kept->SetNext_Address(4);
    Host.DirtyReports.clear();

    EXPECT_EQ(List.DeleteDevice(1, 4, true), nullptr);
    EXPECT_EQ(List.GetNumDevices(1), 2);
    ASSERT_EQ(LoopElement(1)->Get_Detectors()->Count(), 1);
    EXPECT_EQ(LoopElement(1)->Get_Detectors()->Detector(0)->GetByName("Address"), "3");
    EXPECT_EQ(kept->GetNext_Address(), 4);

    // Without freeing, the object comes back to the caller.
    const std::unique_ptr<TPropDevice> module = List.DeleteDevice(1, 9, false);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->objectName(), "Device_1_9");
    EXPECT_EQ(LoopElement(1)->Get_Modules()->Count(), 0);
    EXPECT_EQ(List.DeleteDevice(1, 9, true), nullptr); // absent: no effect
    EXPECT_TRUE(Host.DirtyReports.empty());

    // A whole loop, elements not listed included.
    PutDetector(1, "KOVA_VQ11", 77);
    List.DeleteLoopDevices(1);
    EXPECT_EQ(List.GetNumDevices(1), 0);
    EXPECT_EQ(LoopElement(1)->Get_Detectors()->Count(), 0);
}

TEST_F(KAVDeviceList, QYXNextAddressIsTheHighestPlusOneAndSaysWhenTheLoopIsFull)
{
    const struct
    {
        std::vector<int> Addresses;
        int Next;
        bool Full;
    } cases[] = {{{1, 2, 40}, 41, false}, {{64}, 65, true}, {{}, 1, false}, {{63}, 64, false}};
    for (const auto &c : cases) {
        List.DeleteLoopDevices(1);
        for (int addr : c.Addresses)
            ASSERT_NE(List.AddDevice(1, addr, KOVA_VM29, true, 1), nullptr);
        int next = -5;
        EXPECT_EQ(List.QYXNextAddress(1, next, 64), c.Full) << c.Next;
        EXPECT_EQ(next, c.Next);
    }
}

TEST_F(KAVDeviceList, TheSameSerialAtTheSameAddressOfAnotherLoopIsADuplicate)
{
    TPropDevice *one = List.AddDevice(1, 5, KOVA_VM29, true, 1);
    TPropDevice *two = List.AddDevice(2, 5, KOVA_VM29, true, 1);
    ASSERT_TRUE(one && two);
    one->SetSerial_Number("2912345678");
    EXPECT_TRUE(List.IsSerialNumberUsed(*two, "2912345678"));
    EXPECT_TRUE(two->IsDuplicateSerialNumber("2912345678"));   // bound to every device
    EXPECT_FALSE(List.IsSerialNumberUsed(*one, "2912345678")); // the device itself
    EXPECT_FALSE(List.IsSerialNumberUsed(*two, "2912345679"));
}

TEST_F(KAVDeviceList, TheCatalogueFollowsThePanelsMarketPlace)
{
    TPropDevice *before = Builder.GetDefaultDevice(KOVA_VQ11);
    SyncDefaultDevices(&Builder, US, KAV_DRL); // already US: nothing rebuilt
    EXPECT_EQ(Builder.GetDefaultDevice(KOVA_VQ11), before);
    EXPECT_EQ(Builder.Channel(), KAV_NRV);
    SyncDefaultDevices(&Builder, Canada, KAV_NRV);
    EXPECT_EQ(Builder.MarketPlace(), Canada);
    EXPECT_NE(Builder.GetDefaultDevice(KOVA_VQ11), nullptr);
    SyncDefaultDevices(nullptr, US, KAV_NRV); // no catalogue: nothing to do
}

} // namespace
