#pragma once
// TKAVDeviceList: the loop devices of one addressable panel, one list per loop in ascending address.
//
// The list owns its device objects; every value of a device lives in the device's element of the
// panel document, reached through the document storage (KAVDocumentDeviceStorage.h) that the list
// binds each device to. The panel object holds one list and reaches it through its device
// operations; the list reaches the panel through TKAVDeviceListHost. Loops count from 1; lists 1 to 6
// exist, a panel fills 1 to 4. An address is a loop address (1–999 in a stored document).
//
// Adding, deleting and moving devices never set the panel's changed mark; storing a device value
// does (the host is told the store's result). Each addition, removal and move, and each rebuild of
// the lists (opening, clearing, emptying a loop), is announced as a structure change to the panel's
// notifier (the document of the device owner) once the lists and the document hold it; a new
// device's own set-up is not announced apart. Everything runs on the user-interface thread.
#include "devices/KAVDeviceStorage.h"
#include "devices/KAVPanelDevices.h"
#include "devices/DeviceTypes.h"
#include "file_formats/IKAVPanel.h"
#include "foundation/QELTGlobal.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class QObject;
class TDefaultDevices;
class TDocNotifier;
class TKAVDocumentDeviceStorage;
class TPropDevice;
class TUserPrompt;

// What the device list needs of its panel.
class TKAVDeviceListHost
{
public:
    virtual ~TKAVDeviceListHost() = default;
    // The panel document; null before the panel is opened.
    virtual IKAVPanel::IXMLKAVPanel PanelDocument() = 0;
    // The QObject owner of new device objects (the panel); may be null.
    virtual QObject *DeviceOwner() = 0;
    // The device catalogue; null when there is none.
    virtual TDefaultDevices *Catalogue() = 0;
    // The running edition.
    virtual TChannel Channel() = 0;
    // The panel's loop count, 1 to 4.
    virtual int GetNumOfLoop() = 0;
    // A device value was stored: the panel's changed mark takes aDone.
    virtual void SetPanelDirty(bool aDone) = 0;
    // Where opening warnings go.
    virtual TUserPrompt &Prompt() = 0;
};

// The TDeviceModel value of a value name (any letter case); raises EQeltError for any other text.
TDeviceModel StrToDeviceModel(const QString &aText);

// Keeps the catalogue on the panel's market place: when the builder exists and its market place
// differs from aPanelMarketPlace, it takes aChannel and that market place and rebuilds its defaults.
void SyncDefaultDevices(TDefaultDevices *aBuilder, TCountry aPanelMarketPlace, TChannel aChannel);

class TKAVDeviceList : public TKAVPanelDevices
{
public:
    static constexpr int kNumLists = 6;
    static constexpr int kMaxLoops = 4;

    explicit TKAVDeviceList(TKAVDeviceListHost &aHost);
    ~TKAVDeviceList() override;
    TKAVDeviceList(const TKAVDeviceList &) = delete;
    TKAVDeviceList &operator=(const TKAVDeviceList &) = delete;

    // ---- Counts and look-ups (a loop without a list answers 0 / null / false / -1) ----
    int GetNumOfLoop() override;
    int GetNumDevices(int aLoop) override;
    int GetNumDetectors(int aLoop);
    int GetNumModules(int aLoop);
    // Null when Idx is negative or not below the count.
    TPropDevice *GetDevice(int aLoop, int Idx) override;
    TPropDevice *GetDeviceByAddr(int aLoop, int aAddr) override;
    // The first device in list order whose Short_Address, or Serial_Number (exact, case-sensitive),
    // matches; each step reads the value from the document.
    TPropDevice *GetDeviceByShortAddr(int aLoop, int aShortAddr);
    TPropDevice *GetDeviceBySerialNum(int aLoop, const QString &aSerialNum) override;
    // The list index of the first device whose Device_Address is aAddr (linear scan), else -1.
    int GetDeviceIdx(int aLoop, int aAddr);
    bool FindDevice(int aLoop, int aAddr, TPropDevice *&aDevice);
    bool FindDevice(int aLoop, int aAddr);
    bool FindDeviceIndex(int aLoop, int aAddr, int &Index);

    // ---- Adding ----
    // Lists aDevice on aLoop at aAddr: its loop, address, name "Device_%d_%d", Message_Line_1 "Loop %d
    // Device %3.3d" and Start_Address (aStartAddr when above 0, else aAddr); with aAddToStorage its
    // element is appended to the document with its eight default rows and it is bound to it.
    // Null, with LastError set and the list and document as they were, when the address is taken
    // (the object is freed without being touched), or when the element cannot be written (the
    // object is freed).
    TPropDevice *AddDevice(int aLoop, int aAddr, std::unique_ptr<TPropDevice> aDevice, bool aAddToStorage,
                           int aStartAddr);
    // Creates a device of a catalogue model (a copy of its default device; a module above model
    // address 1 takes that address's codes) and lists it at aAddr, replacing the device there with its
    // element. Binds the storage and the duplicate serial-number test and shows Model, Device_Type,
    // the message lines and, outside KAV_QYX and KAV_WRT, Serial_Number. Null, nothing changed, when
    // the model has no default device or the element cannot be written (LastError).
    TPropDevice *AddDevice(int aLoop, int aAddr, TDeviceModel aModel, bool aAddToStorage, int aModelAddress);
    QString LastError() const { return fLastError; }

