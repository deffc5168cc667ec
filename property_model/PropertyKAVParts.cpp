/*
 * Sets up the individual parts of the panel: zones, NACs, system events, annunciators,
 * correlations, the printer, off-premises defaults and loops. All but the loop build on the
 * notification container, which supplies the help folder and asks a part for its default rows on
 * first access. Constructors therefore only register limits, texts and hidden properties, while
 * the rows come from the CreateDefaultNotifications overrides. NACs, system events and
 * annunciators also pass property sets and gets on to their owner together with their own number,
 * so that one handler can tell the objects apart.
 */
#include "property_model/PropertyKAVParts.h"

#include "foundation/StringResource.h"
#include "property_model/PropertyKAVRegister.h"

namespace {

// Error texts of the parts (display texts: translated, then filled with their limits).
constexpr char kCoderRange[] = QELT_TR_NOOP("Value must be between %d and %d");
// Filled with the limits 0 and 255 of Swinger_Shut_Down.
constexpr char kSwingerRange[] = QELT_TR_NOOP("Swinger shut down value must be between %d and %d");

// Contact ID codes of the default rows.
constexpr char kCID570[] = "570";
constexpr char kCID604[] = "604";

// Shared by NACs, annunciators and the printer. System events and off-premises defaults spell out
// the same four names within longer lists, so a change here has to be repeated there.
void HideUserKeyAndBytePool(TPropBase &aObj)
{
    KAVReg::Hide(aObj, {"User_Key", "User_Key_Type", "User_Key_Function", "Byte_Pool"});
}

} // namespace

// --- Zone ---

QELT_PROP_DEFINE(TPropKAVZone);

TPropKAVZone::TPropKAVZone(QObject *aOwner) : TPropKAVNotifications(aOwner)
{
    // Replaces the base class's prefix "Notification_"; the folder "KAV/" set by the base
    // constructor stays in force.
    SetHelpPrefix(QStringLiteral("Zone"));
    KAVReg::Values(*this, "Zone_Type",
                   {{"szAlarm", QELT_TR_NOOP("Alarm")},
                    {"szMonitor", QELT_TR_NOOP("Monitor")},
                    {"szSupervisory", QELT_TR_NOOP("Supervisory")},
                    {"szWaterFlow", QELT_TR_NOOP("WaterFlow")}});
    AddMaxLength(QStringLiteral("Message_Line_1"), 20);
    AddMaxLength(QStringLiteral("Message_Line_2"), 20);
    for (const char *coder : {"Coder1", "Coder2", "Coder3", "Coder4"}) {
        // Two characters cannot exceed 99, but "-5" would fit as well, so the lower limit of the
        // range below is still needed.
        AddMaxLength(QString::fromLatin1(coder), 2);
        PropReg::Range(*this, coder, 0, 99, kCoderRange);
    }
    // Nothing further is hidden: the user-key properties and Byte_Pool are listed.
}

void TPropKAVZone::CreateDefaultNotifications()
{
    // The order fixes the positions used by GetEventNotification: Active is 1, Maintenance Alert
    // 6, and Test, added after the loop, 7. A row inserted in between renumbers those behind it.
    for (const char *event :
         {QELT_TR_NOOP("Active"), QELT_TR_NOOP("Trouble"), QELT_TR_NOOP("Disable"), QELT_TR_NOOP("Pre Alarm"),
          QELT_TR_NOOP("Alarm Verify"), QELT_TR_NOOP("Maintenance Alert")})
        AddDefaultRow(event, kCID570);
    AddDefaultRow(QELT_TR_NOOP("Test"), kCID604);
}

// --- NAC ---

QELT_PROP_DEFINE(TPropKAVNACZone);

TPropKAVNACZone::TPropKAVNACZone(QObject *aOwner) : TPropKAVNotifications(aOwner)
{
    SetHelpPrefix(QStringLiteral("NACs_"));
    HideUserKeyAndBytePool(*this);
    // Some texts do not follow the key: ntLumora_Audible_Silence, for one, is shown as "Lumora -
    // Silenceable". Look values up by key, not by wording.
    KAVReg::Values(*this, "NAC_Type",
                   {{"ntContinuous_Non_Silenceable", QELT_TR_NOOP("Continuous Non-Silenceable")},
                    {"ntContinuous_Non_Silenceable_Latched", QELT_TR_NOOP("Continuous Non-Silenceable (Latched)")},
                    {"ntContinuous_Silenceable", QELT_TR_NOOP("Continuous Silenceable")},
                    {"ntLumora_Non_Silenceable", QELT_TR_NOOP("Lumora - Non-Silenceable")},
                    {"ntLumora_Audible_Visible_Silence", QELT_TR_NOOP("Lumora - Audible Visible Silence")},
                    {"ntLumora_Audible_Silence", QELT_TR_NOOP("Lumora - Silenceable")},
                    {"ntTemporal_Non_Silenceable", QELT_TR_NOOP("Temporal - Nonsilenceable")},
                    {"ntTemporal_Silenceable", QELT_TR_NOOP("Temporal - Silenceable")},
                    {"ntCoder_Basic", QELT_TR_NOOP("Coder - Basic")},
                    {"ntCoder_Continuous", QELT_TR_NOOP("Coder - Continuous")},
                    {"ntCoder_120_SPM", QELT_TR_NOOP("Coder - 120 SPM")},
                    {"ntCoder_Temporal", QELT_TR_NOOP("Coder - Temporal")},
                    {"ntCity_Tie", QELT_TR_NOOP("City Tie")}});
    PropReg::Caption(*this, "NAC_Type", QELT_TR_NOOP("NAC Type"));
    AddMaxLength(QStringLiteral("Message_Line_1"), 20);
    AddMaxLength(QStringLiteral("Message_Line_2"), 20);
    Sort(QStringLiteral("NAC_Type"), true);
}

