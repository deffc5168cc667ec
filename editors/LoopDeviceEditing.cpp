// The editing rules of the loop-device window.
#include "editors/LoopDeviceEditing.h"

#include "devices/DefaultDevicesComponent.h"
#include "devices/EventNotification.h"
#include "devices/LoopDeviceRules.h"
#include "devices/PropDetector.h"
#include "devices/PropModule.h"
#include "editors/LoopDeviceSerial.h"
#include "file_formats/KAVConversions.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "panels/KAVDeviceList.h"
#include "panels/KAVPanel.h"
#include "property_model/DocNotifier.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const char *const KNeedSlots = QELT_TR_NOOP("Need %d empty slot for this operation");
// The 10 is written out in this text, while AddDevices compares against kMaxRELModulesPerLoop. A
// change to that constant needs the same change here and in the translations.
const char *const KRELLimit = QELT_TR_NOOP("Maximum of 10 REL modules can be added to Loop %d");
// MoveBlock also gives this text when an address of the block holds no device and when the panel
// refuses a move, so seeing it does not prove that the target was taken.
const char *const KOccupied = QELT_TR_NOOP("Cannot move device to an existing address");
const char *const KNotInCatalogue = QELT_TR_NOOP("Model %s is not in the device catalogue");
const char *const KNotDeleted = QELT_TR_NOOP("Device at address %d on loop %d could not be deleted");
const char *const KDeleteModule =
    QELT_TR_NOOP("Deletion of single address will lead to deletion of all addresses associated "
                 "with the module. Do you wish to proceed?");
const char *const KLeavesZone = QELT_TR_NOOP("Device %s at address %d will be removed from Zone %d. Continue?");
const char *const KLeavesCorrelationOut =
    QELT_TR_NOOP("Device %s Base Type will be removed from its current Correlation output. Continue?");

// Texts passed here are marked QELT_TR_NOOP where they are written.
QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // QELT_TR_NOOP
}

QString FirstLine(int aLoop, int aAddr)
{
    // The address is padded to three digits, so loop 2 and address 7 give "Loop 2 Device 007".
    return FillFormat(Tr(QELT_TR_NOOP("Loop %d Device %3.3d")), {QString::number(aLoop), QString::number(aAddr)});
}

// The device types whose Active event goes to the first account and every IP account.
bool RoutesToAllAccounts(int aType)
{
    return (aType >= 102 && aType <= 104) || (aType >= 110 && aType <= 129) || (aType >= 132 && aType <= 146);
}

// Runs aWork with the device quiet: what aWork sets on it runs neither its own OnUpdate nor the
// document's rules (the rules here are those rules' own work), and the document's listeners hear
// each change once, when aWork is done, also when it raises.
template <class TWork>
void Quietly(TPropDevice &aDevice, TWork &&aWork)
{
    // The guard lives as long as this function, so its destructor ends the quiet period on a
    // normal return and on an exception alike. A return inside aWork leaves the lambda and nothing
    // more.
    const TDocQuiet quiet(aDevice, TDocQuiet::AnnounceOnce, DocValue);
    aWork();
}

// A correlation set's hex text as "0"/"1" characters, group 1 first.
QString CorrelationBits(const QString &aHex)
{
    QString bits;
    for (int bit = 0; bit < TKAVPanel::kNumCorrelations; ++bit)
        bits += HexTextBit(aHex, bit) ? u'1' : u'0';
    return bits;
}

} // namespace

// Each argument goes to the placeholder that stands first in the text at that moment, whatever its
// kind, so the order of aArgs must follow the order of the placeholders in the translated text.
// Arguments left over are dropped, and placeholders left over stay in the text.
QString FillFormat(QString aText, const QStringList &aArgs)
{
    for (const QString &arg : aArgs) {
        static const QString kPatterns[] = {QStringLiteral("%3.3d"), QStringLiteral("%d"), QStringLiteral("%s")};
        qsizetype best = -1;
        qsizetype length = 0;
        for (const QString &p : kPatterns) {
            const qsizetype at = aText.indexOf(p);
            // The patterns are tried in turn, but the smallest position wins. In "Loop %d Device
            // %3.3d" the first argument therefore goes to "%d", although "%3.3d" is tried before
            // it.
            if (at >= 0 && (best < 0 || at < best)) {
                best = at;
                length = p.length();
            }
        }
        if (best < 0)
            break;
        // A length of 5 can only be "%3.3d", as the other two patterns have two characters. The
        // padding works on text: "7" becomes "007" and a value of three or more characters stays
        // as it is.
        const QString value = length == 5 ? arg.rightJustified(3, u'0') : arg;
        aText.replace(best, length, value);
    }
    return aText;
}

