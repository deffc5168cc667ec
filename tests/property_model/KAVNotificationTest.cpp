// Notification rows and the parts that own them: default rows per class (made for the final class),
// the row list, indexed events, the system event's help topic and the annunciator's lines.
#include "KAVOwnerRecorder.h"
#include "support/PrefixedLanguageRun.h"

#include "foundation/QeltError.h"
#include "foundation/StringResource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A row as text: "Event CID Telco_Account IP_Account LCD Printer coders".
QString RowText(TPropNotification &row)
{
    // The call with several arguments fills %1 to %6 in one pass, and each later call fills the
    // lowest marker left. Qt accepts two-digit markers, so %10 is the tenth value and not %1
    // followed by a zero. The four coders are joined without a separator.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7%8%9%10")
        .arg(row.GetEvent(), row.GetCID(), EnumName(row.GetTelco_Account()), row.GetIP_Account(),
             EnumName(row.GetLCD()), EnumName(row.GetPrinter()))
        .arg(row.GetCoder1())
        .arg(row.GetCoder2())
        .arg(row.GetCoder3())
        .arg(row.GetCoder4());
}

// The object is taken by non-const reference because asking for its rows can be what creates the
// default ones.
QStringList Rows(TPropKAVNotifications &obj)
{
    QStringList rows;
    for (const auto &row : obj.Event_Notifications())
        rows << RowText(*row);
    return rows;
}

QString Row(const char *event, const char *cid, const char *ip = "1,2,3,4,5,6,7,8")
{
    // Only the event, the CID and the IP accounts vary between default rows, so the rest is fixed
    // here. Row("Test", "604") gives Test|604|atAccount_1|1,2,3,4,5,6,7,8|Yes|Yes|0000, which must
    // match the layout of RowText.
    return QStringLiteral("%1|%2|atAccount_1|%3|Yes|Yes|0000")
        .arg(QLatin1String(event), QLatin1String(cid), QLatin1String(ip));
}

