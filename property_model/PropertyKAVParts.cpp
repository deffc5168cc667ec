#include "property_model/PropertyKAVParts.h"

#include "foundation/StringResource.h"
#include "property_model/PropertyKAVRegister.h"

namespace {

// Error texts of the parts (display texts: translated, then filled with their limits).
constexpr char kCoderRange[] = "Value must be between %d and %d";
constexpr char kSwingerRange[] = "Swinger shut down value must be between %d and %d";

// Contact ID codes of the default rows.
constexpr char kCID570[] = "570";
constexpr char kCID604[] = "604";

void HideUserKeyAndBytePool(TPropBase &aObj)
{
    KAVReg::Hide(aObj, {"User_Key", "User_Key_Type", "User_Key_Function", "Byte_Pool"});
}

} // namespace

// --- Zone ---

TPropKAVZone::TPropKAVZone(QObject *aOwner) : TPropKAVNotifications(aOwner)
{
    SetHelpPrefix(QStringLiteral("Zone"));
    KAVReg::Values(*this, "Zone_Type",
                   {{"szAlarm", "Alarm"}, {"szMonitor", "Monitor"}, {"szSupervisory", "Supervisory"},
                    {"szWaterFlow", "WaterFlow"}});
    AddMaxLength(QStringLiteral("Message_Line_1"), 20);
    AddMaxLength(QStringLiteral("Message_Line_2"), 20);
    for (const char *coder : {"Coder1", "Coder2", "Coder3", "Coder4"}) {
        AddMaxLength(QString::fromLatin1(coder), 2);
        PropReg::Range(*this, coder, 0, 99, kCoderRange);
    }
    // Nothing further is hidden: the user-key properties and Byte_Pool are listed.
}

void TPropKAVZone::CreateDefaultNotifications()
{
    for (const char *event : {"Active", "Trouble", "Disable", "Pre Alarm", "Alarm Verify", "Maintenance Alert"})
        AddDefaultRow(event, kCID570);
    AddDefaultRow("Test", kCID604);
}

// --- NAC ---

TPropKAVNACZone::TPropKAVNACZone(QObject *aOwner) : TPropKAVNotifications(aOwner)
{
    SetHelpPrefix(QStringLiteral("NACs_"));
    HideUserKeyAndBytePool(*this);
    KAVReg::Values(*this, "NAC_Type",
                   {{"ntContinuous_Non_Silenceable", "Continuous Non-Silenceable"},
                    {"ntContinuous_Non_Silenceable_Latched", "Continuous Non-Silenceable (Latched)"},
                    {"ntContinuous_Silenceable", "Continuous Silenceable"},
                    {"ntLumora_Non_Silenceable", "Lumora - Non-Silenceable"},
                    {"ntLumora_Audible_Visible_Silence", "Lumora - Audible Visible Silence"},
                    {"ntLumora_Audible_Silence", "Lumora - Silenceable"},
                    {"ntTemporal_Non_Silenceable", "Temporal - Nonsilenceable"},
                    {"ntTemporal_Silenceable", "Temporal - Silenceable"},
                    {"ntCoder_Basic", "Coder - Basic"},
                    {"ntCoder_Continuous", "Coder - Continuous"},
                    {"ntCoder_120_SPM", "Coder - 120 SPM"},
                    {"ntCoder_Temporal", "Coder - Temporal"},
                    {"ntCity_Tie", "City Tie"}});
    PropReg::Caption(*this, "NAC_Type", "NAC Type");
    AddMaxLength(QStringLiteral("Message_Line_1"), 20);
    AddMaxLength(QStringLiteral("Message_Line_2"), 20);
    Sort(QStringLiteral("NAC_Type"), true);
}

void TPropKAVNACZone::CreateDefaultNotifications()
{
    AddDefaultRow("Disable", kCID570);
    AddDefaultRow("Test", kCID604);
    AddDefaultRow("Trouble", kCID570, QString());
}

void TPropKAVNACZone::DoSetProperty(const QString &PropName)
{
    PropReg::FireSet(*this, OnSetNACZone, ZoneNum, PropName);
}

bool TPropKAVNACZone::DoGetProperty(const QString &PropName, QString &Text)
{
    return PropReg::FireGet(OnGetNACZone, ZoneNum, PropName, Text);
}

// --- System event ---

TPropKAVEvent::TPropKAVEvent(QObject *aOwner) : TPropKAVNotifications(aOwner)
{
    SetHelpPrefix(QStringLiteral("Event_"));
    fByte_Pool = QString(96, QLatin1Char('0'));
    KAVReg::Hide(*this, {"User_Key", "User_Key_Type", "User_Key_Function", "ID", "Description", "Byte_Pool"});
    Disable(QStringLiteral("Event"));
}

