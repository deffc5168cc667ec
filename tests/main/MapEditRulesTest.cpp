// An edit of a configured device made from the loop map goes through the loop-device window's
// catalogue rules: the same edit made in the comparison and in the loop-device rules leaves the two
// configured panels alike (device-type defaults, for both halves of a module, serial numbers passed
// on).
#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDevice.h"
#include "diagnostics/ComparisonGrid.h"
#include "diagnostics/ComparisonPresenter.h"
#include "diagnostics/MappingEnvironment.h"
#include "editors/LoopDeviceEditing.h"
#include "editors/LoopDeviceSerial.h"
#include "main/MapEnvironment.h"
#include "sim/SimKAVWorld.h"
#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace {

class MapEditRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(World.Valid(error)) << error.toStdString();
        for (auto *panel : {&Expected, &Twin, &Actual}) {
            *panel = World.NewPanel(WXLC, 22, 1, QStringLiteral("P%1").arg(quintptr(panel) % 1000), error);
            ASSERT_TRUE(*panel) << error.toStdString();
        }
        // The same loop on every panel: two detectors and a two-address module.
        for (TKAVPanel *panel : {Expected.get(), Twin.get(), Actual.get()}) {
            TLoopDeviceEditing adding(*panel, World.Catalogue(), Prompt, KAV_NRV);
            ASSERT_TRUE(adding.Add({1, 1, 125}, 5, KOVA_VQ12, 2)) << adding.LastError().toStdString();
            ASSERT_TRUE(adding.Add({1, 126, 250}, 150, KOVA_M22, 1)) << adding.LastError().toStdString();
        }
        for (int address : {5, 6, 150, 151}) {
            TPropDevice &d = *Actual->GetDeviceByAddr(1, address);
            d.SetShort_Address(address);
            d.SetMapped(Yes);
            d.SetCommunicating(Yes);
        }
        TwinRules = std::make_unique<TLoopDeviceEditing>(*Twin, World.Catalogue(), Prompt, KAV_NRV);
        TMapEnvironment env = KAVMapEnvironment(*Expected, *Actual, KAV_NRV, false);
        SetMapEditRules(env, *Expected, World.Catalogue(), Prompt, KAV_NRV);
        Map = std::make_unique<TMapPresenter>(env, Prompt);
        Map->Show(7 + 77 * 3, 60);
        Map->SetMatchByIndex(1); // by address
        Comparison = std::make_unique<TComparisonPresenter>(*Map, Prompt);
    }

    // Clicks the map cell of aAddress and compares its pair.
    TComparisonPresenter &Compare(int aAddress)
    {
        for (int row = 0; row < Map->RowCount(); ++row)
            for (int col = 0; col < Map->ColCount(); ++col)
                if (Map->SelectCell(col, row) && Map->Selection().Actual->GetDevice_Address() == aAddress) {
                    Comparison->SetDevices(Map->Selection().Actual, Map->Selection().Expected);
                    return *Comparison;
                }
        ADD_FAILURE() << "no cell for " << aAddress;
        return *Comparison;
    }
    static int RowOf(TComparisonPresenter &aComparison, const char *aName)
    {
        const std::vector<TComparisonRow> rows = aComparison.Rows();
        for (int r = 0; r < int(rows.size()); ++r)
            if (rows[size_t(r)].Name == QLatin1String(aName))
                return r;
        return -1;
    }
    // The type chosen in the comparison's list for the device at aAddress: the first item that is
    // not its type now. The twin takes the same change through the loop-device rules.
    TDeviceTypes ChangeTypeInComparison(int aAddress)
    {
        TComparisonPresenter &c = Compare(aAddress);
        c.Grid().SelectRow(RowOf(c, "Device_Type"));
        EXPECT_EQ(c.Grid().ActiveEditor(), TPropEditorKind::ekEnum);
        auto &list = static_cast<TPropEnumEditorModel &>(c.Grid().Editor(TPropEditorKind::ekEnum));
        const TDeviceTypes before = Expected->GetDeviceByAddr(1, aAddress)->GetDevice_Type();
        for (int i = 0; i < list.Items().size(); ++i)
            if (list.Items().at(i).Value != int(before)) {
                list.Select(i);
                break;
            }
        return Expected->GetDeviceByAddr(1, aAddress)->GetDevice_Type();
    }
    void ChangeTypeInTwin(int aAddress, TDeviceTypes aType)
    {
        TPropDevice &d = *Twin->GetDeviceByAddr(1, aAddress);
        TwinRules->RememberDeviceType(d.GetDevice_Type()); // as the device window does on selection
        d.SetDevice_Type(aType);
        bool grid = false;
        TwinRules->DeviceUpdated(d, QStringLiteral("Device_Type"), grid);
    }
    static int ChangedCount(const QStringList &aBefore, const QStringList &aAfter)
    {
        int changed = 0;
        for (int i = 0; i < aBefore.size() && i < aAfter.size(); ++i)
            changed += aBefore.at(i) != aAfter.at(i);
        return changed;
    }
    QStringList Values(int aAddress)
    {
        QStringList values;
        TPropDevice &d = *Expected->GetDeviceByAddr(1, aAddress);
        for (const QString &name : d.PropNames())
            values << name + u'=' + d.GetPropValue(name);
        return values;
    }
    // Every property of the device at aAddress reads the same on both configured panels.
    void ExpectAlike(int aAddress)
    {
        TPropDevice &mine = *Expected->GetDeviceByAddr(1, aAddress);
        TPropDevice &theirs = *Twin->GetDeviceByAddr(1, aAddress);
        for (const QString &name : mine.PropNames())
            EXPECT_EQ(mine.GetPropValue(name), theirs.GetPropValue(name)) << aAddress << " " << name.toStdString();
    }

    sim::TKAVWorld World{KAV_NRV};
    TScriptedPrompt Prompt;
    std::unique_ptr<TKAVPanel> Expected, Twin, Actual;
    std::unique_ptr<TLoopDeviceEditing> TwinRules;
    std::unique_ptr<TMapPresenter> Map;
    std::unique_ptr<TComparisonPresenter> Comparison;
};

TEST_F(MapEditRules, ATypeChangeTakesTheDefaultsWithTheLinkedModule)
{

    const TDeviceTypes module = ChangeTypeInComparison(150);
    ChangeTypeInTwin(150, module);
    ExpectAlike(150);
    ExpectAlike(151);

    // Two detectors given one new type, one after the other: each takes the type's defaults (the
    // second one too, though the last type edited was that same type).
    for (int address : {5, 6}) {
        const QStringList before = Values(address);
        const TDeviceTypes type = ChangeTypeInComparison(address);
        ChangeTypeInTwin(address, type);
        ExpectAlike(address);
        EXPECT_GT(ChangedCount(before, Values(address)), 1) << address; // more than the type itself
    }
}

TEST_F(MapEditRules, ASerialNumberPassesToTheSecondHalf)
{
    TPropDevice &parent = *Expected->GetDeviceByAddr(1, 150);
    QString serial = QString::number(parent.GetFamily_Type()) + QStringLiteral("1234567");
    serial += QString::number(SerialCheckDigit(serial));
    ASSERT_TRUE(Compare(150).EditExpected(QStringLiteral("Serial_Number"), serial));
    EXPECT_EQ(Expected->GetDeviceByAddr(1, 151)->GetSerial_Number(), NextSerialNumber(serial));
}

} // namespace
