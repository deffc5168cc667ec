#pragma once
// A conventional panel made of the real property group objects (no document bound): what the panel
// objects of the KRO and PLM series give the link, for tests and benchmarks of the link against the
// property classes themselves.
#include "panels/ConvLinkGroups.h"

#include <QObject>

#include <array>
#include <memory>

namespace sim {

class TConvPropPanel final : public TConvLinkGroupsPanel
{
public:
    // KROA … KROC with the dialer named, or PLMA … PLMC.
    explicit TConvPropPanel(TPanelType Model, TDialerModel Dialer = KRODACT);
    ~TConvPropPanel() override;

    TConvFamily Family() const override { return fFamily; }
    QString PanelName() const override { return Name; }
    int IDCZoneCount() const override { return fZones; }
    int NACCount() const override { return fNACs; }
    void EnableUpdate(bool Enable) override { UpdatesEnabled = Enable; }
    bool NewStatus(const QString &) override { return true; }
    bool SaveStatus() override { return true; }
    QString StatusError() const override { return {}; }

    // The group object of a role (null when the panel has none), for tests that look inside.
    TPropBase *GroupOf(TConvGroup Group, int Index) { return this->Group(Group, Index); }

    QString Name = QStringLiteral("Panel1");
    bool UpdatesEnabled = true;

protected:
    TPropBase *Group(TConvGroup Group, int Index) override;

private:
    template <class T>
    T *Add(TConvGroup Group, int Index);

    QObject fOwner; // owns every group
    static constexpr int kGroups = int(TConvGroup::PLMNACEvent) + 1;
    static constexpr int kIndexes = 23; // event IDs up to 22
    std::array<std::array<TPropBase *, kIndexes>, kGroups> fGroups{};
    TConvFamily fFamily;
    int fZones;
    int fNACs;
};

} // namespace sim
