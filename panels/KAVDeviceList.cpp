// The loop devices of an addressable panel: one sorted list per loop over the panel document.
#include "panels/KAVDeviceList.h"

#include "devices/DefaultDevicesComponent.h"
#include "devices/KAVDocumentDeviceStorage.h"
#include "devices/PropDetector.h"
#include "devices/PropModule.h"
#include "devices/EventNotification.h"
#include "devices/LoopDeviceRules.h"
#include "file_formats/IKAVPanelDeviceStore.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "property_model/DocNotifier.h"
#include "property_model/EnumInfo.h"

#include <algorithm>
#include <optional>
#include <limits>

using namespace IKAVPanel;

namespace {

// Keeps the devices of each loop in a list sorted by address and ties them to the detector and
// module elements of the panel's XML document. Adding by model clones the catalogue's default
// device, has its element created if asked, lists it and then binds it; deleting and moving keep
// list and element in step. Loading checks the document first and then builds the lists from it.
// Compound steps hold back the changed mark through a quiet counter, and listeners are told the
// outcome once the work is done.
constexpr const char *KDeviceName = "Device_%1_%2";
// The first message line of a new device (a display text: translated, then filled).
constexpr const char *KFirstLine = "Loop %d Device %3.3d";
constexpr const char *KAddressTaken = "Loop %1: address %2 already holds a device";
constexpr const char *KNoDefaultDevice = "Loop %1, address %2: model %3 is not in the device catalogue";
constexpr const char *KWrongElementKind = "Loop %1, address %2: a %3 element holds the model %4";
constexpr const char *KNoSuchLoop = "There is no loop %1";
constexpr const char *KNoDocument = "The panel document is not open";
constexpr const char *KCannotAddDevice = "Loop %1, address %2: the device could not be added: %3";

// Marks a device for a new short address (its low bits keep the old one).
constexpr qint32 KNewShortAddress = std::numeric_limits<qint32>::min();

QString FirstLine(int aLoop, int aAddr)
{
    // QString::arg does not know printf forms, so the placeholders are replaced as text; loop 2,
    // address 7 gives "Loop 2 Device 007" when untranslated.
    return TranslateText(QString::fromLatin1(KFirstLine))
        .replace(QLatin1String("%3.3d"), QStringLiteral("%1").arg(aAddr, 3, 10, QLatin1Char('0')))
        .replace(QLatin1String("%d"), QString::number(aLoop));
}

// Counts up while alive: stores made meanwhile do not reach the changed mark.
struct TQuiet
{
    // A count rather than a flag lets quiet spans nest: LoadDevices holds one while AddDevice
    // opens and closes another, so the count goes 1, 2, 1 and the mark stays held back.
    explicit TQuiet(int &aCount) : Count(aCount) { ++Count; }
    ~TQuiet() { --Count; }
    int &Count;
};

// The element a device is bound to, as a node of its list; null when it has none.
TXMLNode *ElementOf(TPropDevice &aDevice)
{
    // The two kinds keep their element in different members, hence the casts. The pointer is
    // borrowed from the device's own reference and must not be deleted.
    if (auto *detector = dynamic_cast<TPropDetector *>(&aDevice))
        return detector->XMLDetector.get();
    if (auto *module = dynamic_cast<TPropModule *>(&aDevice))
        return module->XMLModule.get();
    return nullptr;
}

} // namespace

TDeviceModel StrToDeviceModel(const QString &aText)
{
    return EnumValue<TDeviceModel>(aText);
}

void SyncDefaultDevices(TDefaultDevices *aBuilder, TCountry aPanelMarketPlace, TChannel aChannel)
{
    // Only the market place decides on a reload: when it is unchanged the catalogue stays as
    // loaded, whatever aChannel says.
    if (!aBuilder || aBuilder->MarketPlace() == aPanelMarketPlace)
        return;
    aBuilder->SetChannel(aChannel);
    aBuilder->SetMarketPlace(aPanelMarketPlace);
    aBuilder->LoadModel();
}

TKAVDeviceList::TKAVDeviceList(TKAVDeviceListHost &aHost) : fHost(aHost) {}

TKAVDeviceList::~TKAVDeviceList()
{
    // Devices first: they are bound to the storage.
    for (TList &list : fDevices)
        list.clear();
}

// ---- Lists ----

