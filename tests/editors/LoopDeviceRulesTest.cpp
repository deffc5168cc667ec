// The loop-device editing rules on real panel objects: adding single, paired, six-address and DZQ
// devices, deleting with the rest of a module, moving devices and modules as one, serial numbers,
// the type, serial and alternate-operation updates and the grid geometry.
#include "devices/DefaultDevicesComponent.h"
#include "devices/EventNotification.h"
#include "devices/LoopDeviceRules.h"
#include "devices/PropDetector.h"
#include "devices/PropModule.h"
#include "editors/LoopDeviceEditing.h"
#include "editors/LoopDeviceSerial.h"
#include "editors/PropEditorModel.h"
#include "sim/SimKAVWorld.h"
#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace {

class LoopDeviceRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(World.Valid(error)) << error.toStdString();
        Panel = World.NewPanel(WXLC, 22, 2, QStringLiteral("Rules"), error);
        ASSERT_TRUE(Panel) << error.toStdString();
        Editing = std::make_unique<TLoopDeviceEditing>(*Panel, World.Catalogue(), Prompt, KAV_NRV);
    }

    TPropDevice *At(int aAddr) { return Panel->GetDeviceByAddr(1, aAddr); }
    // The addresses of loop 1 holding a device, ascending.
    QList<int> Addresses()
    {
        QList<int> out;
        for (int i = 0; i < Panel->GetNumDevices(1); ++i)
            out << Panel->GetDevice(1, i)->GetDevice_Address();
        return out;
    }
    static QList<int> Span(int aFirst, int aLast)
    {
        QList<int> out;
        for (int a = aFirst; a <= aLast; ++a)
            out << a;
        return out;
    }
    TPropDevice *Add(int aAddr, TDeviceModel aModel, int aQuantity = 1)
    {
        return Editing->Add(Modules, aAddr, aModel, aQuantity);
    }

    sim::TKAVWorld World{KAV_NRV};
    std::unique_ptr<TKAVPanel> Panel;
    TScriptedPrompt Prompt;
    std::unique_ptr<TLoopDeviceEditing> Editing;
    // The module page of loop 1 on a WXLC panel: addresses 126 … 250.
    const TLoopGridRange Modules{1, 126, 250};
};

TEST_F(LoopDeviceRules, AddingPlacesSinglesPairsAndChecksTheRoomFirst)
{
    // Three singles at 130 while 132 is taken: nothing added.
    ASSERT_TRUE(Add(132, KOVA_VM29));
    EXPECT_EQ(Add(130, KOVA_VM29, 3), nullptr);
    EXPECT_EQ(Editing->LastError(), "Need 3 empty slot for this operation");
    EXPECT_EQ(Addresses(), QList<int>{132});

    // Three singles at 140: consecutive, each its own start, with its first message line.
    TPropDevice *last = Add(140, KOVA_VM29, 3);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetDevice_Address(), 142);
    EXPECT_EQ(Addresses(), (QList<int>{132, 140, 141, 142}));
    EXPECT_EQ(At(141)->GetStart_Address(), 141);
    EXPECT_EQ(At(141)->GetMessage_Line_1(), "Loop 1 Device 141");
    EXPECT_EQ(At(141)->GetCard_Address(), 1);

    // Two two-address modules at 150: parents 150 and 152, children 151 and 153.
    ASSERT_EQ(World.Catalogue().GetDefaultDevice(KOVA_M22)->GetNumberAddresses(), 2);
    ASSERT_TRUE(Add(150, KOVA_M22, 2)) << Editing->LastError().toStdString();
    for (const int parent : {150, 152}) {
        ASSERT_TRUE(At(parent) && At(parent + 1));
        EXPECT_EQ(At(parent)->GetParent_Address(), 0);
        EXPECT_EQ(At(parent)->GetChild_Address(), parent + 1);
        EXPECT_EQ(At(parent + 1)->GetParent_Address(), parent);
        EXPECT_EQ(At(parent + 1)->GetChild_Address(), 0);
        EXPECT_EQ(At(parent + 1)->GetStart_Address(), parent);
    }

    // The last addresses of the grid: a pair at 250 would need 251.
    EXPECT_EQ(Add(250, KOVA_M22), nullptr);
    EXPECT_EQ(Editing->LastError(), "Need 2 empty slot for this operation");
    // A quantity past the grid is clamped to its size, then refused for room.
    EXPECT_EQ(Add(126, KOVA_VM29, 100000), nullptr);
    EXPECT_EQ(Editing->LastError(), "Need 125 empty slot for this operation");
    // A model the catalogue lacks: a clear error, nothing added.
    const int count = Panel->GetNumDevices(1);
    EXPECT_EQ(Add(200, KOVA_M10), nullptr);
    EXPECT_FALSE(Editing->LastError().isEmpty());
    EXPECT_EQ(Panel->GetNumDevices(1), count);
}

