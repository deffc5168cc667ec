// The helpers the request chains share: internal-point ranges, valid device lists, one installed
// device, categories by model and version, and the user keys of version-13 panels.
#include "comm/KAVChainHelpers.h"

#include "comm/KAVFire.h"
#include "comm/uKAVSessionManager.h"
#include "devices/ActualDeviceRecord.h"
#include "devices/DefaultDevicesComponent.h"
#include "devices/DeviceRecordConversions.h"
#include "devices/PropDevice.h"
#include "devices/PropModule.h"
#include "foundation/uT_BitA.h"
#include "panels/KAVPanel.h"
#include "property_model/PropertyKAVParts.h"

#include <exception>

namespace {

// ---- Texts ----
constexpr char kRangeReceivedInfo[] = "Internal Point Range %1 received";
constexpr char kRetrievingRangeInfo[] = "Retrieving Internal Point Range %1";
constexpr char kValidListReceivedInfo[] = "Loop %1 Valid Device List Received";
constexpr char kDeviceAddressReceivedInfo[] = "Device Address %1 received";
constexpr char kActualTransformFailedInfo[] = "Exception during actual device transform.";
// Bounds of what a panel reports.
constexpr char kRangeTooLargeText[] =
    "Internal point category %1 reports %2 points (addresses %3 to %4); at most %5 are accepted";
constexpr char kShortInstalledReplyText[] = "Installed device reply too short: %1 of %2 bytes";
constexpr char kDeviceAddressOutOfRangeText[] =
    "Device address %1 reported by the panel is out of range (1 to %2)";
constexpr char kUnknownModelText[] = "Device model %1 reported by the panel is unknown";
constexpr char kInternalPointsFileFailedText[] = "InternatlPoints.XML not rebuilt: %1";
// A reply of the wrong length: the request, the bytes received and the bytes expected.
constexpr char kReplyLengthText[] = "%1: %2 bytes received, %3 expected";
constexpr char kRangeRequestName[] = "Internal point range of category %1";
constexpr char kValidListRequestName[] = "Valid device list of loop %1";
constexpr char kMissingPartText[] = "Chain helpers: %1 missing";


// Joins two bytes, high byte first: 0x01 0x2C gives 300. Each goes through uint8_t because a
// signed char of 0x80 or more would spread its sign into the upper bits. aOffset is not checked
// here, so callers check the reply's length first.
quint16 Word(QByteArrayView aBytes, qsizetype aOffset)
{
    return quint16((uint8_t(aBytes[aOffset]) << 8) | uint8_t(aBytes[aOffset + 1]));
}

// A NAC zone is an output by its type alone, a module only when it says so; anything else, null
// included, counts as an input. The answer picks which of a key's two correlations the member
// gets.
bool IsOutputMember(TPropRelation *aMember)
{
    if (dynamic_cast<TPropKAVNACZone *>(aMember))
        return true;
    auto *module = dynamic_cast<TPropModule *>(aMember);
    return module && module->GetIsOutput();
}

// The correlation maps are kept as hexadecimal text, so a bit is set by decoding the text, setting
// it and encoding again. Bits already set stay, which lets RebuildKey add members one after the
// other.
QString WithBit(const QString &aHex, int aBit, int aBits)
{
    TBitArrayHelper bits(aHex.toLatin1(), aBits);
    bits.SetBit(aBit, true);
    return QString::fromLatin1(bits.HexValue());
}

// One key's rebuild: correlations aInputCorrelation / aOutputCorrelation (from 1), the function
// from the member's User_Key_Function with aKeepMask's bits kept, aActivate / aDisable its values.
void RebuildKey(TKAVPanel &aPanel, int aKeyIndex, const TPropRelationList &aMembers, int aInputCorrelation,
                int aOutputCorrelation, qint64 aKeepMask, qint64 aActivate, qint64 aDisable)
{
    TPropUserKey *key = aPanel.GetUserKey(aKeyIndex);
    if (!key)
        return;
    const int bits = aPanel.NumCorrelation();
    for (int i = 0; i < aMembers.Count(); ++i) {
        TPropRelation *member = aMembers.GetItem(i);
        if (!member)
            continue; // freed since the read gathered it
        const bool output = IsOutputMember(member);
        // Correlations count from 1, bits from 0: correlation 33 is bit 32.
        const int bit = (output ? aOutputCorrelation : aInputCorrelation) - 1;
        if (output)
            member->SetCorrelation_OUT(WithBit(member->GetCorrelation_OUT(), bit, bits));
        else
            member->SetCorrelation_IN1(WithBit(member->GetCorrelation_IN1(), bit, bits));
        key->SetCorrelation_Devices(WithBit(key->GetCorrelation_Devices(), bit, bits));
        // The first member whose function matches settles the key. Later members still get their
        // correlation bits above but no longer change the function. A member that matches neither
        // value leaves ufNone, so the next one is tried.
        if (key->GetUser_Key_Function() != ufNone)
            continue;
        if (aKeyIndex == 0)
            aPanel.GetPropPanel()->SetUser_Key_1_Enabled(Yes);
        else
            aPanel.GetPropPanel()->SetUser_Key_2_Enabled(Yes);
        // One member value holds a function for both keys, four bits each. With 0x23 the first
        // key's mask leaves 0x20, which activates, and the second key's leaves 3, which disables.
        const qint64 function = member->GetUser_Key_Function() & aKeepMask;
        if (function == aActivate)
            key->SetUser_Key_Function(ufActivate);
        else if (function == aDisable)
            key->SetUser_Key_Function(ufDisable);
    }
}

} // namespace

