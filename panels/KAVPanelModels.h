#pragma once
// The addressable panel's brand families (TPanelQYX, TPanelNRV, TPanelDRL, TPanelWRT) and their
// eleven models. A model fixes the devices per loop, the zones and the NAC zones; everything else is
// TKAVPanel's. Three models descend from a sibling (QYXF from QYXE, WXLC from WXLB, PVNC from PVNB)
// and keep the sibling's counts but for their own devices per loop.
//
// The two-NAC models (QYXD, WXLA, PVNA, ZFRA) keep two NAC zones, in memory and in the document
// (a document made for four loses NAC zones 3 and 4 when opened), and hide Number_of_Loops: they
// work with the number of loops the document holds.
#include "panels/KAVPanel.h"

// clang-format off
inline constexpr TKAVPanelModel QYXDModel{QYXD, 64, 16, 2, false};
inline constexpr TKAVPanelModel QYXEModel{QYXE, 127, 32, 4, false};
inline constexpr TKAVPanelModel QYXFModel{QYXF, 125, 32, 4, true};
inline constexpr TKAVPanelModel WXLAModel{WXLA, 64, 16, 2, false};
inline constexpr TKAVPanelModel WXLBModel{WXLB, 250, 32, 4, false};
inline constexpr TKAVPanelModel WXLCModel{WXLC, 250, 32, 4, true};
inline constexpr TKAVPanelModel PVNAModel{PVNA, 64, 16, 2, false};
inline constexpr TKAVPanelModel PVNBModel{PVNB, 250, 32, 4, false};
inline constexpr TKAVPanelModel PVNCModel{PVNC, 250, 32, 4, true};
inline constexpr TKAVPanelModel ZFRAModel{ZFRA, 64, 16, 2, false};
inline constexpr TKAVPanelModel ZFRBModel{ZFRB, 127, 32, 4, false};
// clang-format on

#define QELT_KAV_CLASS(Name, Parent) \
    class Name : public Parent \
    { \
    public: \
        using Parent::Parent; \
    };
#define QELT_KAV_MODEL(Name, Parent, Info) \
    class Name : public Parent \
    { \
    public: \
        using Parent::Parent; \
\
    protected: \
        const TKAVPanelModel &ModelInfo() const override { return Info; } \
    };

// The brand families.
class TPanelQYX : public TKAVPanel
{
public:
    using TKAVPanel::TKAVPanel;
    // 1 on an empty loop, else the highest address in use + 1; True when that exceeds the devices
    // per loop (KAVPanelDevices.cpp).
    bool NextAddress(int aLoop, int &aAddr) override;
};
QELT_KAV_CLASS(TPanelNRV, TKAVPanel)
QELT_KAV_CLASS(TPanelDRL, TKAVPanel)
QELT_KAV_CLASS(TPanelWRT, TKAVPanel)

QELT_KAV_MODEL(TPanelQYXD, TPanelQYX, QYXDModel)
QELT_KAV_MODEL(TPanelQYXE, TPanelQYX, QYXEModel)
QELT_KAV_MODEL(TPanelQYXF, TPanelQYXE, QYXFModel)
QELT_KAV_MODEL(TPanelWXLA, TPanelNRV, WXLAModel)
QELT_KAV_MODEL(TPanelWXLB, TPanelNRV, WXLBModel)
QELT_KAV_MODEL(TPanelWXLC, TPanelWXLB, WXLCModel)
QELT_KAV_MODEL(TPanelPVNA, TPanelDRL, PVNAModel)
QELT_KAV_MODEL(TPanelPVNB, TPanelDRL, PVNBModel)
QELT_KAV_MODEL(TPanelPVNC, TPanelPVNB, PVNCModel)
QELT_KAV_MODEL(TPanelZFRA, TPanelWRT, ZFRAModel)
QELT_KAV_MODEL(TPanelZFRB, TPanelWRT, ZFRBModel)

#undef QELT_KAV_CLASS
#undef QELT_KAV_MODEL

// The model object of an addressable panel type; null for a type of another family.
std::unique_ptr<TKAVPanel> MakeKAVPanel(TPanelType aModel, const TPanelDeps &aDeps, QObject *aOwner = nullptr);