QString TKAVDeviceList::Key(int aAddr)
{
    // Padding to three digits makes text order equal number order for 0 to 999: "009" sorts before
    // "010", while "9" would sort after "10".
    return QStringLiteral("%1").arg(aAddr, 3, 10, QLatin1Char('0'));
}

TKAVDeviceList::TList *TKAVDeviceList::List(int aLoop)
{
    // The loop number itself is the index, so slot 0 is not reached from here. Callers must handle
    // the null given for a loop outside 1 to kNumLists.
    return aLoop >= 1 && aLoop <= kNumLists ? &fDevices[size_t(aLoop)] : nullptr;
}

TKAVDeviceList::TList::iterator TKAVDeviceList::LowerBound(TList &aList, const QString &aKey)
{
    // Binary search, valid only while the list is sorted by key. The result is the first entry not
    // below aKey, which serves both as the place of a match and as the point of insertion.
    return std::lower_bound(aList.begin(), aList.end(), aKey,
                            [](const TEntry &e, const QString &key) { return e.Key < key; });
}

TDocNotifier *TKAVDeviceList::Notifier()
{
    return FindDocNotifier(fHost.DeviceOwner());
}

TKAVDocumentDeviceStorage &TKAVDeviceList::Storage()
{
    const IXMLKAVPanel root = fHost.PanelDocument();
    if (!root)
        throw EQeltError(QString::fromLatin1(KNoDocument));
    if (!fStorage || &fStorage->Root() != root.get()) {
        // A new document (the panel was opened again). Devices still listed stay bound to the
        // storage of theirs, which is kept until they are gone.
        if (fStorage)
            fRetired.push_back(std::move(fStorage));
        // Both callbacks capture this list object; that holds because the list owns the storage,
        // current or retired.
        fStorage = std::make_unique<TKAVDocumentDeviceStorage>(root, KAVEventNotificationRouting(),
                                                               [this](int aLoop, int aAddr) {
                                                                   return GetDeviceByAddr(aLoop, aAddr);
                                                               });
        fStorage->OnStored = [this](bool aDone) {
            if (fQuiet == 0)
                fHost.SetPanelDirty(aDone);
        };
    }
    return *fStorage;
}

int TKAVDeviceList::GetNumOfLoop()
{
    return fHost.GetNumOfLoop();
}

int TKAVDeviceList::GetNumDevices(int aLoop)
{
    const TList *list = List(aLoop);
    return list ? int(list->size()) : 0;
}

int TKAVDeviceList::GetNumDetectors(int aLoop)
{
    const TList *list = List(aLoop);
    return list ? int(std::count_if(list->begin(), list->end(),
                                    [](const TEntry &e) { return dynamic_cast<TPropDetector *>(e.Device.get()); }))
                : 0;
}

int TKAVDeviceList::GetNumModules(int aLoop)
{
    const TList *list = List(aLoop);
    return list ? int(std::count_if(list->begin(), list->end(),
                                    [](const TEntry &e) { return dynamic_cast<TPropModule *>(e.Device.get()); }))
                : 0;
}

TPropDevice *TKAVDeviceList::GetDevice(int aLoop, int Idx)
{
    const TList *list = List(aLoop);
    return list && Idx >= 0 && Idx < int(list->size()) ? (*list)[size_t(Idx)].Device.get() : nullptr;
}

bool TKAVDeviceList::FindDeviceIndex(int aLoop, int aAddr, int &Index)
{
    // Set before the first return, so a failed search leaves -1 and not the caller's old value.
    Index = -1;
    TList *list = List(aLoop);
    if (!list)
        return false;
    const QString key = Key(aAddr);
    // For a free address the search ends at the next higher entry: with 005 and 009 listed, 007
    // yields 009. The key must therefore be compared before the entry counts as found.
    const auto it = LowerBound(*list, key);
    if (it == list->end() || it->Key != key)
        return false;
    Index = int(it - list->begin());
    return true;
}

bool TKAVDeviceList::FindDevice(int aLoop, int aAddr, TPropDevice *&aDevice)
{
    int index = -1;
    const bool found = FindDeviceIndex(aLoop, aAddr, index);
    // aDevice is set to null when nothing is found; GetDeviceByAddr relies on this and ignores the
    // result.
    aDevice = found ? GetDevice(aLoop, index) : nullptr;
    return found;
}

