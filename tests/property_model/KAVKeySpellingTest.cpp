// Every key an addressable property class hands its owner, looked up in the landed key table of
// the element that stores it: a key spelled otherwise there is a setting silently lost. The keys
// are collected by driving every published property once through its getter and its setter, so
// hand-written accessors are covered as they really behave. The few keys the document does not
// store are listed by hand per class.
#include "KAVOwnerRecorder.h"

#include "file_formats/IKAVPanelKeys.h"
#include "property_model/PropertyKAVDialer.h"
#include "property_model/PropertyKAVLink.h"
#include "property_model/PropertyKAVPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The relation keys of a part whose element keeps no relations.
const QStringList kRelationKeys = {"Zone",
                                   "SecZone",
                                   "Correlation_IN1",
                                   "Correlation_IN2",
                                   "Correlation_OUT",
                                   "Trouble_Correlation",
                                   "Pre_Alarm_Correlation",
                                   "User_Key",
                                   "User_Key_Type",
                                   "User_Key_Function"};

struct SpellingCase
{
    const char *name;
    std::function<std::unique_ptr<TPropBase>()> make;
    TKAVKeyTable (*table)();
    QStringList notStored; // keys handed over that the element does not hold
};

template <class T>
std::function<std::unique_ptr<TPropBase>()> Make()
{
    return [] { return std::unique_ptr<TPropBase>(std::make_unique<T>()); };
}

TEST(KAVKeySpelling, EveryKeyAClassHandsItsOwnerIsInItsElementsTable)
{
    const SpellingCase cases[] = {
        {"TPropKAVPanel", Make<TPropKAVPanel>(), &KAVPanelKeys, {}},
        {"TPropKAVZone", Make<TPropKAVZone>(), &KAVZoneKeys, {"Zone", "SecZone", "Byte_Pool"}},
        {"TPropKAVNACZone", Make<TPropKAVNACZone>(), &KAVNACZoneKeys, {"SecZone"}},
        {"TPropKAVEvent", Make<TPropKAVEvent>(), &KAVSystemEventKeys, {"SecZone", "User_Key_Type"}},
        {"TPropKAVAnnunciator", Make<TPropKAVAnnunciator>(), &KAVAnnunciatorKeys, kRelationKeys},
        {"TPropKAVCorrelation", Make<TPropKAVCorrelation>(), &KAVCorrelationKeys, kRelationKeys},
        {"TPropKAVPrinter", Make<TPropKAVPrinter>(), &KAVPrinterKeys, kRelationKeys},
        {"TPropKAVOffPremiseDefaults",
         Make<TPropKAVOffPremiseDefaults>(),
         &KAVOffPremisesKeys,
         {"Zone", "SecZone"}},
        {"TPropKAVLoop", Make<TPropKAVLoop>(), &KAVLoopKeys, {}},
        {"TPropNotification", Make<TPropNotification>(), &KAVEventKeys, {"Coder1", "Coder2", "Coder3", "Coder4"}},
        {"TPropUserKey", Make<TPropUserKey>(), &KAVUserKeyKeys, {}},
        {"TPropKAVDialer", Make<TPropKAVDialer>(), &KAVDialerKeys, {}},
        {"TPropKAVTOLCDialer", Make<TPropKAVTOLCDialer>(), &KAVModemKeys, {}},
        {"TPropKAVAccount", Make<TPropKAVAccount>(), &KAVAccountKeys, {}},
        {"TPropKAVIPDialer", Make<TPropKAVIPDialer>(), &KAVIPDialerKeys, {}},
        {"TPropKAVIPAccount", Make<TPropKAVIPAccount>(), &KAVIPAccountKeys, {"Account_Index"}},
        {"TPropTCPIP", Make<TPropTCPIP>(), &KAVTCPIPKeys, {}},
        {"TPropKAVComPort", Make<TPropKAVComPort>(), &KAVComPortKeys, {}},
        {"TPropKAVCMSPath", Make<TPropKAVCMSPath>(), &KAVCMSSettingKeys, {}},
    };
    for (const SpellingCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TPropBase> obj = c.make();
        ASSERT_EQ(obj->ClassName(), QLatin1String(c.name));
        TKAVOwnerRecorder owner;
        owner.Bind(*obj);
        for (const QString &name : obj->AllPropNames()) {
            const QString value = obj->GetPropValue(name);
            if (!obj->FindProp(name)->IsReadOnly())
                obj->SetPropValue(name, value);
        }
        // Sets and gets hand over the same keys.
        QStringList sets, gets;
        for (const QString &line : owner.log)
            (line.startsWith(QLatin1String("set")) ? sets : gets)
                << line.section(QLatin1Char(' '), 1).section('=', 0, 0);
        sets.removeDuplicates();
        gets.removeDuplicates();
        EXPECT_EQ(sets, gets);

        const TKAVKeyTable table = c.table();
        const QStringList keys = owner.Keys();
        for (const QString &key : keys) {
            if (c.notStored.contains(key))
                EXPECT_FALSE(FindKeyDef(table, key)) << key.toStdString() << " is stored after all";
            else
                EXPECT_TRUE(FindKeyDef(table, key)) << key.toStdString() << " is in no row of the element's table";
        }
        for (const QString &key : c.notStored)
            EXPECT_TRUE(keys.contains(key)) << key.toStdString() << " is listed but never handed over";
    }
}

} // namespace
