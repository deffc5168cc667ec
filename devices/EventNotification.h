#pragma once
// Default routing of the events of an addressable panel: for each event, whether it is printed and
// shown on the LCD, the dialer account and the IP accounts it is reported to, and its Contact ID
// code. Pure tables and lookups; only SetDeviceTypeNotificationDefaults writes, to the
// notification object it is given.
//
// Users: the loop-device window and the zone editor when a device or zone type changes, the panel
// model when it writes the rows of a new device, the loop map's acceptance of installed devices, the
// dialer-event export.
#include "devices/DeviceTypes.h"
#include "devices/KAVDeviceStorage.h"
#include "property_model/PropertyType.h"

#include <QString>

class TPropBase;

// The default routing of one event.
struct TEventNotificationRec
{
    QString Account;   // TKAVAccountType less "at": "Account_1" or "None"
    QString IPAccount; // IP-account mask as decimal text, 128 = account 1 ... 1 = account 8
    QString Printer;   // "Yes" or "No"
    QString LCD;       // "Yes" or "No"
    QString CID;       // three-digit Contact ID code
    QString Act42;     // 4/2-format activation code, two upper-case hex digits
    QString Res42;     // 4/2-format restore code
    qint32 Coder1 = 0, Coder2 = 0, Coder3 = 0, Coder4 = 0;
};

// Event kinds: the nine kinds of the off-premises defaults in their order, and the second
// activation of a dual-function device.
enum TEventKind : quint8 {
    ekAlarm,
    ekAlarmVerify,
    ekDisable,
    ekMaintenance,
    ekMonitor,
    ekPreAlarm,
    ekSupervisory,
    ekTest,
    ekTrouble,
    ekActive3
};

// The defaults of an event kind; a kind above 9 gives the starting defaults (account 1, every IP
// account, printed and shown, empty CID, "00" codes).
TEventNotificationRec GetDefaultEventNotification(quint8 kind);
// The Active defaults of a loop device of that type: the defaults of the type's base kind with the
// type's own CID (and for three remote-control types neither printed nor shown). Any value above
// 146 is routed as a trouble ("373").
TEventNotificationRec GetDeviceTypeEventNotification(TDeviceTypes deviceType);
// The Active defaults of a software zone: those of its zone device type (szSupervisory and any other
// value: the supervisory zone).
TEventNotificationRec GetZoneTypeEventNotification(TKAVZoneType zoneType);

// Applies the Active3 defaults of a device type to a notification object through its published
// properties ("Printer", "Telco_Account", "CID", "LCD", "IP_Account", set by name so that its
// owner's set event fires as for an edit), and returns in rec the routing used: the type's Active
// defaults with the IP account and CID of its Active3. A CID of "0" in rec means the type has no
// second activation. Raises what the object's setters raise.
void SetDeviceTypeNotificationDefaults(TDeviceTypes deviceType, TPropBase &notification,
                                       TEventNotificationRec &rec);

// The Contact ID code the Active3 defaults of a device type report ("0": no second activation);
// what SetDeviceTypeNotificationDefaults returns in rec.CID, without a notification object.
QString GetDeviceTypeActive3CID(TDeviceTypes deviceType);

// These routings as the element writer of a new device takes them.
TKAVDefaultRouting KAVEventNotificationRouting();