TEST_F(LoopDeviceRules, DZQModulesFillEighteenAddressesEach)
{
    ASSERT_TRUE(Add(130, KOVA_DZQ_NAC, 2)) << Editing->LastError().toStdString();
    EXPECT_EQ(Addresses(), Span(130, 165));
    for (const int a : Span(130, 145) + Span(148, 163))
        EXPECT_EQ(At(a)->GetModel(), KOVA_DZQ_IPT) << a;
    for (const int a : {146, 147, 164, 165})
        EXPECT_EQ(At(a)->GetModel(), KOVA_DZQ_NAC) << a;
    EXPECT_EQ(At(140)->GetStart_Address(), 130);
    EXPECT_EQ(DZQModuleStart(*Panel, 1, *At(147)), 130);
    EXPECT_EQ(DZQModuleStart(*Panel, 1, *At(150)), 148);
    EXPECT_EQ(DZQModuleStart(*Panel, 1, *At(165)), 148);

    // Too little room for two more: the message counts both modules.
    EXPECT_EQ(Add(220, KOVA_DZQ_NAC, 2), nullptr);
    EXPECT_EQ(Editing->LastError(), "Need 36 empty slot for this operation");
    EXPECT_EQ(Panel->GetNumDevices(1), 36);

    // Deleting any address of a module removes its 18 addresses and no more.
    ASSERT_TRUE(Editing->DeleteDevices(Modules, {155}, true));
    EXPECT_EQ(Addresses(), Span(130, 147));
    Prompt.Answers.push_back(TPromptAnswer::paYes);
    ASSERT_TRUE(Editing->DeleteDevices(Modules, {146}, false));
    EXPECT_TRUE(Addresses().isEmpty());
}

TEST_F(LoopDeviceRules, AnEleventhReleasingModuleIsRefused)
{
    ASSERT_EQ(World.Catalogue().GetDefaultDevice(KOVA_REL)->GetNumberAddresses(), 6);
    ASSERT_TRUE(Add(126, KOVA_REL, 10)) << Editing->LastError().toStdString();
    EXPECT_EQ(Panel->GetNumDevices(1), 60);
    // Pairs within the module, one start for all six.
    EXPECT_EQ(At(128)->GetChild_Address(), 129);
    EXPECT_EQ(At(129)->GetParent_Address(), 128);
    EXPECT_EQ(At(131)->GetStart_Address(), 126);
    EXPECT_EQ(Add(200, KOVA_REL), nullptr);
    EXPECT_EQ(Editing->LastError(), "Maximum of 10 REL modules can be added to Loop 1");
    // Deleting one address of a releasing module deletes its block.
    Prompt.Answers.push_back(TPromptAnswer::paYes);
    ASSERT_TRUE(Editing->DeleteDevices(Modules, {134}, false));
    EXPECT_EQ(Panel->GetNumDevices(1), 54);
    EXPECT_FALSE(At(132));
    EXPECT_FALSE(At(137));
    EXPECT_TRUE(At(138));
}

