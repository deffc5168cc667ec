// Internal point records of loop 0 on a stand-alone panel: dispatch by category, type codes both
// ways, notification rows, the version rules, points the panel lacks and bad records.
#include "panels/KAVInternalPoint.h"

#include "devices/ConfiguredDevice.h"
#include "foundation/QeltError.h"

#include "KAVBlockFixture.h"

#include <gtest/gtest.h>

using namespace qelttest;

namespace {

// Each test gets its own panel and rig, so settings and notes of one test do not reach the next.
// Built goes from settings to a record and Received makes a record to decode, which lets a test
// check one direction apart from the other.
class InternalPoints : public ::testing::Test
{
protected:
    // The record of a point, read back through the record object.
    std::unique_ptr<TConfiguredDevice> Built(int aCategory, int aAddress, int aIndex, bool aFirst = false)
    {
        // The record is made at the panel's current version because the length of the bytes
        // depends on it: 247 at version 22, 237 at version 15. A test must therefore set the
        // version before it calls Built or Received.
        auto record = std::make_unique<TConfiguredDevice>(P.Panel.GetDatabase_Version().toInt());
        QString error;
        EXPECT_TRUE(
            record->ReadStream(EncodeInternalPoint(Rig.Context, aCategory, aAddress, aIndex, aFirst), error));
        return record;
    }
    // A record of the panel's version with a type code and label.
    QByteArray Received(quint32 aType, const QByteArray &aLabel = {})
    {
        TConfiguredDevice record(P.Panel.GetDatabase_Version().toInt());
        record.SetDeviceType(aType);
        record.SetDeviceLabel(aLabel);
        return record.Data();
    }

    class TTemplatePanel : public TFakeBlockPanel
    {
    public:
        // Answers for a single row key, event number 4001 followed by block number 1. For other
        // keys it returns false and leaves aLCD as it was, so just that row takes its LCD from the
        // template.
        bool TemplateEventLCD(const QString &aKey, QString &aLCD) override
        {
            if (aKey != QLatin1String("40011"))
                return false;
            aLCD = QStringLiteral("yes");
            return true;
        }
    } P;
    // Declared after P because it is built from P, and members are initialised in the order of
    // their declaration.
    TBlockRig Rig{P};
};

} // namespace

TEST_F(InternalPoints, SystemEventsByCategoryAndIndex)
{
    // The event of a point is (category + 1) * 1000 + index + 1: category 3 with index 4 gives
    // 4005, category 0 with index 4 gives 1005. Category 4 with index 5 further down needs 5006,
    // which is not added.
    P.AddEvent(4005, {"Active"}).SetDescription(QStringLiteral("Door"));
    P.AddEvent(1005, {"Active"}).SetDescription(QStringLiteral("Power"));
    auto r = Built(3, 120, 4, true);
    EXPECT_EQ(r->GetDeviceType(), 76u);
    EXPECT_EQ(r->GetDeviceAddr(), 120u);
    // 12 is there because Built was called with aFirst true; the next record, made without it, has
    // 0 in the same place.
    EXPECT_EQ(r->GetUserKeyAssociation(), 12u);
    EXPECT_EQ(r->GetDeviceLabel(), QByteArray("Door").leftJustified(40, ' ') + '\0');
    r = Built(0, 7, 4);
    EXPECT_EQ(r->GetDeviceType(), 77u);
    EXPECT_EQ(r->GetUserKeyAssociation(), 0u);
    EXPECT_TRUE(r->GetDeviceLabel().startsWith("Power "));
    // An event the panel lacks: address, all-ones type, nothing else, no note.
    r = Built(4, 9, 5);
    EXPECT_EQ(r->GetDeviceType(), 0xFFFFFFFFu);
    EXPECT_TRUE(Rig.Context.Notes.isEmpty());

    EXPECT_EQ(Rig.Copy(TBlockCopyFolder::Downloaded, "Device_3_120_4.bin").size(), 0)
        << "no copy from the encoder";
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    // This is the call that writes the copy: the same point, now saved to a stream, has a file
    // equal to it byte for byte.
    SaveLoop0DeviceToStream(Rig.Context, 3, 120, 4, stream, false);
    EXPECT_EQ(Rig.Copy(TBlockCopyFolder::Downloaded, "Device_3_120_4.bin"), stream.data());
}

