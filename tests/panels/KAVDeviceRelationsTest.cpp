// Relations across the devices: dual-address pairing, correlation input counts and the releasing
// check.
#include "KAVDeviceFixture.h"

#include "devices/MappingFunctions.h"
#include "devices/PropDevice.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"
#include "panels/KAVRelations.h"
#include "panels/PanelBase.h"

namespace {

using KAVDeviceRelations = KAVDeviceFixture;

// A releasing module of five addresses at 10 to 14, Start_Address scrambled until the pairing runs.
class KAVReleasing : public KAVDeviceFixture
{
protected:
    void SetUp() override
    {
        KAVDeviceFixture::SetUp();
        for (int k = 0; k < 5; ++k) {
            TPropDevice *d = List.AddDevice(1, 10 + k, KOVA_VM43, true, k + 1);
            ASSERT_NE(d, nullptr) << List.LastError().toStdString();
            d->SetNumberAddresses(5);
            d->SetStart_Address(99);
        }
        MatchDualAddressDevices(List, Folder.Files.ModelsFile());
    }
    TPropDevice &Circuit() { return *List.GetDeviceByAddr(1, 14); }
    QString Check(bool &aResult, TRELErrors &aErrors)
    {
        aResult = Check_REL_Configuration(List, Host, aErrors);
        QString text;
        for (const auto &e : aErrors.m_listNoCoorelation)
            text += "none " + QString::number(e->m_nloop) + "/" + QString::number(e->m_nAddress) + ";";
        for (const auto &e : aErrors.m_listCoorelationWrong)
            text += "wrong " + QString::number(e->m_nloop) + "/" + QString::number(e->m_nAddress) + ";";
        return text;
    }
};

TEST_F(KAVReleasing, ARunSharesItsStartAndOnlyTheFifthAddressIsChecked)
{
    for (int addr = 10; addr <= 14; ++addr)
        EXPECT_EQ(List.GetDeviceByAddr(1, addr)->GetStart_Address(), 10) << addr;
    EXPECT_TRUE(HasReleasingModule(List));

    List.GetDeviceByAddr(1, 13)->SetCorrelation_OUT("8"); // not a pre-release circuit: not checked
    TRELErrors errors;
    bool result = false;
    EXPECT_EQ(Check(result, errors), "none 1/14;");
    EXPECT_TRUE(result); // listed, yet the check passes
    EXPECT_EQ(errors.m_listNoCoorelation[0]->m_strErrorMsg,
              "REL pre-release with Loop Number: 1, and Address: 14 is NOT in any correlations.\r\n");
}

// The circuit drives correlations 3 and 7 ("88"); system event 43 decides by its inputs.
TEST_F(KAVReleasing, ACircuitPassesWhenSystemEvent43RestoresOneOfItsCorrelations)
{
    Circuit().SetCorrelation_OUT("88");
    const struct
    {
        const char *IN1, *IN2;
        int SystemEvents;
        bool Passes;
    } cases[] = {
        {"0", "80", 141, true},   // restores 7
        {"88", "0", 141, false},  // activates both
        {"80", "80", 141, false}, // activation wins over restore
        {"0", "100", 141, false}, // restores another correlation
        {"0", "80", 42, false},   // no system event 43: never raises
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.IN1) + "/" + c.IN2 + "/" + std::to_string(c.SystemEvents));
        Host.Events.resize(size_t(c.SystemEvents));
        if (c.SystemEvents >= 43) {
            Host.Events[42]->SetCorrelation_IN1(c.IN1);
            Host.Events[42]->SetCorrelation_IN2(c.IN2);
        }
        TRELErrors errors;
        bool result = !c.Passes;
        EXPECT_EQ(Check(result, errors), c.Passes ? "" : "wrong 1/14;");
        EXPECT_EQ(result, c.Passes);
        if (!c.Passes) {
            EXPECT_EQ(
                errors.m_listCoorelationWrong[0]->m_strErrorMsg,
                "REL pre-release with Loop Number: 1, and Address: 14 is not \r\nin any Correlation Group with "
                "Reset-Restore setting.\r\n");
        }
    }
    // Without a releasing module there is nothing to check.
    for (int addr = 10; addr <= 14; ++addr)
        List.DeleteDevice(1, addr, true);
    TRELErrors errors;
    EXPECT_TRUE(Check_REL_Configuration(List, Host, errors));
}

