#pragma once
// Per-item property groups of a KRO-series conventional panel: IDC zones, NACs, the reporting codes
// of its own dialer's events, the restore digits, the display banner and the remote modules.
//
// Each group is bound to the panel object through its own pair of indexed events (zone number,
// event number, display line), which its DoSetProperty/DoGetProperty fire instead of
// OnSetProperty/OnGetProperty; the remote modules use a plain pair with the sender first.
#include "property_model/PropertyComponent.h"
#include "property_model/PropertyEventRow.h"

class TPropIDCZone : public TPropBase
{
    QELT_PROP_CLASS(TPropIDCZone)
public:
    explicit TPropIDCZone(QObject *aOwner = nullptr);

    QELT_PUBLISHED(QString, Description, QStringLiteral("Description"));
    QELT_PUBLISHED(TZoneType, Zone_Type, Alarm_unverified);
    // The setter is reached through WriteIDC_Class, which descendants may replace.
    QELT_PUBLISHED_RW(TClassType, IDC_Class);
    QELT_PUBLISHED(TAccountType, Act_Reporting, Account_1);
    QELT_PUBLISHED(TAccountType, Trbl_Reporting, Account_1);
    // One flag per NAC of the panel: the zone drives NAC n.
    QELT_PUBLISHED(TNoYes, NAC_Zone_1, No);
    QELT_PUBLISHED(TNoYes, NAC_Zone_2, No);
    QELT_PUBLISHED(TNoYes, NAC_Zone_3, No);
    QELT_PUBLISHED(TNoYes, NAC_Zone_4, No);

    int ZoneNum = 0; // from 1
    TSetIDCZoneProperty OnSetIDCZone;
    TGetIDCZoneProperty OnGetIDCZone;

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;

protected:
    TClassType ReadIDC_Class() const { return fIDC_Class; }
    virtual void WriteIDC_Class(TClassType aValue) { fIDC_Class = aValue; }
    TClassType fIDC_Class = B;
};

class TPropNACZone : public TPropBase
{
    QELT_PROP_CLASS(TPropNACZone)
public:
    explicit TPropNACZone(QObject *aOwner = nullptr);

    QELT_PUBLISHED(QString, Description, QStringLiteral("Description"));
    QELT_PUBLISHED(TOutputType, Output_Type, Lumora_with_Horn_Silence);
    QELT_PUBLISHED(TClassType, NAC_Class, B);
    QELT_PUBLISHED(TAccountType, Trbl_Reporting, Account_1);
    QELT_PUBLISHED(TNoYes, Silenceable, Yes);

    int ZoneNum = 0; // from 1
    TSetNACZoneProperty OnSetNACZone;
    TGetNACZoneProperty OnGetNACZone;

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;
};

// The NAC of the smallest model, whose class cannot be chosen.
class TPropNAC3Zone : public TPropNACZone
{
    QELT_PROP_CLASS(TPropNAC3Zone)
public:
    explicit TPropNAC3Zone(QObject *aOwner = nullptr);
};

// The reporting codes of one IDC event: the Contact ID code and the two digits of the 4/2 code.
class TPropIDCEvent : public TPropEventRow
{
    QELT_PROP_CLASS(TPropIDCEvent)
public:
    explicit TPropIDCEvent(QObject *aOwner = nullptr);

    QELT_PUBLISHED(QString, Event); // the row's name, set by the owner
    QELT_PUBLISHED(QString, CID, QStringLiteral("110"));
    QELT_PUBLISHED(QString, _42_Event_Digit_1, QStringLiteral("1"));
    QELT_PUBLISHED(QString, _42_Event_Digit_2, QStringLiteral("2"));
};

class TPropSystemEvent : public TPropIDCEvent
{
    QELT_PROP_CLASS(TPropSystemEvent)
public:
    explicit TPropSystemEvent(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TAccountType, Account, Account_1);

    TSetSystemEventProperty &OnSetSystemEvent = OnSetIDCEvent; // the row's pair
    TGetSystemEventProperty &OnGetSystemEvent = OnGetIDCEvent;
};