bool TKAVDeviceList::FindDevice(int aLoop, int aAddr)
{
    int index = -1;
    return FindDeviceIndex(aLoop, aAddr, index);
}

TPropDevice *TKAVDeviceList::GetDeviceByAddr(int aLoop, int aAddr)
{
    TPropDevice *device = nullptr;
    FindDevice(aLoop, aAddr, device);
    return device;
}

TPropDevice *TKAVDeviceList::GetDeviceByShortAddr(int aLoop, int aShortAddr)
{
    // The list is not ordered by short address, so it is searched from the front; among equal
    // short addresses the device with the lowest key wins.
    if (TList *list = List(aLoop))
        for (TEntry &e : *list)
            if (e.Device->GetShort_Address() == aShortAddr)
                return e.Device.get();
    return nullptr;
}

TPropDevice *TKAVDeviceList::GetDeviceBySerialNum(int aLoop, const QString &aSerialNum)
{
    if (TList *list = List(aLoop))
        for (TEntry &e : *list)
            if (e.Device->GetSerial_Number() == aSerialNum)
                return e.Device.get();
    return nullptr;
}

int TKAVDeviceList::GetDeviceIdx(int aLoop, int aAddr)
{
    // Compares the address the device itself reports, not the list key, which is why this walks
    // the list instead of using the binary search.
    if (TList *list = List(aLoop))
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].Device->GetDevice_Address() == aAddr)
                return int(i);
    return -1;
}

// ---- Adding ----

void TKAVDeviceList::Bind(TPropDevice &aDevice)
{
    // Storage() throws without an open document, so binding is left out then. The serial number
    // check below needs only the lists and is set in either case.
    if (fHost.PanelDocument())
        BindDeviceStorage(aDevice, Storage());
    aDevice.OnDuplicateSerialNumber = [this](TPropDevice *Sender, const QString &aSerial) {
        return Sender && IsSerialNumberUsed(*Sender, aSerial);
    };
}

// Takes ownership of aDevice: on failure the object is destroyed with the parameter, null is
// returned and fLastError holds the reason. A null aDevice for an existing loop also gives null,
// but with no error text.
TPropDevice *TKAVDeviceList::AddDevice(int aLoop, int aAddr, std::unique_ptr<TPropDevice> aDevice,
                                       bool aAddToStorage, int aStartAddr)
{
    fLastError.clear();
    TList *list = List(aLoop);
    if (!list)
        fLastError = QString::fromLatin1(KNoSuchLoop).arg(aLoop);
    if (!aDevice || !list)
        return nullptr;
    const QString key = Key(aAddr);
    const auto at = LowerBound(*list, key);
    // An address holds one device at most; a caller that wants to replace the occupant must take
    // it out of the list first, as the overload by model does.
    if (at != list->end() && at->Key == key) {
        fLastError = QString::fromLatin1(KAddressTaken).arg(aLoop).arg(aAddr);
        return nullptr;
    }
    const TQuiet quiet(fQuiet);
    // Setting up a device not yet listed is no change of the document: listeners hear "added".
    std::optional<TDocQuiet> setup(std::in_place, Notifier(), TDocQuiet::Silent);
    // The reference stays valid after the pointer is moved into the list, since only ownership
    // changes and the object stays where it is.
    TPropDevice &device = *aDevice;
    device.LoopNum = aLoop;
    device.SetDevice_Address(aAddr);
    device.SetName(QString::fromLatin1(KDeviceName).arg(aLoop).arg(aAddr));
    device.SetMessage_Line_1(FirstLine(aLoop, aAddr));
    // A start address of 0 or less means that the device starts at its own address.
    device.SetStart_Address(aStartAddr > 0 ? aStartAddr : aAddr);
    if (aAddToStorage) {
        QString error;
        if (!fHost.PanelDocument()) {
            fLastError =
                QString::fromLatin1(KCannotAddDevice).arg(aLoop).arg(aAddr).arg(QLatin1String(KNoDocument));
            return nullptr;
        }
        // The element is created before the device is listed, so a refusal here leaves the list as
        // it was.
        if (!Storage().AddDeviceToStorage(aLoop, aAddr, device, error)) {
            fLastError = QString::fromLatin1(KCannotAddDevice).arg(aLoop).arg(aAddr).arg(error);
            return nullptr;
        }
    }
    // The position is searched again and does not depend on an iterator taken before the set-up
    // and the storage call.
    list->insert(LowerBound(*list, key), TEntry{key, std::move(aDevice)});
    // Silence has to end before the notification, or listeners would miss the addition.
    setup.reset();
    if (TDocNotifier *notifier = Notifier())
        notifier->StructureChanged(TDocStructure::Added, aLoop, aAddr, &device);
    return &device;
}