TEST_F(LoopDeviceRules, DeletingAskedAboutAModuleAndRemovesBothHalves)
{
    ASSERT_TRUE(Add(150, KOVA_M22, 2));
    // No keeps everything.
    Prompt.Answers.push_back(TPromptAnswer::paNo);
    EXPECT_FALSE(Editing->DeleteDevices(Modules, {153}, false));
    EXPECT_EQ(Addresses(), Span(150, 153));
    EXPECT_EQ(Prompt.Asked.last(),
              "Deletion of single address will lead to deletion of all addresses associated with the module. Do "
              "you wish to proceed?");
    // Yes on the child half removes the pair, the other pair stays.
    Prompt.Answers.push_back(TPromptAnswer::paYes);
    EXPECT_TRUE(Editing->DeleteDevices(Modules, {153}, false));
    EXPECT_EQ(Addresses(), Span(150, 151));
    // A single device is not asked about; addresses outside the grid are ignored.
    ASSERT_TRUE(Add(170, KOVA_VM29));
    const int asked = int(Prompt.Asked.size());
    EXPECT_TRUE(Editing->DeleteDevices(Modules, {170, 20, 999}, false));
    EXPECT_EQ(Prompt.Asked.size(), asked);
    EXPECT_FALSE(At(170));
}

TEST_F(LoopDeviceRules, MovingChecksEveryTargetAndMovesAModuleAsOne)
{
    ASSERT_TRUE(Add(150, KOVA_M22));
    ASSERT_TRUE(Add(160, KOVA_VM29));
    // A single onto a taken address, or outside the grid.
    EXPECT_FALSE(Editing->ChangeDeviceAddress(Modules, 160, 151));
    EXPECT_EQ(Editing->LastError(), "Cannot move device to an existing address");
    EXPECT_FALSE(Editing->ChangeDeviceAddress(Modules, 160, 251));
    EXPECT_TRUE(At(160));
    ASSERT_TRUE(Editing->ChangeDeviceAddress(Modules, 160, 170));
    EXPECT_EQ(At(170)->GetStart_Address(), 170);

    // A pair down by one, only the address below free: moved, links follow.
    ASSERT_TRUE(Add(148, KOVA_VM29));
    ASSERT_TRUE(Editing->ChangeDeviceAddress(Modules, 151, 149)); // from its child half
    EXPECT_EQ(Addresses(), (QList<int>{148, 149, 150, 170}));
    EXPECT_EQ(At(149)->GetChild_Address(), 150);
    EXPECT_EQ(At(150)->GetParent_Address(), 149);
    EXPECT_EQ(At(150)->GetStart_Address(), 149);

    // A six-address module onto a block with one taken address: refused, nothing moved.
    ASSERT_TRUE(Add(200, KOVA_REL));
    EXPECT_FALSE(Editing->ChangeDeviceAddress(Modules, 200, 166));
    EXPECT_EQ(Editing->LastError(), "Cannot move device to an existing address");
    EXPECT_EQ(Addresses(), (QList<int>{148, 149, 150, 170} + Span(200, 205)));
    // Too near the end of the grid.
    EXPECT_FALSE(Editing->ChangeDeviceAddress(Modules, 200, 246));
    EXPECT_EQ(Editing->LastError(), "Need 6 empty slot for this operation");
    // Overlapping move up by two: the block moves whole, the pairs re-linked.
    ASSERT_TRUE(Editing->ChangeDeviceAddress(Modules, 203, 202));
    EXPECT_EQ(Addresses(), (QList<int>{148, 149, 150, 170} + Span(202, 207)));
    EXPECT_EQ(At(204)->GetChild_Address(), 205);
    EXPECT_EQ(At(205)->GetParent_Address(), 204);
    EXPECT_EQ(At(207)->GetStart_Address(), 202);
    EXPECT_EQ(At(207)->GetMessage_Line_1(), "Loop 1 Device 205") << "the message lines are the user's";

    // A block with an empty address inside is refused whole.
    Panel->DeleteDevice(1, 204, true);
    EXPECT_FALSE(Editing->ChangeDeviceAddress(Modules, 202, 220));
    EXPECT_EQ(Editing->LastError(), "Cannot move device to an existing address");
    EXPECT_TRUE(At(202) && At(207));
}

