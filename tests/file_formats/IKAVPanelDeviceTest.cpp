// Detector and module elements: their read forms, the storage names of the two kinds over one loop
// fixture, search and delete by address, and the placement number of a module.
#include "file_formats/IKAVPanel.h"
#include "file_formats/IKAVPanelDeviceStore.h"

#include "foundation/QeltError.h"
#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <functional>

using namespace IKAVPanel;

namespace {

// Loop 1: two detectors at address 12 (the first of model 81, the second a CO model, 80), a module
// at 5 with an empty correlation set, and a detector whose Address is not a number. Attributes a row
// of the tests needs missing are missing on purpose.
const char *const KLoopFixture =
    R"(<?xml version="1.0" encoding="ISO-8859-1"?>)"
    R"(<KAVPanel NumberOfLoop="1" TOLCDBVersion="10"><Devices><Loops><Loop Num="1" Mapping="No">)"
    R"(<Detectors>)"
    R"(<Detector Address="12" ModelID="81" Model="KOVA_VQ11" DeviceType="Smoke" Operation="Smoke" )"
    R"(CorrelationIN1="1F" CorrelationIN2="" Sensitivity="Normal" ShortAddress="-131" ParentAddress="" )"
    R"(StartAddress="12" SerialNumber="1600000001" level="3" BaseType="Relay" IsInput="true" )"
    R"(CoLifeTime="7" Group="9" Follow_CO="Yes"/>)"
    R"(<Detector Address="12" ModelID="80" Model="KOVB_VQ31" DeviceType="CO_Alarm" SerialNumber="8000000002"/>)"
    R"(<Detector Address="x1" ModelID="81"/>)"
    R"(</Detectors>)"
    R"(<Modules><Module Address="5" ModelID="81" Model="KOVA_VM29" DeviceType="Monitor" CorrelationIN1="" )"
    R"(CoLifeTime="4" Address2="" StartAddress="3" ParentAddress="0" ChildAddress="0" NumberAddresses="1"/></Modules>)"
    R"(</Loop></Loops></Devices></KAVPanel>)";

using qelttest::ErrorText;

const std::string KConversion = "Could not convert variant of type (Null) into type (String)";

class IKAVPanelDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fRoot = TXMLDocument::LoadFromXML(KLoopFixture)->GetDocBinding<TXMLKAVPanelType>();
        fLoop = KAVLoop(*fRoot, 1);
        fDetector = fLoop->Get_Detectors()->Detector(0);
        fCODetector = fLoop->Get_Detectors()->Detector(1);
        fModule = fLoop->Get_Modules()->Module(0);
    }
    QString Attr(TXMLNode &e, const char *name) const
    {
        const pugi::xml_attribute a = e.DOMNode().attribute(name);
        return a ? QString::fromUtf8(a.value()) : QStringLiteral("<none>");
    }
    IXMLKAVPanel fRoot;
    IXMLLoop fLoop;
    IXMLDetector fDetector, fCODetector;
    IXMLModule fModule;
};

} // namespace

TEST_F(IKAVPanelDeviceTest, LoopReachesItsDetectorsAndModulesWithTheirReadForms)
{
    EXPECT_EQ(fLoop->Get_Detectors()->Count(), 3);
    EXPECT_EQ(fLoop->Get_Modules()->Count(), 1);
    // Detector correlation sets: missing or empty read "0"; the attribute stays as the read left it.
    EXPECT_EQ(fDetector->GetByName("CorrelationIN2"), "0");
    EXPECT_EQ(Attr(*fDetector, "CorrelationIN2"), "");
    EXPECT_EQ(fDetector->GetByName("CorrelationOUT"), "0");
    EXPECT_EQ(Attr(*fDetector, "CorrelationOUT"), "");
    // A module's fail like any value read.
    EXPECT_EQ(ErrorText([&] { fModule->GetByName("CorrelationIN1"); }), KConversion);
    // Defaults are stored when read; BytePool reads empty and leaves an empty attribute.
    EXPECT_EQ(fDetector->GetByName("FollowOption"), "Follow_Head");
    EXPECT_EQ(Attr(*fDetector, "FollowOption"), "Follow_Head");
    EXPECT_EQ(fDetector->GetByName("Latched"), "No");
    EXPECT_EQ(fCODetector->GetByName("Follow_CO"), "No");
    EXPECT_EQ(Attr(*fCODetector, "Follow_CO"), "No");
    EXPECT_EQ(fModule->GetByName("BytePool"), "");
    EXPECT_EQ(Attr(*fModule, "BytePool"), "");
    EXPECT_EQ(ErrorText([&] { fDetector->GetByName("TroubleCorrelation"); }), KConversion);
    EXPECT_EQ(fDetector->GetByName("Group"), "9"); // kept as found
    EXPECT_EQ(fDetector->Get_Events()->Count(), 0);
}