class TPropNACEvent : public TPropIDCEvent
{
    QELT_PROP_CLASS(TPropNACEvent)
public:
    explicit TPropNACEvent(QObject *aOwner = nullptr);

    TSetNACEventProperty &OnSetNACEvent = OnSetIDCEvent; // the row's pair
    TGetNACEventProperty &OnGetNACEvent = OnGetIDCEvent;
};

// The first digits of the 4/2 restore codes, one per kind of event.
class TPropRestoreEvent : public TPropBase
{
    QELT_PROP_CLASS(TPropRestoreEvent)
public:
    explicit TPropRestoreEvent(QObject *aOwner = nullptr);

    QELT_PUBLISHED(QString, Event);
    QELT_PUBLISHED(QString, NAC_42_Restore_First_Digit, QStringLiteral("D"));
    QELT_PUBLISHED(QString, IDC_42_Restore_First_Digit, QStringLiteral("E"));
    QELT_PUBLISHED(QString, System_42_Restore_First_Digit, QStringLiteral("D"));

    int EventID = 0;
    TSetRestoreEventProperty OnSetRestoreEvent;
    TGetRestoreEventProperty OnGetRestoreEvent;

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;
};

// The two lines of the panel's display. Every set of a line, a refresh from the owner included,
// calls OnUpdateLCD(line, text) after the hooks; an exception of that handler is not caught here.
class TPropBanner : public TPropBase
{
    QELT_PROP_CLASS(TPropBanner)
public:
    explicit TPropBanner(QObject *aOwner = nullptr);

    QELT_PUBLISHED_RW(QString, Line_1);
    QELT_PUBLISHED_RW(QString, Line_2);

    // The line (1 or 2) of the latest access, handed to the events.
    int LCDNum = 0;
    TSetLCDProperty OnSetLCD;
    TGetLCDProperty OnGetLCD;
    TOnUpdateLCD OnUpdateLCD;

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;

private:
    QString ReadLine_1() const { return fLine_1; }
    void WriteLine_1(const QString &aValue, TPropSetHook &aHook) { WriteLine(1, fLine_1, aValue, aHook); }
    QString ReadLine_2() const { return fLine_2; }
    void WriteLine_2(const QString &aValue, TPropSetHook &aHook) { WriteLine(2, fLine_2, aValue, aHook); }
    void WriteLine(int aLine, QString &aField, const QString &aValue, TPropSetHook &aHook);
    int LineOf(const QString &aPropName) const;

    QString fLine_1;
    QString fLine_2;
};

class TPropPLMBanner : public TPropBanner
{
    QELT_PROP_CLASS(TPropPLMBanner)
public:
    explicit TPropPLMBanner(QObject *aOwner = nullptr);
};

// Which remote modules the panel reported on its two sides, A and B; read-only in the inspector.
class TPropRemoteModule : public TPropBase
{
    QELT_PROP_CLASS(TPropRemoteModule)
public:
    explicit TPropRemoteModule(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TRemoteModule, DZK_A, Unknown);
    QELT_PUBLISHED(TRemoteModule, DZQ1_A, Unknown);
    QELT_PUBLISHED(TRemoteModule, DZQ2_A, Unknown);
    QELT_PUBLISHED(TRemoteModule, DZW1_A, Unknown);
    QELT_PUBLISHED(TRemoteModule, DZW2_A, Unknown);
    QELT_PUBLISHED(TRemoteModule, DZW3_A, Unknown);
    QELT_PUBLISHED(TRemoteModule, DZW4_A, Unknown);
    QELT_PUBLISHED(TRemoteModule, DZK_B, Unknown);
    QELT_PUBLISHED(TRemoteModule, DZQ1_B, Unknown);
    QELT_PUBLISHED(TRemoteModule, DZQ2_B, Unknown);
    QELT_PUBLISHED(TRemoteModule, DZW1_B, Unknown);
    QELT_PUBLISHED(TRemoteModule, DZW2_B, Unknown);
    QELT_PUBLISHED(TRemoteModule, DZW3_B, Unknown);
    QELT_PUBLISHED(TRemoteModule, DZW4_B, Unknown);

    TSetProperty OnSetRemoteModule;
    TGetProperty OnGetRemoteModule;

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;
};