TEST_F(LoopDeviceRules, ADZQModuleMovesWhole)
{
    ASSERT_TRUE(Add(130, KOVA_DZQ_NAC));
    EXPECT_FALSE(Editing->ChangeDeviceAddress(Modules, 140, 240));
    EXPECT_EQ(Editing->LastError(), "Need 18 empty slot for this operation");
    ASSERT_TRUE(Editing->ChangeDeviceAddress(Modules, 140, 200));
    EXPECT_EQ(Addresses(), Span(200, 217));
    EXPECT_EQ(At(216)->GetModel(), KOVA_DZQ_NAC);
    EXPECT_EQ(At(210)->GetStart_Address(), 200);
}

TEST(LoopDeviceSerial, NextSerialNumberAndCheck)
{
    const struct
    {
        const char *Serial, *Next;
    } cases[] = {
        {"1234567890", "1234567901"},
        {"0000000000", "0000000000"},
        {"0999999999", "1000000007"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NextSerialNumber(QString::fromLatin1(c.Serial)), QString::fromLatin1(c.Next)) << c.Serial;
}

TEST_F(LoopDeviceRules, SerialNumbersAreCheckedAndPropagated)
{
    ASSERT_TRUE(Add(150, KOVA_M22));
    TPropDevice &parent = *At(150);
    const QString family = QString::number(parent.GetFamily_Type());
    const struct
    {
        QString Serial;
        bool Valid;
        const char *Message;
    } cases[] = {
        {QStringLiteral("0000000000"), true, ""},
        {family + QStringLiteral("1234567"), false, ""}, // nine digits: silent
        {family + QStringLiteral("12345671"), false, "Serial Number contains bad check digit!"},
    };
    for (const auto &c : cases) {
        parent.SetSerial_Number(c.Serial);
        const TSerialCheck check = CheckSerialNumber(parent, true);
        EXPECT_EQ(check.Valid, c.Valid) << c.Serial.toStdString();
        EXPECT_EQ(check.Message, QString::fromLatin1(c.Message)) << c.Serial.toStdString();
    }
    // A good serial passes to the child half through the update rule.
    QString good = family + QStringLiteral("1234567");
    good += QString::number(SerialCheckDigit(good));
    parent.SetSerial_Number(good);
    bool grid = false;
    EXPECT_TRUE(Editing->DeviceUpdated(parent, QStringLiteral("Serial_Number"), grid));
    EXPECT_EQ(Editing->LastError(), QString());
    EXPECT_EQ(At(151)->GetSerial_Number(), NextSerialNumber(good));
}

TEST(LoopDeviceLayout, GridsRowsAndModels)
{
    EXPECT_EQ(GridDeviceCount(WXLB, 250), 125);
    EXPECT_EQ(GridDeviceCount(QYXE, 127), 127);
    EXPECT_EQ(GridRowAddress(QYXF, 125, 2, 1), 201);
    EXPECT_EQ(GridRowAddress(QYXF, 125, 2, 2), 202);
    EXPECT_EQ(GridRowAddress(WXLB, 250, 4, 1), 126);
    EXPECT_EQ(GridRowAddress(WXLB, 250, 4, 125), 250);
    EXPECT_EQ(GridRowAddress(WXLB, 250, 3, 125), 125);
    EXPECT_EQ(GridAddressRow(WXLB, 250, 2, 125), 0);
    EXPECT_EQ(GridAddressRow(WXLB, 250, 2, 126), 1);
    EXPECT_EQ(GridAddressRow(WXLB, 250, 2, 251), 0);
    for (const TPanelType single : {QYXD, QYXE, ZFRA, ZFRB, WXLA, PVNA})
        EXPECT_TRUE(SingleGridPerLoop(single)) << EnumName(single).toStdString();
    for (const TPanelType split : {QYXF, WXLB, WXLC, PVNB, PVNC})
        EXPECT_FALSE(SingleGridPerLoop(split)) << EnumName(split).toStdString();
    EXPECT_TRUE(ModelExcludedOnPanel(QYXE, 92));
    EXPECT_FALSE(ModelExcludedOnPanel(QYXE, 75));
    EXPECT_TRUE(ModelExcludedOnPanel(PVNB, 84));
    EXPECT_FALSE(ModelExcludedOnPanel(WXLB, 84));
    EXPECT_FALSE(ModelExcludedOnPanel(WXLC, 78));
    // Widths from W = 1000: 61, 90, the rest less 25, 200, 200.
    EXPECT_EQ(DeviceGridColumnWidths(1000), (QList<int>{61, 90, 424, 200, 200}));
}

TEST(LoopDeviceLayout, CorrelationGroupList)
{
    EXPECT_EQ(GetCorrelationGroupList(QString()), QString());
    EXPECT_EQ(GetCorrelationGroupList(QStringLiteral("0000")), QString());
    EXPECT_EQ(GetCorrelationGroupList(QStringLiteral("1010001")), "1,3,7");
    const QString list = GetCorrelationGroupList(QString(40, u'1'));
    const QStringList lines = list.split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 1);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].length(), 75) << i;
        if (i + 1 < lines.size()) {
            EXPECT_TRUE(lines[i].endsWith(u',')) << i;
        }
    }
    EXPECT_EQ(QString(list).remove(QStringLiteral("\r\n")).split(u',').size(), 40);
}

} // namespace