TPropDevice *TKAVDeviceList::AddDevice(int aLoop, int aAddr, TDeviceModel aModel, bool aAddToStorage,
                                       int aModelAddress)
{
    fLastError.clear();
    // The copy, the replacement and the set-up are told as one removal and one addition, at the end.
    std::optional<TDocQuiet> setup(std::in_place, Notifier(), TDocQuiet::Silent);
    TDefaultDevices *builder = fHost.Catalogue();
    TPropDevice *model = builder ? builder->GetDefaultDevice(aModel) : nullptr;
    if (!List(aLoop)) {
        fLastError = QString::fromLatin1(KNoSuchLoop).arg(aLoop);
        return nullptr;
    }
    if (!model) {
        fLastError = QString::fromLatin1(KNoDefaultDevice).arg(aLoop).arg(aAddr).arg(EnumName(aModel));
        return nullptr;
    }
    std::unique_ptr<TPropDevice> device;
    // The catalogue decides the kind: a model with a default detector becomes a detector, any
    // other a module. The default is cloned and not handed out, so settings made on the new device
    // do not reach the catalogue.
    if (TPropDetector *defaultDetector = builder->GetDefaultDetector(aModel)) {
        device = std::make_unique<TPropDetector>(fHost.DeviceOwner());
        device->Clone(defaultDetector);
    } else {
        auto module = std::make_unique<TPropModule>(builder->Catalog(), fHost.DeviceOwner());
        module->Clone(builder->GetDefaultModule(aModel));
        if (aModelAddress > 1)
            builder->AddModule(model->GetModelID(), *module, aModelAddress, true);
        device = std::move(module);
    }
    // The occupant leaves only once the new element stands, so a failed add keeps it.
    std::unique_ptr<TPropDevice> occupant;
    if (FindDevice(aLoop, aAddr)) {
        const TQuiet quiet(fQuiet);
        int index = -1;
        FindDeviceIndex(aLoop, aAddr, index);
        TList &list = *List(aLoop);
        // The occupant is held here, outside the list, with its element still in the document. Its
        // entry has to go first because the other overload refuses an address that is taken.
        occupant = std::move(list[size_t(index)].Device);
        list.erase(list.begin() + index);
    }
    TPropDevice *added = AddDevice(aLoop, aAddr, std::move(device), aAddToStorage, 0);
    if (!added) {
        // The occupant's element has not been touched at this point, so putting the entry back
        // under the same key undoes the attempt.
        if (occupant) { // put back as it was
            TList &list = *List(aLoop);
            list.insert(LowerBound(list, Key(aAddr)), TEntry{Key(aAddr), std::move(occupant)});
        }
        return nullptr;
    }
    const bool replaced = occupant != nullptr;
    if (occupant) {
        const TQuiet quiet(fQuiet);
        // The old and the new element can both carry aAddr now, so the occupant itself is handed
        // over and its element is told apart by identity rather than by address.
        RemoveElement(aLoop, aAddr, *occupant);
        occupant.reset();
    }
    Bind(*added);
    for (const char *name : {"Model", "Device_Type", "Message_Line_1", "Message_Line_2"})
        added->Show(QString::fromLatin1(name), true);
    const TChannel channel = fHost.Channel();
    if (channel != KAV_QYX && channel != KAV_WRT)
        added->Show(QStringLiteral("Serial_Number"), true);
    // The inner AddDevice has already sent its own "added" into this outer silence, so the
    // notifications below are the ones listeners hear.
    setup.reset();
    if (TDocNotifier *notifier = Notifier()) {
        if (replaced)
            notifier->StructureChanged(TDocStructure::Removed, aLoop, aAddr);
        notifier->StructureChanged(TDocStructure::Added, aLoop, aAddr, added);
    }
    return added;
}