void TPropKAVEvent::DoSetProperty(const QString &PropName)
{
    PropReg::FireSet(*this, OnSetEvent, EventID, PropName);
}

bool TPropKAVEvent::DoGetProperty(const QString &PropName, QString &Text)
{
    return PropReg::FireGet(OnGetEvent, EventID, PropName, Text);
}

QString TPropKAVEvent::HelpFileName(const QString &aPropName) const
{
    // The base turns the blanks into "_" and puts the folder and the prefix "Event_" in front.
    if (aPropName.compare(QLatin1String("Event"), Qt::CaseInsensitive) == 0)
        return TPropKAVNotifications::HelpFileName(fEvent + QLatin1String("_Event"));
    return TPropKAVNotifications::HelpFileName(aPropName);
}

// --- Annunciator ---

TPropKAVAnnunciator::TPropKAVAnnunciator(QObject *aOwner) : TPropKAVNotifications(aOwner)
{
    SetHelpPrefix(QStringLiteral("Annunciator_"));
    PropReg::Caption(*this, "Annunciator_Type", "Annunciator Type");
    PropReg::Caption(*this, "Expanders", "Expanders");
    KAVReg::FixedValues(*this, "Expanders", {{"ne0", "0"}, {"ne1", "1"}, {"ne2", "2"}});
    HideUserKeyAndBytePool(*this);
    AddMaxLength(QStringLiteral("Message_Line_1"), 20);
    AddMaxLength(QStringLiteral("Message_Line_2"), 20);
}

QString TPropKAVAnnunciator::ReadMessage_Line_1() const
{
    return TranslateText(fMessageLine1);
}

QString TPropKAVAnnunciator::ReadMessage_Line_2() const
{
    return TranslateText(fMessageLine2);
}

void TPropKAVAnnunciator::DoSetProperty(const QString &PropName)
{
    PropReg::FireSet(*this, OnSetAnnunciator, AnnunciatorNum, PropName);
}

bool TPropKAVAnnunciator::DoGetProperty(const QString &PropName, QString &Text)
{
    return PropReg::FireGet(OnGetAnnunciator, AnnunciatorNum, PropName, Text);
}

// --- Correlation ---

void TPropKAVCorrelation::CreateDefaultNotifications()
{
    AddDefaultRow("Disable", kCID570);
}

// --- Printer ---

TPropKAVPrinter::TPropKAVPrinter(QObject *aOwner) : TPropKAVNotifications(aOwner)
{
    SetName(QStringLiteral("Printer"));
    SetHelpPrefix(QStringLiteral("Printer_"));
    HideUserKeyAndBytePool(*this);
    PropReg::Caption(*this, "DeviceType", "Device Type");
    KAVReg::Values(*this, "DeviceType",
                   {{"ptPrinterSupervised", "Printer Supervised"},
                    {"ptPrinterUnsupervised", "Printer Unsupervised"},
                    {"ptVQBUnsupervised", "VQB Unsupervised"},
                    {"ptNone", "None / QELT"}});
}

// --- Off-premises defaults ---

TPropKAVOffPremiseDefaults::TPropKAVOffPremiseDefaults(QObject *aOwner) : TPropKAVNotifications(aOwner)
{
    SetHelpPrefix(QStringLiteral("OffPremiseDefaults"));
    PropReg::Caption(*this, "Swinger_Shut_Down", "Swinger Shut Down");
    KAVReg::Hide(*this, {"Correlation_IN1", "Correlation_IN2", "Correlation_OUT", "Trouble_Correlation",
                         "PRE_ALARM_Correlation", "User_Key", "User_Key_Type", "User_Key_Function", "Byte_Pool"});
    AddMaxLength(QStringLiteral("Swinger_Shut_Down"), 3);
    PropReg::Range(*this, "Swinger_Shut_Down", 0, 255, kSwingerRange);
}

void TPropKAVOffPremiseDefaults::CreateDefaultNotifications()
{
    const struct
    {
        const char *Event;
        const char *CID;
    } rows[] = {
        {"Alarm", kCID570},       {"Alarm Verify", kCID604}, {"Disable", kCID570},
        {"Maintenance", kCID570}, {"Monitor", kCID570},      {"Pre Alarm", kCID570},
        {"Supervisory", kCID570}, {"Test", kCID570},         {"Trouble", kCID570},
    };
    for (const auto &row : rows)
        AddDefaultRow(row.Event, row.CID);
}

// --- Loop ---

TPropKAVLoop::TPropKAVLoop(QObject *aOwner) : TPropBase(aOwner)
{
    SetHelpFolder(QStringLiteral("KAV/"));
    SetHelpPrefix(QStringLiteral("Loop"));
}