TLoopDeviceEditing::TLoopDeviceEditing(TKAVPanel &aPanel, TDefaultDevices &aCatalogue, TUserPrompt &aPrompt,
                                       TChannel aChannel)
    : fPanel(aPanel), fCatalogue(aCatalogue), fPrompt(aPrompt), fChannel(aChannel)
{}

// Returning false lets a caller store the reason and refuse in one statement. Functions that
// return a device call it for the stored text and return null themselves.
bool TLoopDeviceEditing::Fail(const QString &aText)
{
    fLastError = aText;
    return false;
}

bool TLoopDeviceEditing::FailRoom(int aCount)
{
    return Fail(FillFormat(Tr(KNeedSlots), {QString::number(aCount)}));
}

// ---------------------------------------------------------------- Adding

TPropDevice *TLoopDeviceEditing::Add(const TLoopGridRange &aRange, int aStartAddr, TDeviceModel aModel,
                                     int aQuantity)
{
    if (IsDZQOutputModel(aModel)) {
        // AddDZQModules moves its address argument past what it placed. The copy takes that
        // movement, as Add has no use for the end address.
        int addr = aStartAddr;
        return AddDZQModules(aRange, aModel, addr, aQuantity);
    }
    return AddDevices(aRange, aStartAddr, aModel, aQuantity);
}

TPropDevice *TLoopDeviceEditing::AddDevices(const TLoopGridRange &aRange, int aStartAddr, TDeviceModel aModel,
                                            int aQuantity)
{
    fLastError.clear();
    const int loop = aRange.Loop;
    TPropDevice *tmpl = fCatalogue.GetDefaultDevice(aModel);
    if (!tmpl) {
        Fail(FillFormat(Tr(KNotInCatalogue), {EnumName(aModel)}));
        return nullptr;
    }
    // The inner max keeps the upper bound at 1 or more even for an empty range, because std::clamp
    // is undefined when its upper bound lies below its lower one.
    int quantity = std::clamp(aQuantity, 1, std::max(1, aRange.MaxAddr - aRange.MinAddr + 1));
    const int size = std::max(1, int(tmpl->GetNumberAddresses()));
    // A REL module has one device per address, so the devices counted are divided by the module
    // size to get modules. With a size of 6, 12 devices found are 2 modules, and a request for 3
    // more is tested as 5.
    if (aModel == KOVA_REL) {
        int rel = 0;
        for (int i = 0; i < fPanel.GetNumDevices(loop); ++i)
            if (TPropDevice *d = fPanel.GetDevice(loop, i); d && d->GetModel() == KOVA_REL)
                ++rel;
        if (rel / size + quantity > kMaxRELModulesPerLoop) {
            Fail(FillFormat(Tr(KRELLimit), {QString::number(loop)}));
            return nullptr;
        }
    }
    const bool dzq = IsDZQModel(aModel);
    int needed = quantity * size;
    int reported = needed;
    // AddDZQModules calls this once for the inputs and once for the outputs of each module, so one
    // group is placed per call and quantity drops to 1. The first input call asks for the room of
    // the whole request: 3 modules of 18 addresses need 54 free ones before anything is placed.
    // Later input calls check one module, and output calls check their own 2 addresses. A refusal
    // still reports the room of the full request.
    if (IsDZQInputModel(aModel) || IsDZQOutputModel(aModel)) {
        reported = quantity * kDZQModuleAddresses;
        if (IsDZQInputModel(aModel))
            needed = fDZQModule <= 1 ? reported : kDZQModuleAddresses;
        else
            needed = 2;
        quantity = 1;
    }
    if (!aRange.Contains(aStartAddr) || aStartAddr + needed - 1 > aRange.MaxAddr) {
        FailRoom(reported);
        return nullptr;
    }
    // The whole span is checked before the first device is made, so a request that meets an
    // occupied address is refused with nothing to take back.
    for (int a = aStartAddr; a < aStartAddr + needed; ++a)
        if (fPanel.FindDevice(loop, a)) {
            FailRoom(reported);
            return nullptr;
        }

    std::vector<int> placed; // taken back when the panel refuses a device half-way
    // Devices are taken back in the reverse order of placing, so the child of a pair goes before
    // its parent. The lambda returns null, which lets the placing loop clean up and leave in one
    // statement.
    const auto undo = [&](const QString &aError) {
        for (auto it = placed.rbegin(); it != placed.rend(); ++it)
            fPanel.DeleteDevice(loop, *it, true);
        Fail(aError);
        return nullptr;
    };
    bool first = true;
    int a = aStartAddr;
    int prevStart = 0;
    for (int copy = 0; copy < quantity; ++copy) {
        // A copy of a one-address model leaves the address where it was, so the next copy has to
        // step on here. Longer modules and DZQ groups have already stepped past their last
        // address. Three single devices from 10 land on 10, 11 and 12; two pairs from 10 land on
        // 10/11 and 12/13, with no gap.
        if (prevStart == a)
            ++a;
        prevStart = a;
        // The index k counts the addresses of the module already filled and has no step in the
        // loop header, because one pass fills either one address or a parent and child pair. With
        // a size of 4, the first pass makes positions 1 and 2 and the second makes 3 and 4.
        for (int k = 0; k < size;) {
            TPropDevice *device = fPanel.AddDevice(loop, a, aModel, true, k + 1);
            if (!device)
                return undo(fPanel.DeviceList().LastError());
            placed.push_back(a);
            device->LoopNum = loop;
            device->SetCard_Address(loop);
            device->SetStart_Address(prevStart);
            device->SetMessage_Line_1(FirstLine(loop, a));
            if (first && !dzq && OnShowDevice)
                OnShowDevice(*device);
            first = false;
            ++k;
            if (OnDeviceAdded)
                OnDeviceAdded(*device);
            // DZQ addresses are not paired: each pass places one device, moves to the next address
            // and skips the parent and child work below.
            if (dzq) {
                ++a;
                continue;
            }
            if (size == 1)
                continue;
            auto *parent = dynamic_cast<TPropModule *>(device);
            TPropModule *linked = nullptr;
            if (parent && fCatalogue.AddLinkedModule(*parent, linked, k + 1)) {
                // AddLinkedModule hands back a bare pointer that this code must own. The
                // unique_ptr holds it while its rows are set up, then gives it to the panel, so an
                // exception in between does not leak it.
                std::unique_ptr<TPropDevice> owned(linked);
                for (const char *name : {"Model", "Device_Type", "Message_Line_1", "Message_Line_2"})
                    owned->Show(QString::fromLatin1(name), true);
                if (fChannel != KAV_QYX && fChannel != KAV_WRT)
                    owned->Show(QStringLiteral("Serial_Number"), true);
                ++a;
                TPropDevice *child = fPanel.AddDevice(loop, a, std::move(owned), true, prevStart);
                if (!child)
                    return undo(fPanel.DeviceList().LastError());
                placed.push_back(a);
                child->LoopNum = loop;
                // A pair is linked by address in both directions: the parent has a child address
                // and parent 0, the child has a parent address and child 0. DeleteDevices,
                // MoveBlock and PropagateSerial tell the halves apart by which value is not zero,
                // so both devices must be set together.
                child->SetParent_Address(device->GetDevice_Address());
                child->SetChild_Address(0);
                child->SetStart_Address(prevStart);
                child->SetMessage_Line_1(FirstLine(loop, a));
                child->SetCard_Address(loop);
                device->SetParent_Address(0);
                device->SetChild_Address(a);
                if (OnDeviceAdded)
                    OnDeviceAdded(*child);
                ++k;
            }
            ++a;
        }
    }
    // prevStart still holds the start of the last copy, so a request for two pairs from address 10
    // returns the device at 12.
    TPropDevice *result = fPanel.GetDeviceByAddr(loop, prevStart);
    if (dzq && result && fDZQModule <= 1 && OnShowDevice)
        OnShowDevice(*result);
    return result;
}

