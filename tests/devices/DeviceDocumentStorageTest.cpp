// Loop devices bound to a real panel file: a new detector and module added through the storage and
// compared byte for byte with the element fixtures; values stored and read through the device by their
// storage names; notification rows; failed adds.
#include "devices/DeviceComponent.h"
#include "devices/DeviceDoubles.h"
#include "devices/KAVDeviceFixtures.h"
#include "devices/KAVDocumentDeviceStorage.h"
#include "devices/EventNotification.h"
#include "file_formats/IKAVPanelDeviceStore.h"
#include "foundation/QeltError.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The smoke detector of the fixture, as the default-device builder and AddDevice leave the object.
void MakeSmokeDetector(TPropDetector &d)
{
    d.LoopNum = 1;
    d.SetDevTypeListID(4);
    d.SetNumberAddresses(1);
    d.SetPanelModelID(1);
    d.SetModelID(1);
    d.SetIsInput(true);
    d.SetFamily_Type(16);
    d.SetHardware_Type(2);
    d.SetPersonality(3);
    d.SetCard_Address(1);
    d.SetProduction_Date(45000.5);
    d.SetInternal_Trouble_Bits(4294967295u);
    d.SetStart_Address(7);
    d.SetDevice_Address(7);
    d.SetModel(KOVA_VQ11);
    d.SetDevice_Type(dtSmoke);
    d.SetOperation(dtSmoke);
    d.SetZone(4);
    d.SetMessage_Line_1("Loop 1 Device 007");
    d.SetSensitivity(sgNormal);
    d.SetPre_Alarm(pa50);
    d.SetUser_Key_Type(Devices);
}

// The monitor module of the fixture.
void MakeMonitorModule(TPropModule &m)
{
    m.LoopNum = 2;
    m.SetDevTypeListID(9);
    m.SetNumberAddresses(1);
    m.SetPanelModelID(29);
    m.SetModelID(29);
    m.SetDevice_Type(dtMonitor);
    m.SetOperation(dtMonitor);
    m.SetIsInput(true);
    m.SetFamily_Type(20);
    m.SetHardware_Type(5);
    m.SetPersonality(1);
    m.SetInput_Type(2);
    m.SetMapped(Yes);
    m.SetCard_Address(2);
    m.SetMaintenance_Date(44197.25);
    m.SetDirty(1);
    m.SetStart_Address(3);
    m.SetDevice_Address(3);
    m.SetModel(KOVA_VM29);
    m.SetSerial_Number("2000000004");
    m.SetCorrelation_OUT("1");
    m.SetZone(1);
    m.SetMessage_Line_1("Loop 2 Device 003");
    m.SetMessage_Line_2("Lobby");
    m.SetAlt_Verification(Yes);
    m.SetUser_Key_Type(Devices);
}

// A new panel file with a storage over it; the panel's devices are those registered in Devices.
class DevicesOnPanelFile : public NewPanelFile
{
protected:
    void SetUp() override
    {
        NewPanelFile::SetUp();
        fStorage =
            std::make_unique<TKAVDocumentDeviceStorage>(fRoot, KAVEventNotificationRouting(),
                                                        [this](int aLoop, int aAddress) -> TPropDevice * {
                                                            const auto it = fDevices.find({aLoop, aAddress});
                                                            return it == fDevices.end() ? nullptr : it->second;
                                                        });
        fStorage->OnStored = [this](bool aDone) { fStored << aDone; };
    }
    // Adds the device and registers it with the panel at its loop and address.
    void Add(int aLoop, TPropDevice &aDevice)
    {
        QString error;
        ASSERT_TRUE(fStorage->AddDeviceToStorage(aLoop, aDevice.GetDevice_Address(), aDevice, error))
            << error.toStdString();
        fDevices[{aLoop, aDevice.GetDevice_Address()}] = &aDevice;
    }
    std::unique_ptr<TKAVDocumentDeviceStorage> fStorage;
    std::map<std::pair<int, int>, TPropDevice *> fDevices;
    QList<bool> fStored;
    TFakeIOCatalog fCatalogue;
};

} // namespace

