// The loop devices' storage over an addressable-panel document.
#include "devices/KAVDocumentDeviceStorage.h"

#include "devices/PropDetector.h"
#include "devices/PropModule.h"
#include "file_formats/IKAVPanelDeviceStore.h"
#include "file_formats/IKAVPanelKeys.h"
#include "foundation/QeltError.h"

using namespace IKAVPanel;

namespace {

// A bare TPropDevice is neither a detector nor a module.
constexpr const char *KNotALoopDevice = "Only a detector or a module can be added to a loop";

// No device value or row value is stored enciphered.
const TKAVKeyCipher KNoCipher{};

TXMLDetectorType *DetectorElement(TPropDevice &aDevice)
{
    // Casting the pointer gives null for another kind of device instead of throwing. A detector
    // that has no element yet gives null too, and callers treat both cases alike.
    auto *detector = dynamic_cast<TPropDetector *>(&aDevice);
    return detector ? detector->XMLDetector.get() : nullptr;
}

TXMLModuleType *ModuleElement(TPropDevice &aDevice)
{
    auto *module = dynamic_cast<TPropModule *>(&aDevice);
    return module ? module->XMLModule.get() : nullptr;
}

// The element of either kind, for its "Events".
TXMLNode *DeviceElement(TPropDevice &aDevice)
{
    if (TXMLDetectorType *detector = DetectorElement(aDevice))
        return detector;
    return ModuleElement(aDevice);
}

} // namespace

TKAVDocumentDeviceStorage::TKAVDocumentDeviceStorage(IXMLKAVPanel aRoot, TKAVDefaultRouting aRouting,
                                                     TFindDevice aFindDevice)
    : fRoot(std::move(aRoot)), fRouting(std::move(aRouting)), fFindDevice(std::move(aFindDevice))
{}

bool TKAVDocumentDeviceStorage::Stored(bool aDone)
{
    // Runs on failure as well as success, and before OnStored, so the handler is called after the
    // document has been resynchronised. aDone passes through unchanged, so the setters can return
    // this call directly.
    fRoot->Resync();
    if (OnStored)
        OnStored(aDone);
    return aDone;
}

void TKAVDocumentDeviceStorage::BindDetector(TPropDetector &aDetector, IXMLDetector aElement)
{
    // The element goes in first, so that reads and stores through this storage have an element to
    // work on as soon as the device is bound.
    aDetector.XMLDetector = std::move(aElement);
    BindDeviceStorage(aDetector, *this);
}

void TKAVDocumentDeviceStorage::BindModule(TPropModule &aModule, IXMLModule aElement)
{
    aModule.XMLModule = std::move(aElement);
    BindDeviceStorage(aModule, *this);
}

// ---- Device values ----

QString TKAVDocumentDeviceStorage::GetDetectorFromStorage(TPropDevice &Sender, int, int, const QString &aPropName)
{
    TXMLDetectorType *element = DetectorElement(Sender);
    return element ? GetXMLDetector(*element, aPropName) : QString();
}

QString TKAVDocumentDeviceStorage::GetModuleFromStorage(TPropDevice &Sender, int, int, const QString &aPropName)
{
    TXMLModuleType *element = ModuleElement(Sender);
    return element ? GetXMLModule(*element, aPropName) : QString();
}

bool TKAVDocumentDeviceStorage::SetDetectorToStorage(TPropDevice &Sender, int, int, const QString &aPropName,
                                                     const QString &aPropValue)
{
    TXMLDetectorType *element = DetectorElement(Sender);
    // A missing element short-circuits to false but still goes through Stored, so OnStored hears
    // of the failed store.
    return Stored(element && SetXMLDetector(*element, aPropName, aPropValue));
}

bool TKAVDocumentDeviceStorage::SetModuleToStorage(TPropDevice &Sender, int, int, const QString &aPropName,
                                                   const QString &aPropValue)
{
    TXMLModuleType *element = ModuleElement(Sender);
    return Stored(element && SetXMLModule(*element, aPropName, aPropValue));
}

// ---- Notification rows ----

IXMLEvent TKAVDocumentDeviceStorage::RowElement(const TPropNotification &aRow)
{
    // Looked up again on each call, so a row follows whichever device now sits at its loop and
    // ParentNum. The test of fFindDevice matters because calling an empty std::function throws.
    TPropDevice *device = fFindDevice ? fFindDevice(aRow.LoopNum, aRow.ParentNum) : nullptr;
    TXMLNode *element = device ? DeviceElement(*device) : nullptr;
    if (!element)
        return nullptr;
    return KAVEventRow(*element->Child<TXMLEventsType>(), aRow.NotificationNum);
}

QString TKAVDocumentDeviceStorage::GetDeviceNotification(TPropNotification &Sender, const QString &aPropName)
{
    const IXMLEvent row = RowElement(Sender);
    QString value;
    // Without a row the value stays empty. The result of the read is not examined: the caller gets
    // the text as KAVReadByKey left it.
    if (row)
        KAVReadByKey(KAVEventKeys(), KAVAccess(*row), aPropName, value, KNoCipher);
    return value;
}

bool TKAVDocumentDeviceStorage::SetDeviceNotification(TPropNotification &Sender, const QString &aPropName,
                                                      const QString &aPropValue)
{
    const IXMLEvent row = RowElement(Sender);
    // Leaves without calling Stored, so there is no resynchronising and no OnStored call, unlike a
    // device value whose element is missing. A device found without an element ends here as well.
    if (!row)
        return true; // no such device: nothing to store, and nothing is wrong
    return Stored(KAVStoreByKey(KAVEventKeys(), KAVAccess(*row), aPropName, aPropValue, KNoCipher));
}

// ---- A new device ----

bool TKAVDocumentDeviceStorage::AddDeviceToStorage(int aLoop, int, TPropDevice &aDevice, QString &aError)
{
    // Failure takes two forms inside this call: the KAVAdd functions receive aError and return
    // false, while a device of neither kind throws.
    return FalseOnError(aError, [&] {
        // Read first: a device that cannot give its values adds nothing.
        const TKAVDeviceValues values = KAVDeviceValuesOf(aDevice);
        if (auto *detector = dynamic_cast<TPropDetector *>(&aDevice)) {
            IXMLDetector element;
            if (!KAVAddDetectorElement(*fRoot, aLoop, values, fRouting, element, aError))
                return false;
            // Bound only after the add has succeeded; after a failed one the device keeps the
            // element and storage it had.
            BindDetector(*detector, std::move(element));
            return true;
        }
        auto *module = dynamic_cast<TPropModule *>(&aDevice);
        // Tested before KAVAddModuleElement, so a device of neither kind adds no element to the
        // document.
        if (!module)
            throw EQeltError(QString::fromLatin1(KNotALoopDevice)); // nowhere to keep its element
        IXMLModule element;
        if (!KAVAddModuleElement(*fRoot, aLoop, values, fRouting, element, aError))
            return false;
        BindModule(*module, std::move(element));
        return true;
    });
}