TPropDevice *TLoopDeviceEditing::AddDZQModules(const TLoopGridRange &aRange, TDeviceModel aModel, int &aAddr,
                                               int aQuantity)
{
    fLastError.clear();
    TDeviceModel input;
    // The caller names the output half of a module, and the input model of the same family is
    // derived from it. Any other model returns null with LastError empty, so no reason is
    // available to show.
    if (aModel == KOVA_DZQ_NAC)
        input = KOVA_DZQ_IPT;
    else if (aModel == QYX_DZQ_NAC)
        input = QYX_DZQ_IPT;
    else
        return nullptr;
    const int quantity = std::clamp(aQuantity, 1, std::max(1, aRange.MaxAddr - aRange.MinAddr + 1));
    TPropDevice *last = nullptr;
    // AddDevices reads fDZQModule to decide how much room to check. The destructor puts it back to
    // 0 on every way out, exceptions included; a value left above 1 would make a later, separate
    // request skip the check for its full room.
    struct TCounter
    {
        int &Value;
        ~TCounter() { Value = 0; }
    } counter{fDZQModule};
    for (int i = 1; i <= quantity; ++i) {
        fDZQModule = i;
        // The full quantity is passed although one group is placed, because AddDevices needs it
        // for the first room check and for the count in its message. Starting at 1, the first
        // module takes inputs 1 to 16 and outputs 17 and 18, and the next one starts at 19.
        TPropDevice *inputs = AddDevices(aRange, aAddr, input, quantity);
        if (!inputs)
            break;
        last = inputs;
        aAddr += kDZQInputAddresses;
        if (TPropDevice *outputs = AddDevices(aRange, aAddr, aModel, quantity)) {
            last = outputs;
            aAddr += 2;
        }
    }
    return last;
}

// ---------------------------------------------------------------- Deleting