TEST(KAVNotifications, DefaultRowsOfEachClass)
{
    const struct
    {
        const char *name;
        // Each factory builds a different final class but returns the base pointer, so the loop
        // below can treat them alike.
        std::function<std::unique_ptr<TPropKAVNotifications>()> make;
        QStringList rows;
    } cases[] = {
        {"zone",
         [] { return std::make_unique<TPropKAVZone>(); },
         {Row("Active", "570"), Row("Trouble", "570"), Row("Disable", "570"), Row("Pre Alarm", "570"),
          Row("Alarm Verify", "570"), Row("Maintenance Alert", "570"), Row("Test", "604")}},
        {"NAC",
         [] { return std::make_unique<TPropKAVNACZone>(); },
         {Row("Disable", "570"), Row("Test", "604"), Row("Trouble", "570", "")}},
        {"off-premises",
         [] { return std::make_unique<TPropKAVOffPremiseDefaults>(); },
         {Row("Alarm", "570"), Row("Alarm Verify", "604"), Row("Disable", "570"), Row("Maintenance", "570"),
          Row("Monitor", "570"), Row("Pre Alarm", "570"), Row("Supervisory", "570"), Row("Test", "570"),
          Row("Trouble", "570")}},
        {"correlation", [] { return std::make_unique<TPropKAVCorrelation>(); }, {Row("Disable", "570")}},
        {"system event", [] { return std::make_unique<TPropKAVEvent>(); }, {}},
        {"annunciator", [] { return std::make_unique<TPropKAVAnnunciator>(); }, {}},
        {"printer", [] { return std::make_unique<TPropKAVPrinter>(); }, {}},
        {"base", [] { return std::make_unique<TPropKAVNotifications>(); }, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TPropKAVNotifications> obj = c.make();
        // The order of the rows counts as well as their content, since rows are later addressed by
        // position.
        EXPECT_EQ(Rows(*obj), c.rows);
        EXPECT_EQ(obj->Event_Notification_Count(), c.rows.size());
        // Rows are owned by the object, as its children.
        for (const auto &row : obj->Event_Notifications())
            EXPECT_EQ(row->parent(), obj.get());
    }
}

// A later class's own rows: made for the final class, once, whatever touches the rows first.
class TPropTestDevice : public TPropKAVNotifications
{
public:
    using TPropKAVNotifications::TPropKAVNotifications;
    // Counts the calls to the override below, so that a second creation of the rows would be
    // noticed.
    int Made = 0;

protected:
    // A virtual call from the base constructor would not reach this override, so the rows have to
    // be made later, on first use, when the final class is complete.
    void CreateDefaultNotifications() override
    {
        ++Made;
        AddDefaultRow("Active", "110");
    }
};

TEST(KAVNotifications, FinalClassMakesItsRowsOnceBeforeAnyOtherRow)
{
    TPropTestDevice device;
    auto extra = std::make_unique<TPropNotification>();
    extra->SetEvent(QStringLiteral("Extra"));
    // Adding a row is the first use here. The default row is made before the new one is stored, so
    // Active takes position 1 and Extra position 2.
    device.AddEventNotification(std::move(extra));
    ASSERT_EQ(device.Event_Notification_Count(), 2);
    EXPECT_EQ(device.GetEventNotification(1)->GetCID(), "110");
    EXPECT_EQ(device.GetEventNotification(2)->GetEvent(), "Extra");
    // This is one more use of the rows, and the counter must still read 1 after it.
    device.ChangeEventNotificationAddress(17);
    EXPECT_EQ(device.Made, 1);

    TPropTestDevice other;
    // Here the address change is the first use. The default row must exist before the address is
    // spread, or it would miss the value 5.
    other.ChangeEventNotificationAddress(5);
    EXPECT_EQ(other.GetEventNotification(1)->ParentNum, 5);
    EXPECT_EQ(other.Made, 1);
}

TEST(KAVNotifications, RowListByPositionAndAddress)
{
    TPropKAVZone zone;
    TKAVOwnerRecorder owner;
    // The owner is bound before the rows are first touched, so they are created while it is
    // listening.
    owner.Bind(zone);
    // The defaults were plain stores: the zone's owner heard nothing of them.
    EXPECT_EQ(zone.GetEventNotification(7)->GetEvent(), "Test");
    EXPECT_TRUE(owner.log.isEmpty());

    // A zone has seven default rows and positions run from 1 to 7, so 0 and 8 are the nearest
    // values outside.
    for (int outside : {0, 8, -1}) {
        try {
            zone.GetEventNotification(outside);
            ADD_FAILURE() << outside << " was answered";
        } catch (const EQeltError &e) {
            // The message gives the zero-based index, one less than the position asked for: 0 is
            // reported as -1, 8 as 7 and -1 as -2.
            EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(outside - 1));
        }
    }

    TPropNotification *row = zone.GetEventNotification(2);
    row->LoopNum = 3;
    row->NotificationNum = 2;
    row->SetCID(QStringLiteral("571"));
    // Only ParentNum is rewritten, in every row. The loop number, row number and CID set just
    // before must survive.
    zone.ChangeEventNotificationAddress(17);
    for (const auto &r : zone.Event_Notifications())
        EXPECT_EQ(r->ParentNum, 17);
    EXPECT_EQ(row->LoopNum, 3);
    EXPECT_EQ(row->NotificationNum, 2);
    EXPECT_EQ(row->GetCID(), "571");

    // A row taken over from another owner belongs to this object alone afterwards.
    TPropKAVEvent event;
    // The new row starts as a Qt child of the zone, so adding it to the event has to change its
    // parent as well. Otherwise the zone would also delete it.
    auto moved = std::make_unique<TPropNotification>(&zone);
    // The raw pointer is kept because the unique pointer is empty after the move.
    TPropNotification *raw = moved.get();
    event.AddEventNotification(std::move(moved));
    // A null row is ignored, so the count stays at 1. The event has no default rows that would add
    // to it.
    event.AddEventNotification(nullptr);
    EXPECT_EQ(raw->parent(), &event);
    EXPECT_EQ(event.Event_Notification_Count(), 1);
}

TEST(KAVNotifications, WarningFlagsPerColumn)
{
    TPropNotification row;
    TKAVOwnerRecorder owner;
    owner.Bind(row);
    // The loop leaves all four flags set, which the check on noIPAccount further down relies on.
    for (TNotificationProp column : {noPrinter, noTelcoAccount, noIPAccount, noCID}) {
        EXPECT_FALSE(row.GetWarning(column));
        row.SetWarning(column, true);
        EXPECT_TRUE(row.GetWarning(column)) << EnumName(column).toStdString();
    }
    // The event type column keeps no warning: setting it is accepted without effect.
    row.SetWarning(noEventType, true);
    EXPECT_FALSE(row.GetWarning(noEventType));
    // Clearing one column must leave the others alone, so the flags are independent of each other.
    row.SetWarning(noCID, false);
    EXPECT_FALSE(row.GetWarning(noCID));
    EXPECT_TRUE(row.GetWarning(noIPAccount));
    EXPECT_TRUE(owner.log.isEmpty());
}