// ---- Deleting and moving ----

IXMLLoop TKAVDeviceList::ExistingLoop(int aLoop)
{
    const IXMLKAVPanel root = fHost.PanelDocument();
    return root ? LoopOf(*root, aLoop) : nullptr;
}

IXMLLoop TKAVDeviceList::LoopOf(TXMLKAVPanelType &aRoot, int aLoop)
{
    // Each level is tested before it is read, so a document without devices or loops gives null.
    // Loops count from 1 and the collection from 0: loop 2 is Loop(1).
    if (aLoop < 1 || !aRoot.HasChildElement(TXMLDevicesType::Def.Tag))
        return nullptr;
    const IXMLDevices devices = aRoot.Get_Devices();
    if (!devices->HasChildElement(TXMLLoopsType::Def.Tag))
        return nullptr;
    const IXMLLoops loops = devices->Get_Loops();
    return aLoop <= loops->Count() ? loops->Loop(aLoop - 1) : nullptr;
}

bool TKAVDeviceList::RebindDocument()
{
    const IXMLKAVPanel root = fHost.PanelDocument();
    // With no document, no storage yet or an unchanged root there is nothing to rebind, and that
    // counts as success.
    if (!root || !fStorage || &fStorage->Root() == root.get())
        return true;
    // Where each device's element stands in the old document: loop, kind, position.
    struct TPlace
    {
        TPropDevice *Device;
        int Loop;
        bool Detector;
        int Index;
    };
    // Rebinding takes two passes: positions are noted in the old document, then each device is
    // bound to the element at the same position in the new one. A detector that stood third has
    // index 2 and gets Detector(2), so both documents must list their elements in the same order.
    std::vector<TPlace> places;
    bool all = true;
    TXMLKAVPanelType &old = fStorage->Root();
    for (int loop = 1; loop <= kNumLists; ++loop) {
        for (TEntry &e : fDevices[size_t(loop)]) {
            TXMLNode *element = ElementOf(*e.Device);
            const IXMLLoop oldLoop = LoopOf(old, loop);
            const bool detector = dynamic_cast<TPropDetector *>(e.Device.get()) != nullptr;
            const char *tag = detector ? TXMLDetectorsType::Def.Tag : TXMLModulesType::Def.Tag;
            int index = -1;
            if (element && !element->IsRemoved() && oldLoop && oldLoop->HasChildElement(tag)) {
                const TXMLRef<TXMLNodeCollection> list =
                    detector ? TXMLRef<TXMLNodeCollection>(oldLoop->Get_Detectors())
                             : TXMLRef<TXMLNodeCollection>(oldLoop->Get_Modules());
                // Elements are compared by their DOM node, so two wrapper objects around one node
                // count as the same element.
                for (int i = 0; i < list->Count() && index < 0; ++i)
                    if (list->ItemNode(i)->DOMNode() == element->DOMNode())
                        index = i;
            }
            // A device whose element is missing or removed is not rebound and makes the result
            // false, while the others are still carried over.
            if (index < 0)
                all = false;
            else
                places.push_back({e.Device.get(), loop, detector, index});
        }
    }
    // Storage() replaces fStorage here and retires the old one, so the positions had to be
    // collected before this call.
    TKAVDocumentDeviceStorage &storage = Storage(); // the new document's
    for (const TPlace &place : places) {
        const IXMLLoop loop = LoopOf(*root, place.Loop);
        const char *tag = place.Detector ? TXMLDetectorsType::Def.Tag : TXMLModulesType::Def.Tag;
        if (!loop || !loop->HasChildElement(tag)) {
            all = false;
            continue;
        }
        if (place.Detector) {
            const IXMLDetectors list = loop->Get_Detectors();
            if (place.Index < list->Count())
                storage.BindDetector(static_cast<TPropDetector &>(*place.Device), list->Detector(place.Index));
            else
                all = false;
        } else {
            const IXMLModules list = loop->Get_Modules();
            // The new document may hold fewer elements than the old; a position past its end is
            // reported through the result, not read.
            if (place.Index < list->Count())
                storage.BindModule(static_cast<TPropModule &>(*place.Device), list->Module(place.Index));
            else
                all = false;
        }
    }
    return all;
}