TEST_F(IKAVPanelDeviceTest, StorageNamesStoreIntoTheirAttributes)
{
    struct Case
    {
        bool Detector;
        const char *Name, *Value;
        bool Done;
        const char *Attribute, *Stored; // the attribute after the store ("<none>": never written)
    };
    const Case cases[] = {
        {true, "Sensitivity", "sgLess", true, "Sensitivity", "Less"},
        {true, "Alt_Pre_Alarm", "pa70", true, "AltPreAlarm", "70"},
        {true, "Follow_Option", "foFollow_Riser", true, "FollowOption", "Follow_Riser"},
        {true, "Device_Type", "dtRelay_Non_Silenceable_Latched", true, "DeviceType",
         "Relay_Non_Silenceable_Latched"},
        {true, "Operation", "dtSmoke_Heat", true, "Operation", "Smoke_Heat"},
        {true, "Base", "Sounder", true, "BaseType", "Sounder"},
        {true, "Level", "4", true, "level", "4"},
        {true, "Is_output", "True", true, "IsOutput", "True"},
        {true, "Eol_Anchor", "Yes", false, "EOLAnchor", "<none>"}, // the storage name is EOL_Anchor
        {true, "is_output", "True", false, "is_output", "<none>"},
        {true, "Group", "3", false, "Group", "9"},
        {true, "Follow_CO", "No", true, "Follow_CO", "Yes"}, // model 81: nothing written, still done
        {true, "Model", "KOVA_VQ13", true, "Model", "KOVA_VQ13"},
        {false, "Device_Type", "dtRelay_Non_Silenceable_Latched", true, "DeviceType",
         "Relay_Non_Silenceable_Latched"},
        {false, "Sensitivity", "sgLess", false, "Sensitivity", "<none>"},
        {false, "Follow_CO", "Yes", false, "Follow_CO", "<none>"},
        {false, "Latched", "Yes", false, "Latched", "<none>"},
        {false, "Operation", "dtMonitor", true, "Operation", "Monitor"},
        {false, "CoLifeTime", "11", true, "CoLifeTime", "11"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Detector ? "detector " : "module ") + c.Name);
        TXMLNode &element = c.Detector ? static_cast<TXMLNode &>(*fDetector) : *fModule;
        const bool done =
            c.Detector ? SetXMLDetector(*fDetector, c.Name, c.Value) : SetXMLModule(*fModule, c.Name, c.Value);
        EXPECT_EQ(done, c.Done);
        EXPECT_EQ(Attr(element, c.Attribute), c.Stored);
    }
    // With a CO model the value is written.
    EXPECT_TRUE(SetXMLDetector(*fCODetector, "Follow_CO", "Yes"));
    EXPECT_EQ(Attr(*fCODetector, "Follow_CO"), "Yes");
}

TEST_F(IKAVPanelDeviceTest, StorageNamesReadBackWithTheirRules)
{
    ASSERT_TRUE(SetXMLDetector(*fDetector, "Operation", "dtSmoke_Heat"));
    struct Case
    {
        bool Detector;
        const char *Name, *Read;
    };
    const Case cases[] = {
        {true, "Sensitivity", "sgNormal"},
        {true, "Follow_Option", "foFollow_Head"}, // missing: the default, with its prefix
        {true, "Latched", "No"},
        {true, "Operation", "dtSmoke"}, // the device type, not the stored operation
        {true, "Device_Type", "dtSmoke"},
        {true, "Correlation_IN1", "1F"},
        {true, "Correlation_IN2", "0"},
        {true, "Short_Address", "-131"}, // negative: marked for replacement
        {true, "Parent_Address", "0"},   // empty reads "0"
        {true, "Child_Address", "0"},    // missing too
        {true, "Start_Address", "12"},
        {true, "Level", "3"},
        {true, "Base", "Relay"},
        {true, "IsInput", "true"}, // as stored: the device reads any letter case
        {true, "CoLifeTime", "7"},
        {true, "Follow_CO", ""}, // model 81 has none
        {true, "Group", ""},
        {true, "Is_Output", ""},
        {false, "Device_Type", "dtMonitor"},
        {false, "Operation", "dtMonitor"},
        {false, "CoLifeTime", ""}, // a module reads it empty
        {false, "Sensitivity", ""},
        {false, "Follow_CO", ""},
        {false, "Byte_Pool", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Detector ? "detector " : "module ") + c.Name);
        EXPECT_EQ(c.Detector ? GetXMLDetector(*fDetector, c.Name) : GetXMLModule(*fModule, c.Name), c.Read);
    }
    EXPECT_EQ(GetXMLDetector(*fCODetector, "Follow_CO"), "No");
    EXPECT_EQ(Attr(*fCODetector, "Follow_CO"), "No"); // read with its default, which is now stored
    // An empty Address reads empty; an empty value read elsewhere fails.
    fDetector->SetByName("Address", "");
    EXPECT_EQ(GetXMLDetector(*fDetector, "Device_Address"), "");
    EXPECT_EQ(ErrorText([&] { GetXMLDetector(*fDetector, "Dirty"); }), KConversion);
    EXPECT_EQ(ErrorText([&] { GetXMLModule(*fModule, "Correlation_IN1"); }), KConversion);
}