TEST_F(InternalPoints, TheSixThousandNineRuleOnlyDecodesOldPanels)
{
    TPropKAVEvent &e6002 = P.AddEvent(6002);
    TPropKAVEvent &e6009 = P.AddEvent(6009);
    // Index 1 of category 5 stands for event 6002. A version 14 record puts its label into 6009
    // instead, while at version 15 it goes to 6002.
    for (const char *version : {"14", "15"}) {
        P.Panel.SetDatabase_Version(QLatin1String(version));
        DecodeInternalPoint(Rig.Context, 5, 40, 1, Received(76, "Ground  "));
    }
    EXPECT_EQ(e6009.GetDescription(), QStringLiteral("Ground")) << "version 14, trailing blanks dropped";
    EXPECT_EQ(e6002.GetDescription(), QStringLiteral("Ground")) << "version 15";
    // e6009 still says "Ground", so a label that starts with "Built" can only have come from 6002.
    e6002.SetDescription(QStringLiteral("Built"));
    P.Panel.SetDatabase_Version(QStringLiteral("14"));
    EXPECT_TRUE(Built(5, 40, 1)->GetDeviceLabel().startsWith("Built")) << "the builder always uses 6002";
}

TEST_F(InternalPoints, TypeCodesBothWays)
{
    TPropKAVNACZone &nac = P.NACs[1];
    TPropKAVAnnunciator &ann = P.Annunciators[2];
    TPropKAVZone &zone = *P.Zones[3];
    // Each case is set, encoded, reset and decoded again. Reset must leave a value other than the
    // one Check looks for, or a decoder that does nothing would pass. The correlation case has
    // neither and is checked after the loop.
    struct Case
    {
        const char *What;
        int Category, Index;
        std::function<void()> Set;
        quint32 Code;
        std::function<bool()> Check; // after decoding Code into a reset object
        std::function<void()> Reset;
    } cases[] = {
        {"latched NAC", 6, 1, [&] { nac.SetNAC_Type(ntContinuous_Non_Silenceable_Latched); }, 81,
         [&] { return nac.GetNAC_Type() == ntContinuous_Non_Silenceable_Latched; },
         [&] { nac.SetNAC_Type(ntCity_Tie); }},
        {"NAC ordinal 2", 6, 1, [&] { nac.SetNAC_Type(ntLumora_Non_Silenceable); }, 50,
         [&] { return nac.GetNAC_Type() == ntLumora_Non_Silenceable; }, [&] { nac.SetNAC_Type(ntCity_Tie); }},
        {"LED ne2", 8, 2, [&] { ann.SetAnnunciator_Type(LED), ann.SetExpanders(ne2); }, 72,
         [&] { return ann.GetAnnunciator_Type() == LED && ann.GetExpanders() == ne2; },
         [&] { ann.SetAnnunciator_Type(Off); }},
        {"annunciator off", 8, 2, [&] { ann.SetAnnunciator_Type(Off), ann.SetExpanders(ne1); }, 63,
         [&] { return ann.GetAnnunciator_Type() == Off && ann.GetExpanders() == ne0; },
         [&] { ann.SetAnnunciator_Type(LCD); }},
        {"water flow zone", 9, 3, [&] { zone.SetZone_Type(szWaterFlow); }, 1,
         [&] { return zone.GetZone_Type() == szWaterFlow; }, [&] { zone.SetZone_Type(szAlarm); }},
        {"monitor zone", 9, 3, [&] { zone.SetZone_Type(szMonitor); }, 3,
         [&] { return zone.GetZone_Type() == szMonitor; }, [&] { zone.SetZone_Type(szAlarm); }},
        {"VQB printer", 7, 0, [&] { P.Printer.SetDeviceType(ptVQBUnsupervised); }, 90,
         [&] { return P.Printer.GetDeviceType() == ptVQBUnsupervised; }, [&] { P.Printer.SetDeviceType(ptNone); }},
        {"correlation", 10, 7, [&] { P.Correlations[7]->SetDelay(300); }, 3, [&] { return true; }, [] {}},
    };
    // "Annunciator off" does not come back as it was set: ne1 is not carried by code 63, so
    // decoding gives ne0.
    for (const Case &c : cases) {
        c.Set();
        const QByteArray sent = EncodeInternalPoint(Rig.Context, c.Category, 1, c.Index, false);
        TConfiguredDevice record(22);
        QString error;
        ASSERT_TRUE(record.ReadStream(sent, error));
        if (c.Category != 10) { // a correlation record clears its device part
            EXPECT_EQ(record.GetDeviceType(), c.Code) << c.What;
        }
        c.Reset();
        DecodeInternalPoint(Rig.Context, c.Category, 1, c.Index, sent);
        EXPECT_TRUE(c.Check()) << c.What;
    }
    // The delay was not reset, so this shows that decoding its own record neither clears nor cuts
    // it. Held in a single byte, 300 would have become 44.
    EXPECT_EQ(P.Correlations[7]->GetDelay(), 300);

    // The meaning of code 90 depends on the version: ptVQBUnsupervised in the case above,
    // ptPrinterUnsupervised at version 20. The version is set before Received so that record and
    // panel agree.
    P.Panel.SetDatabase_Version(QStringLiteral("20"));
    DecodeInternalPoint(Rig.Context, 7, 1, 0, Received(90));
    EXPECT_EQ(P.Printer.GetDeviceType(), ptPrinterUnsupervised);
    nac.SetNAC_Type(ntCoder_Basic);
    DecodeInternalPoint(Rig.Context, 6, 1, 1, Received(200));
    EXPECT_EQ(nac.GetNAC_Type(), ntCoder_Basic) << "a code of no type keeps the type";
    EXPECT_EQ(Rig.Context.Notes.size(), 1);
}

