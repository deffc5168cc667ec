// Device elements of the addressable-panel document: storage by name, search and delete by address.
#include "file_formats/IKAVPanelDeviceStore.h"

#include "file_formats/IKAVPanel.h"
#include "file_formats/IKAVPanelTexts.h"
#include "foundation/QeltError.h"

#include <algorithm>
#include <limits>

using namespace IKAVPanel;

namespace {

// Matched one by one, so gaps count: 81 lies between listed models and is refused.
constexpr qint32 KFollowCOModels[] = {80, 82, 83, 84, 88, 89, 90, 91};

// No cipher: no device value is stored enciphered.
const TKAVKeyCipher KNoCipher{};

template <class TList>
int FindByAddress(TList &list, qint32 address)
{
    // Items are converted in document order until one matches. With addresses "3", "7", "x", a
    // search for 7 returns 1 and never converts "x", while a search for 9 reaches "x" and raises.
    for (int i = 0; i < list.Count(); ++i)
        if (KAVStrToInt(list.Item(i)->GetByName("Address")) == address)
            return i;
    return -1;
}

template <class TList>
bool DeleteByAddress(TList &list, qint32 address)
{
    // The search finishes before anything is deleted, so a bad "Address" raises with the list
    // still whole. Only the first match goes; a second element with the same address stays.
    const int index = FindByAddress(list, address);
    if (index < 0)
        return false;
    list.Delete(index);
    return true;
}

QString Read(TKAVKeyTable table, TXMLNode &element, const QString &name)
{
    // Starts empty and is returned as it stands when the table refuses the name, so a caller can't
    // tell a refused name from an empty value.
    QString value;
    KAVReadByKey(table, KAVAccess(element), name, value, KNoCipher);
    return value;
}

} // namespace

bool KAVIsFollowCOModel(qint32 modelID)
{
    return std::find(std::begin(KFollowCOModels), std::end(KFollowCOModels), modelID) != std::end(KFollowCOModels);
}

qint32 KAVStrToInt(const QString &text)
{
    bool ok = false;
    const qint32 value = text.toInt(&ok, 10);
    // toInt() accepts surrounding spaces, so the trimmed comparison is what refuses " 12". Empty
    // text and numbers outside 32 bits, such as 2147483648, already fail in toInt().
    if (!ok || text.trimmed() != text)
        throw EQeltError(QString::fromLatin1(KAVNotAnInteger).arg(text));
    return value;
}

bool SetXMLDetector(TXMLDetectorType &detector, const QString &name, const QString &value)
{
    return KAVStoreByKey(KAVDetectorKeys(), KAVAccess(detector), name, value, KNoCipher);
}

bool SetXMLModule(TXMLModuleType &module, const QString &name, const QString &value)
{
    return KAVStoreByKey(KAVModuleKeys(), KAVAccess(module), name, value, KNoCipher);
}

QString GetXMLDetector(TXMLDetectorType &detector, const QString &name)
{
    return Read(KAVDetectorKeys(), detector, name);
}

QString GetXMLModule(TXMLModuleType &module, const QString &name)
{
    return Read(KAVModuleKeys(), module, name);
}

int KAVFindDetector(TXMLDetectorsType &detectors, qint32 address)
{
    return FindByAddress(detectors, address);
}
int KAVFindModule(TXMLModulesType &modules, qint32 address)
{
    return FindByAddress(modules, address);
}

bool KAVDeleteDetector(TXMLLoopType &loop, qint32 address)
{
    return DeleteByAddress(*loop.Get_Detectors(), address);
}
bool KAVDeleteModule(TXMLLoopType &loop, qint32 address)
{
    return DeleteByAddress(*loop.Get_Modules(), address);
}

qint32 KAVModuleModelAddressNumber(TXMLModuleType &module, const QString &tolcDBVersion)
{
    // Compared as exact text. Other versions return before an attribute is read, so a bad
    // placement can't raise for them.
    if (tolcDBVersion != QLatin1String("10"))
        return 1;
    // Read in this order, so that the first bad attribute is the one reported.
    const qint32 start = KAVStrToInt(module.GetByName("StartAddress"));
    const qint32 address = KAVStrToInt(module.GetByName("Address"));
    const qint32 parent = KAVStrToInt(module.GetByName("ParentAddress"));
    // Converted only for its check: the number is not used, but a bad "ChildAddress" still raises.
    KAVStrToInt(module.GetByName("ChildAddress"));
    const qint32 numberAddresses = KAVStrToInt(module.GetByName("NumberAddresses"));
    if (numberAddresses == 2)
        return start == parent ? 2 : 1;
    // Widened to 64 bits so that the subtraction can't overflow before the range check. Start 5
    // and address 7 give 3; an address below the start gives zero or a negative number, which is
    // returned as it is.
    const qint64 number = qint64(address) - start + 1;
    if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        throw EQeltError(QString::fromLatin1(KAVNotAnInteger).arg(number));
    return qint32(number);
}