bool TLoopDeviceEditing::DeleteAt(int aLoop, int aAddr)
{
    fPanel.DeleteDevice(aLoop, aAddr, true);
    // Success is read from the panel afterwards: the deletion counts as done when no device is
    // found at the address any more.
    return !fPanel.FindDevice(aLoop, aAddr);
}

bool TLoopDeviceEditing::DeleteDevices(const TLoopGridRange &aRange, QList<int> aAddresses, bool aSelectAll)
{
    fLastError.clear();
    const int loop = aRange.Loop;
    // Sorting puts the lowest address first, which the question below relies on. Addresses outside
    // the grid or without a device are dropped, and when none remain the result is False with
    // LastError empty.
    std::sort(aAddresses.begin(), aAddresses.end());
    aAddresses.erase(std::remove_if(aAddresses.begin(), aAddresses.end(),
                                    [&](int a) { return !aRange.Contains(a) || !fPanel.FindDevice(loop, a); }),
                     aAddresses.end());
    if (aAddresses.isEmpty())
        return false;
    // The question is put at most once for the whole request, and the device at the lowest
    // remaining address decides whether it is put. Any answer other than Yes ends the request
    // before the first deletion.
    if (!aSelectAll) {
        TPropDevice *first = fPanel.GetDeviceByAddr(loop, aAddresses.first());
        if (first && first->GetNumberAddresses() > 1
            && fPrompt.Ask(Tr(KDeleteModule), false) != TPromptAnswer::paYes)
            return false;
    }
    QList<int> stayed;
    // An address that is already empty is passed over, so the branches below may name the same
    // address twice. One that still holds a device after the attempt is kept for the message.
    const auto remove = [&](int aAddr) {
        if (fPanel.FindDevice(loop, aAddr) && !DeleteAt(loop, aAddr))
            stayed << aAddr;
    };
    for (const int addr : aAddresses) {
        TPropDevice *device = fPanel.GetDeviceByAddr(loop, addr);
        if (!device)
            continue; // gone with its module
        const int model = device->GetModel();
        if (IsDZQModel(model)) {
            // The start and the model are read before the first removal, since the device may be
            // one of those removed. The model test inside the loop leaves a device of another kind
            // alone if it stands within the 18 addresses.
            const int start = DZQModuleStart(fPanel, loop, *device);
            device->SetStart_Address(start);
            for (int a = start; a < start + kDZQModuleAddresses; ++a)
                if (TPropDevice *d = fPanel.GetDeviceByAddr(loop, a); d && IsDZQModel(d->GetModel()))
                    remove(a);
        } else if (model == KOVA_REL) {
            const int start = device->GetStart_Address();
            const int size = device->GetNumberAddresses();
            for (int a = start; a < start + size; ++a)
                if (TPropDevice *d = fPanel.GetDeviceByAddr(loop, a); d && d->GetModel() == KOVA_REL)
                    remove(a);
            // This covers a selected device whose own address lies outside the block given by its
            // start address and size. Otherwise it has already gone and the call does nothing.
            remove(addr);
        } else {
            // Both links are copied first, because the device cannot be asked once it is deleted.
            // Zero means no partner, so a device without links is removed alone.
            const int parent = device->GetParent_Address();
            const int child = device->GetChild_Address();
            if (parent != 0)
                remove(parent);
            if (child != 0)
                remove(child);
            remove(addr);
        }
    }
    if (!stayed.isEmpty())
        return Fail(FillFormat(Tr(KNotDeleted), {QString::number(stayed.first()), QString::number(loop)}));
    return true;
}

// ---------------------------------------------------------------- Moving

bool TLoopDeviceEditing::ChangeDeviceAddress(const TLoopGridRange &aRange, int aFrom, int aTo)
{
    fLastError.clear();
    const int loop = aRange.Loop;
    if (aTo == aFrom)
        return true;
    TPropDevice *device = fPanel.GetDeviceByAddr(loop, aFrom);
    // An empty source address gives False with LastError empty, unlike the refusals below, which
    // carry a text.
    if (!device)
        return false;
    if (IsDZQModel(device->GetModel())) {
        const int start = DZQModuleStart(fPanel, loop, *device);
        // aTo is where the first address of the module goes, whichever of its addresses was
        // picked. In a grid that ends at 159, a module of 18 can start at 142 at the latest.
        if (aRange.MaxAddr < aTo + kDZQModuleAddresses - 1 || aTo < aRange.MinAddr)
            return FailRoom(kDZQModuleAddresses);
        return MoveBlock(aRange, start, aTo, kDZQModuleAddresses, true);
    }
    const int size = std::max(1, int(device->GetNumberAddresses()));
    if (size == 1) {
        if (aTo < aRange.MinAddr || aTo > aRange.MaxAddr)
            return FailRoom(size);
        // The order matters: the panel is asked to move the device only when the target is free.
        // Both kinds of refusal give the same text.
        if (fPanel.FindDevice(loop, aTo) || !fPanel.MoveDevice(*device, aTo))
            return Fail(Tr(KOccupied));
        device->SetStart_Address(aTo);
        return true;
    }
    // The start address names the first address of the module. In a pair, a picked child uses its
    // parent's address instead. That would not do for larger modules, where the parent is just the
    // first half of one pair: in a module on 20 to 25, address 23 has parent 22 but the block
    // starts at 20.
    int start = device->GetStart_Address();
    if (size == 2 && device->GetParent_Address() != 0)
        start = device->GetParent_Address();
    if (aRange.MaxAddr < aTo + size - 1 || aTo < aRange.MinAddr)
        return FailRoom(size);
    return MoveBlock(aRange, start, aTo, size, false);
}