TEST_F(InternalPoints, RowsGoToTheBlocksTheirNamesSelect)
{
    // The first two names differ only in case. "Alarm Verify" selects the verify block, while
    // "alarm verify" is not recognised as that name and lands in the active block.
    TPropKAVEvent &event = P.AddEvent(4001, {"Alarm Verify", "alarm verify", "Trouble"});
    TPropNotification &verify = *event.GetEventNotification(1);
    verify.SetTelco_Account(atAccount_1_2);
    verify.SetIP_Account(QStringLiteral("2,8"));
    verify.SetCID(QStringLiteral("118"));
    verify.SetLCD(No);
    TPropNotification &lower = *event.GetEventNotification(2);
    lower.SetIP_Account(QStringLiteral("None"));
    lower.SetPrinter(Yes);
    auto r = Built(3, 1, 0);
    // 0xE0 is 0x20 for reporting to IP accounts plus 0xC0 for atAccount_1_2. The LCD set to No
    // adds no bit.
    EXPECT_EQ(r->ReportingConfigs(daVerify).GetDeviceReportOptionBits(), 0xE0u);
    EXPECT_EQ(r->ReportingConfigs(daVerify).GetDeviceCID(), 118u);
    // 65 is 64 + 1, one bit for each of the accounts 2 and 8.
    EXPECT_EQ(r->GetReportingIPAccounts(daVerify), 65u);
    EXPECT_EQ(r->ReportingConfigs(daActive).GetDeviceReportOptionBits(), 0x08u) << "names compare with case";
    EXPECT_EQ(r->GetReportingIPAccounts(daActive), 0u);

    // The template's LCD of row "40011" (event 4001, block 0 + 1) replaces the row's.
    const QByteArray sent = EncodeInternalPoint(Rig.Context, 3, 1, 0, false);
    // Set to No after encoding, so the Yes found below cannot be a leftover and must come from
    // TemplateEventLCD.
    lower.SetLCD(No);
    DecodeInternalPoint(Rig.Context, 3, 1, 0, sent);
    EXPECT_EQ(verify.GetIP_Account(), QStringLiteral("2,8"));
    EXPECT_EQ(verify.GetCID(), QStringLiteral("118"));
    EXPECT_EQ(lower.GetLCD(), Yes);
    EXPECT_EQ(verify.GetLCD(), No);

    // Up to version 14 the row shows only that it reports to IP accounts.
    P.Panel.SetDatabase_Version(QStringLiteral("14"));
    TConfiguredDevice old(14);
    // The flag 0x20 comes without a list of accounts, so the decoder replaces "2,8" with the
    // stand-by list "1,".
    old.ReportingConfigs(daVerify).SetDeviceReportOptionBits(0x20);
    DecodeInternalPoint(Rig.Context, 3, 1, 0, old.Data());
    EXPECT_EQ(verify.GetIP_Account(), QStringLiteral("1,"));
}