bool TKAVDeviceList::DeleteStorageDetector(int aLoop, int aAddr)
{
    const IXMLLoop loop = ExistingLoop(aLoop);
    // The tests run from left to right: the loop is dereferenced only once it is known to exist,
    // and a loop without detectors gives false.
    return loop && loop->HasChildElement(TXMLDetectorsType::Def.Tag) && KAVDeleteDetector(*loop, aAddr);
}

bool TKAVDeviceList::DeleteStorageModule(int aLoop, int aAddr)
{
    const IXMLLoop loop = ExistingLoop(aLoop);
    return loop && loop->HasChildElement(TXMLModulesType::Def.Tag) && KAVDeleteModule(*loop, aAddr);
}

bool TKAVDeviceList::RemoveElement(int aLoop, int aAddr, TPropDevice &aDevice)
{
    const bool detector = dynamic_cast<TPropDetector *>(&aDevice) != nullptr;
    // The device's own element first: a moved device's element carries its new address already.
    const IXMLLoop loop = ExistingLoop(aLoop);
    TXMLNode *element = ElementOf(aDevice);
    if (loop && element && !element->IsRemoved()) {
        const char *tag = detector ? TXMLDetectorsType::Def.Tag : TXMLModulesType::Def.Tag;
        if (loop->HasChildElement(tag)) {
            const TXMLRef<TXMLNodeCollection> list = detector ? TXMLRef<TXMLNodeCollection>(loop->Get_Detectors())
                                                              : TXMLRef<TXMLNodeCollection>(loop->Get_Modules());
            // A negative result means that the element is not in this loop's list; the deletion by
            // address below is then tried instead.
            if (list->Remove(*element) >= 0)
                return true;
        }
    }
    // Reached when the device has no live element of its own in this loop, so the address is the
    // only way left to find one.
    return detector ? DeleteStorageDetector(aLoop, aAddr) : DeleteStorageModule(aLoop, aAddr);
}

// Hands the device to the caller when FreeDevice is false. With true the result is null, just as
// for an address without a device, so null does not tell the two apart.
std::unique_ptr<TPropDevice> TKAVDeviceList::DeleteDevice(int aLoop, int aAddr, bool FreeDevice)
{
    int index = -1;
    if (!FindDeviceIndex(aLoop, aAddr, index))
        return nullptr;
    TList &list = *List(aLoop);
    std::unique_ptr<TPropDevice> device = std::move(list[size_t(index)].Device);
    list.erase(list.begin() + index);
    // The element is found through the device, so the device must still be alive here and is freed
    // only afterwards.
    RemoveElement(aLoop, aAddr, *device);
    if (FreeDevice)
        device.reset();
    if (TDocNotifier *notifier = Notifier())
        notifier->StructureChanged(TDocStructure::Removed, aLoop, aAddr);
    return device;
}

void TKAVDeviceList::MoveDevice(int aLoop, int FromAddr, int ToAddr)
{
    // Does nothing when FromAddr is empty, and a refused move is not reported; callers who need to
    // know use the overload that returns a bool.
    if (TPropDevice *device = GetDeviceByAddr(aLoop, FromAddr))
        MoveDevice(*device, ToAddr);
}

bool TKAVDeviceList::MoveDevice(TPropDevice &aDevice, int ToAddr)
{
    const int loop = aDevice.LoopNum;
    TList *list = List(loop);
    if (!list)
        return false;
    // Searched by identity, so a device that is not in the list of its LoopNum is refused even if
    // another one stands at its address.
    const auto it =
        std::find_if(list->begin(), list->end(), [&](const TEntry &e) { return e.Device.get() == &aDevice; });
    if (it == list->end())
        return false;
    const QString key = Key(ToAddr);
    // A device may be "moved" to the address it already has; only an address held by another
    // device is refused.
    if (it->Key != key && FindDevice(loop, ToAddr))
        return false;
    const TQuiet quiet(fQuiet);
    // Read before the address is overwritten: the links of the other devices and the notification
    // both need the old value.
    const int fromAddr = aDevice.GetDevice_Address();
    // The entry is taken out and inserted anew, since changing its key in place would break the
    // sorting: in 005, 009 a move from 5 to 12 must put it behind 009.
    TEntry entry = std::move(*it);
    list->erase(it);
    entry.Key = key;
    list->insert(LowerBound(*list, key), std::move(entry));
    {
        // The moved device's own keys are told as the move, below.
        const TDocQuiet keys(Notifier(), TDocQuiet::Silent, DocValue);
        aDevice.SetDevice_Address(ToAddr);
        aDevice.SetStart_Address(ToAddr);
        // Sets the sign bit and keeps the rest: short address 5 becomes -2147483643. Marking a
        // device that is already marked changes nothing.
        aDevice.SetShort_Address(aDevice.GetShort_Address() | KNewShortAddress);
        aDevice.SetName(QString::fromLatin1(KDeviceName).arg(loop).arg(ToAddr));
        aDevice.ChangeEventNotificationAddress(ToAddr);
    }
    // Devices in this loop that name the old address as their next one follow the move; otherwise
    // their links would point to an empty place.
    for (TEntry &e : *list)
        if (e.Device->GetNext_Address() == fromAddr)
            e.Device->SetNext_Address(ToAddr);
    if (TDocNotifier *notifier = Notifier())
        notifier->StructureChanged(TDocStructure::Moved, loop, ToAddr, &aDevice, fromAddr);
    return true;
}