bool TLoopDeviceEditing::MoveBlock(const TLoopGridRange &aRange, int aFrom, int aTo, int aSize, bool aDZQ)
{
    const int loop = aRange.Loop;
    if (aTo == aFrom)
        return true;
    // Every address of the block holds a device, and every new address is free.
    std::vector<TPropDevice *> block;
    // The devices are collected as pointers before anything moves, because during the move an
    // address may hold another device of the same block.
    for (int k = 0; k < aSize; ++k) {
        TPropDevice *d = fPanel.GetDeviceByAddr(loop, aFrom + k);
        if (!d)
            return Fail(Tr(KOccupied));
        block.push_back(d);
    }
    for (int a = aTo; a < aTo + aSize; ++a)
        if ((a < aFrom || a >= aFrom + aSize) && fPanel.FindDevice(loop, a))
            return Fail(Tr(KOccupied));

    // Move as one: the end nearest the target first; on any refusal put back what moved.
    std::vector<int> order(static_cast<size_t>(aSize));
    // The order keeps a device from landing on a neighbour that has not moved yet. Moving 10/11 to
    // 11 sends 11 to 12 first and then 10 to 11; moving 10/11 to 9 starts with 10.
    for (int k = 0; k < aSize; ++k)
        order[size_t(k)] = aTo > aFrom ? aSize - 1 - k : k;
    std::vector<int> moved;
    for (const int k : order) {
        if (!fPanel.MoveDevice(*block[size_t(k)], aTo + k)) {
            // Putting back runs in reverse for the same reason: the device that moved last gives
            // up its address first, which frees the old place of the one before it.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                fPanel.MoveDevice(*block[size_t(*it)], aFrom + *it);
            return Fail(Tr(KOccupied));
        }
        moved.push_back(k);
    }
    // Addresses stored in the devices are rewritten after the whole block has moved, so a refused
    // move leaves them untouched.
    for (int k = 0; k < aSize; ++k) {
        TPropDevice &d = *block[size_t(k)];
        Quietly(d, [&] {
            if (!aDZQ) {
                // Pairs sit on an even offset and the odd one after it, so the partner follows
                // from the offset and the old link tells just which half this is. For a block
                // moved to 20, offset 2 points to 23 and offset 3 points back to 22.
                const int partner = k % 2 == 0 ? aTo + k + 1 : aTo + k - 1;
                if (d.GetChild_Address() != 0) {
                    d.SetChild_Address(partner);
                    d.SetParent_Address(0);
                } else if (d.GetParent_Address() != 0) {
                    d.SetParent_Address(partner);
                    d.SetChild_Address(0);
                }
            }
            d.SetStart_Address(aTo);
        });
    }
    return true;
}

// ---------------------------------------------------------------- Device updates

void TLoopDeviceEditing::ShowEditedProperties(TPropDevice &aDevice)
{
    for (const char *name : {"Model", "Device_Type", "Message_Line_1", "Message_Line_2"})
        aDevice.Show(QString::fromLatin1(name), true);
    // For these two channels the Serial_Number row keeps the state it has. AddDevices applies the
    // same rule to the linked half of a new pair, so both places must change together.
    if (fChannel != KAV_QYX && fChannel != KAV_WRT)
        aDevice.Show(QStringLiteral("Serial_Number"), true);
}

bool TLoopDeviceEditing::ShowsInGrid(const QString &aPropName)
{
    return aPropName == u"Message_Line_1" || aPropName == u"Message_Line_2" || aPropName == u"Device_Type";
}

