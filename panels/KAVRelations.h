#pragma once
// The addressable panel's work across the devices of all its loops: pairing the halves of
// dual-address devices, counting the inputs that feed each correlation group, and the releasing
// check that runs before every write to a panel.
//
// Correlation sets are hexadecimal bit-set texts, bit p standing for correlation index p; characters
// that are no hex digits are skipped, as the relation objects read them (HexTextBit).
#include <QString>

class TKAVDeviceList;
class TPropKAVCorrelation;
class TPropRelation;
class TRELErrors;

// What the relation routines need of the panel besides its devices.
class TKAVRelationsHost
{
public:
    virtual ~TKAVRelationsHost() = default;
    // The number of correlations (199); the groups are indexed 0 to that number.
    virtual int GetNumCorrelation() = 0;
    // The correlation group at aIndex, or null where the panel has none.
    virtual TPropKAVCorrelation *GetCorrelation(int aIndex) = 0;
    // Software zones 1 to GetNumZones, system events 1 to GetNumSystemEvents; null outside.
    virtual int GetNumZones() = 0;
    virtual TPropRelation *GetPropZone(int aZoneNum) = 0;
    virtual int GetNumSystemEvents() = 0;
    virtual TPropRelation *GetPropEvent(int aEventID) = 0;
};

// The system event whose inputs tell how a releasing circuit's correlations are reset.
inline constexpr int kReleaseResetSystemEvent = 43;

// Links the halves of dual-address devices on every loop and sets each device's Start_Address: a
// releasing module (KOVA_VM43) runs from its first address for NumberAddresses entries; any other
// device starts at its own address. A device of a multi-address model (aModelsFile, "tblModels.XML")
// whose byte-reversed packed serial number is even is the first half: the device of its partner
// serial on the same loop becomes its child, with the same start address. DZQ devices are passed
// over; a serial number that cannot be packed finds no partner. Raises EQeltError, before any
// change, when the model table cannot be loaded.
void MatchDualAddressDevices(TKAVDeviceList &aDevices, const QString &aModelsFile);

// Adds 1 to the input count of correlation p for every bit p of the relation's Correlation_IN1, and
// again for Correlation_IN2 (bits 0 to GetNumCorrelation - 1).
void UpdateCorrelationInputCount(TPropRelation &ARelation, TKAVRelationsHost &aHost);
// Recounts every correlation from zero: the devices of every loop, the software zones, then the
// system events. NAC zones and annunciators feed none.
void CalcCorrelationInputCount(TKAVDeviceList &aDevices, TKAVRelationsHost &aHost);

// Whether any loop holds a releasing module.
bool HasReleasingModule(TKAVDeviceList &aDevices);
// Checks every pre-release circuit (the releasing module's entry at Start_Address + 4): one that
// drives no correlation is listed in m_listNoCoorelation and passes; one none of whose correlations
// system event 43 restores (Correlation_IN2 without Correlation_IN1) is listed in
// m_listCoorelationWrong and fails. Without system event 43 every driving circuit fails. Raises
// nothing; False when any circuit failed.
bool CheckReleasingPreRelease(TKAVDeviceList &aDevices, TKAVRelationsHost &aHost, TRELErrors &errorsREL);
// True without a releasing module, else CheckReleasingPreRelease.
bool Check_REL_Configuration(TKAVDeviceList &aDevices, TKAVRelationsHost &aHost, TRELErrors &errorsREL);