// The first half is the one whose byte-reversed packed serial number is even: it takes its partner
// on the same loop as child and gives it its start address (here the halves lie at 25 and 20).
TEST_F(KAVDeviceRelations, DualAddressHalvesArePairedByTheirSerialNumbers)
{
    const QString one = GetPartnerSerialNumber("4000000017");
    const QString other = GetPartnerSerialNumber(one);
    ASSERT_EQ(GetPartnerSerialNumber(other), one);
    const bool oneIsFirst = (SwapLongWord(PackSerialNumber(one)) & 1) == 0;
    const QString first = oneIsFirst ? one : other;
    const QString second = oneIsFirst ? other : one;
    TPropDevice *d20 = List.AddDevice(1, 20, KOVA_M22, true, 1);
    TPropDevice *d25 = List.AddDevice(1, 25, KOVA_M22, true, 1);
    TPropDevice *lone = List.AddDevice(1, 30, KOVA_M22, true, 1);
    TPropDevice *unpackable = List.AddDevice(1, 31, KOVA_M22, true, 1);
    ASSERT_TRUE(d20 && d25 && lone && unpackable);
    d20->SetSerial_Number(second);
    d25->SetSerial_Number(first);
    lone->SetSerial_Number(GetPartnerSerialNumber("4100000017"));
    lone->SetChild_Address(7);
    unpackable->SetSerial_Number("X");
    // A model table that cannot be read stops everything first.
    EXPECT_THROW(MatchDualAddressDevices(List, Dir.filePath("missing.XML")), EQeltError);
    EXPECT_EQ(d20->GetParent_Address(), 0);

    MatchDualAddressDevices(List, Folder.Files.ModelsFile());
    EXPECT_EQ(d25->GetChild_Address(), 20);
    EXPECT_EQ(d25->GetParent_Address(), 0);
    EXPECT_EQ(d20->GetParent_Address(), 25);
    EXPECT_EQ(d20->GetChild_Address(), 0);
    EXPECT_EQ(d20->GetStart_Address(), 25);
    EXPECT_EQ(d25->GetStart_Address(), 25);
    EXPECT_EQ(lone->GetChild_Address(), 7); // no partner on the loop: as it was
    EXPECT_EQ(lone->GetStart_Address(), 30);
    EXPECT_EQ(unpackable->GetStart_Address(), 31);
}

TEST_F(KAVDeviceRelations, InputCountsAreRecountedFromDevicesZonesAndSystemEvents)
{
    TPropDevice *d = List.AddDevice(1, 3, KOVA_VM29, true, 1);
    ASSERT_NE(d, nullptr);
    d->SetCorrelation_IN1("20"); // bit 5
    d->SetCorrelation_IN2("20");
    Host.Zones[3]->SetCorrelation_IN1("21");                                                   // bits 0 and 5
    Host.Events[140]->SetCorrelation_IN2("4000000000000000000000000000000000000000000000000"); // bit 194
    Host.Correlations[199]->InputCount = 9;                                                    // stale
    Host.Correlations[0]->InputCount = 4;

    CalcCorrelationInputCount(List, Host);
    EXPECT_EQ(Host.Correlations[5]->InputCount, 3);
    EXPECT_EQ(Host.Correlations[0]->InputCount, 1);
    EXPECT_EQ(Host.Correlations[194]->InputCount, 1);
    EXPECT_EQ(Host.Correlations[199]->InputCount, 0);
    EXPECT_EQ(Host.Correlations[6]->InputCount, 0);
}

} // namespace