namespace {

TEST_F(LoopDeviceRules, AlternateOperationOfTheHeatSupervisorySmokeTypes)
{
    const TLoopGridRange detectors{1, 1, 125};
    TPropDevice *d = Editing->Add(detectors, 5, KOVA_VQ12, 1);
    ASSERT_TRUE(d) << Editing->LastError().toStdString();
    const struct
    {
        TDeviceTypes Type;
        TNoYes Alt;
        int Input, Input3, Personality;
    } cases[] = {
        {dtHeat_Supv_Smoke_Latching, Yes, 1, 0, 1},
        {dtHeat_Supv_Smoke_Latching, No, 3, 79, 50},
        {dtHeat_Supv_Smoke_Non_Latching, No, 3, 79, 51},
    };
    for (const auto &c : cases) {
        d->SetDevice_Type(c.Type);
        d->SetAltOperation(c.Alt);
        bool grid = false;
        Editing->DeviceUpdated(*d, QStringLiteral("AltOperation"), grid);
        EXPECT_EQ(d->GetAlt_Input_Type(), c.Input) << c.Type;
        EXPECT_EQ(d->GetAlt_Input_3_Type(), c.Input3) << c.Type;
        EXPECT_EQ(d->GetAlt_Personality(), c.Personality) << c.Type;
    }
    // Another type keeps its values.
    d->SetDevice_Type(dtSmoke);
    d->SetAlt_Personality(7);
    bool grid = false;
    Editing->DeviceUpdated(*d, QStringLiteral("AltOperation"), grid);
    EXPECT_EQ(d->GetAlt_Personality(), 7);
}

TEST_F(LoopDeviceRules, ConfirmationsBeforeATypeOrBaseChange)
{
    ASSERT_TRUE(Add(130, KOVA_VM29));
    TPropDevice &module = *At(130);
    module.SetZone(0b100); // zone 3
    bool abort = false;
    Prompt.Answers.push_back(TPromptAnswer::paNo);
    Editing->BeforeDeviceTypeChange(&module, dtRemote_Drill, abort);
    EXPECT_TRUE(abort);
    ASSERT_FALSE(Prompt.Asked.isEmpty());
    EXPECT_TRUE(Prompt.Asked.last().endsWith("at address 130 will be removed from Zone 3. Continue?"))
        << Prompt.Asked.last().toStdString();
    // Not in a zone: nobody is asked.
    module.SetZone(0);
    abort = false;
    const int asked = int(Prompt.Asked.size());
    Editing->BeforeDeviceTypeChange(&module, dtRemote_Drill, abort);
    EXPECT_FALSE(abort);
    EXPECT_EQ(Prompt.Asked.size(), asked);

    auto *detector = dynamic_cast<TPropDetector *>(Editing->Add({1, 1, 125}, 5, KOVA_VQ11, 1));
    ASSERT_TRUE(detector);
    detector->SetBase(Relay);
    detector->SetCorrelation_OUT(QStringLiteral("4"));
    Prompt.Answers.push_back(TPromptAnswer::paNo);
    abort = false;
    Editing->BeforeBaseTypeChange(detector, Standard, abort);
    EXPECT_TRUE(abort);
    EXPECT_TRUE(
        Prompt.Asked.last().endsWith("Base Type will be removed from its current Correlation output. Continue?"));
    // To a sounder base the correlation stays: no question.
    abort = false;
    Editing->BeforeBaseTypeChange(detector, Sounder, abort);
    EXPECT_FALSE(abort);
}

} // namespace

