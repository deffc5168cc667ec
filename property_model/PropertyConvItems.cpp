// Per-item property groups of the KRO-series conventional panels.
#include "property_model/PropertyConvItems.h"

#include "property_model/PropConvMessages.h"

using namespace PropReg;

namespace {

// Each constructor registers how the properties of one panel item are edited: captions, base
// types, length limits, display texts and disabled state. Zones, restore digits and banner lines
// then pass an access on from DoSetProperty or DoGetProperty together with an index held in the
// object. The owner sets ZoneNum or EventID beforehand, while the banner works out LCDNum from the
// property name. Descendants run the base constructor first and then replace only what differs.
void BothAccountsText(TPropBase &aObj, const char *aPropName)
{
    ValueText(aObj, QString::fromLatin1(aPropName), QStringLiteral("Both"), QELT_TR_NOOP("Account 1 & 2"));
}

} // namespace

// ---- Zones ----

QELT_PROP_DEFINE(TPropIDCZone);

TPropIDCZone::TPropIDCZone(QObject *aOwner) : TPropBase(aOwner)
{
    SetHelpFolder(QStringLiteral("KRO_CONV/"));
    SetHelpPrefix(QStringLiteral("IDCs_"));
    MaxLen(*this, QStringLiteral("Description"), 16);
    // Display texts are registered per property, so both account properties need their own call
    // although they share TAccountType.
    BothAccountsText(*this, "Act_Reporting");
    BothAccountsText(*this, "Trbl_Reporting");
}

// ZoneNum is read at each call, so the handler gets the number held at that moment; it starts at
// 0, while zones count from 1.
void TPropIDCZone::DoSetProperty(const QString &PropName)
{
    FireSet(*this, OnSetIDCZone, ZoneNum, PropName);
}

bool TPropIDCZone::DoGetProperty(const QString &PropName, QString &Text)
{
    return FireGet(OnGetIDCZone, ZoneNum, PropName, Text);
}

QELT_PROP_DEFINE(TPropNACZone);

TPropNACZone::TPropNACZone(QObject *aOwner) : TPropBase(aOwner)
{
    SetHelpFolder(QStringLiteral("KRO_CONV/"));
    SetHelpPrefix(QStringLiteral("NACs_"));
    MaxLen(*this, QStringLiteral("Description"), 16);
    ValueText(*this, QStringLiteral("Output_Type"), QStringLiteral("Temporal"), QELT_TR_NOOP("Temporal (3-3-3)"));
    BothAccountsText(*this, "Trbl_Reporting");
}

void TPropNACZone::DoSetProperty(const QString &PropName)
{
    FireSet(*this, OnSetNACZone, ZoneNum, PropName);
}

bool TPropNACZone::DoGetProperty(const QString &PropName, QString &Text)
{
    return FireGet(OnGetNACZone, ZoneNum, PropName, Text);
}

QELT_PROP_DEFINE(TPropNAC3Zone);

TPropNAC3Zone::TPropNAC3Zone(QObject *aOwner) : TPropNACZone(aOwner)
{
    // The property still exists and starts as B, the default from TPropNACZone.
    Disable(QStringLiteral("NAC_Class"));
}

// ---- Event rows of the panel's own dialer ----

QELT_PROP_DEFINE(TPropIDCEvent);

TPropIDCEvent::TPropIDCEvent(QObject *aOwner) : TPropEventRow(aOwner)
{
    SetHelpFolder(QStringLiteral("KRO_CONV/"));
    SetHelpPrefix(QStringLiteral("Event_IDC_"));
    AddBaseType(QStringLiteral("CID"), btCID);
    Length(*this, QStringLiteral("CID"), 3, 3, PropConvMsg::CIDLength);
    // A C++ name cannot begin with a digit, hence the leading underscore in the property name; the
    // caption gives the readable form.
    Caption(*this, QStringLiteral("_42_Event_Digit_1"), QELT_TR_NOOP("4/2 Event Digit 1"));
    AddBaseType(QStringLiteral("_42_Event_Digit_1"), btHex);
    Length(*this, QStringLiteral("_42_Event_Digit_1"), 1, 1, PropConvMsg::Digit1Length);
    Caption(*this, QStringLiteral("_42_Event_Digit_2"), QELT_TR_NOOP("4/2 Event Digit 2"));
    AddBaseType(QStringLiteral("_42_Event_Digit_2"), btZone);
    Length(*this, QStringLiteral("_42_Event_Digit_2"), 1, 1, PropConvMsg::Digit2Length);
    Disable(QStringLiteral("Event"));
}

QELT_PROP_DEFINE(TPropSystemEvent);

