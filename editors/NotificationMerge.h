#pragma once
// Merging the notification rows of several relations (zones, correlations, system events) into one
// set the user edits at once, and applying that set back.
//
// A merged row is a free-standing TPropNotification (bound to no panel): its Event is the newly
// selected row's, its four routing columns (Printer, Telco_Account, IP_Account, CID) the shown
// row's, and each column's warning flag is set where the two differ or the shown row was flagged
// already. The user settles a flagged column by selecting its cell (which clears the flag); Apply
// copies only settled columns, so a column in doubt is never copied onto every relation.
#include "property_model/PropertyKAVNotification.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

using TNotificationList = QList<TPropNotification *>;
using TOwnedNotifications = std::vector<std::unique_ptr<TPropNotification>>;

class TNotificationMerge
{
public:
    // The four routing columns and their flags, in grid order (columns 1 … 4).
    static const TNotificationProp kColumns[4];

    // Merge(S, T) as above.
    static std::unique_ptr<TPropNotification> Merge(TPropNotification &aShown, TPropNotification &aNew);
    // True when T's value of the column differs from S's.
    static bool Differs(TPropNotification &aShown, TPropNotification &aNew, TNotificationProp aColumn);
    // Copies the column's value from S to T through T's setter.
    static void Copy(TPropNotification &aShown, TPropNotification &aTarget, TNotificationProp aColumn);

    // Zones and correlations: for every shown row the first row of aNew with the same event name
    // gives Merge(S, T); an empty list on either side gives an empty set.
    static TOwnedNotifications MergeRelation(const TNotificationList &aShown, const TNotificationList &aNew);
    // System events: the two-pass build over every selected event's rows, with the event names
    // placed so far collected in aCollected (emptied first).
    static TOwnedNotifications MergeEvents(const TNotificationList &aShown,
                                           const QList<TNotificationList> &aSelected, QStringList &aCollected);
    // For every target row matching a shown row by event name, every column not flagged on the
    // shown row is copied. Returns the number of values written.
    static int Apply(const TNotificationList &aShown, const TNotificationList &aTarget);
};

// The rows of a relation as a list.
TNotificationList NotificationRows(TPropKAVNotifications &aRelation);
// The raw pointers of an owned set.
TNotificationList NotificationRows(const TOwnedNotifications &aOwned);
