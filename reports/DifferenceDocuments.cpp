/*
 * Writes the device and user-key documents of both sides as XML files and reads them back through
 * their transforms as tables. Each build starts from empty documents, fills them in memory, saves
 * them and only then runs the transform, which works on the saved files. Devices come from the two
 * panels, user keys from rows the caller passes in. Both sides are laid out in the same order,
 * because the comparison pairs rows by position. Panel lookups that fail leave empty attributes,
 * while a file that cannot be written raises EQeltError.
 */
#include "reports/DifferenceDocuments.h"

#include "devices/PropDetector.h"
#include "file_formats/XmlTransform.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/SafeWrite.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesReportTransforms.h"
#include "foundation/uT_BitA.h"
#include "panels/KAVPanel.h"
#include "reports/DifferenceTrace.h"

#include <algorithm>
#include <vector>

namespace diffreport {

namespace {

// One position per correlation: index p of a digit string stands for correlation number p + 1.
constexpr int kMaskBits = TKAVPanel::kNumCorrelations;

// Device attribute ← property, in writing order.
struct TAttr
{
    const char *Attribute;
    const char *Property;
};
// kHead and kTail are written for every device, kDetector between them only for a detector.
constexpr TAttr kHead[] = {{"Model", "Model"},
                           {"DeviceType", "Device_Type"},
                           {"SerialNumber", "Serial_Number"},
                           {"MessageLine1", "Message_Line_1"},
                           {"MessageLine2", "Message_Line_2"}};
constexpr TAttr kDetector[] = {{"Sensitivity", "Sensitivity"},
                               {"AltSensitivity", "Alt_Sensitivity"},
                               {"PreAlarm", "Pre_Alarm"},
                               {"AltPreAlarm", "Alt_Pre_Alarm"},
                               {"FollowOption", "Follow_Option"},
                               {"Latched", "Latched"},
                               {"BaseType", "Base"},
                               {"Follow_CO", "Follow_CO"}};
constexpr TAttr kTail[] = {{"Verification", "Verification"},
                           {"AltVerification", "Alt_Verification"},
                           {"Operation", "Operation"},
                           {"AltOperation", "AltOperation"},
                           {"Coder1", "Coder1"},
                           {"Coder2", "Coder2"},
                           {"Coder3", "Coder3"},
                           {"Coder4", "Coder4"},
                           {"CorrelationIN1", "Correlation_IN1"},
                           {"CorrelationIN2", "Correlation_IN2"},
                           {"CorrelationOUT", "Correlation_OUT"},
                           {"TroubleCorrelation", "Trouble_Correlation"},
                           {"PreAlarmCorrelation", "Pre_Alarm_Correlation"},
                           {"Zone", "Zone"},
                           {"UserKey", "User_Key"},
                           {"UserKeyType", "User_Key_Type"},
                           {"UserKeyFunction", "User_Key_Function"},
                           {"SecZone", "SecZone"}};
constexpr TAttr kEvent[] = {{"Name", "Event"},           {"LCD", "LCD"},
                            {"Printer", "Printer"},      {"Account", "Telco_Account"},
                            {"IPAccount", "IP_Account"}, {"CID", "CID"}};
constexpr TAttr kLoop[] = {{"Mapping", "Mapping"},
                           {"LoopClass", "Loop_Class"},
                           {"FastGroupRange", "Fast_Group_Range"}};

// With a null aProp each attribute is still set, as empty text, so a failed lookup does not change
// the shape of the document.
template <class TNode, std::size_t N>
void WriteAttrs(TPropBase *aProp, TNode &aNode, const TAttr (&aAttrs)[N])
{
    for (const TAttr &a : aAttrs)
        aNode.SetByName(a.Attribute, PropDisplayText(aProp, QString::fromLatin1(a.Property)));
}

// The addresses of a loop's rows on both sides: 1 to the read-back panel's devices per loop, then
// every further address at which either panel has a device (a model that numbers its modules from
// 201 keeps them there), rising.
std::vector<int> LoopAddresses(TKAVPanel &aActual, TKAVPanel &aExpected, int aLoop, int aMax)
{
    // Example with aMax 4: the actual panel has devices at 2 and 201, the expected one at 201 and
    // 203. The result is 1, 2, 3, 4, 201, 203. Addresses up to aMax are listed whether used or
    // not, so the second part takes only those above it.
    std::vector<int> addresses;
    for (int a = 1; a <= aMax; ++a)
        addresses.push_back(a);
    std::vector<int> beyond;
    for (TKAVPanel *panel : {&aActual, &aExpected}) {
        int count = 0;
        try {
            count = panel->GetNumDevices(aLoop);
        } catch (const std::exception &) {
            count = 0;
        }
        for (int i = 0; i < count; ++i)
            if (TPropDevice *device = panel->GetDevice(aLoop, i); device && device->GetDevice_Address() > aMax)
                beyond.push_back(device->GetDevice_Address());
    }
    // unique drops only equal neighbours, so the sort must come first; otherwise an address used
    // by both panels could get two rows.
    std::sort(beyond.begin(), beyond.end());
    beyond.erase(std::unique(beyond.begin(), beyond.end()), beyond.end());
    addresses.insert(addresses.end(), beyond.begin(), beyond.end());
    return addresses;
}

void WriteLoop(TKAVPanel &aPanel, int aLoop, IDevice::TXMLLoopsType &aDoc, const std::vector<int> &aAddresses)
{
    IDevice::IXMLLoop loop = aDoc.Add();
    loop->Set_Num(QString::number(aLoop));
    // A loop whose properties cannot be had is still written, with empty attributes, so that later
    // loops stay paired with those of the other document.
    TPropBase *group = nullptr;
    try {
        group = aPanel.GetPropLoop(aLoop);
    } catch (const std::exception &) {
        group = nullptr;
    }
    WriteAttrs(group, *loop, kLoop);
    IDevice::IXMLDevices devices = loop->Devices();
    for (const int a : aAddresses) {
        // Each address gets an element, with or without a device. The n-th Device of a loop
        // therefore has the same address in both documents, and comparing by position compares by
        // address.
        IDevice::IXMLDevice element = devices->Add();
        element->Set_Address(QString::number(a));
        TPropDevice *device = nullptr;
        try {
            device = aPanel.GetDeviceByAddr(aLoop, a);
        } catch (const std::exception &) {
            device = nullptr;
        }
        if (device)
            WriteDeviceElement(*device, *element);
        else
            element->Set_Kind(QStringLiteral("None"));
    }
}

// Used for the empty documents. The text must fit Latin-1, since other characters do not survive
// the conversion.
void WriteText(const QString &aFileName, const QString &aText)
{
    QString error;
    if (!SafeWriteFile(aFileName, aText.toLatin1(), error))
        throw EQeltError(error);
}

void SaveDocument(TXMLNode &aRoot)
{
    QString error;
    if (!aRoot.OwnerDocument().Save(error))
        throw EQeltError(error);
}

std::shared_ptr<TDataTable> ReadThrough(const QString &aTransform, const QString &aDataFile)
{
    return TXmlTransformation::LoadFromFile(aTransform).TransformFile(aDataFile);
}

// The rows' field as text; "" when the table lacks it or the value is not text.
QString Text(const TDataTable &aTable, const TDataRow &aRow, const char *aField)
{
    const int f = FieldDefIndex(*aTable.Defs, QString::fromLatin1(aField));
    if (f < 0 || f >= int(aRow.size()))
        return {};
    if (const auto *s = std::get_if<QString>(&aRow[f]))
        return *s;
    return {};
}

} // namespace

// A null object or a lookup that throws gives empty text, so one property a device cannot supply
// does not end the whole report.
QString PropDisplayText(TPropBase *aProp, const QString &aPropName)
{
    if (!aProp)
        return {};
    try {
        return aProp->DisplayValue(aPropName, aProp->GetPropValue(aPropName));
    } catch (const std::exception &) {
        return {};
    }
}

void WriteDeviceElement(TPropDevice &aDevice, IDevice::TXMLDeviceType &aElement)
{
    const bool detector = dynamic_cast<TPropDetector *>(&aDevice) != nullptr;
    aElement.Set_Kind(detector ? QStringLiteral("Detector") : QStringLiteral("Module"));
    WriteAttrs(&aDevice, aElement, kHead);
    if (detector)
        WriteAttrs(&aDevice, aElement, kDetector);
    WriteAttrs(&aDevice, aElement, kTail);

    // A module gets one notification fewer than it reports. With a reported count of 3, a detector
    // writes notifications 1 to 3 and a module 1 and 2. A failed count is taken as 0 and writes
    // none.
    int count = 0;
    try {
        count = aDevice.Event_Notification_Count() - (detector ? 0 : 1);
    } catch (const std::exception &) {
        count = 0;
    }
    if (count <= 0)
        return;
    IDevice::IXMLEvents events = aElement.Events();
    for (int i = 1; i <= count; ++i) {
        IDevice::IXMLEvent event = events->Add();
        // A notification that cannot be read still keeps its element, with empty attributes, so
        // the ones after it hold their positions.
        TPropBase *row = nullptr;
        try {
            row = aDevice.GetEventNotification(i);
        } catch (const std::exception &) {
            row = nullptr;
        }
        WriteAttrs(row, *event, kEvent);
    }
}

// The actual panel sets the number of loops and the basic address range for both documents. The
// address list is made once per loop and given to both WriteLoop calls, which is what keeps their
// devices in step.
void FillDeviceDocuments(TKAVPanel &aActual, TKAVPanel &aExpected, IDevice::TXMLLoopsType &aActualDoc,
                         IDevice::TXMLLoopsType &aExpectedDoc)
{
    const int loops = aActual.GetNumOfLoop();
    for (int l = 1; l <= loops; ++l) {
        const std::vector<int> addresses = LoopAddresses(aActual, aExpected, l, aActual.MaxDevicePerLoop());
        WriteLoop(aExpected, l, aExpectedDoc, addresses);
        WriteLoop(aActual, l, aActualDoc, addresses);
    }
}

// Turns a hex mask into a string of "0" and "1", one character per correlation. aDigits has its
// full length on every return, so callers may index it without checking the result. A blank mask
// is valid and gives all zeros; false means the text could not be read as a mask, again with all
// zeros.
bool MaskDigits(const QString &aHex, QString &aDigits)
{
    aDigits = QString(kMaskBits, QLatin1Char('0'));
    const QString hex = aHex.trimmed();
    if (hex.isEmpty())
        return true;
    const bool isHex = std::all_of(hex.begin(), hex.end(),
                                   [](QChar c) { return std::isxdigit(c.unicode()) && c.unicode() < 128; });
    if (!isHex)
        return false;
    try {
        const TBitArrayHelper bits(hex.toLatin1(), kMaskBits);
        for (int b = 0; b < kMaskBits; ++b)
            if (bits.GetBit(b))
                aDigits[b] = QLatin1Char('1');
    } catch (const std::exception &) {
        // Some digits may already be set when reading fails, so the string is reset rather than
        // left half filled.
        aDigits = QString(kMaskBits, QLatin1Char('0'));
        return false;
    }
    return true;
}

void FillUserKeyDocument(const TDataTable &aRows, IUserKeys::TXMLUserKeysType &aDocument)
{
    for (const TDataRow &row : aRows.Rows) {
        IUserKeys::IXMLUserKey key = aDocument.Add();
        const QString id = Text(aRows, row, "Id");
        key->Set_Id(id);
        key->Set_UserKeyFunction(Text(aRows, row, "UserKeyFunction"));
        QString groups, devices;
        // An unreadable mask is only logged and counts as having no correlations; the key itself
        // is still written, which keeps the keys paired by position.
        for (auto [field, digits] :
             {std::pair{"CorrelationGroups", &groups}, std::pair{"CorrelationDevices", &devices}})
            if (!MaskDigits(Text(aRows, row, field), *digits))
                qCWarning(lcDifference) << "user key" << id << field << "is not a hex mask; read as empty";
        IUserKeys::IXMLCorrelations list = key->correlations();
        for (int p = 0; p < kMaskBits; ++p) {
            const bool group = groups[p] == QLatin1Char('1');
            const bool device = devices[p] == QLatin1Char('1');
            if (!group && !device)
                continue;
            IUserKeys::IXMLCorrelation c = list->Add();
            c->Set_number(p + 1);
            // Option 1 means the bit is set in the devices mask only, 2 in the groups mask only, 3
            // in both. Example: index 4 set only in the groups mask gives number 5 with option 2.
            c->Set_option(group && device ? QStringLiteral("3")
                          : group         ? QStringLiteral("2")
                                          : QStringLiteral("1"));
            // "1" marks a correlation the key itself has; AddMissingCorrelations writes "0" for
            // one taken over from the other side.
            c->Set_exist(QStringLiteral("1"));
        }
    }
}

bool HasCorrelationNumber(IUserKeys::TXMLUserKeyType &aUserKey, int aNumber)
{
    IUserKeys::IXMLCorrelations list = aUserKey.correlations();
    for (int i = 0; i < list->Count(); ++i)
        if (list->Item(i)->Get_number() == aNumber)
            return true;
    return false;
}

// Gives each target key the correlations that only its source partner has, marked as not existing.
// It is called once in each direction. Example: actual 1, 4 and expected 4, 7. The first call adds
// 1 to the expected key, the second adds 7 to the actual key, and both then list 1, 4 and 7. A
// number present on both sides keeps its own option on each.
void AddMissingCorrelations(IUserKeys::TXMLUserKeysType &aSource, IUserKeys::TXMLUserKeysType &aTarget)
{
    // Keys are paired by position, not by Id, and keys beyond the shorter side have no partner and
    // are left as they are.
    const int keys = std::min(aSource.Count(), aTarget.Count());
    for (int k = 0; k < keys; ++k) {
        IUserKeys::IXMLUserKey source = aSource.Item(k);
        IUserKeys::IXMLUserKey target = aTarget.Item(k);
        IUserKeys::IXMLCorrelations from = source->correlations();
        const int count = from->Count(); // what the source had before this call
        for (int i = 0; i < count; ++i) {
            IUserKeys::IXMLCorrelation c = from->Item(i);
            if (c->Get_exist() != QLatin1String("1") || HasCorrelationNumber(*target, c->Get_number()))
                continue;
            IUserKeys::IXMLCorrelation added = target->correlations()->Add();
            added->Set_number(c->Get_number());
            added->Set_option(c->Get_option());
            added->Set_exist(QStringLiteral("0"));
        }
    }
}

TDifferenceFiles DifferenceFiles(const TKAVFiles &aFiles, const QString &aPanelName)
{
    // The values are matched to the fields by position, so their order must follow the declaration
    // of TDifferenceFiles.
    return {aFiles.GetActualDeviceFileName(aPanelName),   aFiles.GetExpectedDeviceFileName(aPanelName),
            aFiles.GetActualPanelUserKeyFile(aPanelName), aFiles.GetExpectedPanelUserKeyFile(aPanelName),
            aFiles.KAVDiffDeviceTransformFile(),          aFiles.UserKeyTransformFile()};
}

// Both files are first replaced by empty documents, so no loops of an earlier run remain. The
// filled documents must be saved and the transform file put in place before ReadThrough, which
// reads all of them from disk.
void BuildDeviceDocuments(const TDifferenceFiles &aFiles, TKAVPanel &aActual, TKAVPanel &aExpected,
                          std::shared_ptr<TDataTable> &aActualLoops, std::shared_ptr<TDataTable> &aExpectedLoops)
{
    WriteText(aFiles.ActualDevices, GetEmptyLoopsXML());
    WriteText(aFiles.ExpectedDevices, GetEmptyLoopsXML());
    IDevice::IXMLLoops actual = IDevice::LoadLoops(aFiles.ActualDevices);
    IDevice::IXMLLoops expected = IDevice::LoadLoops(aFiles.ExpectedDevices);
    FillDeviceDocuments(aActual, aExpected, *actual, *expected);
    SaveDocument(*actual);
    SaveDocument(*expected);
    QString error;
    if (!WriteFileIfOlder(aFiles.DeviceTransform, GetDeviceTransformXML(), ProgramFileDate(), error))
        throw EQeltError(error);
    aActualLoops = ReadThrough(aFiles.DeviceTransform, aFiles.ActualDevices);
    aExpectedLoops = ReadThrough(aFiles.DeviceTransform, aFiles.ExpectedDevices);
}

// The n-th row of aActualRows must be the partner of the n-th row of aExpectedRows, since the
// correlations are completed key by key in that order.
void BuildUserKeyDocuments(const TDifferenceFiles &aFiles, const TDataTable &aActualRows,
                           const TDataTable &aExpectedRows, std::shared_ptr<TDataTable> &aActualKeys,
                           std::shared_ptr<TDataTable> &aExpectedKeys)
{
    // Always rewritten from the empty document, so a damaged file of an earlier run does no harm.
    WriteText(aFiles.ActualUserKeys, GetEmptyUserKeysXML());
    WriteText(aFiles.ExpectedUserKeys, GetEmptyUserKeysXML());
    QString error;
    if (!WriteFileIfOlder(aFiles.UserKeyTransform, GetUserKeysTransformXML(), ProgramFileDate(), error))
        throw EQeltError(error);
    IUserKeys::IXMLUserKeys actual = IUserKeys::LoadUserKeys(aFiles.ActualUserKeys);
    IUserKeys::IXMLUserKeys expected = IUserKeys::LoadUserKeys(aFiles.ExpectedUserKeys);
    FillUserKeyDocument(aActualRows, *actual);
    FillUserKeyDocument(aExpectedRows, *expected);
    // Both documents must be filled before the first of these calls, and both calls are needed, as
    // each completes only its target.
    AddMissingCorrelations(*actual, *expected);
    AddMissingCorrelations(*expected, *actual);
    SaveDocument(*actual);
    SaveDocument(*expected);
    aActualKeys = ReadThrough(aFiles.UserKeyTransform, aFiles.ActualUserKeys);
    aExpectedKeys = ReadThrough(aFiles.UserKeyTransform, aFiles.ExpectedUserKeys);
    // Each key's correlations in number order.
    for (auto *keys : {aActualKeys.get(), aExpectedKeys.get()}) {
        const int f = FieldDefIndex(*keys->Defs, QStringLiteral("correlation"));
        for (TDataRow &key : keys->Rows) {
            auto *nested = f >= 0 ? std::get_if<std::shared_ptr<TDataTable>>(&key[f]) : nullptr;
            if (!nested || !*nested)
                continue;
            const int n = FieldDefIndex(*(*nested)->Defs, QStringLiteral("number"));
            // The correlations added from the other side stand at the end of their lists. Sorting
            // brings equal numbers to equal positions in paired keys: 4, 7, 1 becomes 1, 4, 7 and
            // lines up with the other side.
            std::stable_sort((*nested)->Rows.begin(), (*nested)->Rows.end(),
                             [n](const TDataRow &a, const TDataRow &b) {
                                 const auto *x = std::get_if<qint32>(&a[n]);
                                 const auto *y = std::get_if<qint32>(&b[n]);
                                 // A value that is not an integer sorts as 0, ahead of the numbers
                                 // written above, which start at 1.
                                 return (x ? *x : 0) < (y ? *y : 0);
                             });
        }
    }
}

} // namespace diffreport
