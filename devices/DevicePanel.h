#pragma once
// What the record conversions of a loop device reach outside the device (DeviceRecordConversions.h).
//
// TDevicePanel is the device's panel as the conversions see it; the addressable panel model
// implements it, tests hand in their own. TDeviceSetup sets a device up from the catalogue for a
// new model (the default-device builder implements it). TDeviceRecordContext gathers what one
// conversion uses: the panel of the device it is called on, the catalogue lookups, the block copies,
// and the edition and sensor flag the panel was given.
#include "foundation/QELTGlobal.h"
#include "property_model/PropertyType.h"

#include <QString>

#include <functional>

class TBlockCopies;
class TDeviceRecordCatalog;
class TDisplayMsg;
class TPropDevice;
class TPropKAVLoop;
class TPropUserKey;
struct TUserKeyObjectLists;

class TDevicePanel
{
public:
    virtual ~TDevicePanel() = default;

    // The panel's Database_Version setting, as text.
    virtual QString GetDatabase_Version() = 0;
    // Loop aLoop (1–4) of the panel; the fast output groups of every loop follow loop 2's
    // Fast_Group_Range. Null when the panel has no such loop.
    virtual TPropKAVLoop *GetPropLoop(int aLoop) = 0;
    // The panel's user keys (2), by index from 0.
    virtual int GetNumUserKey() = 0;
    virtual TPropUserKey *GetUserKey(int aIndex) = 0;
    // The number of correlations of the panel (199).
    virtual int GetNumCorrelation() = 0;
    // The objects user keys 1 and 2 act on, gathered during a read of a version-13 panel.
    virtual TUserKeyObjectLists &UserKeyObjectLists() = 0;
    // The running edition and the program's alternative-sensor (HLB) choice, as the panel was
    // given them.
    virtual TChannel Edition() = 0;
    virtual bool HLBSensors() = 0;
};

class TDeviceSetup
{
public:
    virtual ~TDeviceSetup() = default;
    // Sets aDevice up from scratch for its ModelID, Model and Device_Type at model address aAddress
    // (from 1), starting from an empty list of shown properties.
    virtual void SetDeviceProperties(TPropDevice &aDevice, int aAddress) = 0;
};

struct TDeviceRecordContext
{
    TDeviceRecordContext(TDevicePanel &aPanel, const TDeviceRecordCatalog &aCatalogue, TBlockCopies &aCopies)
        : Panel(aPanel),
          Catalogue(aCatalogue),
          Copies(aCopies),
          Channel(aPanel.Edition()),
          UseHLBSensors(aPanel.HLBSensors())
    {}

    // The panel of the device the conversion runs on.
    TDevicePanel &Panel;
    const TDeviceRecordCatalog &Catalogue;
    TBlockCopies &Copies;
    // Sets up a configured device that takes another model from an installed one (AcceptActual);
    // without it such an accept fails before anything changes.
    TDeviceSetup *Setup = nullptr;
    // Raises the one-time notice about smoke-verified devices; none when null.
    TDisplayMsg *DisplayMsg = nullptr;
    // The running edition and the alternative-sensor flag: the panel's unless the caller sets others.
    TChannel Channel;
    bool UseHLBSensors;
    // Told what a received record held that the device cannot take (an unknown device type, a zone
    // above 64); qWarning when not assigned.
    std::function<void(const QString &)> OnLog;

    void Log(const QString &aText) const;
};
