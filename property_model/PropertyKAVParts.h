#pragma once
// The addressable panel's parts that own notification rows — software zones, NACs, system events,
// annunciators, correlation groups, the printer, the off-premises (central station) defaults — and
// the loops. The panel object creates, names and numbers them and binds their events, so every
// value lives in the panel document.
//
// NACs, system events and annunciators stand for one element of a numbered set: they fire their own
// indexed events with their number first, never OnSetProperty/OnGetProperty; unassigned, nothing is
// fired and nothing is refreshed. The other parts use OnSetProperty/OnGetProperty.
#include "property_model/PropertyKAVNotification.h"

class TPropKAVZone : public TPropKAVNotifications
{
    QELT_PROP_CLASS(TPropKAVZone)
public:
    explicit TPropKAVZone(QObject *aOwner = nullptr);

    QELT_PUBLISHED(QString, ZoneName);
    QELT_PUBLISHED(TKAVZoneType, Zone_Type, szAlarm);
    QELT_PUBLISHED(QString, Message_Line_1);
    QELT_PUBLISHED(QString, Message_Line_2);
    QELT_PUBLISHED(qint32, Coder1, 0);
    QELT_PUBLISHED(qint32, Coder2, 0);
    QELT_PUBLISHED(qint32, Coder3, 0);
    QELT_PUBLISHED(qint32, Coder4, 0);
    QELT_PUBLISHED(QString, Byte_Pool);

    int ZoneNum = 0;

protected:
    void CreateDefaultNotifications() override;
};

class TPropKAVNACZone : public TPropKAVNotifications
{
    QELT_PROP_CLASS(TPropKAVNACZone)
public:
    explicit TPropKAVNACZone(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TKAVNACType, NAC_Type, ntContinuous_Non_Silenceable);
    QELT_PUBLISHED(TClassType, NAC_Class, B);
    QELT_PUBLISHED(QString, Message_Line_1);
    QELT_PUBLISHED(QString, Message_Line_2);
    QELT_PUBLISHED(QString, Byte_Pool);

    int ZoneNum = 0;
    TSetNACZoneProperty OnSetNACZone;
    TGetNACZoneProperty OnGetNACZone;

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;

protected:
    void CreateDefaultNotifications() override;
};

// One system event of the panel document; its rows come from the document (AddEventNotification).
class TPropKAVEvent : public TPropKAVNotifications
{
    QELT_PROP_CLASS(TPropKAVEvent)
public:
    explicit TPropKAVEvent(QObject *aOwner = nullptr);

    QELT_PUBLISHED(QString, Event);
    QELT_PUBLISHED(QString, ID);
    QELT_PUBLISHED(QString, Description);
    QELT_PUBLISHED(QString, Byte_Pool);

    int EventID = 0;
    TSetSystemEventProperty OnSetEvent;
    TGetSystemEventProperty OnGetEvent;

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;
    // For Event: the topic of the event itself ("Ground Fault" gives "Event_Ground_Fault_Event").
    QString HelpFileName(const QString &aPropName) const override;
};

class TPropKAVAnnunciator : public TPropKAVNotifications
{
    QELT_PROP_CLASS(TPropKAVAnnunciator)
public:
    explicit TPropKAVAnnunciator(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TLCRAType, Annunciator_Type, Off);
    QELT_PUBLISHED(TNumExpanders, Expanders, ne0);
    // Read in the user's language (stored default lines appear translated), stored as given.
    QELT_PUBLISHED_RW(QString, Message_Line_1);
    QELT_PUBLISHED_RW(QString, Message_Line_2);
    QELT_PUBLISHED(QString, Byte_Pool);

    int AnnunciatorNum = 0;
    TSetAnnunciatorProperty OnSetAnnunciator;
    TGetAnnunciatorProperty OnGetAnnunciator;

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;

private:
    QString ReadMessage_Line_1() const;
    void WriteMessage_Line_1(const QString &aValue) { fMessageLine1 = aValue; }
    QString ReadMessage_Line_2() const;
    void WriteMessage_Line_2(const QString &aValue) { fMessageLine2 = aValue; }

    QString fMessageLine1;
    QString fMessageLine2;
};

// A correlation group. It has no constructor of its own: captions are the defaults, the help prefix
// is "Notification_", and of the relation properties User_Key, User_Key_Type and User_Key_Function
// are shown.
class TPropKAVCorrelation : public TPropKAVNotifications
{
    QELT_PROP_CLASS(TPropKAVCorrelation)
public:
    using TPropKAVNotifications::TPropKAVNotifications;

    QELT_PUBLISHED(QString, Correlation_Name);
    QELT_PUBLISHED(qint32, Activation_Count, 0);
    QELT_PUBLISHED(quint16, Delay, 0);
    QELT_PUBLISHED(bool, InSuite_Signal_Silence, false);

    int Correlation_Num = 0;
    // How many device inputs feed the group: the panel model recomputes it from the devices and
    // writes it here directly, so no event fires.
    quint16 InputCount = 0;

protected:
    void CreateDefaultNotifications() override;
};

class TPropKAVPrinter : public TPropKAVNotifications
{
    QELT_PROP_CLASS(TPropKAVPrinter)
public:
    // Named "Printer".
    explicit TPropKAVPrinter(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TDeviceType, DeviceType, ptPrinterSupervised);
    QELT_PUBLISHED(QString, Byte_Pool);
};

class TPropKAVOffPremiseDefaults : public TPropKAVNotifications
{
    QELT_PROP_CLASS(TPropKAVOffPremiseDefaults)
public:
    explicit TPropKAVOffPremiseDefaults(QObject *aOwner = nullptr);

    QELT_PUBLISHED(qint32, Swinger_Shut_Down, 0);
    QELT_PUBLISHED(QString, Byte_Pool);

protected:
    void CreateDefaultNotifications() override;
};

// One device loop: a plain property object, all three properties shown with default captions.
class TPropKAVLoop : public TPropBase
{
    QELT_PROP_CLASS(TPropKAVLoop)
public:
    explicit TPropKAVLoop(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TNoYes, Mapping, No);
    QELT_PUBLISHED(TClassType, Loop_Class, B);
    QELT_PUBLISHED(TLoopFastGroupRange, Fast_Group_Range, grNone);

    int LoopNum = 0;
};