bool TLoopDeviceEditing::DeviceUpdated(TPropDevice &aDevice, const QString &aPropName, bool &aGridChanged)
{
    // This follows from the property's name alone, whether or not a rule below changes anything.
    aGridChanged = ShowsInGrid(aPropName);
    Quietly(aDevice, [&] {
        if (aPropName == u"AltOperation") {
            const TDeviceTypes type = aDevice.GetDevice_Type();
            // The return ends the lambda and not DeviceUpdated, so the alternate settings of other
            // types stay as they are and the result is still True.
            if (type != dtHeat_Supv_Smoke_Latching && type != dtHeat_Supv_Smoke_Non_Latching)
                return;
            if (aDevice.GetAltOperation() == Yes) {
                aDevice.SetAlt_Input_Type(1);
                aDevice.SetAlt_Input_3_Type(0);
                aDevice.SetAlt_Personality(1);
            } else {
                aDevice.SetAlt_Personality(type == dtHeat_Supv_Smoke_Latching ? 50 : 51);
                aDevice.SetAlt_Input_Type(3);
                aDevice.SetAlt_Input_3_Type(79);
            }
        } else if (aPropName == u"Serial_Number") {
            // The check can give a message whatever its verdict, so the two are handled apart.
            // Numbers are passed on to the rest of the module when the check finds the number
            // valid.
            const TSerialCheck check = CheckSerialNumber(aDevice, true);
            if (!check.Message.isEmpty())
                fLastError = check.Message;
            if (check.Valid)
                PropagateSerial(aDevice);
        } else if (aPropName == u"Device_Type") {
            DeviceTypeUpdated(aDevice);
        }
    });
    return true;
}

void TLoopDeviceEditing::PropagateSerial(TPropDevice &aDevice)
{
    const int loop = aDevice.LoopNum;
    // Each target is written quietly, so its new number does not start this rule again from that
    // device. A null target is skipped, which lets callers pass the result of a lookup directly.
    const auto write = [](TPropDevice *aTarget, const QString &aSerial) {
        if (aTarget)
            Quietly(*aTarget, [&] { aTarget->SetSerial_Number(aSerial); });
    };
    const QString serial = aDevice.GetSerial_Number();
    const int size = aDevice.GetNumberAddresses();
    const bool disabled = aDevice.IsDisable(QStringLiteral("Serial_Number"));
    if (size == 2) {
        // An edited child has child address 0, so its number changes nothing on the parent.
        if (const int child = aDevice.GetChild_Address(); child != 0)
            write(fPanel.GetDeviceByAddr(loop, child), NextSerialNumber(serial));
    } else if (size == 6 && !disabled) {
        // The six addresses are three pairs, and the numbers run through them in order: the child
        // of this device, then the device at start + 2 and its child, then start + 4 and its
        // child. A null entry still uses up a number, so the devices after it keep the number of
        // their position.
        QString previous = serial;
        const int start = aDevice.GetStart_Address();
        std::vector<TPropDevice *> chain;
        const auto childOf = [&](TPropDevice *d) {
            return d && d->GetChild_Address() != 0 ? fPanel.GetDeviceByAddr(loop, d->GetChild_Address()) : nullptr;
        };
        chain.push_back(childOf(&aDevice));
        for (const int offset : {2, 4}) {
            TPropDevice *d = fPanel.GetDeviceByAddr(loop, start + offset);
            chain.push_back(d);
            chain.push_back(childOf(d));
        }
        for (TPropDevice *d : chain) {
            previous = NextSerialNumber(previous);
            write(d, previous);
        }
    } else if (size == kDZQInputAddresses && !disabled) {
        const int addr = aDevice.GetDevice_Address();
        QString previous = serial;
        for (int k = 1; k < kDZQInputAddresses; ++k) {
            previous = NextSerialNumber(previous);
            write(fPanel.GetDeviceByAddr(loop, addr + k), previous);
        }
        TPropDevice *output = fPanel.GetDeviceByAddr(loop, addr + kDZQInputAddresses);
        // The outputs directly follow the inputs. They are numbered when the device found there is
        // a DZQ output and the edited number passes the check; the False argument differs from the
        // call in DeviceUpdated, and the message is not used here.
        if (output && IsDZQOutputModel(output->GetModel()) && CheckSerialNumber(aDevice, false).Valid) {
            QString first = QStringLiteral("0000000000");
            // The all-zero number is handed to the first output unchanged. Any other number is
            // raised by one and its first two digits are replaced by the output's family type:
            // 1234567890 with family type 40 gives 1234567891 and then 4034567891.
            if (serial != first) {
                const QString next = QString::number(serial.toLongLong() + 1);
                first = QString::number(output->GetFamily_Type()) + next.mid(2);
            }
            write(output, first);
            write(fPanel.GetDeviceByAddr(loop, addr + kDZQInputAddresses + 1), NextSerialNumber(first));
        }
    }
}

