// TKAVPanel: its loop devices. The device list (KAVDeviceList.h) keeps them; the panel is the list's
// host and the relation routines' (KAVRelations.h): the document, the catalogue, the edition, the
// loop count, the changed mark, the prompt, and the correlations, zones and system events counted.
#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDevice.h"
#include "foundation/KAVFiles.h"
#include "foundation/UserPrompt.h"
#include "panels/KAVDeviceList.h"
#include "panels/KAVPanel.h"
#include "panels/KAVPanelModels.h"
#include "panels/KAVRelations.h"
#include "panels/KAVUserKeyBlock.h"

// Forwards the panel's device calls to one TKAVDeviceList and hands that list to the free relation
// routines. The list sits in this unit together with the host answers it and those routines ask
// for, each read from the live panel at the time of the call, so a replaced document or regrouped
// zones are seen at once. DeviceList() makes the unit on first use, and code that needs the unit
// as a relations host depends on that having happened. ClearDevices empties an existing list
// without making one.
class TKAVPanelDeviceUnit : public TKAVDeviceListHost, public TKAVRelationsHost
{
public:
    // Members are initialised in the order they are declared, so Panel is bound before List
    // receives this unit as its host. Keep Panel first: the host answers go through it.
    explicit TKAVPanelDeviceUnit(TKAVPanel &aPanel) : Panel(aPanel), List(*this) {}

    TKAVPanel &Panel;
    TKAVDeviceList List;

    // TKAVDeviceListHost
    IKAVPanel::IXMLKAVPanel PanelDocument() override { return Panel.fXMLKAVPanel; }
    QObject *DeviceOwner() override { return &Panel; }
    TDefaultDevices *Catalogue() override { return Panel.fDeps.Catalogue; }
    TChannel Channel() override { return Panel.fDeps.Channel; }
    int GetNumOfLoop() override { return Panel.NumOfLoop(); }
    // This writes the same mark that OpenPanel clears and TakeConfigurationOf sets, so a change
    // made by the list shows as an unsaved panel.
    void SetPanelDirty(bool aDone) override { Panel.fPanelDirty = aDone; }
    TUserPrompt &Prompt() override { return Panel.fDeps.Prompt; }

    // TKAVRelationsHost: the groups Initialize made (none before).
    int GetNumCorrelation() override { return Panel.GetNumCorrelation(); }
    TPropKAVCorrelation *GetCorrelation(int aIndex) override
    {
        // Correlations are indexed from 0 while GroupOrNull is given numbers from 1, as for zones
        // and events below. Index 0 is therefore asked for as 1, and 198 as 199.
        return GroupOrNull(Panel.fCorrelations, aIndex + 1);
    }
    // The size doubles as the highest zone number. Before the groups are made it is 0, so loops
    // from 1 to this count do nothing.
    int GetNumZones() override { return int(Panel.fPropZones.size()); }
    TPropRelation *GetPropZone(int aZoneNum) override { return GroupOrNull(Panel.fPropZones, aZoneNum); }
    int GetNumSystemEvents() override { return int(Panel.fPropEvents.size()); }
    TPropRelation *GetPropEvent(int aEventID) override { return GroupOrNull(Panel.fPropEvents, aEventID); }
};

TKAVDeviceList &TKAVPanel::DeviceList()
{
    // The unit is kept after the first call, so later calls reach the same list and its devices.
    // It holds a reference to this panel and must not outlive it.
    if (!fDeviceUnit)
        fDeviceUnit = std::make_shared<TKAVPanelDeviceUnit>(*this);
    // The reference points into the unit and is valid as long as the unit is.
    return fDeviceUnit->List;
}

// ---- Counts and look-ups ----

int TKAVPanel::GetNumDevices(int aLoop)
{
    return DeviceList().GetNumDevices(aLoop);
}
int TKAVPanel::GetNumDetectors(int aLoop)
{
    return DeviceList().GetNumDetectors(aLoop);
}
int TKAVPanel::GetNumModules(int aLoop)
{
    return DeviceList().GetNumModules(aLoop);
}
TPropDevice *TKAVPanel::GetDevice(int aLoop, int Idx)
{
    return DeviceList().GetDevice(aLoop, Idx);
}
TPropDevice *TKAVPanel::GetDeviceByAddr(int aLoop, int aAddress)
{
    return DeviceList().GetDeviceByAddr(aLoop, aAddress);
}
TPropDevice *TKAVPanel::GetDeviceByShortAddr(int aLoop, int aShortAddr)
{
    return DeviceList().GetDeviceByShortAddr(aLoop, aShortAddr);
}
TPropDevice *TKAVPanel::GetDeviceBySerialNum(int aLoop, const QString &aSerialNumber)
{
    return DeviceList().GetDeviceBySerialNum(aLoop, aSerialNumber);
}
int TKAVPanel::GetDeviceIdx(int aLoop, int aAddr)
{
    return DeviceList().GetDeviceIdx(aLoop, aAddr);
}
bool TKAVPanel::FindDevice(int aLoop, int aAddr, TPropDevice *&aDevice)
{
    return DeviceList().FindDevice(aLoop, aAddr, aDevice);
}
bool TKAVPanel::FindDevice(int aLoop, int aAddr)
{
    return DeviceList().FindDevice(aLoop, aAddr);
}
bool TKAVPanel::FindDeviceIndex(int aLoop, int aAddr, int &Index)
{
    return DeviceList().FindDeviceIndex(aLoop, aAddr, Index);
}

// ---- Adding, deleting, moving ----