TPropSystemEvent::TPropSystemEvent(QObject *aOwner) : TPropIDCEvent(aOwner)
{
    SetHelpPrefix(QStringLiteral("Event_System_"));
    fCID = QStringLiteral("31");
    // The digits already hold "1" and "2" from TPropIDCEvent; writing the fields directly replaces
    // them without going through a property set.
    f_42_Event_Digit_1 = QStringLiteral("6");
    f_42_Event_Digit_2 = QStringLiteral("9");
    BothAccountsText(*this, "Account");
}

QELT_PROP_DEFINE(TPropNACEvent);

TPropNACEvent::TPropNACEvent(QObject *aOwner) : TPropIDCEvent(aOwner)
{
    SetHelpPrefix(QStringLiteral("Event_NAC_"));
}

QELT_PROP_DEFINE(TPropRestoreEvent);

TPropRestoreEvent::TPropRestoreEvent(QObject *aOwner) : TPropBase(aOwner)
{
    SetHelpFolder(QStringLiteral("KRO_CONV/"));
    SetHelpPrefix(QStringLiteral("Event_Restore_"));
    Caption(*this, QStringLiteral("NAC_42_Restore_First_Digit"), QELT_TR_NOOP("NAC 4/2 Restore Digit 1"));
    Caption(*this, QStringLiteral("IDC_42_Restore_First_Digit"), QELT_TR_NOOP("IDC 4/2 Restore Digit 1"));
    Caption(*this, QStringLiteral("System_42_Restore_First_Digit"), QELT_TR_NOOP("System 4/2 Restore Digit 1"));
    // The three digits share one rule, a single btHex character, which the defaults "D" and "E"
    // meet.
    for (const char *name :
         {"NAC_42_Restore_First_Digit", "IDC_42_Restore_First_Digit", "System_42_Restore_First_Digit"}) {
        AddBaseType(QString::fromLatin1(name), btHex);
        Length(*this, QString::fromLatin1(name), 1, 1);
    }
    Disable(QStringLiteral("Event"));
}

void TPropRestoreEvent::DoSetProperty(const QString &PropName)
{
    FireSet(*this, OnSetRestoreEvent, EventID, PropName);
}

bool TPropRestoreEvent::DoGetProperty(const QString &PropName, QString &Text)
{
    return FireGet(OnGetRestoreEvent, EventID, PropName, Text);
}

// ---- Banner ----

QELT_PROP_DEFINE(TPropBanner);

TPropBanner::TPropBanner(QObject *aOwner) : TPropBase(aOwner)
{
    SetHelpFolder(QStringLiteral("KRO_CONV/"));
    SetHelpPrefix(QStringLiteral("BANNER_"));
    MaxLen(*this, QStringLiteral("Line_1"), 16);
    MaxLen(*this, QStringLiteral("Line_2"), 16);
}

int TPropBanner::LineOf(const QString &aPropName) const
{
    return aPropName.compare(QLatin1String("Line_2"), Qt::CaseInsensitive) == 0 ? 2 : 1;
}

void TPropBanner::WriteLine(int aLine, QString &aField, const QString &aValue, TPropSetHook &aHook)
{
    LCDNum = aLine;
    // The text is stored before the hook runs, so a handler that reads the banner back finds the
    // new value.
    aField = aValue;
    aHook.Run(); // OnSetLCD and OnUpdate, unless the owner's text is being taken
    if (OnUpdateLCD)
        OnUpdateLCD(aLine, aValue);
}

void TPropBanner::DoSetProperty(const QString &PropName)
{
    LCDNum = LineOf(PropName);
    FireSet(*this, OnSetLCD, LCDNum, PropName);
}

bool TPropBanner::DoGetProperty(const QString &PropName, QString &Text)
{
    // Reading moves LCDNum as well: after a write to Line_2, a read of Line_1 leaves it at 1.
    LCDNum = LineOf(PropName);
    return FireGet(OnGetLCD, LCDNum, PropName, Text);
}

QELT_PROP_DEFINE(TPropPLMBanner);

TPropPLMBanner::TPropPLMBanner(QObject *aOwner) : TPropBanner(aOwner)
{
    SetHelpFolder(QStringLiteral("KRO_PLUS/"));
}

// ---- Remote modules ----

QELT_PROP_DEFINE(TPropRemoteModule);

TPropRemoteModule::TPropRemoteModule(QObject *aOwner) : TPropBase(aOwner)
{
    for (const QString &name : AllPropNames())
        Disable(name);
}

void TPropRemoteModule::DoSetProperty(const QString &PropName)
{
    // GetPropValue reads the value back from the object, so the new value must be stored before
    // this is called.
    if (OnSetRemoteModule)
        OnSetRemoteModule(this, PropName, GetPropValue(PropName));
}

bool TPropRemoteModule::DoGetProperty(const QString &PropName, QString &Text)
{
    // Without a handler Text stays as it was and the result is false; with one, even an empty
    // string counts as an answer.
    if (!OnGetRemoteModule)
        return false;
    Text = OnGetRemoteModule(this, PropName);
    return true;
}