namespace {

// A type change re-derives the Active row from the new type; the dual-function types report to the
// first account and every IP account.
TEST_F(LoopDeviceRules, ATypeChangeRoutesTheActiveEventAnew)
{
    TPropDevice *d = Editing->Add({1, 1, 125}, 5, KOVA_VQ12, 1);
    ASSERT_TRUE(d);
    Editing->RememberDeviceType(d->GetDevice_Type());
    for (const TDeviceTypes type : {dtSmoke_Heat, dtHeat_Smoke_Alarm}) {
        d->SetDevice_Type(type);
        bool grid = false;
        Editing->DeviceUpdated(*d, QStringLiteral("Device_Type"), grid);
        EXPECT_TRUE(grid);
        TPropNotification &active = *d->GetEventNotification(1);
        const TEventNotificationRec rec = GetDeviceTypeEventNotification(type);
        EXPECT_EQ(active.GetPropValue(u"CID"), rec.CID) << type;
        if (type == dtHeat_Smoke_Alarm) {
            EXPECT_EQ(active.GetPropValue(u"Telco_Account"), "atAccount_1");
            EXPECT_EQ(active.GetPropValue(u"IP_Account"), "1,2,3,4,5,6,7,8");
        }
    }
}

// A serial typed on the first input of a DZQ module numbers the other 15 inputs on, and the outputs
// take the output family's digits.
TEST_F(LoopDeviceRules, ADZQSerialNumbersTheWholeModule)
{
    ASSERT_TRUE(Add(130, KOVA_DZQ_NAC));
    TPropDevice &first = *At(130);
    QString serial = QString::number(first.GetFamily_Type()) + QStringLiteral("0000010");
    serial += QString::number(SerialCheckDigit(serial));
    first.SetSerial_Number(serial);
    bool grid = false;
    Editing->DeviceUpdated(first, QStringLiteral("Serial_Number"), grid);
    QString expected = serial;
    for (int a = 131; a <= 145; ++a) {
        expected = NextSerialNumber(expected);
        EXPECT_EQ(At(a)->GetSerial_Number(), expected) << a;
    }
    const QString output = At(146)->GetSerial_Number();
    EXPECT_TRUE(output.startsWith(QString::number(At(146)->GetFamily_Type()))) << output.toStdString();
    EXPECT_EQ(At(147)->GetSerial_Number(), NextSerialNumber(output));
}

} // namespace
