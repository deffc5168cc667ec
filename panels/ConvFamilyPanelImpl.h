#pragma once
// The members of TConvFamilyPanel that are compiled once for each series: included only by the
// series' own unit (ConvPanel.cpp, PLMPanel.cpp), which instantiates the class for its groups.
#include "panels/ConvFamilyPanel.h"
#include "panels/ConvPanelShared.h"

template <class TGroups>
void TConvFamilyPanel<TGroups>::CreatePropIDCZones()
{
    const TConvPanelModel &model = ModelInfo();
    for (int n = 1; n <= model.IDCZones; ++n) {
        auto *zone = NewGroup<TIDCZoneGroup>(QStringLiteral("IDC_Zone_") + QString::number(n));
        zone->OnSetIDCZone = [this](int i, const QString &k, const QString &v) { return SetIDCZone(i, k, v); };
        zone->OnGetIDCZone = [this](int i, const QString &k) { return GetIDCZone(i, k); };
        zone->ZoneNum = n;
        ConvPanelShared::DecorateIDCZone(*zone, model, n);
        fPropIDCZones.append(zone);
    }
}

template <class TGroups>
void TConvFamilyPanel<TGroups>::CreatePropRemoteModule()
{
    fPropRemoteModule = NewGroup<TPropRemoteModule>(QStringLiteral("Remote_Module"));
    fPropRemoteModule->OnSetRemoteModule = [this](TPropBase *s, const QString &k, const QString &v) {
        return SetRemoteModule(s, k, v);
    };
    fPropRemoteModule->OnGetRemoteModule = [this](TPropBase *s, const QString &k) {
        return GetRemoteModule(s, k);
    };
}