TPropDevice *TKAVPanel::AddDevice(int aLoop, int aAddr, std::unique_ptr<TPropDevice> aDevice, bool aAddToStorage,
                                  int aStartAddr)
{
    // Ownership leaves the caller with the call, whatever the list then does with the device. What
    // comes back is a plain pointer that owns nothing.
    return DeviceList().AddDevice(aLoop, aAddr, std::move(aDevice), aAddToStorage, aStartAddr);
}
TPropDevice *TKAVPanel::AddDevice(int aLoop, int aAddr, TDeviceModel aModel, bool aAddToStorage, int aModelAddress)
{
    return DeviceList().AddDevice(aLoop, aAddr, aModel, aAddToStorage, aModelAddress);
}
// Unlike the look-ups, this returns an owning pointer, so a device handed back is destroyed with
// the result unless the caller keeps it.
std::unique_ptr<TPropDevice> TKAVPanel::DeleteDevice(int aLoop, int aAddr, bool FreeDevice)
{
    return DeviceList().DeleteDevice(aLoop, aAddr, FreeDevice);
}
bool TKAVPanel::DeleteStorageDetector(int aLoop, int aAddr)
{
    return DeviceList().DeleteStorageDetector(aLoop, aAddr);
}
bool TKAVPanel::DeleteStorageModule(int aLoop, int aAddr)
{
    return DeviceList().DeleteStorageModule(aLoop, aAddr);
}
void TKAVPanel::MoveDevice(int aLoop, int FromAddr, int ToAddr)
{
    DeviceList().MoveDevice(aLoop, FromAddr, ToAddr);
}
bool TKAVPanel::MoveDevice(TPropDevice &aPropDevice, int ToAddr)
{
    return DeviceList().MoveDevice(aPropDevice, ToAddr);
}
bool TKAVPanel::IsSerialNumberUsed(TPropDevice &aDevice, const QString &aSerialNumber)
{
    return DeviceList().IsSerialNumberUsed(aDevice, aSerialNumber);
}
void TKAVPanel::DeleteLoopDevices(int aLoop)
{
    DeviceList().DeleteLoopDevices(aLoop);
}
void TKAVPanel::DeleteAllDevices()
{
    DeviceList().DeleteAllDevices();
}

// ---- Opening, catalogue, clean-up ----

void TKAVPanel::LoadDevices()
{
    DeviceList().LoadDevices();
}

// The base panel proposes no address: it ignores the loop and leaves the caller's variable as it
// was. False is not a failure here, since in the TPanelQYX override True is the answer that
// reports an address beyond the limit.
bool TKAVPanel::NextAddress(int, int &)
{
    return false;
}

bool TPanelQYX::NextAddress(int aLoop, int &aAddr)
{
    // The limit comes from the model. With the 64 devices per loop of QYXD, a highest address of
    // 10 gives 11 and False, while 64 gives 65 and True; aAddr is then not usable as it stands.
    return DeviceList().QYXNextAddress(aLoop, aAddr, MaxDevicePerLoop());
}

void TKAVPanel::SyncDefaultDevices()
{
    // The marketplace is read from the PANEL group, so without that group there is nothing to
    // choose the defaults by and the catalogue is left alone.
    if (fPropPanel)
        ::SyncDefaultDevices(fDeps.Catalogue, fPropPanel->GetMarketplace(), fDeps.Channel);
}

void TKAVPanel::ClearDevices()
{
    // Tests the unit instead of calling DeviceList(), which would make one just to empty it. The
    // unit itself stays for later use.
    if (fDeviceUnit)
        fDeviceUnit->List.ClearDevices();
}

// ---- Relations ----

void TKAVPanel::MatchDualAddressDevices()
{
    ::MatchDualAddressDevices(DeviceList(), fDeps.Files.ModelsFile());
}
void TKAVPanel::UpdateCorrelationInputCount(TPropRelation &ARelation)
{
    // Called for its effect alone: it makes the unit if no device call has done so yet, and the
    // next line dereferences fDeviceUnit.
    DeviceList(); // the unit is the relations' host
    ::UpdateCorrelationInputCount(ARelation, *fDeviceUnit);
}
void TKAVPanel::CalcCorrelationInputCount()
{
    ::CalcCorrelationInputCount(DeviceList(), *fDeviceUnit);
}
bool TKAVPanel::HasReleasingModule()
{
    // This check looks at device models alone, so it needs the list but no relations host.
    return ::HasReleasingModule(DeviceList());
}
bool TKAVPanel::CheckReleasingPreRelease(TRELErrors &errorsREL)
{
    return ::CheckReleasingPreRelease(DeviceList(), *fDeviceUnit, errorsREL);
}
bool TKAVPanel::Check_REL_Configuration(TRELErrors &errorsREL)
{
    return ::Check_REL_Configuration(DeviceList(), *fDeviceUnit, errorsREL);
}

// ---- User-key blocks ----

bool TKAVPanel::SaveUserKeyConfigToStream(int UserKeyIndex, QByteArray &aStream, TBlockCopies &aCopies,
                                          QString &aError)
{
    // User-key blocks work on the key object and a byte array, not on a block context over the
    // whole panel, so they bypass that wrapper and report through aError themselves.
    return ::SaveUserKeyConfigToStream(*GetUserKey(UserKeyIndex), aStream, aCopies, aError);
}
bool TKAVPanel::LoadUserKeyConfigFromStream(int UserKeyIndex, QByteArrayView aStream, TBlockCopies &aCopies,
                                            QString &aError)
{
    // Loading passes the index along with the key, which saving does not. The view does not own
    // its bytes, so the caller's buffer must stay alive for the whole call.
    return ::LoadUserKeyConfigFromStream(*GetUserKey(UserKeyIndex), UserKeyIndex, aStream, aCopies, aError);
}