void TLoopDeviceEditing::DeviceTypeUpdated(TPropDevice &aDevice)
{
    const TDeviceTypes newType = aDevice.GetDevice_Type();
    const int dependent = aDevice.GetDependentAddress();
    auto *module = dynamic_cast<TPropModule *>(&aDevice);
    const int loop = aDevice.LoopNum;
    // Three cases follow: 0 takes its properties from the catalogue by its place in the module, 1
    // takes them from its parent, and 2 sets its own and then brings its child into line.
    if (dependent == 0) {
        // Leaving here also skips the event rows at the end, so storing the remembered type again
        // keeps what was edited in them.
        if (newType == fSelectedType)
            return;
        auto *detector = dynamic_cast<TPropDetector *>(&aDevice);
        const TKovaBaseType base = detector ? detector->GetBase() : Standard;
        // The catalogue wants a place within the module. A child is 2 and any other device 1,
        // except in a REL module, where the distance from the start counts: address 23 in a module
        // starting at 20 is place 4.
        int modelAddress = aDevice.GetParent_Address() != 0 ? 2 : 1;
        if (aDevice.GetModel() == KOVA_REL)
            modelAddress = std::abs(aDevice.GetDevice_Address() - aDevice.GetStart_Address()) + 1;
        fCatalogue.SetDeviceProperties(aDevice, modelAddress);
        fSelectedType = newType;
        // Applying the catalogue properties can change the detector's base, so the earlier one is
        // put back. The handler is detached meanwhile, because this is a restore and not a choice
        // of the user to be confirmed, and is attached again afterwards.
        if (detector && detector->GetBase() != base) {
            const auto saved = std::move(detector->OnBeforeBaseTypeChange);
            detector->OnBeforeBaseTypeChange = nullptr;
            detector->SetBase(base);
            detector->OnBeforeBaseTypeChange = saved;
        }
        ShowEditedProperties(aDevice);
    } else if (dependent == 1) {
        auto *parent = dynamic_cast<TPropModule *>(fPanel.GetDeviceByAddr(loop, aDevice.GetParent_Address()));
        if (parent && module)
            fCatalogue.SetLinkModuleProperties(*parent, *module);
        ShowEditedProperties(aDevice);
    } else if (dependent == 2) {
        fCatalogue.SetProperties(aDevice, true);
        auto *child = dynamic_cast<TPropModule *>(
            aDevice.GetChild_Address() ? fPanel.GetDeviceByAddr(loop, aDevice.GetChild_Address()) : nullptr);
        qint32 key = 0;
        // The child keeps its type while the parent's match key equals the child's type list.
        // Otherwise it gets the catalogue's default type for its model, which is range-checked
        // before the cast to the enumeration. The child is set quietly, so its own type rule does
        // not run in the middle of this one.
        if (child && module && fCatalogue.GetMatchKey(*module, key) && key != child->GetDevTypeListID()) {
            qint32 typeID = 0;
            if (fCatalogue.GetDefaultDeviceTypeID(child->GetModelID(), 2, typeID) && typeID >= 0
                && typeID < EnumCount<TDeviceTypes>())
                Quietly(*child, [&] { child->SetDevice_Type(TDeviceTypes(typeID)); });
            fCatalogue.SetLinkModuleProperties(*module, *child);
        }
    }
    // The Active row follows the new type; the Active3 row takes the type's second activation.
    const TEventNotificationRec rec = GetDeviceTypeEventNotification(newType);
    // Row 8 is fetched below, so a device with fewer rows is left alone entirely, its Active row
    // included.
    if (aDevice.Event_Notification_Count() >= 8) {
        TPropNotification *active = aDevice.GetEventNotification(1);
        active->SetPropValue(u"Printer", rec.Printer);
        active->SetPropValue(u"LCD", rec.LCD);
        int mask = rec.IPAccount.toInt();
        QString account = QStringLiteral("at") + rec.Account;
        // For these types the account and the IP accounts of the record are both replaced; 255
        // sets all eight bits of the mask.
        if (RoutesToAllAccounts(newType)) {
            account = QStringLiteral("atAccount_1");
            mask = 255;
        }
        active->SetPropValue(u"Telco_Account", account);
        active->SetPropValue(u"CID", rec.CID);
        active->SetPropValue(u"IP_Account", KAVConversions::IPAccountByteToStr(std::uint8_t(mask)));
        TEventNotificationRec active3;
        SetDeviceTypeNotificationDefaults(newType, *aDevice.GetEventNotification(8), active3);
    }
}

// ---------------------------------------------------------------- Confirmations

