#pragma once
// Notification rows of the addressable panel. An event of a panel part is routed to the panel
// display, the printer (or the device on the printer port), the dialer's telephone accounts and
// the IP reporting accounts, with a Contact ID code and four coder digits: one such routing is a
// row, TPropNotification. TPropKAVNotifications owns a part's rows; the panel parts (zones, NACs,
// system events, annunciators, correlations, printer, off-premises defaults) and the loop devices
// are built on it.
//
// Default rows: each class makes its own in CreateDefaultNotifications. They are made once the
// object is whole — on the first access to the rows — so the override of the final class is the
// one that runs (a base constructor would only reach its own). The owner numbers the rows and binds
// their events after that access, so the defaults are plain stores that reach no document.
#include "property_model/PropertyRelation.h"

#include <memory>
#include <vector>

class TPropNotification : public TPropBase
{
    QELT_PROP_CLASS(TPropNotification)
public:
    explicit TPropNotification(QObject *aOwner = nullptr);

    QELT_PUBLISHED(QString, Event);
    QELT_PUBLISHED(TNoYes, LCD, No);
    QELT_PUBLISHED(TNoYes, Printer, No);
    QELT_PUBLISHED(TKAVAccountType, Telco_Account, atNone);
    // The IP reporting accounts as their numbers separated by commas ("1,2,3,4,5,6,7,8" is all eight).
    QELT_PUBLISHED(QString, IP_Account);
    // The Contact ID event code.
    QELT_PUBLISHED(QString, CID);
    QELT_PUBLISHED(qint32, Coder1, 0);
    QELT_PUBLISHED(qint32, Coder2, 0);
    QELT_PUBLISHED(qint32, Coder3, 0);
    QELT_PUBLISHED(qint32, Coder4, 0);

    // The warning flag of one column (the multi-select editor marks the columns in which the
    // selected rows differ). noEventType has no flag: setting it does nothing, reading it is False.
    // The flags are not properties and never reach the owner.
    void SetWarning(TNotificationProp aName, bool aValue);
    bool GetWarning(TNotificationProp aName) const;

    // Set by the owner to identify the row: the loop of a device row, the number of the owning
    // object, the row's position in its owner (from 1).
    int LoopNum = 0;
    int ParentNum = 0;
    int NotificationNum = 0;

private:
    bool fPrinterWarning = false;
    bool fTelcoAccountWarning = false;
    bool fIPAccountWarning = false;
    bool fCIDWarning = false;
};

class TPropKAVNotifications : public TPropRelation
{
    QELT_PROP_CLASS(TPropKAVNotifications)
public:
    explicit TPropKAVNotifications(QObject *aOwner = nullptr);
    ~TPropKAVNotifications() override;

    using TRows = std::vector<std::unique_ptr<TPropNotification>>;

    // The rows, in order (the default rows are made first when they were not yet).
    const TRows &Event_Notifications();
    int Event_Notification_Count();

    // Appends a row; the object then owns it (a QObject parent it had is dropped). Null is ignored.
    void AddEventNotification(std::unique_ptr<TPropNotification> aNotification);
    // The row at position aEventID, counted from 1. Raises EQeltError with the list-index error
    // outside 1 … Event_Notification_Count.
    TPropNotification *GetEventNotification(int aEventID);
    // Sets ParentNum of every row to aDeviceAddr (a device moved to a new address).
    void ChangeEventNotificationAddress(int aDeviceAddr);

protected:
    // Makes the object's default rows (with AddDefaultRow); this class makes none.
    virtual void CreateDefaultNotifications();

    // One default row: LCD and printer on, the four coders 0, telephone account 1, the given Contact
    // ID code and IP accounts, the event name in the user's language. Values are stored in the order
    // Event, LCD, Printer, Coder1 … Coder4, CID, Telco_Account, IP_Account.
    void AddDefaultRow(const char *aEvent, const char *aCID, const QString &aIPAccount = AllIPAccounts());
    // "1,2,3,4,5,6,7,8".
    static QString AllIPAccounts();

private:
    void EnsureDefaultNotifications();

    TRows fNotifications;
    bool fDefaultsMade = false;
};