void TKAVDeviceList::ClearDevices()
{
    // Only the device objects go; the document's elements stay, which lets LoadDevices start with
    // this call and read the same document afterwards.
    for (int loop = 1; loop <= kMaxLoops; ++loop)
        fDevices[size_t(loop)].clear();
    // No device is left that an earlier document's storage could serve.
    if (std::all_of(fDevices.begin(), fDevices.end(), [](const TList &l) { return l.empty(); }))
        fRetired.clear();
    if (TDocNotifier *notifier = Notifier())
        notifier->StructureChanged(TDocStructure::Rebuilt, 0, 0);
}

void TKAVDeviceList::DeleteLoopDevices(int aLoop)
{
    TList *list = List(aLoop);
    if (!list)
        return;
    const TQuiet quiet(fQuiet);
    // Emptied from the back, so no entries shift. The address is read before pop_back destroys the
    // entry, and the device lives until its element has been removed.
    while (!list->empty()) {
        std::unique_ptr<TPropDevice> device = std::move(list->back().Device);
        const int addr = list->back().Key.toInt();
        list->pop_back();
        RemoveElement(aLoop, addr, *device);
    }
    // Sweeps out elements that no listed device stood for. Deleting position 0 until the count is
    // 0 works because the remaining elements move up.
    if (const IXMLLoop loop = ExistingLoop(aLoop)) {
        if (loop->HasChildElement(TXMLDetectorsType::Def.Tag))
            while (loop->Get_Detectors()->Count() > 0)
                loop->Get_Detectors()->Delete(0);
        if (loop->HasChildElement(TXMLModulesType::Def.Tag))
            while (loop->Get_Modules()->Count() > 0)
                loop->Get_Modules()->Delete(0);
    }
    if (TDocNotifier *notifier = Notifier())
        notifier->StructureChanged(TDocStructure::Rebuilt, aLoop, 0);
}

void TKAVDeviceList::DeleteAllDevices()
{
    for (int loop = 1; loop <= std::min(GetNumOfLoop(), kMaxLoops); ++loop)
        DeleteLoopDevices(loop);
}

// ---- Opening ----

void TKAVDeviceList::LoadDevices()
{
    // Runs before the test for a document, so a panel without one ends up with empty lists instead
    // of the former devices.
    ClearDevices();
    const IXMLKAVPanel root = fHost.PanelDocument();
    if (!root)
        return;
    TDefaultDevices *builder = fHost.Catalogue();
    // Every device must be buildable before the document changes (an element given way drops).
    const TKAVLoadCheck check = [builder](int aLoop, const TKAVLoopDevice &aDevice) {
        if (!builder || !builder->GetDefaultDevice(aDevice.Model))
            throw EQeltError(
                QString::fromLatin1(KNoDefaultDevice).arg(aLoop).arg(aDevice.Address).arg(EnumName(aDevice.Model)));
        // BuildLoops picks its static_cast by d.Detector, so the kind built from the catalogue
        // must match the kind of element; a mismatch is stopped here, before any device is built.
        if ((builder->GetDefaultDetector(aDevice.Model) != nullptr) != bool(aDevice.Detector))
            throw EQeltError(
                QString::fromLatin1(KWrongElementKind)
                    .arg(aLoop)
                    .arg(aDevice.Address)
                    .arg(QLatin1String(aDevice.Detector ? "Detector" : "Module"), EnumName(aDevice.Model)));
    };
    const std::vector<TKAVLoopDevices> loops = KAVLoadDevices(*root, check);
    const TQuiet quiet(fQuiet);
    {
        // Building the lists is told as one rebuild, below.
        const TDocQuiet building(Notifier(), TDocQuiet::Silent);
        try {
            BuildLoops(loops);
        } catch (...) {
            ClearDevices(); // never half-built
            throw;
        }
    }
    if (TDocNotifier *notifier = Notifier())
        notifier->StructureChanged(TDocStructure::Rebuilt, 0, 0);
    // The warnings come last, when the lists are complete and listeners know of them.
    for (const TKAVLoopDevices &loop : loops)
        for (const TKAVDroppedDevice &dropped : loop.Dropped)
            fHost.Prompt().Warn(KAVDroppedDeviceText(dropped));
}