void TPropKAVNACZone::CreateDefaultNotifications()
{
    AddDefaultRow(QELT_TR_NOOP("Disable"), kCID570);
    AddDefaultRow(QELT_TR_NOOP("Test"), kCID604);
    // The explicit empty string replaces the default argument "1,2,3,4,5,6,7,8", so this row
    // starts with no IP account while the two above have all eight.
    AddDefaultRow(QELT_TR_NOOP("Trouble"), kCID570, QString());
}

void TPropKAVNACZone::DoSetProperty(const QString &PropName)
{
    // ZoneNum tells the owner which NAC is meant, so it has to be set before a property event can
    // reach the right one.
    PropReg::FireSet(*this, OnSetNACZone, ZoneNum, PropName);
}

bool TPropKAVNACZone::DoGetProperty(const QString &PropName, QString &Text)
{
    // The handler's answer comes back through Text, and the result of FireGet is returned
    // unchanged.
    return PropReg::FireGet(OnGetNACZone, ZoneNum, PropName, Text);
}

// --- System event ---

QELT_PROP_DEFINE(TPropKAVEvent);

TPropKAVEvent::TPropKAVEvent(QObject *aOwner) : TPropKAVNotifications(aOwner)
{
    SetHelpPrefix(QStringLiteral("Event_"));
    // 96 characters of "0", written to the field directly and not through the property's setter.
    fByte_Pool = QString(96, QLatin1Char('0'));
    KAVReg::Hide(*this, {"User_Key", "User_Key_Type", "User_Key_Function", "ID", "Description", "Byte_Pool"});
    Disable(QStringLiteral("Event"));
}

void TPropKAVEvent::DoSetProperty(const QString &PropName)
{
    // Identified by EventID, not by the event's name, which is a property itself.
    PropReg::FireSet(*this, OnSetEvent, EventID, PropName);
}

bool TPropKAVEvent::DoGetProperty(const QString &PropName, QString &Text)
{
    return PropReg::FireGet(OnGetEvent, EventID, PropName, Text);
}

// Each system event has a help page of its own for the Event property. An event named "Ground
// Fault" is passed on as "Ground Fault_Event", which the base turns into a name with
// "KAV/Event_Ground_Fault_Event". The const_cast is there because the getter is not const.
QString TPropKAVEvent::HelpFileName(const QString &aPropName) const
{
    // The base turns the blanks into "_" and puts the folder and the prefix "Event_" in front. The
    // event is read through its getter: the owner holds it, and the field has it only once read.
    if (aPropName.compare(QLatin1String("Event"), Qt::CaseInsensitive) == 0)
        return TPropKAVNotifications::HelpFileName(const_cast<TPropKAVEvent *>(this)->GetEvent()
                                                   + QLatin1String("_Event"));
    // Every other property shares one page among all system events, as only its name goes in.
    return TPropKAVNotifications::HelpFileName(aPropName);
}

// --- Annunciator ---

QELT_PROP_DEFINE(TPropKAVAnnunciator);

TPropKAVAnnunciator::TPropKAVAnnunciator(QObject *aOwner) : TPropKAVNotifications(aOwner)
{
    SetHelpPrefix(QStringLiteral("Annunciator_"));
    PropReg::Caption(*this, "Annunciator_Type", QELT_TR_NOOP("Annunciator Type"));
    PropReg::Caption(*this, "Expanders", QELT_TR_NOOP("Expanders"));
    KAVReg::FixedValues(*this, "Expanders", {{"ne0", "0"}, {"ne1", "1"}, {"ne2", "2"}});
    HideUserKeyAndBytePool(*this);
    AddMaxLength(QStringLiteral("Message_Line_1"), 20);
    AddMaxLength(QStringLiteral("Message_Line_2"), 20);
}