TEST(KAVNotifications, IndexedPartsFireOnlyTheirOwnEvents)
{
    TPropKAVNACZone nac;
    nac.ZoneNum = 2;
    TPropKAVEvent event;
    event.EventID = 141;
    TPropKAVAnnunciator ann;
    ann.AnnunciatorNum = 8;
    TKAVOwnerRecorder owner;
    // The list type is spelled out because the three pointers have different types, and the
    // compiler could not deduce a common one.
    for (TPropBase *p : std::initializer_list<TPropBase *>{&nac, &event, &ann})
        owner.Bind(*p);

    nac.SetNAC_Type(ntCity_Tie);
    event.SetCorrelation_IN1(QStringLiteral("A"));
    ann.SetExpanders(ne2);
    // Each class sends its own number as the index: the zone number 2, the event ID 141 and the
    // annunciator number 8.
    EXPECT_EQ(owner.log,
              QStringList({"set#2 NAC_Type=ntCity_Tie", "set#141 Correlation_IN1=A", "set#8 Expanders=ne2"}));

    owner.log.clear();
    owner.doc[QStringLiteral("NAC_Class")] = QStringLiteral("A");
    // The key is in mixed case while the getter is spelled GetPRE_ALARM_Correlation. The document
    // must use the key's spelling for the value to be found.
    owner.doc[QStringLiteral("Pre_Alarm_Correlation")] = QStringLiteral("12");
    EXPECT_EQ(nac.GetNAC_Class(), A);
    EXPECT_EQ(event.GetPRE_ALARM_Correlation(), 12);
    EXPECT_EQ(owner.log, QStringList({"get#2 NAC_Class", "get#141 Pre_Alarm_Correlation"}));

    // Unassigned: nothing is fired and nothing is refreshed.
    TPropKAVNACZone lone;
    // These are the plain events without an index, which the zone must not use. Firing the first
    // would throw and fail the test, and asking the second would turn the class into A instead of
    // the initial B.
    lone.OnSetProperty = [](TPropBase *, const QString &, const QString &) -> bool {
        throw std::logic_error("fired");
    };
    lone.OnGetProperty = [](TPropBase *, const QString &) -> QString { return QStringLiteral("A"); };
    lone.SetNAC_Type(ntCoder_Basic);
    EXPECT_EQ(lone.GetNAC_Type(), ntCoder_Basic);
    EXPECT_EQ(lone.GetNAC_Class(), B);
}

TEST(KAVNotifications, CorrelationPartsAndLoops)
{
    TPropKAVCorrelation correlation;
    TKAVOwnerRecorder owner;
    owner.Bind(correlation);
    correlation.InputCount = 12; // written without any event
    correlation.SetDelay(65535);
    // A boolean is handed over as the word True, not as a number.
    correlation.SetInSuite_Signal_Silence(true);
    EXPECT_EQ(owner.log, QStringList({"set Delay=65535", "set InSuite_Signal_Silence=True"}));
    EXPECT_EQ(correlation.HelpPrefix(), "Notification_");
    EXPECT_EQ(correlation.PropNames(),
              QStringList({"User_Key", "User_Key_Type", "User_Key_Function", "Correlation_Name",
                           "Activation_Count", "Delay", "InSuite_Signal_Silence"}));
    EXPECT_EQ(correlation.DisplayDesc(QStringLiteral("Activation_Count")), "Activation Count");

    TPropKAVPrinter printer;
    EXPECT_EQ(printer.Name(), "Printer");
    EXPECT_EQ(printer.PropNames(), QStringList({"DeviceType"}));
    EXPECT_EQ(printer.DisplayValue(QStringLiteral("DeviceType"), QStringLiteral("ptNone")), "None / QELT");

    TPropKAVOffPremiseDefaults off;
    EXPECT_EQ(off.PropNames(), QStringList({"Swinger_Shut_Down"}));
    EXPECT_EQ(off.HelpPrefix(), "OffPremiseDefaults");
    EXPECT_EQ(off.ErrorStr(QStringLiteral("Swinger_Shut_Down"), MaxVal),
              "Swinger shut down value must be between 0 and 255");

    TPropKAVZone zone;
    EXPECT_EQ(zone.ErrorStr(QStringLiteral("Coder3"), MaxVal), "Value must be between 0 and 99");
    EXPECT_EQ(zone.ErrorStr(QStringLiteral("Coder3"), MinVal), "Value must be between 0 and 99");
    EXPECT_EQ(zone.MaxValue(QStringLiteral("Coder3")), 99);
    EXPECT_EQ(zone.PropNames(), QStringList({"User_Key", "User_Key_Type", "User_Key_Function", "ZoneName",
                                             "Zone_Type", "Message_Line_1", "Message_Line_2", "Coder1", "Coder2",
                                             "Coder3", "Coder4", "Byte_Pool"}));
    // The prefix Zone has no underscore and is joined directly to the property name, so the
    // doubled word in ZoneZone_Type is correct.
    EXPECT_TRUE(zone.HelpFileName(QStringLiteral("Zone_Type")).endsWith("KAV/ZoneZone_Type.HTM"));

    TPropKAVNACZone nac;
    EXPECT_TRUE(nac.IsSorted(QStringLiteral("NAC_Type")));
    EXPECT_EQ(nac.PropNames(), QStringList({"NAC_Type", "NAC_Class", "Message_Line_1", "Message_Line_2"}));

    TPropKAVLoop loop;
    EXPECT_EQ(loop.PropNames(), QStringList({"Mapping", "Loop_Class", "Fast_Group_Range"}));
    EXPECT_TRUE(loop.HelpFileName(QStringLiteral("Mapping")).endsWith("KAV/LoopMapping.HTM"));
}

