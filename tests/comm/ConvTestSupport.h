#pragma once
// Small helpers of the conventional-link tests: reading a fake panel's values and finding a
// decoded value.
#include "comm/ConvFields.h"
#include "sim/ConvFakePanel.h"

inline TConvValueReader ReaderOf(sim::TFakeConvPanel &p)
{
    return [&p](TConvGroup g, int i, const QString &n) { return p.Value(g, i, n); };
}

// The value the assignments give a property (the last one wins, as when stored in order);
// "<none>" when none.
inline QString Find(const TConvAssignments &a, TConvGroup g, int index, const QString &name)
{
    QString found = QStringLiteral("<none>");
    for (const TConvAssignment &x : a)
        if (x.Group == g && x.Index == index && x.Name == name)
            found = x.Value;
    return found;
}

// Stores the assignments in order through the panel's setters.
inline void Store(sim::TFakeConvPanel &p, const TConvAssignments &a)
{
    for (const TConvAssignment &x : a)
        p.SetValue(x.Group, x.Index, x.Name, x.Value, x.Quiet);
}