void TLoopDeviceEditing::BeforeDeviceTypeChange(TPropDevice *aSender, TDeviceTypes aNewValue, bool &aAbortChange)
{
    if (!aSender)
        return;
    const TDeviceTypes current = aSender->GetDevice_Type();
    if (aNewValue == current)
        return;
    const qint64 zones = aSender->GetZone();
    // A device that is in a zone has to leave it for a remote function or an output type. Whether
    // a type is an output is asked of the catalogue for the device's panel model, and for modules
    // alone.
    const bool remote =
        (aNewValue >= dtRemote_Reset && aNewValue <= dtRemote_ACFail) || aNewValue == dtUnlatchOutputs;
    const bool output = aSender->IsModule() && fCatalogue.IsDeviceAnOutput(aSender->GetPanelModelID(), aNewValue);
    if (zones != 0 && (remote || output)) {
        // Zones are bits, zone 1 being the lowest, so a mask of 4 gives zone 3. The test for a
        // mask other than zero above is what lets this loop end. The question names the lowest
        // zone set.
        int zone = 1;
        while (!(zones & (qint64(1) << (zone - 1))))
            ++zone;
        const QString model = aSender->DisplayValue(QStringLiteral("Model"), aSender->GetPropValue(u"Model"));
        const QString text = FillFormat(Tr(KLeavesZone), {model, QString::number(aSender->GetDevice_Address()),
                                                          QString::number(zone)});
        if (fPrompt.Ask(text, false) != TPromptAnswer::paYes) {
            aAbortChange = true;
            return;
        }
    }
    const int model = aSender->GetModel();
    const QString in2 = CorrelationBits(aSender->GetCorrelation_IN2());
    const bool hasIN2 = in2.contains(u'1');
    const qint64 secZone = aSender->GetSecZone();
    // This second question concerns the two listed models when they leave types 102 to 104 for one
    // of four others while a secondary zone or an IN2 correlation is set. The first question
    // changes nothing by itself, so a No here still leaves the device as it was.
    if ((secZone != 0 || hasIN2) && (model == KOVA_VQ12 || model == QYX_VQ23)
        && (aNewValue == 5 || aNewValue == 6 || aNewValue == 15 || aNewValue == 16) && current >= 102
        && current <= 104) {
        QString name = EnumName(TDeviceModel(model));
        name.remove(QStringLiteral("KOVA_")).remove(QStringLiteral("QYX_"));
        // The text is built from pieces that each end in a space, and the zone and correlation
        // pieces are added just when they apply. With secondary zone 3 alone it ends in "will be
        // removed from Zone Number 3 Continue?".
        QString text =
            FillFormat(Tr(QELT_TR_NOOP("%s Device at address %s will be removed from ")),
                       {name + QStringLiteral("-SMOKE"), QString::number(aSender->GetDevice_Address())});
        if (secZone != 0) {
            int zone = 1;
            while (!(secZone & (qint64(1) << (zone - 1))))
                ++zone;
            text += FillFormat(Tr(QELT_TR_NOOP("Zone Number %s ")), {QString::number(zone)});
        }
        if (hasIN2)
            text += FillFormat(Tr(QELT_TR_NOOP("Correlation Group %s ")), {GetCorrelationGroupList(in2)});
        text += Tr(QELT_TR_NOOP("Continue?"));
        if (fPrompt.Ask(text, false) != TPromptAnswer::paYes) {
            aAbortChange = true;
            return;
        }
        // The removals wait for the Yes, so declining keeps both the correlation and the secondary
        // zone.
        aSender->RemoveCorrelationIN2DeviceType(aNewValue);
        aSender->RemoveSecondaryZoneDeviceType(aNewValue);
    }
}

void TLoopDeviceEditing::BeforeBaseTypeChange(TPropDetector *aSender, TKovaBaseType aNewValue, bool &aAbortChange)
{
    if (!aSender || aNewValue == aSender->GetBase())
        return;
    // Relay and Sounder bases can keep a correlation output. Any other base raises the question
    // when the output text is something other than "0".
    if (aNewValue != Relay && aNewValue != Sounder && aSender->GetCorrelation_OUT() != u"0") {
        const QString model = aSender->DisplayValue(QStringLiteral("Model"), aSender->GetPropValue(u"Model"));
        if (fPrompt.Ask(FillFormat(Tr(KLeavesCorrelationOut), {model}), false) != TPromptAnswer::paYes) {
            aAbortChange = true;
            return;
        }
    }
    // Each accepted change of base resets the follow option, also a change to Relay or Sounder
    // that asked nothing. foFollow_None is not among the values BeforeFollowOptionChange asks
    // about, so this causes no second question.
    aSender->SetFollow_Option(foFollow_None);
}

void TLoopDeviceEditing::BeforeFollowOptionChange(TPropDetector *aSender, TKovaBaseFollowOption aNewValue,
                                                  bool &aAbortChange)
{
    if (!aSender || aNewValue == aSender->GetFollow_Option())
        return;
    // Following the head or the riser is what conflicts with a correlation output. This method
    // just asks and sets the abort flag; it leaves the correlation itself unchanged.
    if ((aNewValue == foFollow_Head || aNewValue == foFollow_Riser) && aSender->GetCorrelation_OUT() != u"0") {
        const QString model = aSender->DisplayValue(QStringLiteral("Model"), aSender->GetPropValue(u"Model"));
        if (fPrompt.Ask(FillFormat(Tr(KLeavesCorrelationOut), {model}), false) != TPromptAnswer::paYes)
            aAbortChange = true;
    }
}