// ---- Pure helpers ----

int ChainDatabaseVersion(const QString &aText)
{
    // Surrounding blanks are dropped, so " 15 " gives 15. Empty or non-numeric text gives 0, which
    // the version tests below treat as older than the versions they name.
    bool ok = false;
    const int value = aText.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// For the six models listed the thresholds run from the newest down and the first match wins:
// version 22 gives 15, 19 gives 14, 18 gives 13 and 17 gives 0. The other models have 10
// categories below version 14 and 11 from there on.
int InternalPointCategoryCount(TPanelType aModel, int aDatabaseVersion)
{
    switch (aModel) {
    case QYXD:
    case QYXF:
    case WXLA:
    case WXLC:
    case PVNA:
    case PVNC:
        if (aDatabaseVersion > 21)
            return 15;
        if (aDatabaseVersion > 18)
            return 14;
        if (aDatabaseVersion > 17)
            return 13;
        return 0;
    default: return aDatabaseVersion < 14 ? 10 : 11;
    }
}

TInternalPointRangeRecord DecodeInternalPointRange(QByteArrayView aReply, int aCategory, int aDatabaseVersion)
{
    TInternalPointRangeRecord range;
    if (aReply.size() < TInternalPointRangeRecord::Size)
        return range; // an empty category
    range.Category = uint8_t(aReply[0]);
    range.StartAddress = Word(aReply, 1);
    range.EndAddress = Word(aReply, 3);
    // For category 5 at versions 15 to 18 the end moves one address on, within the low byte only:
    // 0x0120 becomes 0x0121, the high byte staying as received.
    if (aCategory == 5 && aDatabaseVersion >= 15 && aDatabaseVersion <= 18)
        range.EndAddress = quint16((range.EndAddress & 0xFF00) | ((range.EndAddress + 1) & 0x00FF));
    return range;
}

// Both ends count, so 100 to 109 is 10 points and equal ends are one. The NoPoints start has to be
// tested apart, because the end address alone does not tell an empty category.
int InternalPointCount(const TInternalPointRangeRecord &aRange)
{
    if (aRange.StartAddress == TInternalPointRangeRecord::NoPoints || aRange.EndAddress < aRange.StartAddress)
        return 0;
    return aRange.EndAddress - aRange.StartAddress + 1;
}

// Stops at the first category over the limit and names it in aError; aError is left as it was when
// the ranges pass. Empty categories count 0 and so pass.
bool CheckInternalPointRanges(std::span<const TInternalPointRangeRecord> aRanges, QString &aError)
{
    for (size_t c = 0; c < aRanges.size(); ++c) {
        const int count = InternalPointCount(aRanges[c]);
        if (count > MaxInternalPointsPerCategory) {
            aError = QString::fromLatin1(kRangeTooLargeText)
                         .arg(c)
                         .arg(count)
                         .arg(aRanges[c].StartAddress)
                         .arg(aRanges[c].EndAddress)
                         .arg(MaxInternalPointsPerCategory);
            return false;
        }
    }
    return true;
}

// Skips empty categories from aFromCategory on, a negative one being taken as 0. aCategory and
// aAddress are written only when a point is found.
bool FirstInternalPoint(std::span<const TInternalPointRangeRecord> aRanges, int aFromCategory, int &aCategory,
                        int &aAddress)
{
    for (int c = std::max(aFromCategory, 0); c < int(aRanges.size()); ++c) {
        if (InternalPointCount(aRanges[size_t(c)]) > 0) {
            aCategory = c;
            aAddress = aRanges[size_t(c)].StartAddress;
            return true;
        }
    }
    return false;
}

TValidDeviceMaps DecodeValidDeviceMaps(QByteArrayView aReply, int aDatabaseVersion)
{
    TValidDeviceMaps maps{};
    // Copying stops at the end of the reply, and the maps start zeroed, so bytes that did not
    // arrive read as "no device".
    const auto place = [&](qsizetype aFrom, int aTo, int aCount) {
        for (int i = 0; i < aCount && aFrom + i < aReply.size(); ++i)
            maps[size_t(aTo + i)] = uint8_t(aReply[aFrom + i]);
    };
    if (aDatabaseVersion > 17) {
        place(0, 0, kValidDeviceListSize);
    } else {
        // 1 unused byte, 32 bytes of configured map, 1 unused byte, 32 bytes of installed map.
        place(0, 0, 1 + kValidDeviceMapBytesOld);
        // The second half of the old layout, from byte 33, lands one byte before the installed
        // map: its unused byte falls in front and the map itself starts at kInstalledMapOffset,
        // where ValidDeviceLists looks for it in either layout.
        place(1 + kValidDeviceMapBytesOld, kInstalledMapOffset - 1, 1 + kValidDeviceMapBytesOld);
    }
    return maps;
}

TValidDeviceLists ValidDeviceLists(const TValidDeviceMaps &aMaps)
{
    TValidDeviceLists lists;
    for (int index = 0; index < kValidDeviceMapBytes * 8; ++index) {
        const int byte = index / 8;
        // The highest bit of a byte is the lowest index: index 10 is byte 1, mask 0x20. Walking
        // the indices upwards leaves all three lists in ascending order without duplicates.
        const uint8_t mask = uint8_t(0x80 >> (index % 8));
        const bool configured = aMaps[size_t(kConfiguredMapOffset + byte)] & mask;
        const bool installed = aMaps[size_t(kInstalledMapOffset + byte)] & mask;
        const QString text = QString::number(index);
        if (configured)
            lists.Configured << text;
        if (installed)
            lists.Installed << text;
        if (configured || installed)
            lists.Either << text;
    }
    return lists;
}

bool ReadInstalledDeviceHeader(QByteArrayView aReply, TInstalledDeviceHeader &aHeader, QString &aError)
{
    // The length is tested before the three reads, since Word does not check its offset and the
    // last one reaches byte 46.
    if (aReply.size() < kInstalledDeviceReplySize) {
        aError = QString::fromLatin1(kShortInstalledReplyText).arg(aReply.size()).arg(kInstalledDeviceReplySize);
        return false;
    }
    aHeader.Address = Word(aReply, 7);
    aHeader.Model = Word(aReply, 14);
    aHeader.ModelAddress = Word(aReply, 45);
    return true;
}

void RebuildLegacyUserKeys(TKAVPanel &aPanel)
{
    // Keys are cleared first because RebuildKey only adds device bits and takes a function only
    // while the key still has ufNone; values from an earlier read would otherwise survive.
    for (int k = 0; k < aPanel.NumUserKey(); ++k) {
        if (TPropUserKey *key = aPanel.GetUserKey(k)) {
            key->SetUser_Key_Function(ufNone);
            key->SetCorrelation_Devices(QStringLiteral("0"));
            key->SetCorrelation_Groups(QStringLiteral("0"));
        }
    }
    TUserKeyObjectLists &lists = aPanel.UserKeyObjectLists();
    // Each key has its own input and output correlation, 33 and 34 here, 35 and 36 for the second
    // key. The first key's function sits in bits 4 to 7 of the member's value, the second's in
    // bits 0 to 3, hence the different masks and values.
    RebuildKey(aPanel, 0, lists.UserKey1ObjectList, 33, 34, ~qint64(0x0F), 0x20, 0x30);
    RebuildKey(aPanel, 1, lists.UserKey2ObjectList, 35, 36, ~qint64(0xF0), 2, 3);
}

// ---- The session form ----

TKAVChainHelpers::TKAVChainHelpers(TKAVSessionManager &Manager, TKAVChainEnvironment Env)
    : fManager(Manager), fEnv(std::move(Env))
{
    // These four are used later without a test, so a missing one is refused at construction.
    // Builder and OnLog may be absent and are tested where they are used. The checks read fEnv, as
    // Env has been moved from.
    if (!fEnv.Files)
        throw EQeltError(QString::fromLatin1(kMissingPartText).arg(QStringLiteral("Files")));
    if (!fEnv.Copies)
        throw EQeltError(QString::fromLatin1(kMissingPartText).arg(QStringLiteral("Copies")));
    if (!fEnv.Records)
        throw EQeltError(QString::fromLatin1(kMissingPartText).arg(QStringLiteral("Records")));
    if (!fEnv.Channel)
        throw EQeltError(QString::fromLatin1(kMissingPartText).arg(QStringLiteral("Channel")));
}

TKAVChainCursors &TKAVChainHelpers::Cursors() const
{
    return fManager.Cursors();
}

TKAVPanel *TKAVChainHelpers::ActualKAVPanel() const
{
    TKAVSessionPanel *panel = fManager.ActualPanel();
    return panel ? panel->KAVPanel() : nullptr;
}

int TKAVChainHelpers::ActualDatabaseVersion() const
{
    // Without an actual panel the version is 0, the same as for a version text that is not a
    // number.
    TKAVSessionPanel *panel = fManager.ActualPanel();
    return panel ? ChainDatabaseVersion(panel->Database_Version()) : 0;
}

TChannel TKAVChainHelpers::Channel() const
{
    return fEnv.Channel();
}

void TKAVChainHelpers::Info(const QString &aText) const
{
    fManager.ShowInfo(aText, false);
}

void TKAVChainHelpers::Announce(const QString &aText) const
{
    fManager.ShowRequestInfo(aText);
}

void TKAVChainHelpers::FailOperation(const QString &aReason) const
{
    Info(aReason);
    // The reply handler is taken off before the error handler runs, so that a reply still to come
    // does not drive the failed chain further.
    if (fManager.Link())
        fManager.Link()->OnDataReady = nullptr;
    fManager.OnComErrorHandler(etGeneralError);
}

bool TKAVChainHelpers::ReplyHasLength(const QString &aRequest, const QByteArray &aReply, qsizetype aExpected) const
{
    // The length must match exactly: a longer reply fails as a shorter one does. On false the
    // operation has already been failed, so callers only have to stop.
    if (aReply.size() == aExpected)
        return true;
    FailOperation(QString::fromLatin1(kReplyLengthText).arg(aRequest).arg(aReply.size()).arg(aExpected));
    return false;
}

// ---- Internal-point ranges ----

int TKAVChainHelpers::PrepareInternalPointRanges()
{
    // Everything from an earlier read is cleared before the panel is looked at, so without a panel
    // the chain sees no categories. The list gets its full size here, one empty range per
    // category, and StoreInternalPointRange then fills it by index. Category 0 is the one current
    // afterwards.
    TKAVChainCursors &c = Cursors();
    c.FInternalPointRange.clear();
    c.FNumberOfCategories = 0;
    c.FCategoryID = 0;
    TKAVSessionPanel *panel = fManager.ActualPanel();
    if (!panel)
        return 0;
    const int count = InternalPointCategoryCount(panel->PanelType(), ActualDatabaseVersion());
    c.FNumberOfCategories = uint8_t(count);
    c.FInternalPointRange.assign(size_t(count), TInternalPointRangeRecord{});
    return count;
}

bool TKAVChainHelpers::StoreInternalPointRange(const QByteArray &aStream)
{
    TKAVChainCursors &c = Cursors();
    Info(QString::fromLatin1(kRangeReceivedInfo).arg(c.FCategoryID));
    // A short reply would pass for an empty category: its points would be neither read nor sent.
    if (!ReplyHasLength(QString::fromLatin1(kRangeRequestName).arg(c.FCategoryID), aStream,
                        TInternalPointRangeRecord::Size))
        return false;
    // The category comes from the cursor, not from the reply, so replies must be stored before
    // NextInternalPointRange moves it on. An index beyond the prepared list is dropped.
    if (c.FCategoryID < c.FInternalPointRange.size())
        c.FInternalPointRange[c.FCategoryID] =
            DecodeInternalPointRange(aStream, c.FCategoryID, ActualDatabaseVersion());
    return true;
}

TRangeStep TKAVChainHelpers::NextInternalPointRange()
{
    TKAVChainCursors &c = Cursors();
    // Raised before the request, so this step never asks for category 0. With no categories at all
    // it falls straight through to the end of the ranges and returns rsNoPoints.
    ++c.FCategoryID;
    if (c.FCategoryID < c.FNumberOfCategories) {
        // Said when the request leaves: not while a Cancel question holds it, never when dropped.
        Announce(QString::fromLatin1(kRetrievingRangeInfo).arg(c.FCategoryID));
        fManager.Link()->InternalPointRange(c.FCategoryID);
        return TRangeStep::rsRequested;
    }
    QString error;
    // The limits are checked once all ranges are in and before the file is written or a point is
    // walked. After rsFailed the operation has already been ended by FailOperation.
    if (!CheckInternalPointRanges(c.FInternalPointRange, error)) {
        FailOperation(error);
        return TRangeStep::rsFailed;
    }
    // A file that cannot be rebuilt is only reported; the walk over the points needs just the
    // ranges in memory.
    if (!WriteInternalPointsFile(error))
        Info(QString::fromLatin1(kInternalPointsFileFailedText).arg(error));
    c.FLoopIndex = 0;
    c.FCategoryID = 0;
    c.FDeviceIndex = 0;
    int category = 0;
    int address = 0;
    if (!FirstInternalPoint(c.FInternalPointRange, 0, category, address))
        return TRangeStep::rsNoPoints;
    c.FCategoryID = uint8_t(category);
    c.FAddress = address;
    return TRangeStep::rsFirstPoint;
}

bool TKAVChainHelpers::WriteInternalPointsFile(QString &aError)
{
    return RebuildInternalPoints(*fEnv.Files, Cursors().FInternalPointRange, aError);
}

bool TKAVChainHelpers::NextInternalPoint()
{
    TKAVChainCursors &c = Cursors();
    // FDeviceIndex is the position within the category and starts again at 0 with the next one.
    // FAddress is an int, so stepping past an end address of 65535 gives 65536 and the comparison
    // still ends the category.
    ++c.FDeviceIndex;
    ++c.FAddress;
    if (c.FCategoryID < c.FInternalPointRange.size()
        && c.FAddress <= int(c.FInternalPointRange[c.FCategoryID].EndAddress))
        return true;
    int category = 0;
    int address = 0;
    if (!FirstInternalPoint(c.FInternalPointRange, c.FCategoryID + 1, category, address)) {
        // Puts the cursor past the last category, so a further call finds no point either.
        c.FCategoryID = c.FNumberOfCategories;
        return false;
    }
    c.FCategoryID = uint8_t(category);
    c.FAddress = address;
    c.FDeviceIndex = 0;
    return true;
}

// ---- Device lists ----

bool TKAVChainHelpers::DecodeValidDeviceList(const QByteArray &aStream)
{
    TKAVChainCursors &c = Cursors();
    Info(QString::fromLatin1(kValidListReceivedInfo).arg(c.FLoopIndex));
    // A short list would read as a loop without devices.
    const int version = ActualDatabaseVersion();
    // The lists of the previous loop stay in the cursors when this fails; they are replaced, all
    // three together, only after the length is right.
    if (!ReplyHasLength(QString::fromLatin1(kValidListRequestName).arg(c.FLoopIndex), aStream,
                        ValidDeviceListSize(version)))
        return false;
    c.FDeviceIndex = 0;
    TValidDeviceLists lists = ValidDeviceLists(DecodeValidDeviceMaps(aStream, version));
    c.FConfiguredDeviceList = std::move(lists.Configured);
    c.FActualDeviceList = std::move(lists.Installed);
    c.FActualOrConfiguredDeviceList = std::move(lists.Either);
    return true;
}

bool TKAVChainHelpers::LoadActualDevice(const QByteArray &aStream, TKAVPanel *aPanel)
{
    // Progress moves for each reply, also for one that is refused below. Failures here are shown
    // and returned as false without FailOperation, which leaves it to the caller whether the chain
    // goes on.
    FireEvent(fEnv.StepProgress);
    TInstalledDeviceHeader header;
    QString error;
    if (!ReadInstalledDeviceHeader(aStream, header, error)) {
        Info(error);
        return false;
    }
    Info(QString::fromLatin1(kDeviceAddressReceivedInfo).arg(header.Address));
    // With no panel to fill, a reply of sufficient length counts as handled.
    if (!aPanel)
        return true;
    // Address and model are checked before AddDevice, so a value out of range never creates a
    // device. Address 0 is refused too.
    if (header.Address < 1 || header.Address > kMaxListedDeviceAddress) {
        Info(QString::fromLatin1(kDeviceAddressOutOfRangeText).arg(header.Address).arg(kMaxListedDeviceAddress));
        return false;
    }
    // Only the low byte is the model: 0x0112 is read as 0x12. It must lie within TDeviceModel
    // before the cast below.
    const int model = header.Model & 0xFF;
    if (model >= EnumCount<TDeviceModel>()) {
        Info(QString::fromLatin1(kUnknownModelText).arg(model));
        return false;
    }
    try {
        TPropDevice *device = aPanel->AddDevice(Cursors().FLoopIndex, header.Address, TDeviceModel(model), true,
                                                header.ModelAddress);
        if (!device)
            throw EQeltError(QString::fromLatin1(kActualTransformFailedInfo));
        TActualDeviceRecord record;
        QByteArray pool;
        // Besides the record this fills pool, the byte pool that is set on the device once its
        // fields have been loaded.
        if (!record.ReadReply(aStream, pool, error))
            throw EQeltError(error);
        TDeviceRecordContext context(*aPanel, *fEnv.Records, *fEnv.Copies);
        context.Channel = Channel();
        if (fEnv.OnLog)
            context.OnLog = fEnv.OnLog;
        device->LoadActualFromRecord(record, context);
        // Runs after the record is loaded, so the builder works on a device that already has its
        // values.
        if (TDefaultDevices *builder = fEnv.Builder)
            builder->SetProperties(*device, false);
        device->SetByte_Pool(ReadBytePoolFromStream(pool));
        // When mapping, a device just read starts as not reconciled; other list types leave the
        // flag alone.
        if (fManager.Device_List_Process_Type() == dtMapping)
            device->SetReconciled(false);
        return true;
    } catch (const std::exception &) {
        Info(QString::fromLatin1(kActualTransformFailedInfo));
        return false;
    }
}