TEST_F(InternalPoints, NACRowsTakeTheDisableTestAndTroubleBlocks)
{
    // Four rows of the same name show that the position decides here, not the name: rows 1, 2 and
    // 3 go to disable, test and trouble with the codes 101, 102 and 103.
    TPropKAVEvent &event = P.AddEvent(7001, {"Active", "Active", "Active", "Active"});
    for (int i = 1; i <= 4; ++i)
        event.GetEventNotification(i)->SetCID(QString::number(100 + i));
    P.NACs[0].SetMessage_Line_1(QStringLiteral("EAST"));
    P.NACs[0].SetMessage_Line_2(QStringLiteral("WING"));
    auto r = Built(6, 3, 0);
    EXPECT_EQ(r->ReportingConfigs(daDisable).GetDeviceCID(), 101u);
    EXPECT_EQ(r->ReportingConfigs(daTest).GetDeviceCID(), 102u);
    EXPECT_EQ(r->ReportingConfigs(daTrouble).GetDeviceCID(), 103u);
    EXPECT_EQ(r->ReportingConfigs(daActive).GetDeviceCID(), 0u) << "a fourth row is not sent";
    // Both message lines are padded to twenty characters and joined; left(40) leaves out what
    // follows them in the label.
    EXPECT_EQ(r->GetDeviceLabel().left(40), QByteArray("EAST                WING                "));
}

TEST_F(InternalPoints, PointsThePanelLacksAndBadRecords)
{
    // This is the last annunciator. Its text would change if index 8 were pulled back to the
    // nearest valid one.
    P.Annunciators[7].SetMessage_Line_1(QStringLiteral("KEEP"));
    struct Case
    {
        int Category, Index;
    } lacking[] = {{8, 8}, {6, 4}, {9, 32}, {10, 199}, {15, 0}, {7, 1}};
    for (const Case &c : lacking) {
        const auto r = Built(c.Category, 5, c.Index, true);
        // A correlation record clears its device part, type and user-key byte included.
        EXPECT_EQ(r->GetDeviceType(), c.Category == 10 ? 0u : 0xFFFFFFFFu) << c.Category;
        EXPECT_EQ(r->GetUserKeyAssociation(), c.Category == 10 ? 0u : 12u);
        DecodeInternalPoint(Rig.Context, c.Category, 5, c.Index, Received(70, "NEW"));
    }
    EXPECT_EQ(P.Annunciators[7].GetMessage_Line_1(), QStringLiteral("KEEP"));
    // Six cases, each noted once by the encoder and once by the decoder. A missing system event,
    // by contrast, is built without a note.
    ASSERT_EQ(Rig.Context.Notes.size(), 12);
    EXPECT_EQ(Rig.Context.Notes[0], QStringLiteral("Internal point ignored: category 8, address 5, index 8"));

    P.Annunciators[0].SetMessage_Line_1(QStringLiteral("KEEP"));
    // One byte short of the 247 of a whole record. The next call has the full length, so there the
    // version "1 6" is the cause of the failure.
    EXPECT_THROW(DecodeInternalPoint(Rig.Context, 8, 5, 0, Received(70).left(246)), EQeltError);
    P.Panel.SetDatabase_Version(QStringLiteral("1 6"));
    EXPECT_THROW(DecodeInternalPoint(Rig.Context, 8, 5, 0, QByteArray(247, 'A')), EQeltError);
    EXPECT_THROW(EncodeInternalPoint(Rig.Context, 8, 5, 0, false), EQeltError);
    EXPECT_EQ(P.Annunciators[0].GetMessage_Line_1(), QStringLiteral("KEEP"));
    EXPECT_TRUE(Rig.Copy(TBlockCopyFolder::Uploaded, "Device_8_5_0.bin").isEmpty());
}