// The field keeps the line as it was stored; only the returned text is looked up, so the result
// can change with the language.
QString TPropKAVAnnunciator::ReadMessage_Line_1() const
{
    return TranslateText(fMessageLine1); // a stored line, looked up as it stands (QELT_TR_NOOP: no text of ours)
}

QString TPropKAVAnnunciator::ReadMessage_Line_2() const
{
    return TranslateText(fMessageLine2); // a stored line, looked up as it stands (QELT_TR_NOOP: no text of ours)
}

void TPropKAVAnnunciator::DoSetProperty(const QString &PropName)
{
    // AnnunciatorNum plays the part that ZoneNum has for a NAC.
    PropReg::FireSet(*this, OnSetAnnunciator, AnnunciatorNum, PropName);
}

bool TPropKAVAnnunciator::DoGetProperty(const QString &PropName, QString &Text)
{
    return PropReg::FireGet(OnGetAnnunciator, AnnunciatorNum, PropName, Text);
}

// --- Correlation ---

QELT_PROP_DEFINE(TPropKAVCorrelation);

void TPropKAVCorrelation::CreateDefaultNotifications()
{
    // The only default row of a correlation group, so rows appended later start at position 2.
    AddDefaultRow(QELT_TR_NOOP("Disable"), kCID570);
}

// --- Printer ---

QELT_PROP_DEFINE(TPropKAVPrinter);

TPropKAVPrinter::TPropKAVPrinter(QObject *aOwner) : TPropKAVNotifications(aOwner)
{
    // The object names itself here, so its owner need not do so.
    SetName(QStringLiteral("Printer"));
    SetHelpPrefix(QStringLiteral("Printer_"));
    HideUserKeyAndBytePool(*this);
    PropReg::Caption(*this, "DeviceType", QELT_TR_NOOP("Device Type"));
    KAVReg::Values(*this, "DeviceType",
                   {{"ptPrinterSupervised", QELT_TR_NOOP("Printer Supervised")},
                    {"ptPrinterUnsupervised", QELT_TR_NOOP("Printer Unsupervised")},
                    {"ptVQBUnsupervised", QELT_TR_NOOP("VQB Unsupervised")},
                    {"ptNone", QELT_TR_NOOP("None / QELT")}});
}

// --- Off-premises defaults ---

QELT_PROP_DEFINE(TPropKAVOffPremiseDefaults);

TPropKAVOffPremiseDefaults::TPropKAVOffPremiseDefaults(QObject *aOwner) : TPropKAVNotifications(aOwner)
{
    SetHelpPrefix(QStringLiteral("OffPremiseDefaults"));
    PropReg::Caption(*this, "Swinger_Shut_Down", QELT_TR_NOOP("Swinger Shut Down"));
    // Goes beyond the usual four names: the correlation properties are hidden here too.
    KAVReg::Hide(*this, {"Correlation_IN1", "Correlation_IN2", "Correlation_OUT", "Trouble_Correlation",
                         "PRE_ALARM_Correlation", "User_Key", "User_Key_Type", "User_Key_Function", "Byte_Pool"});
    AddMaxLength(QStringLiteral("Swinger_Shut_Down"), 3);
    // Needed besides the length limit above, since three characters would still admit 256 to 999.
    PropReg::Range(*this, "Swinger_Shut_Down", 0, 255, kSwingerRange);
}

void TPropKAVOffPremiseDefaults::CreateDefaultNotifications()
{
    // Keeps each event next to its code. The names are only marked for translation here;
    // AddDefaultRow translates them when the rows are made.
    const struct
    {
        const char *Event;
        const char *CID;
    } rows[] = {
        {QELT_TR_NOOP("Alarm"), kCID570},       {QELT_TR_NOOP("Alarm Verify"), kCID604},
        {QELT_TR_NOOP("Disable"), kCID570},     {QELT_TR_NOOP("Maintenance"), kCID570},
        {QELT_TR_NOOP("Monitor"), kCID570},     {QELT_TR_NOOP("Pre Alarm"), kCID570},
        {QELT_TR_NOOP("Supervisory"), kCID570}, {QELT_TR_NOOP("Test"), kCID570},
        {QELT_TR_NOOP("Trouble"), kCID570},
    };
    // Array order becomes row order: Alarm is position 1 and Trouble position 9.
    for (const auto &row : rows)
        AddDefaultRow(row.Event, row.CID);
}

// --- Loop ---

QELT_PROP_DEFINE(TPropKAVLoop);

TPropKAVLoop::TPropKAVLoop(QObject *aOwner) : TPropBase(aOwner)
{
    // Set here because a loop derives from TPropBase directly and has no notification base to set
    // the folder for it.
    SetHelpFolder(QStringLiteral("KAV/"));
    SetHelpPrefix(QStringLiteral("Loop"));
}
