#pragma once
// TPropEventRow: what every row of a conventional panel's event codes has, in both series (the IDC,
// system and NAC events of the KRO series' own dialer and of the PLM-series dialer): the number the
// row stands under and the owner's pair of handlers, which every set and get of the row's properties
// fires with that number instead of OnSetProperty/OnGetProperty. A row kind that names the pair after
// itself (OnSetSystemEvent, OnSetNACEvent …) names this same pair.
//
// Not a property class of its own: each row class publishes its properties ("Event", the row's name
// set by the owner, first) and registers itself.
#include "property_model/PropertyComponent.h"

class TPropEventRow : public TPropBase
{
public:
    explicit TPropEventRow(QObject *aOwner = nullptr) : TPropBase(aOwner) {}

    int EventID = 0;
    TSetIDCEventProperty OnSetIDCEvent;
    TGetIDCEventProperty OnGetIDCEvent;

    void DoSetProperty(const QString &aPropName) override;
    bool DoGetProperty(const QString &aPropName, QString &aText) override;
    // The Event row's topic is the row's name (read through its getter, so the owner may refresh it
    // first) + "_Event".
    QString HelpFileName(const QString &aPropName) const override;
};