void TKAVDeviceList::BuildLoops(const std::vector<TKAVLoopDevices> &aLoops)
{
    // The DZQ counters run on from one loop to the next: the input-run position, the pair position
    // and the start address they share.
    int j = 1, p = 1;
    qint32 S = 0;
    const QString serial = QStringLiteral("Serial_Number");
    for (const TKAVLoopDevices &loop : aLoops) {
        for (const TKAVLoopDevice &d : loop.Devices) {
            // The element already stands in the document, so none is created (false); the device
            // is bound to it right after.
            TPropDevice *device = AddDevice(loop.Loop, d.Address, d.Model, false, d.ModelAddressNumber);
            if (!device)
                throw EQeltError(fLastError);
            // The start address runs and serial number rules below concern modules alone.
            if (d.Detector) {
                Storage().BindDetector(static_cast<TPropDetector &>(*device), d.Detector);
                continue;
            }
            Storage().BindModule(static_cast<TPropModule &>(*device), d.Module);
            const int model = device->GetModel();
            if (IsDZQModel(model) && IsDZQInputModel(model)) {
                // Runs of 16 input modules share the first one's address; only it keeps its serial.
                if (j == 1) {
                    S = d.Address;
                } else if (j > 16) {
                    // A full run starts the next one: with input modules at 1 to 20, the first
                    // sixteen share start address 1, then j is 17, S becomes 17 and modules 17 to
                    // 20 share that.
                    S = d.Address;
                    j = 1;
                }
                device->SetStart_Address(S);
                if (j > 1)
                    device->Disable(serial);
                ++j;
            } else if (IsDZQModel(model)) {
                // The output modules pair up.
                device->Disable(serial);
                if (p == 1) {
                    S = d.Address;
                } else if (p > 2) {
                    // The third module opens a new pair: with output modules at 30, 31 and 32, the
                    // first two start at 30 and the last at 32.
                    S = d.Address;
                    p = 1;
                }
                device->SetStart_Address(S);
                ++p;
            } else if (device->GetParent_Address() != 0) {
                // Any other module loses its serial number field only when it names a parent
                // address.
                device->Disable(serial);
            }
        }
    }
}

// ---- Serial numbers and addresses ----

bool TKAVDeviceList::IsSerialNumberUsed(TPropDevice &aDevice, const QString &aSerial)
{
    // Looks through the lists of all loops, since a serial number must be unique in the whole
    // panel. The device itself is left out, so giving it its present number again is no duplicate;
    // the comparison is case-sensitive.
    for (TList &list : fDevices)
        for (TEntry &e : list)
            if (e.Device.get() != &aDevice && e.Device->GetSerial_Number() == aSerial)
                return true;
    return false;
}

bool TKAVDeviceList::QYXNextAddress(int aLoop, int &aAddr, int aMaxDevicePerLoop)
{
    TList *list = List(aLoop);
    // The last key is the highest because the list is sorted, so gaps are not filled: with 1, 2
    // and 5 in use the next address is 6. An empty or unknown loop starts at 1.
    aAddr = !list || list->empty() ? 1 : list->back().Key.toInt() + 1;
    // True means the loop is full: with a limit of 10 and address 10 in use, aAddr is 11 and must
    // not be used.
    return aAddr > aMaxDevicePerLoop;
}