TEST_F(DevicesOnPanelFile, ANewDetectorAndModuleWriteTheFixtureElementsByteForByte)
{
    TPropDetector detector;
    MakeSmokeDetector(detector);
    ASSERT_NO_FATAL_FAILURE(Add(1, detector));
    EXPECT_EQ(FirstDifference(Saved(), OriginalWith("Detectors", 0, KSmokeDetectorElement)), "");
    ASSERT_TRUE(detector.XMLDetector);
    EXPECT_EQ(detector.XMLDetector.get(), KAVLoop(*fRoot, 1)->Get_Detectors()->Detector(0).get());
    EXPECT_TRUE(fStored.isEmpty()); // the add is no edit of a value

    SetUp(); // a fresh panel for the module
    TPropModule module(fCatalogue);
    MakeMonitorModule(module);
    ASSERT_NO_FATAL_FAILURE(Add(2, module));
    EXPECT_EQ(FirstDifference(Saved(), OriginalWith("Modules", 1, KMonitorModuleElement)), "");
    // Bound: its values now come from the element.
    module.XMLModule->SetByName("MessageLine2", "Hall");
    EXPECT_EQ(module.GetMessage_Line_2(), "Hall");
}

TEST_F(DevicesOnPanelFile, ValuesAreStoredAndReadByTheirStorageNames)
{
    TPropDetector d;
    MakeSmokeDetector(d);
    ASSERT_NO_FATAL_FAILURE(Add(1, d));
    TXMLDetectorType &e = *d.XMLDetector;

    d.SetSensitivity(sgLess);
    d.SetFollow_Option(foFollow_Riser);
    d.SetOperation(dtSmoke_Heat);
    EXPECT_EQ(e.GetByName("Sensitivity"), "Less");
    EXPECT_EQ(e.GetByName("FollowOption"), "Follow_Riser");
    EXPECT_EQ(e.GetByName("Operation"), "Smoke_Heat");
    e.SetByName("Sensitivity", "Most");
    EXPECT_EQ(d.GetSensitivity(), sgMost);
    // Operation reads back as the device type.
    EXPECT_EQ(d.GetOperation(), dtSmoke);
    // A model without a CO sensor keeps no Follow_CO: the store is done and writes nothing.
    fStored.clear();
    d.SetFollow_CO(Yes);
    EXPECT_FALSE(e.HasAttribute("Follow_CO"));
    EXPECT_EQ(fStored, QList<bool>{true});
    // Public values: empty placement attributes read 0, a negative short address as it stands, a
    // date written under a "," locale, and the storage's own errors reach the caller.
    e.SetByName("ParentAddress", "");
    EXPECT_EQ(d.GetParent_Address(), 0);
    e.SetByName("ShortAddress", "-2147483641");
    EXPECT_EQ(d.GetShort_Address(), -2147483641);
    e.SetByName("MaintenanceDate", "45000,75");
    EXPECT_DOUBLE_EQ(d.GetMaintenance_Date(), 45000.75);
    e.SetByName("FamilyType", "");
    EXPECT_THROW(d.GetFamily_Type(), EQeltError);
    e.SetByName("CoLifeTime", "99");
    EXPECT_EQ(d.GetCoLifeTime(), 99);
    // A published value whose attribute is empty keeps what the object has.
    d.SetCoder2(5);
    e.SetByName("Coder2", "");
    EXPECT_EQ(d.GetCoder2(), 5);
    // Names the detector does not store.
    fStored.clear();
    d.SetStorageValue("Group", "3");
    d.SetStorageValue("is_output", "True");
    EXPECT_EQ(fStored, (QList<bool>{false, false}));
    EXPECT_FALSE(e.HasAttribute("Group"));
    EXPECT_FALSE(e.HasAttribute("IsOutput"));

    // A module: "dt" only, detector names refused, its CoLifeTime written but never read back.
    TPropModule m(fCatalogue);
    MakeMonitorModule(m);
    ASSERT_NO_FATAL_FAILURE(Add(2, m));
    TXMLModuleType &me = *m.XMLModule;
    m.SetDevice_Type(dtRelay_Non_Silenceable_Latched);
    EXPECT_EQ(me.GetByName("DeviceType"), "Relay_Non_Silenceable_Latched");
    EXPECT_EQ(m.GetDevice_Type(), dtRelay_Non_Silenceable_Latched);
    fStored.clear();
    m.SetStorageValue("Sensitivity", "sgMost");
    EXPECT_EQ(fStored, QList<bool>{false});
    QString text = "x";
    ASSERT_TRUE(m.GetStorageValue("Sensitivity", text));
    EXPECT_EQ(text, "");
    m.SetCoLifeTime(12);
    EXPECT_EQ(me.GetByName("CoLifeTime"), "12");
    me.SetByName("CoLifeTime", "99");
    EXPECT_EQ(m.GetCoLifeTime(), 12);
    m.SetIsOutput(true);
    EXPECT_EQ(me.GetByName("IsOutput"), "True");
}

