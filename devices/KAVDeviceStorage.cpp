// Loop devices in the addressable-panel document: the new element and the devices of an opened panel.
#include "devices/KAVDeviceStorage.h"

#include "file_formats/IKAVPanelDeviceStore.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"

#include <QLocale>

#include <cmath>
#include <span>

using namespace IKAVPanel;

namespace {

// An element was dropped because a later one of its loop has the same address.
constexpr const char *KDroppedDevice =
    "Loop %1: two devices have address %2. The earlier one (model %3, serial number %4) was removed.";
// A stored document holds loop addresses 1 to 999 and at most four loops.
constexpr const char *KAddressOutOfRange = "Loop %1: device address %2 is outside 1 to %3";
constexpr const char *KTooManyLoops = "NumberOfLoop %1 is above %2";
constexpr qint32 KMaxStoredAddress = 999;
constexpr int KMaxStoredLoops = 4;

// ---- The texts of the values, as the element stores them ----

QString ValueText(qint32 v)
{
    return QString::number(v);
}
QString ValueText(quint32 v)
{
    return QString::number(v);
}
QString ValueText(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}
QString ValueText(double dayNumber)
{
    return FloatToStrUS(dayNumber);
}
QString ValueText(const QString &v)
{
    return v;
}
template <NamedEnumeration E>
QString ValueText(E v)
{
    return EnumName(v); // the full name: storing drops the prefix where the element has none
}

template <auto Field>
QString FieldText(const TKAVDeviceValues &values)
{
    return ValueText(values.*Field);
}

struct TAddRow
{
    const char *Name;
    QString (*Text)(const TKAVDeviceValues &);
};

// clang-format off
// One row per value: the storage name is the field's name.
#define QELT_ADD(Field) TAddRow{#Field, &FieldText<&TKAVDeviceValues::Field>}

// Values both kinds write in the same order, from "Mapped" to "Message_Line_2".
#define QELT_ADD_STATE_TO_LABEL                                                                        \
    QELT_ADD(Mapped), QELT_ADD(Verified), QELT_ADD(Node_Type), QELT_ADD(Balanced), QELT_ADD(EOL_Anchor), \
    QELT_ADD(Next_Address), QELT_ADD(Level), QELT_ADD(M_Link_Id), QELT_ADD(Card_Address),               \
    QELT_ADD(Production_Date), QELT_ADD(Maintenance_Date), QELT_ADD(Dirty), QELT_ADD(CoLifeTime),       \
    QELT_ADD(Communicating), QELT_ADD(Programmed), QELT_ADD(Internal_Trouble_Bits), QELT_ADD(State_Bits), \
    QELT_ADD(Mapping_Message_Counter), QELT_ADD(Response_Current), QELT_ADD(Daily_Retries),            \
    QELT_ADD(Hourly_Retries), QELT_ADD(Parent_Address), QELT_ADD(Child_Address), QELT_ADD(Start_Address), \
    QELT_ADD(Short_Address), QELT_ADD(Device_Address), QELT_ADD(Model), QELT_ADD(Device_Type),          \
    QELT_ADD(Serial_Number), QELT_ADD(Correlation_IN1), QELT_ADD(Correlation_IN2),                     \
    QELT_ADD(Correlation_OUT), QELT_ADD(Trouble_Correlation), QELT_ADD(Pre_Alarm_Correlation),         \
    QELT_ADD(Zone), QELT_ADD(SecZone), QELT_ADD(Message_Line_1), QELT_ADD(Message_Line_2)

#define QELT_ADD_USER_KEY_TO_POOL                                                                      \
    QELT_ADD(User_Key), QELT_ADD(User_Key_Type), QELT_ADD(User_Key_Function), QELT_ADD(Coder1),         \
    QELT_ADD(Coder2), QELT_ADD(Coder3), QELT_ADD(Coder4), QELT_ADD(Byte_Pool)

// A new detector's attributes are created in this order (a detector gets no "IsOutput").
constexpr TAddRow KDetectorAddOrder[] = {
    QELT_ADD(DevTypeListID), QELT_ADD(DependentAddress), QELT_ADD(NumberAddresses), QELT_ADD(PanelModelID),
    QELT_ADD(ModelID), QELT_ADD(IsInput), QELT_ADD(Family_Type), QELT_ADD(Hardware_Type),
    QELT_ADD(Personality), QELT_ADD(Input_Type), QELT_ADD(Trouble_Type), QELT_ADD(Input_2_Type),
    QELT_ADD(Input_3_Type), QELT_ADD(Mod_Timers),
    QELT_ADD_STATE_TO_LABEL,
    QELT_ADD(Sensitivity), QELT_ADD(Alt_Sensitivity), QELT_ADD(Pre_Alarm), QELT_ADD(Alt_Pre_Alarm),
    QELT_ADD(Verification), QELT_ADD(Alt_Verification), QELT_ADD(Base), QELT_ADD(Operation),
    QELT_ADD(AltOperation), QELT_ADD(Alt_Input_Type), QELT_ADD(Alt_Input_3_Type), QELT_ADD(Alt_Personality),
    QELT_ADD(Latched), QELT_ADD(Follow_CO), QELT_ADD(Follow_Option),
    QELT_ADD_USER_KEY_TO_POOL,
};

// A new module's: its alternates and operation come early, and it writes "Is_output".
constexpr TAddRow KModuleAddOrder[] = {
    QELT_ADD(DevTypeListID), QELT_ADD(DependentAddress), QELT_ADD(NumberAddresses), QELT_ADD(PanelModelID),
    QELT_ADD(ModelID), QELT_ADD(IsInput), QELT_ADD(Is_output), QELT_ADD(Family_Type), QELT_ADD(Hardware_Type),
    QELT_ADD(Personality), QELT_ADD(Input_Type), QELT_ADD(Trouble_Type), QELT_ADD(Input_2_Type),
    QELT_ADD(Input_3_Type), QELT_ADD(Mod_Timers), QELT_ADD(Alt_Input_Type), QELT_ADD(Alt_Input_3_Type),
    QELT_ADD(Alt_Personality), QELT_ADD(Operation), QELT_ADD(AltOperation),
    QELT_ADD_STATE_TO_LABEL,
    QELT_ADD(Verification), QELT_ADD(Alt_Verification),
    QELT_ADD_USER_KEY_TO_POOL,
};

static_assert(std::size(KDetectorAddOrder) == 75 && std::size(KModuleAddOrder) == 68);
// clang-format on

// ---- Event rows ----

// clang-format off
constexpr const char *KRowNames[8] = {"Active", "Alarm Verify", "Disable", "Maintenance Alert",
                                      "Pre Alarm",  "Test", "Trouble", "Active3"};
// clang-format on
// The event kind each row after "Active" takes its routing from.
constexpr quint8 KRowKinds[8] = {0, 1, 2, 3, 5, 7, 8, 9};
constexpr int KActiveRow = 0;
constexpr int KActive3Row = 7;

// Detector types whose Active and Active3 rows report to account 1 and every IP account: the heat
// with supervisory smoke types and the combined smoke, heat and carbon-monoxide types.
bool ReportsBothActivations(TDeviceTypes t)
{
    return t == dtHeat_Supv_Smoke_Latching || t == dtHeat_Supv_Smoke_Non_Latching
           || (t >= dtSmokeHeat_CO_Alarm && t <= dtHeat_ROR_CO_Monitor_Non_Latching)
           || (t >= dtSmokeSupvLatch_COAlarm && t <= dtSmoke_Verified_COMonitorNonLatch);
}

TKAVEventRow Row(const char *name, const TKAVEventRouting &r)
{
    return {QString::fromLatin1(name), r.LCD, r.Printer, r.Account, r.IPAccount, r.CID};
}

void SwitchOff(TKAVEventRow &row)
{
    row.Account = QStringLiteral("None");
    row.IPAccount = QStringLiteral("0");
    row.Printer = QStringLiteral("No");
    row.CID = QStringLiteral("000");
}

// Attributes in this order: Name, LCD, Printer, Account, IPAccount, CID.
void WriteRow(TXMLEventType &event, const TKAVEventRow &row)
{
    event.SetByName("Name", row.Name);
    event.SetByName("LCD", row.LCD);
    event.SetByName("Printer", row.Printer);
    event.SetByName("Account", row.Account);
    event.SetByName("IPAccount", row.IPAccount);
    event.SetByName("CID", row.CID);
}

// Loop item `loop` (from 1), found without creating anything on the way.
IXMLLoop ExistingLoop(TXMLKAVPanelType &root, int loop)
{
    if (!root.HasChildElement("Devices") || !root.Get_Devices()->HasChildElement("Loops"))
        throw EQeltError(XMLMsg::ListIndexOutOfBounds(loop - 1));
    return root.Get_Devices()->Get_Loops()->Item(loop - 1);
}

QString ErrorText(const std::exception &e)
{
    if (const auto *q = dynamic_cast<const EQeltError *>(&e))
        return q->Message();
    return QString::fromLocal8Bit(e.what());
}

// The add of either kind. TList is the loop's list class, Store the storing function of its items.
template <class TList, class TItem>
bool AddElement(TXMLKAVPanelType &root, int loop, const TKAVDeviceValues &values,
                const TKAVDefaultRouting &routing, std::span<const TAddRow> order,
                bool (*store)(TItem &, const QString &, const QString &), TXMLRef<TItem> &element,
                QString &errorText)
{
    constexpr bool isDetector = std::is_same_v<TItem, TXMLDetectorType>;
    element.reset();
    std::array<TKAVEventRow, 8> rows;
    IXMLLoop loopItem;
    try { // what can fail without writing, first
        rows = KAVNewDeviceEventRows(isDetector, values.Device_Type, routing);
        loopItem = ExistingLoop(root, loop);
    } catch (const std::exception &e) {
        errorText = ErrorText(e);
        return false;
    }
    const char *listTag = TList::Def.Tag;
    const bool hadList = loopItem->HasChildElement(listTag);
    TXMLRef<TList> list;
    TXMLRef<TItem> item;
    try {
        list = loopItem->template Child<TList>();
        item = list->Add();
        for (const TAddRow &row : order)
            if (!store(*item, QString::fromLatin1(row.Name), row.Text(values)))
                throw EQeltError(XMLMsg::NoSuchMember(item->NodeName(), QString::fromLatin1(row.Name)));
        const IXMLEvents events = item->Get_Events();
        for (const TKAVEventRow &row : rows)
            WriteRow(*events->Add(), row);
        root.Resync();
        element = item;
        return true;
    } catch (const std::exception &e) {
        errorText = ErrorText(e);
    }
    // Leave the document as it was: the partial item goes, and the list when the add made it.
    try {
        if (item && !item->IsRemoved())
            list->Remove(*item);
        if (!hadList)
            loopItem->RemoveChildElement(listTag);
        root.Resync();
    } catch (const std::exception &) {
        // Removing nodes that were just made does not fail; nothing more can be undone.
    }
    return false;
}

// ---- Opening ----

// The device of one element: model and address, read in this order.
template <class TItem>
TKAVLoopDevice ReadDevice(TItem &item)
{
    TKAVLoopDevice device;
    device.Model = EnumValue<TDeviceModel>(item.GetByName("Model"));
    device.Address = KAVStrToInt(item.GetByName("Address"));
    return device;
}

// An attribute's text, without adding it when missing.
QString ExistingText(TXMLNode &element, const char *attribute)
{
    return element.HasAttribute(attribute) ? element.GetTextByName(attribute) : QString();
}

// Loop `loop` read in build order, nothing changed yet; Dropped lists what a later element displaces.
TKAVLoopDevices ReadLoop(TXMLKAVPanelType &root, int loop, const QString &tolcDBVersion,
                         std::vector<std::pair<int, TKAVLoopDevice>> &droppedDevices, const TKAVLoadCheck &check)
{
    TKAVLoopDevices result;
    result.Loop = loop;
    const IXMLLoop loopItem = KAVLoop(root, loop);
    // A loop without one of its lists has no devices of that kind (and gets no empty list).
    const IXMLDetectors detectors =
        loopItem->HasChildElement(TXMLDetectorsType::Def.Tag) ? loopItem->Get_Detectors() : nullptr;
    const IXMLModules modules =
        loopItem->HasChildElement(TXMLModulesType::Def.Tag) ? loopItem->Get_Modules() : nullptr;
    const int detectorCount = detectors ? detectors->Count() : 0;
    const int moduleCount = modules ? modules->Count() : 0;
    for (int i = 0; i < std::max(detectorCount, moduleCount); ++i) {
        for (int kind = 0; kind < 2; ++kind) {
            TKAVLoopDevice device;
            if (kind == 0 && i < detectorCount) {
                const IXMLDetector d = detectors->Detector(i);
                device = ReadDevice(*d);
                device.Detector = d;
            } else if (kind == 1 && i < moduleCount) {
                const IXMLModule m = modules->Module(i);
                device = ReadDevice(*m);
                device.ModelAddressNumber = KAVModuleModelAddressNumber(*m, tolcDBVersion);
                device.Module = m;
            } else {
                continue;
            }
            if (device.Address < 1 || device.Address > KMaxStoredAddress)
                throw EQeltError(
                    QString::fromLatin1(KAddressOutOfRange).arg(loop).arg(device.Address).arg(KMaxStoredAddress));
            if (check)
                check(loop, device);
            // A device built earlier at this address gives way to this one.
            for (auto it = result.Devices.begin(); it != result.Devices.end(); ++it) {
                if (it->Address != device.Address)
                    continue;
                TXMLNode &earlier = it->Detector ? static_cast<TXMLNode &>(*it->Detector) : *it->Module;
                result.Dropped.push_back(
                    {loop, it->Address, ExistingText(earlier, "Model"), ExistingText(earlier, "SerialNumber")});
                droppedDevices.emplace_back(loop, *it);
                result.Devices.erase(it);
                break;
            }
            result.Devices.push_back(device);
        }
    }
    return result;
}

} // namespace

