/*
 * Builds a list of one kind of relation from the panel and decides which notification rows are
 * shown as the selection changes. Fill runs once from the constructor; SelectionChanged then sets
 * fShown to the rows of a single relation or to a merged set owned by fMerged, and Apply writes
 * fShown to each selected relation. Because fShown can refer to rows that fMerged owns, a merge is
 * first built from fShown, then moved into fMerged, and fShown is taken anew from it.
 */
#include "editors/EvNotificationMultiSelectModel.h"

#include "foundation/StringResource.h"
#include "panels/KAVPanel.h"

#include <algorithm>

namespace {

// The width is a minimum: 7 gives "007", while 1000 stays "1000".
QString Id3(int aNumber)
{
    return QStringLiteral("%1").arg(aNumber, 3, 10, QLatin1Char('0'));
}

} // namespace

TEvNotificationMultiSelectModel::TEvNotificationMultiSelectModel(TKAVPanel &aPanel, TRelationListType aType,
                                                                 TAuthority aRole)
    : fPanel(aPanel), fType(aType), fReadOnly(aRole == auOperator || aRole == Visitor)
{
    Fill();
}

QString TEvNotificationMultiSelectModel::Caption() const
{
    // Indexed by the value of TRelationListType, so the order here must follow the enum:
    // rltCorrelation is 1 and picks "Correlations".
    static const char *const kKinds[] = {QELT_TR_NOOP("Events"), QELT_TR_NOOP("Correlations"),
                                         QELT_TR_NOOP("Zones")};
    return TranslateText(QStringLiteral("Multi-select Event Notification: "))
           + TranslateText(QString::fromLatin1(kKinds[int(fType)])); // a kind's name: QELT_TR_NOOP
}

QString TEvNotificationMultiSelectModel::IDCaption()
{
    return QStringLiteral("ID");
}

QString TEvNotificationMultiSelectModel::DescriptionCaption()
{
    return TranslateText(QStringLiteral("Description"));
}

QString TEvNotificationMultiSelectModel::ApplyCaption()
{
    return TranslateText(QStringLiteral("&Apply"));
}

QString TEvNotificationMultiSelectModel::CloseCaption()
{
    return TranslateText(QStringLiteral("&Close"));
}

void TEvNotificationMultiSelectModel::Fill()
{
    switch (fType) {
    case TRelationListType::rltZone:
        // Zones count from 1, and a number without a zone is skipped, so a list index is not a
        // zone number: with zone 2 absent, zone 3 sits at index 1.
        for (int z = 1; z <= fPanel.NumZones(); ++z)
            if (TPropKAVZone *zone = fPanel.GetPropZone(z))
                fItems << TItem{Id3(z), zone->GetZoneName(), zone};
        break;
    case TRelationListType::rltCorrelation:
        // Correlations count from 0 in the panel but are shown from 1, hence c + 1.
        for (int c = 0; c < fPanel.NumCorrelation(); ++c)
            if (TPropKAVCorrelation *corr = fPanel.GetCorrelation(c))
                fItems << TItem{Id3(c + 1), corr->GetCorrelation_Name(), corr};
        break;
    case TRelationListType::rltSystemEvent: {
        const TKAVSystemEventFacts facts = KAVSystemEventFacts(fPanel);
        for (TPropKAVEvent *event : fPanel.PropEvents()) {
            const QString id = event->GetID();
            if (!KAVSystemEventShown(facts, id))
                continue;
            bool ok = false;
            // The ID loses blanks and leading zeros: " 012" is listed as "12", and an ID that is
            // not a number as "0".
            const int n = id.trimmed().toInt(&ok);
            const QString name = TranslateText(event->GetEvent()); // an event's name: QELT_TR_NOOP
            fItems << TItem{QString::number(ok ? n : 0), name, event};
        }
        break;
    }
    }
}

// An index outside the list, or an item without a relation, gives an empty list, so callers pass
// indexes on unchecked.
TNotificationList TEvNotificationMultiSelectModel::RowsOf(int aIndex) const
{
    if (aIndex < 0 || aIndex >= fItems.size() || !fItems[aIndex].Relation)
        return {};
    return NotificationRows(*fItems[aIndex].Relation);
}

void TEvNotificationMultiSelectModel::SelectionChanged(int aIndex, bool aSelected, const QList<int> &aSelection)
{
    fSelection = QSet<int>(aSelection.begin(), aSelection.end());
    if (aSelected) {
        if (fSelection.size() <= 1) {
            fMerged.clear();
            fShown = RowsOf(aIndex);
        } else if (fType == TRelationListType::rltSystemEvent) {
            QList<TNotificationList> selected;
            QList<int> ordered = aSelection;
            // Sorted into list order, so that the order of the clicks does not reach the merge.
            std::sort(ordered.begin(), ordered.end());
            for (int i : ordered)
                selected << RowsOf(i);
            TOwnedNotifications merged = TNotificationMerge::MergeEvents(fShown, selected, fCollectedNames);
            fMerged = std::move(merged); // the old set goes only after the new one was built from it
            fShown = NotificationRows(fMerged);
        } else {
            // Only the newly selected relation is merged into what is shown already; system events
            // instead pass the rows of the whole selection.
            TOwnedNotifications merged = TNotificationMerge::MergeRelation(fShown, RowsOf(aIndex));
            fMerged = std::move(merged);
            fShown = NotificationRows(fMerged);
        }
        Changed();
        return;
    }
    if (fType == TRelationListType::rltSystemEvent && !fSelection.isEmpty()) {
        QList<int> ordered(fSelection.begin(), fSelection.end());
        std::sort(ordered.begin(), ordered.end());
        // Back to one selected event: the merged set is dropped and the grid shows that event's
        // own rows again.
        if (ordered.size() == 1) {
            fMerged.clear();
            fShown = RowsOf(ordered.first());
        } else {
            QList<TNotificationList> selected;
            for (int i : ordered)
                selected << RowsOf(i);
            TOwnedNotifications merged = TNotificationMerge::MergeEvents(fShown, selected, fCollectedNames);
            fMerged = std::move(merged);
            fShown = NotificationRows(fMerged);
        }
        Changed();
    }
}

bool TEvNotificationMultiSelectModel::Apply()
{
    if (fReadOnly)
        return false;
    if (fSelection.isEmpty())
        return true;
    // Each selected relation is written from the same fShown; the set's iteration order is
    // unspecified.
    for (int i : fSelection)
        TNotificationMerge::Apply(fShown, RowsOf(i));
    return true;
}

bool TEvNotificationMultiSelectModel::Close()
{
    if (!fReadOnly)
        Apply();
    return true;
}

void TEvNotificationMultiSelectModel::Changed()
{
    if (OnChange)
        OnChange();
}