TEST(KAVNotifications, SystemEventHelpTopicNamesTheEvent)
{
    TPropKAVEvent event;
    event.SetEvent(QStringLiteral("Ground Fault"));
    // The topic of the Event property contains the event's own name with its spaces turned into
    // underscores. Other properties, such as ID below, get only the prefix Event_.
    EXPECT_TRUE(event.HelpFileName(QStringLiteral("Event")).endsWith("KAV/Event_Ground_Fault_Event.HTM"))
        << event.HelpFileName(QStringLiteral("Event")).toStdString();
    EXPECT_TRUE(event.HelpFileName(QStringLiteral("ID")).endsWith("KAV/Event_ID.HTM"));
    EXPECT_EQ(event.GetByte_Pool(), QString(96, QLatin1Char('0')));
    // Being disabled concerns editing only, as the setter called at the top of this test still
    // took effect.
    EXPECT_TRUE(event.IsDisable(QStringLiteral("Event")));
    EXPECT_EQ(event.PropNames(), QStringList({"Event"}));

    // The event its owner holds names the page, whether or not the value was read before.
    TPropKAVEvent bound;
    // Nothing has read the value before the help topic is asked for, so HelpFileName itself has to
    // fetch the event from the owner.
    bound.OnGetEvent = [](int, const QString &aKey) {
        return aKey == QLatin1String("Event") ? QStringLiteral("Loop 1 Fault") : QString();
    };
    EXPECT_TRUE(bound.HelpFileName(QStringLiteral("Event")).endsWith("KAV/Event_Loop_1_Fault_Event.HTM"))
        << bound.HelpFileName(QStringLiteral("Event")).toStdString();
}

TEST(KAVNotifications, AnnunciatorLinesReadTranslatedAndStoredAsGiven)
{
    // While this object lives, texts that have a translation read with fr: in front. Lobby East
    // has none and therefore comes back unchanged.
    TPrefixedLanguageRun french;
    TPropKAVAnnunciator ann;
    ann.AnnunciatorNum = 1;
    TKAVOwnerRecorder owner;
    owner.Bind(ann);
    owner.doc[QStringLiteral("Message_Line_1")] = QStringLiteral("Annunciator 1");
    owner.doc[QStringLiteral("Message_Line_2")] = QStringLiteral("Lobby East");
    EXPECT_EQ(ann.GetMessage_Line_1(), "fr:Annunciator 1");
    EXPECT_EQ(ann.GetMessage_Line_2(), "Lobby East");

    // The owner is handed the line as it reads: translated.
    owner.log.clear();
    ann.SetMessage_Line_2(QStringLiteral("Annunciator 1"));
    EXPECT_EQ(owner.log, QStringList({"set#1 Message_Line_2=fr:Annunciator 1"}));
    // Text that is already translated must pass through as it is, without a second fr: on the set
    // or on the read that follows.
    ann.SetMessage_Line_1(QStringLiteral("fr:Annunciator 1"));
    EXPECT_EQ(owner.doc.value(QStringLiteral("Message_Line_1")), "fr:Annunciator 1");
    EXPECT_EQ(ann.GetMessage_Line_1(), "fr:Annunciator 1");
}

} // namespace