QStringList KAVDeviceAddOrder(bool isDetector)
{
    QStringList names;
    for (const TAddRow &row :
         isDetector ? std::span<const TAddRow>(KDetectorAddOrder) : std::span<const TAddRow>(KModuleAddOrder))
        names << QString::fromLatin1(row.Name);
    return names;
}

std::array<TKAVEventRow, 8> KAVNewDeviceEventRows(bool isDetector, TDeviceTypes deviceType,
                                                  const TKAVDefaultRouting &routing)
{
    std::array<TKAVEventRow, 8> rows;
    rows[KActiveRow] = Row(KRowNames[KActiveRow], routing.OfDeviceType(deviceType));
    for (int k = 1; k < 8; ++k)
        rows[size_t(k)] = Row(KRowNames[k], routing.OfKind(KRowKinds[k]));
    TKAVEventRow &active3 = rows[KActive3Row];
    if (!isDetector) {
        SwitchOff(active3);
    } else if (ReportsBothActivations(deviceType)) {
        for (TKAVEventRow *row : {&rows[KActiveRow], &active3}) {
            row->Account = QStringLiteral("Account_1");
            row->IPAccount = QStringLiteral("255");
        }
    } else if (deviceType == dtCO_Supv_Latching) {
        active3.Account = QStringLiteral("Account_1");
        active3.IPAccount = QStringLiteral("255");
        active3.Printer = QStringLiteral("Yes");
        active3.CID = QStringLiteral("200");
    } else {
        SwitchOff(active3);
    }
    return rows;
}

