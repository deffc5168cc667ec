#pragma once
// The presenter of the notification multi-select window: the relations of one kind of an
// addressable panel (zones, correlation groups or system events) in a list; one selected relation
// shows its own rows (edits go straight in), several show a merged set in which differing columns
// are flagged, and Apply copies the settled columns of the shown set to every selected relation.
//
// The presenter holds the panel for the window's run, so no row it writes is freed meanwhile. The
// merged rows belong to it and are never bound to the panel. Operators and visitors see the
// window read-only: Apply is refused here, whatever the buttons say.
#include "editors/KAVSystemEventShown.h"
#include "editors/NotificationMerge.h"
#include "property_model/PropertyType.h"

#include <QSet>
#include <QString>

#include <functional>

class TKAVPanel;
class TPropKAVNotifications;

enum class TRelationListType { rltSystemEvent, rltCorrelation, rltZone };

class TEvNotificationMultiSelectModel
{
public:
    struct TItem
    {
        QString ID;
        QString Description;
        TPropKAVNotifications *Relation = nullptr;
    };

    TEvNotificationMultiSelectModel(TKAVPanel &aPanel, TRelationListType aType, TAuthority aRole);

    QString Caption() const;
    static QString IDCaption();
    static QString DescriptionCaption();
    static QString ApplyCaption();
    static QString CloseCaption();
    const QList<TItem> &Items() const { return fItems; }
    bool ReadOnly() const { return fReadOnly; }

    // The list's select event: item aIndex became selected (aSelected) or deselected while the
    // items of aSelection are the selected ones (aIndex included when it is selected).
    void SelectionChanged(int aIndex, bool aSelected, const QList<int> &aSelection);
    // The rows the grid shows now: the one selected relation's, or the merged set.
    const TNotificationList &Shown() const { return fShown; }
    bool ShowsMergedSet() const { return !fMerged.empty(); }
    const QSet<int> &Selection() const { return fSelection; }

    // Copies the shown rows' settled columns to every selected relation. False, writing nothing,
    // when the window is read-only; nothing happens when nothing is selected.
    bool Apply();
    // "&Close": applies as "&Apply" does, then the window closes with modal result 1.
    bool Close();

    std::function<void()> OnChange;

private:
    void Fill();
    void Changed();
    TNotificationList RowsOf(int aIndex) const;

    TKAVPanel &fPanel;
    TRelationListType fType;
    bool fReadOnly;
    QList<TItem> fItems;
    QSet<int> fSelection;
    TNotificationList fShown;
    TOwnedNotifications fMerged;
    QStringList fCollectedNames; // event names already placed in the merged set
};
