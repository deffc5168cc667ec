#pragma once
// The editing rules of the loop-device window: adding devices of a catalogue model to a loop,
// deleting devices with the rest of their module, moving a device or a whole module to another
// address, the rules that run when a device's type, serial number or alternate operation changes,
// and the confirmations asked before a change drops a device from a zone or a correlation.
//
// Every change goes straight into the panel object and its device objects; the panel file is not
// saved here. An operation that refuses returns null or False and keeps the reason in LastError,
// with the loop as it was; the window shows it. Questions go through the prompt given.
//
// Addresses are bounded by the range of the grid the request comes from (TLoopGridRange): nothing
// is placed, moved or looked for outside it.
#include "devices/DeviceTypes.h"
#include "foundation/PropertyType.h"

#include <QList>
#include <QString>

#include <functional>

class TDefaultDevices;
class TKAVPanel;
class TPropDetector;
class TPropDevice;
class TUserPrompt;

// The loop and address range of one device grid.
struct TLoopGridRange
{
    int Loop = 1;
    int MinAddr = 1;
    int MaxAddr = 1;
    bool Contains(int aAddr) const { return aAddr >= MinAddr && aAddr <= MaxAddr; }
};

class TLoopDeviceEditing
{
public:
    TLoopDeviceEditing(TKAVPanel &aPanel, TDefaultDevices &aCatalogue, TUserPrompt &aPrompt, TChannel aChannel);

    QString LastError() const { return fLastError; }

    // ---- Adding ----
    // Adds aQuantity (clamped to 1 … the grid's size) of aModel from aStartAddr: DZQ output models
    // as complete DZQ modules, every other model as copies placed one after the other, the addresses
    // of a module as parent and child pairs. Returns the device at the start of the last group
    // placed, or null (LastError) when the model is not in the catalogue, the loop would hold more
    // than 10 releasing modules, or the addresses needed are not all free inside the grid.
    TPropDevice *Add(const TLoopGridRange &aRange, int aStartAddr, TDeviceModel aModel, int aQuantity);
    // The placement of Add for every model but the DZQ output models.
    TPropDevice *AddDevices(const TLoopGridRange &aRange, int aStartAddr, TDeviceModel aModel, int aQuantity);
    // aQuantity complete DZQ modules of output model aModel from aAddr (16 input addresses of the
    // matching input model, then 2 of aModel each); aAddr ends after the last module placed. Only
    // the two NAC output models make modules; the others add nothing.
    TPropDevice *AddDZQModules(const TLoopGridRange &aRange, TDeviceModel aModel, int &aAddr, int aQuantity);

    // ---- Deleting ----
    // Deletes the devices at aAddresses of aRange's loop with the rest of their module (a DZQ module's
    // 18 addresses, a releasing module's block, both halves of a pair). Unless aSelectAll, a
    // module among them (the first in address order) asks first; No deletes nothing (False,
    // LastError empty). False with LastError naming the device when one stayed.
    bool DeleteDevices(const TLoopGridRange &aRange, QList<int> aAddresses, bool aSelectAll);

    // ---- Moving ----
    // Moves the device at aFrom, or its whole module, so that it starts at aTo. Every target is
    // checked before anything moves; a module moves as a whole or not at all. False (LastError)
    // when the new addresses are not free and inside the grid, or an address of the module is empty.
    bool ChangeDeviceAddress(const TLoopGridRange &aRange, int aFrom, int aTo);

    // ---- Device updates ----
    // The type a device had when it was selected (the type rule compares against it).
    void RememberDeviceType(TDeviceTypes aType) { fSelectedType = aType; }
    // The rules that follow a stored change of aPropName of the selected and the new devices; True
    // for a device. aGridChanged is set when the grid must be filled again (ShowsInGrid).
    bool DeviceUpdated(TPropDevice &aDevice, const QString &aPropName, bool &aGridChanged);
    // Whether the grid shows aPropName of a device (a change fills the grid again).
    static bool ShowsInGrid(const QString &aPropName);
    // Confirmations: set aAbortChange when the user declines.
    void BeforeDeviceTypeChange(TPropDevice *aSender, TDeviceTypes aNewValue, bool &aAbortChange);
    void BeforeBaseTypeChange(TPropDetector *aSender, TKovaBaseType aNewValue, bool &aAbortChange);
    void BeforeFollowOptionChange(TPropDetector *aSender, TKovaBaseFollowOption aNewValue, bool &aAbortChange);

    // Runs for each device this object makes (the window attaches its handlers).
    std::function<void(TPropDevice &)> OnDeviceAdded;
    // The device of a request the inspector shows (the first one, or a DZQ module's first).
    std::function<void(TPropDevice &)> OnShowDevice;

private:
    bool Fail(const QString &aText);
    bool FailRoom(int aCount);
    bool DeleteAt(int aLoop, int aAddr);
    bool MoveBlock(const TLoopGridRange &aRange, int aFrom, int aTo, int aSize, bool aDZQ);
    void PropagateSerial(TPropDevice &aDevice);
    void DeviceTypeUpdated(TPropDevice &aDevice);
    void ShowEditedProperties(TPropDevice &aDevice);

    TKAVPanel &fPanel;
    TDefaultDevices &fCatalogue;
    TUserPrompt &fPrompt;
    TChannel fChannel;
    QString fLastError;
    TDeviceTypes fSelectedType = dtNone;
    // The DZQ module counter of an AddDZQModules request (0 outside one).
    int fDZQModule = 0;
};

// Text with "%d" / "%s" / "%3.3d" filled in order from aArgs (a display text after translation).
QString FillFormat(QString aText, const QStringList &aArgs);
