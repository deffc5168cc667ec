/*
 * Builds editable rows out of the notification rows of several relations and writes the settled
 * values back. Merge makes one such row through Copy and Differs; MergeRelation and MergeEvents
 * decide which pairs of rows are merged, matching by event name. The warning flags set while
 * merging are what Apply later reads to decide which columns to leave alone. Merged rows are owned
 * by the returned set, while the plain lists made by NotificationRows merely point into their
 * owner.
 */
#include "editors/NotificationMerge.h"

// Merging, comparing and applying all loop over this table, so a new routing column also needs a
// case in Differs and in Copy.
const TNotificationProp TNotificationMerge::kColumns[4] = {noPrinter, noTelcoAccount, noIPAccount, noCID};

bool TNotificationMerge::Differs(TPropNotification &aShown, TPropNotification &aNew, TNotificationProp aColumn)
{
    switch (aColumn) {
    case noPrinter: return aShown.GetPrinter() != aNew.GetPrinter();
    case noTelcoAccount: return aShown.GetTelco_Account() != aNew.GetTelco_Account();
    case noIPAccount: return aShown.GetIP_Account() != aNew.GetIP_Account();
    case noCID: return aShown.GetCID() != aNew.GetCID();
    case noEventType: break;
    }
    return false;
}

void TNotificationMerge::Copy(TPropNotification &aShown, TPropNotification &aTarget, TNotificationProp aColumn)
{
    switch (aColumn) {
    case noPrinter: aTarget.SetPrinter(aShown.GetPrinter()); break;
    case noTelcoAccount: aTarget.SetTelco_Account(aShown.GetTelco_Account()); break;
    case noIPAccount: aTarget.SetIP_Account(aShown.GetIP_Account()); break;
    case noCID: aTarget.SetCID(aShown.GetCID()); break;
    case noEventType: break;
    }
}

std::unique_ptr<TPropNotification> TNotificationMerge::Merge(TPropNotification &aShown, TPropNotification &aNew)
{
    auto merged = std::make_unique<TPropNotification>();
    merged->SetEvent(aNew.GetEvent());
    for (TNotificationProp column : kColumns) {
        Copy(aShown, *merged, column);
        // A flag carries over from the shown row, so merging a third relation cannot clear a doubt
        // raised by the second, even if its value happens to agree.
        merged->SetWarning(column, aShown.GetWarning(column) || Differs(aShown, aNew, column));
    }
    return merged;
}

TOwnedNotifications TNotificationMerge::MergeRelation(const TNotificationList &aShown,
                                                      const TNotificationList &aNew)
{
    TOwnedNotifications set;
    if (aShown.isEmpty() || aNew.isEmpty())
        return set;
    // The result is the intersection by event name: a shown row without a partner in aNew drops
    // out.
    for (TPropNotification *s : aShown) {
        const QString event = s->GetEvent();
        for (TPropNotification *t : aNew)
            if (t->GetEvent() == event) {
                set.push_back(Merge(*s, *t));
                break;
            }
    }
    return set;
}

TOwnedNotifications TNotificationMerge::MergeEvents(const TNotificationList &aShown,
                                                    const QList<TNotificationList> &aSelected,
                                                    QStringList &aCollected)
{
    TOwnedNotifications set;
    aCollected.clear();
    for (const TNotificationList &rows : aSelected)
        for (TPropNotification *s : aShown)
            for (TPropNotification *t : rows) {
                const QString event = t->GetEvent();
                // A name already collected is skipped, which keeps one merged row per event
                // however many selections contain it.
                if (event != s->GetEvent() || aCollected.contains(event))
                    continue;
                bool differs = false;
                for (TNotificationProp column : kColumns)
                    differs = differs || Differs(*s, *t, column);
                // Rows that agree in all four columns are not placed here; the second pass picks
                // them up.
                if (differs) {
                    set.push_back(Merge(*s, *t));
                    aCollected << event;
                }
            }
    for (const TNotificationList &rows : aSelected)
        for (TPropNotification *t : rows)
            if (!aCollected.contains(t->GetEvent())) {
                // Merged with itself a row has no differences, so it keeps just the flags it
                // already had.
                set.push_back(Merge(*t, *t));
                aCollected << t->GetEvent();
            }
    return set;
}

int TNotificationMerge::Apply(const TNotificationList &aShown, const TNotificationList &aTarget)
{
    int written = 0;
    for (TPropNotification *s : aShown)
        for (TPropNotification *t : aTarget) {
            // The same object may stand in both lists; it is not copied onto itself.
            if (t == s || t->GetEvent() != s->GetEvent())
                continue;
            for (TNotificationProp column : kColumns)
                if (!s->GetWarning(column)) {
                    Copy(*s, *t, column);
                    // Counts copies, not changes: a matching pair with one flagged column adds 3
                    // even if the values were equal.
                    ++written;
                }
        }
    return written;
}

TNotificationList NotificationRows(TPropKAVNotifications &aRelation)
{
    TNotificationList rows;
    // The pointers are borrowed, so the list must not outlive the relation's rows.
    for (const auto &row : aRelation.Event_Notifications())
        rows << row.get();
    return rows;
}

TNotificationList NotificationRows(const TOwnedNotifications &aOwned)
{
    TNotificationList rows;
    for (const auto &row : aOwned)
        rows << row.get();
    return rows;
}