TEST_F(IKAVPanelDeviceTest, TheTwoTablesHoldTheirKindsNames)
{
    EXPECT_EQ(KAVDetectorKeys().size(), 76u);
    EXPECT_EQ(KAVModuleKeys().size(), 68u);
    for (const TKAVKeyDef &row : KAVModuleKeys()) {
        bool inDetector = false;
        for (const TKAVKeyDef &d : KAVDetectorKeys())
            inDetector = inDetector || QLatin1String(d.Key) == QLatin1String(row.Key);
        EXPECT_TRUE(inDetector) << row.Key;
    }
}

TEST_F(IKAVPanelDeviceTest, FindAndDeleteTakeTheFirstElementOfTheAddress)
{
    IXMLDetectors detectors = fLoop->Get_Detectors();
    EXPECT_EQ(KAVFindDetector(*detectors, 12), 0);
    EXPECT_EQ(KAVFindModule(*fLoop->Get_Modules(), 5), 0);
    EXPECT_EQ(KAVFindModule(*fLoop->Get_Modules(), 12), -1);
    EXPECT_FALSE(KAVDeleteModule(*fLoop, 12));
    EXPECT_EQ(fLoop->Get_Modules()->Count(), 1);

    ASSERT_TRUE(KAVDeleteDetector(*fLoop, 12));
    ASSERT_EQ(detectors->Count(), 2);
    EXPECT_EQ(detectors->Detector(0)->GetByName("ModelID"), "80"); // the second one stays
    // The search reaches the element whose Address is not a number: the integer error.
    EXPECT_EQ(ErrorText([&] { KAVFindDetector(*detectors, 99); }), "'x1' is not a valid integer value");
    EXPECT_EQ(detectors->Count(), 2);
}

TEST_F(IKAVPanelDeviceTest, ModuleModelAddressNumberFromItsPlacement)
{
    struct Case
    {
        const char *Version, *Number, *Start, *Address, *Parent;
        int Expected;
    };
    const Case cases[] = {
        {"10", "2", "20", "21", "20", 2},                                  // the first of its two addresses
        {"10", "2", "20", "21", "0", 1},  {"9", "2", "20", "21", "20", 1}, // older data: always 1
        {"10", "1", "10", "12", "0", 3},  {"10", "1", "12", "12", "0", 1},
    };
    for (const Case &c : cases) {
        fModule->SetByName("NumberAddresses", c.Number);
        fModule->SetByName("StartAddress", c.Start);
        fModule->SetByName("Address", c.Address);
        fModule->SetByName("ParentAddress", c.Parent);
        EXPECT_EQ(KAVModuleModelAddressNumber(*fModule, c.Version), c.Expected) << c.Version << " " << c.Address;
    }
    fModule->SetByName("ChildAddress", "");
    EXPECT_EQ(ErrorText([&] { KAVModuleModelAddressNumber(*fModule, "10"); }), KConversion);
    EXPECT_EQ(KAVModuleModelAddressNumber(*fModule, "9"), 1);
    fModule->SetByName("ChildAddress", "0");
    fModule->SetByName("StartAddress", "1O");
    EXPECT_EQ(ErrorText([&] { KAVModuleModelAddressNumber(*fModule, "10"); }),
              "'1O' is not a valid integer value");
    // A hostile placement gives an error, not an overflow.
    fModule->SetByName("StartAddress", "-2147483648");
    fModule->SetByName("Address", "2147483647");
    EXPECT_EQ(ErrorText([&] { KAVModuleModelAddressNumber(*fModule, "10"); }),
              "'4294967296' is not a valid integer value");
}
