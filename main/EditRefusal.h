#pragma once
// Why the open panel's values take no edit now, as the object inspector says it in its line over the
// rows: an operation of that panel runs (the conventional link's, or the addressable session's read
// or write). One text for every kind of panel; each link tells only whether an operation of its own
// holds the panel, and the inspector asks them in turn (TEditRefusals).
#include <QString>

#include <functional>
#include <vector>

// The line for the panel named aPanelName while its operation runs.
QString EditsRefusedText(const QString &aPanelName);

// The refusals of the links the running program has: the first that gives a reason is the
// inspector's (empty: the values take edits).
class TEditRefusals
{
public:
    void Add(std::function<QString()> aRefusal) { fRefusals.push_back(std::move(aRefusal)); }
    QString operator()() const;

private:
    std::vector<std::function<QString()>> fRefusals;
};
