#pragma once
// The value access of TConvLinkPanel over a panel's property group objects. A panel object that
// keeps its groups as TPropBase objects (TConvPanel, TPLMPanel) derives from this class and gives
// each group by its role (Group); Value and SetValue then go through the groups' published
// properties: GetPropValue runs the getter (and its hook, which refreshes the value from the panel
// document), SetPropValue the setter (whose hook writes the value into the document).
#include "panels/ConvLinkPanel.h"

#include <QHash>
#include <QPair>

class TPropBase;
class TPropInfo;

class TConvLinkGroupsPanel : public TConvLinkPanel
{
public:
    // "" when the group or property does not exist or its getter fails.
    QString Value(TConvGroup Group, int Index, const QString &Name) override;
    // False when the group or property does not exist or the setter refuses the text; the value
    // then stays. Quiet: neither the group's OnUpdate nor its document's listeners hear the one
    // setter call.
    bool SetValue(TConvGroup Group, int Index, const QString &Name, const QString &Value, bool Quiet) override;

protected:
    // The group of that role and number (TConvLinkPanel's table); null when the panel has none.
    // A group object stays the same object while the panel lives.
    virtual TPropBase *Group(TConvGroup Group, int Index) = 0;

private:
    // The published property Name of Group, found once for each group and name.
    const TPropInfo *Property(TPropBase *Group, const QString &Name);

    // Keyed by the group and the name's character data (the codec's names are the same strings each
    // time); the name is kept to check a hit.
    struct TFound
    {
        QString Name;
        const TPropInfo *Info;
    };
    QHash<QPair<const TPropBase *, const QChar *>, TFound> fProperties;
};