bool KAVAddDetectorElement(TXMLKAVPanelType &root, int loop, const TKAVDeviceValues &values,
                           const TKAVDefaultRouting &routing, IXMLDetector &element, QString &errorText)
{
    return AddElement<TXMLDetectorsType>(root, loop, values, routing, KDetectorAddOrder, &SetXMLDetector, element,
                                         errorText);
}

bool KAVAddModuleElement(TXMLKAVPanelType &root, int loop, const TKAVDeviceValues &values,
                         const TKAVDefaultRouting &routing, IXMLModule &element, QString &errorText)
{
    return AddElement<TXMLModulesType>(root, loop, values, routing, KModuleAddOrder, &SetXMLModule, element,
                                       errorText);
}

std::vector<TKAVLoopDevices> KAVLoadDevices(TXMLKAVPanelType &root, const TKAVLoadCheck &check)
{
    const int loops = KAVStrToInt(root.GetByName("NumberOfLoop"));
    if (loops > KMaxStoredLoops)
        throw EQeltError(QString::fromLatin1(KTooManyLoops).arg(loops).arg(KMaxStoredLoops));
    const QString version = root.GetByName("TOLCDBVersion");
    std::vector<TKAVLoopDevices> result;
    std::vector<std::pair<int, TKAVLoopDevice>> dropped;
    for (int loop = 1; loop <= loops; ++loop)
        result.push_back(ReadLoop(root, loop, version, dropped, check));
    // Everything read: now the displaced elements leave the document.
    for (const auto &[loop, device] : dropped) {
        const IXMLLoop loopItem = KAVLoop(root, loop);
        if (device.Detector)
            loopItem->Get_Detectors()->Remove(*device.Detector);
        else
            loopItem->Get_Modules()->Remove(*device.Module);
    }
    if (!dropped.empty())
        root.Resync();
    return result;
}

QString KAVDroppedDeviceText(const TKAVDroppedDevice &dropped)
{
    return QString::fromLatin1(KDroppedDevice)
        .arg(dropped.Loop)
        .arg(dropped.Address)
        .arg(dropped.Model, dropped.SerialNumber);
}

bool KAVReadDayNumber(const QString &text, double &value)
{
    QString t = text.trimmed();
    if (t.count(QLatin1Char(',')) + t.count(QLatin1Char('.')) > 1)
        return false;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}