    // ---- Deleting and moving ----
    // Removes the device at aAddr and its element. With FreeDevice the object is freed (null is
    // returned); otherwise it is handed back, unlisted and unbound from nothing. Absent: null, no effect.
    std::unique_ptr<TPropDevice> DeleteDevice(int aLoop, int aAddr, bool FreeDevice);
    // Deletes the first Detector (Module) element of loop aLoop whose Address is aAddr; True when one
    // was found.
    bool DeleteStorageDetector(int aLoop, int aAddr);
    bool DeleteStorageModule(int aLoop, int aAddr);
    // Moves the device at FromAddr to ToAddr on its loop (see the other form); nothing when absent.
    void MoveDevice(int aLoop, int FromAddr, int ToAddr);
    // The device keeps its object and element; its key, Device_Address, Start_Address, name and
    // rows' ParentNum follow ToAddr, its Short_Address gets the top bit (a new allocation), and the
    // loop's Next_Address links to the old address follow. False, nothing changed, when ToAddr is
    // taken by another device or aDevice is not listed.
    bool MoveDevice(TPropDevice &aDevice, int ToAddr);
    // Frees every device of loops 1–4 and empties those lists (the document is not touched).
    void ClearDevices();
    // Removes every device of loop aLoop from the list and the document, then any element left in the
    // loop's Detectors and Modules.
    void DeleteLoopDevices(int aLoop);
    // DeleteLoopDevices for loops 1 to the loop count.
    void DeleteAllDevices();

    // ---- Opening ----
    // Rebuilds loops 1 to NumberOfLoop from the document: per loop detector i then module i, each a
    // copy of its model's default device bound to its element; the DZQ input modules in runs of 16
    // and the output modules in pairs share a start address (the counters run on across loops), and
    // only the first of a run keeps an editable serial number. Of two elements at one address the
    // later is kept and the opener is warned about the earlier (loop, address, model, serial).
    // Raises EQeltError with the lists empty and the document unchanged for a NumberOfLoop that is
    // no integer, above 4 or beyond the Loop items, an Address that is no integer or outside 1–999,
    // a Model that is no device model, has no default device, or is of the other element kind.
    void LoadDevices();

    // The panel's document was replaced by a copy of itself (saved, then read again under another
    // name): every listed device is bound to the element at the same loop, kind and position of the
    // new document, so later stores reach the document that is saved. False when a device's element
    // has no counterpart (that device keeps its old element).
    bool RebindDocument();

    // ---- Serial numbers and addresses ----
    // Whether a device other than aDevice has the serial number aSerial (exact, case-sensitive),
    // on any loop.
    bool IsSerialNumberUsed(TPropDevice &aDevice, const QString &aSerial);
    // The next address of a loop as the QYX family counts it: 1 on an empty loop, else the highest
    // address plus 1; True when that exceeds aMaxDevicePerLoop (the loop is full).
    bool QYXNextAddress(int aLoop, int &aAddr, int aMaxDevicePerLoop);

private:
    struct TEntry
    {
        QString Key; // "%3.3d"
        std::unique_ptr<TPropDevice> Device;
    };
    using TList = std::vector<TEntry>;

    TList *List(int aLoop);
    // Position of aAddr's key in a list (binary search), or where it would go.
    static TList::iterator LowerBound(TList &aList, const QString &aKey);
    static QString Key(int aAddr);
    TKAVDocumentDeviceStorage &Storage();
    // The notifier of the panel the devices belong to, or null.
    TDocNotifier *Notifier();
    void Bind(TPropDevice &aDevice);
    // Loop item aLoop of the document, or null (no document, no such item); nothing is created.
    IKAVPanel::IXMLLoop ExistingLoop(int aLoop);
    static IKAVPanel::IXMLLoop LoopOf(IKAVPanel::TXMLKAVPanelType &aRoot, int aLoop);
    // Removes the device's element (by the element itself, else by address); True when found.
    bool RemoveElement(int aLoop, int aAddr, TPropDevice &aDevice);
    void BuildLoops(const std::vector<TKAVLoopDevices> &aLoops);

    TKAVDeviceListHost &fHost;
    std::array<TList, kNumLists + 1> fDevices; // [0] unused
    std::unique_ptr<TKAVDocumentDeviceStorage> fStorage;
    // Storages of documents the panel held before; devices made then may still be bound to them.
    std::vector<std::unique_ptr<TKAVDocumentDeviceStorage>> fRetired;
    QString fLastError;
    // While set, stores do not reach the changed mark (adding, moving, opening).
    int fQuiet = 0;
};