TEST_F(DevicesOnPanelFile, FollowCOOfDetectorsBoundToExistingElements)
{
    // Two detectors of the document, bound as a panel being opened binds them.
    for (const auto &[modelID, kept] : {std::pair{80, true}, std::pair{81, false}}) {
        SCOPED_TRACE(modelID);
        const IXMLDetector element = KAVLoop(*fRoot, 3)->Get_Detectors()->Add();
        element->SetByName("Address", QString::number(modelID));
        element->SetByName("ModelID", QString::number(modelID));
        element->SetByName("Follow_CO", "Yes");
        TPropDetector d;
        fStorage->BindDetector(d, element);
        EXPECT_EQ(d.GetFollow_CO(), kept ? Yes : No);
        d.SetFollow_CO(No);
        EXPECT_EQ(element->GetByName("Follow_CO"), kept ? "No" : "Yes");
    }
}

TEST_F(DevicesOnPanelFile, NotificationRowsAreTheElementsEventsByPosition)
{
    TPropDetector d;
    MakeSmokeDetector(d);
    ASSERT_NO_FATAL_FAILURE(Add(1, d));
    const IXMLEvents events = d.XMLDetector->Get_Events();

    // The object's row n is the element's event n (their names need not agree).
    TPropNotification *row8 = d.GetEventNotification(8);
    EXPECT_EQ(row8->LoopNum, 1);
    EXPECT_EQ(row8->ParentNum, 7);
    EXPECT_EQ(row8->GetEvent(), "Active3");
    EXPECT_EQ(row8->GetCID(), "000");
    EXPECT_EQ(row8->GetTelco_Account(), atNone);
    fStored.clear();
    row8->SetIP_Account("1,8");
    row8->SetTelco_Account(atAccount_2);
    EXPECT_EQ(events->Event(7)->GetByName("IPAccount"), "129");
    EXPECT_EQ(events->Event(7)->GetByName("Account"), "Account_2");
    EXPECT_EQ(fStored, (QList<bool>{true, true}));
    EXPECT_EQ(d.GetEventNotification(1)->GetEvent(), "Active");
    EXPECT_EQ(d.GetEventNotification(1)->GetIP_Account(), "1,2,3,4,5,6,7,8");

    // A row whose device the panel does not know: nothing read, nothing written, still done.
    fDevices.clear();
    fStored.clear();
    row8->SetCID("123");
    EXPECT_EQ(events->Event(7)->GetByName("CID"), "000");
    EXPECT_TRUE(fStored.isEmpty());
    QString nothing = fStorage->GetDeviceNotification(*row8, "CID");
    EXPECT_EQ(nothing, "");
    EXPECT_TRUE(fStorage->SetDeviceNotification(*row8, "CID", "123"));
}

TEST_F(DevicesOnPanelFile, AFailedAddLeavesTheFileAsItWasAndTheDeviceUnbound)
{
    struct Case
    {
        const char *What;
        int Loop;
        std::function<void(TPropDetector &)> Spoil;
        const char *Error;
    };
    const Case cases[] = {
        {"a loop beyond the list", 5, [](TPropDetector &) {}, "List index out of bounds (4)"},
        {"a model that is none", 1, [](TPropDetector &d) { d.SetModel(TDeviceModel(200)); },
         "200 is not an ordinal of TDeviceModel (0 to 92)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TPropDetector d;
        MakeSmokeDetector(d);
        c.Spoil(d);
        QString error;
        EXPECT_FALSE(fStorage->AddDeviceToStorage(c.Loop, 7, d, error));
        EXPECT_EQ(error.toStdString(), c.Error);
        EXPECT_FALSE(d.XMLDetector);
        EXPECT_FALSE(d.OnGetDetector);
        EXPECT_EQ(FirstDifference(Saved(), fOriginal), "");
    }
    TPropDevice bare;
    QString error;
    EXPECT_FALSE(fStorage->AddDeviceToStorage(1, 0, bare, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(FirstDifference(Saved(), fOriginal), "");
}
