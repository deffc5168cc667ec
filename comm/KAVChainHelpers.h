#pragma once
// What the request chains of the session manager share (read, write, diagnostics, mapping):
//  - the internal-point ranges of a panel (command 159) and the rebuild of "InternatlPoints.XML"
//    from them, and the walk over the internal points they describe;
//  - the valid device list of a loop (command 156) and the three device lists it gives;
//  - the decoding of one installed device (command 151) into a panel;
//  - the number of internal-point categories of a model and database version;
//  - the rebuild of the two user keys of a panel of database version 13 or lower, whose membership
//    travels in the device records.
//
// The pure decoders stand alone (tests and other callers use them without a session); the session
// form (TKAVChainHelpers) works on the session manager's cursors and the current link.
//
// Everything a panel sends is bounded here before it reaches the cursors: in a session, a range
// reply of other than its 5 bytes and a valid device list of other than its version's length fail
// the operation with a line naming the request and both lengths (the pure decoders below read what
// they are given); a range whose end lies below its start is empty, and a range of more than
// MaxInternalPointsPerCategory points fails the operation before any internal point is asked for or
// sent; a valid device list gives indices 0 to 327 at most; an installed-device reply shorter than
// its 126 bytes is refused with a clear error (no device is made from zeros).
#include "comm/KAVChainCursors.h"
#include "devices/InternalPoints.h"
#include "foundation/QELTGlobal.h"
#include "property_model/PropertyType.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <span>

class TBlockCopies;
class TDefaultDevices;
class TDeviceRecordCatalog;
class TKAVFiles;
class TKAVPanel;
class TKAVSessionManager;

// ---- Database version ----

// The decimal number of a panel's Database_Version text; 0 for text that is no number.
int ChainDatabaseVersion(const QString &aText);

// ---- Internal-point ranges ----

// The number of internal-point categories of a panel: QYXD, QYXF, WXLA, WXLC, PVNA and PVNC have 13
// above version 17, 14 above 18 and 15 above 21 (none at 17 or lower); every other model 10 below
// version 14, else 11.
int InternalPointCategoryCount(TPanelType aModel, int aDatabaseVersion);

// A range reply of category aCategory from a panel of aDatabaseVersion: the category byte, then
// the start and end addresses, high byte first, taken into host order. A reply shorter than
// TInternalPointRangeRecord::Size is an empty category (StartAddress NoPoints). For category 5 at
// versions 15 to 18 the end address is the received one with its low byte increased by 1 (255
// becomes 0; the high byte stays).
TInternalPointRangeRecord DecodeInternalPointRange(QByteArrayView aReply, int aCategory, int aDatabaseVersion);

// The number of points of a range: 0 when its start is NoPoints or its end lies below its start.
int InternalPointCount(const TInternalPointRangeRecord &aRange);

// True when no range holds more than MaxInternalPointsPerCategory points; otherwise False with the
// first such category named in aError.
bool CheckInternalPointRanges(std::span<const TInternalPointRangeRecord> aRanges, QString &aError);

// The tool's number of the k-th point (from 1) of category position aCategory (from 0).
constexpr int InternalPointTolcId(int aCategory, int k)
{
    return (aCategory + 1) * 1000 + k;
}

// The first point at or after category position aFromCategory: the first category from there
// that holds a point (InternalPointCount above 0) and its start address. False when none remains.
bool FirstInternalPoint(std::span<const TInternalPointRangeRecord> aRanges, int aFromCategory, int &aCategory,
                        int &aAddress);

// ---- Valid device list ----

// The valid device list of a loop, as 84 bytes: 0 and 42 unused, 1-41 the configured-device map,
// 43-83 the installed-device map.
inline constexpr int kValidDeviceListSize = 84;
// A panel of database version 17 or lower sends 66 bytes (two maps of 32).
inline constexpr int kValidDeviceListSizeOld = 66;
inline constexpr int kValidDeviceMapBytes = 41;    // indices 0 to 327
inline constexpr int kValidDeviceMapBytesOld = 32; // indices 0 to 255
inline constexpr int kConfiguredMapOffset = 1;
inline constexpr int kInstalledMapOffset = 43;
// The highest loop address a valid device list can name (index 327 + 1); an address a panel reports
// beyond it, or below 1, is refused.
inline constexpr int kMaxListedDeviceAddress = kValidDeviceMapBytes * 8;
using TValidDeviceMaps = std::array<uint8_t, kValidDeviceListSize>;

// The length of the valid device list a panel of aDatabaseVersion sends: 84 above 17, else 66.
constexpr int ValidDeviceListSize(int aDatabaseVersion)
{
    return aDatabaseVersion > 17 ? kValidDeviceListSize : kValidDeviceListSizeOld;
}

// The reply placed into a zeroed 84-byte buffer by the panel's version: above 17 its first 84
// bytes; at 17 or lower its 66 bytes at positions 0, 1-32, 42, 43-74. Missing bytes read as 0 and
// bytes beyond the list are ignored.
TValidDeviceMaps DecodeValidDeviceMaps(QByteArrayView aReply, int aDatabaseVersion);

// The device indices (decimal text, ascending) of the configured map, the installed map and their
// union. Within a map the first byte's most significant bit is index 0; index n is the device at
// loop address n + 1.
struct TValidDeviceLists
{
    QStringList Configured;
    QStringList Installed;
    QStringList Either;
};
TValidDeviceLists ValidDeviceLists(const TValidDeviceMaps &aMaps);

// ---- One installed device ----

// An installed-device reply: 3 bytes, the 123-byte installed-device record, then the device's byte
// pool.
inline constexpr int kInstalledDeviceReplySize = 126;

// What the session reads itself of an installed-device reply (all high byte first): the address
// (reply bytes 7-8), the model (14-15) and the model address (45-46).
struct TInstalledDeviceHeader
{
    int Address = 0;
    int Model = 0;
    int ModelAddress = 0;
};
// False, with the reason in aError, when the reply is shorter than kInstalledDeviceReplySize.
bool ReadInstalledDeviceHeader(QByteArrayView aReply, TInstalledDeviceHeader &aHeader, QString &aError);

// ---- User keys of database version 13 and lower ----

// Rebuilds both user keys of aPanel from the member lists a read of a version-13 panel gathered
// (aPanel.UserKeyObjectLists()): each key first gets ufNone and the empty sets; then each member of
// key 1 joins correlation 33 (an input, in its Correlation_IN1) or 34 (an output: a module whose
// IsOutput is true, or a NAC zone, in its Correlation_OUT), and so does the key's
// Correlation_Devices; the first member sets User_Key_1_Enabled and the key's function from its
// User_Key_Function with bits 0-3 cleared (0x20 ufActivate, 0x30 ufDisable, else ufNone). Key 2 the
// same with correlations 35 and 36, User_Key_2_Enabled, bits 4-7 cleared and the values 2 and 3.
void RebuildLegacyUserKeys(TKAVPanel &aPanel);

// ---- The session form ----

// What the shared helpers take from their surroundings.
struct TKAVChainEnvironment
{
    const TKAVFiles *Files = nullptr;              // required: where "InternatlPoints.XML" lives
    TBlockCopies *Copies = nullptr;                // required: the "Uploaded" / "Downloaded" copies
    const TDeviceRecordCatalog *Records = nullptr; // required: the record conversions' lookups
    TDefaultDevices *Builder = nullptr;            // the device catalogue; null: devices keep their read values
    // The communication-status window's progress bar steps by one (an installed device read).
    std::function<void()> StepProgress;
    // Required: the running edition.
    std::function<TChannel()> Channel;
    // What a received record held that a device cannot take; none: qWarning.
    std::function<void(const QString &)> OnLog;
};

// The outcome of NextInternalPointRange.
enum class TRangeStep {
    rsRequested,  // the next category's range was asked for: wait for its reply
    rsFirstPoint, // all ranges are in; the cursors stand on the first internal point
    rsNoPoints,   // all ranges are in and no category holds a point
    rsFailed      // a range was refused: the operation has been failed (etGeneralError)
};

class TKAVChainHelpers
{
public:
    // Throws EQeltError when a required part of Env is missing.
    TKAVChainHelpers(TKAVSessionManager &Manager, TKAVChainEnvironment Env);

    TKAVSessionManager &Manager() const { return fManager; }
    const TKAVChainEnvironment &Env() const { return fEnv; }
    TKAVChainCursors &Cursors() const;
    // The whole panel object of the session's actual panel; null when it has none.
    TKAVPanel *ActualKAVPanel() const;
    // The actual panel's database version (0 when it is no number or there is no panel).
    int ActualDatabaseVersion() const;
    TChannel Channel() const;
    // One information line (the session manager's ShowInfo, no pop-up).
    void Info(const QString &aText) const;
    // A line that names the request being sent: logged when the request leaves (not while the link
    // holds it for the user's answer, and never when it is dropped).
    void Announce(const QString &aText) const;

    // Fails the running operation: aReason as an information line, the link's OnDataReady cleared
    // (no reply is awaited any more), then the error handler with etGeneralError, which marks the
    // session failed and lets the main window end it.
    void FailOperation(const QString &aReason) const;
    // True when aReply is aExpected bytes long; otherwise the operation is failed with a line that
    // names the request (aRequest) and both lengths, and False answered.
    bool ReplyHasLength(const QString &aRequest, const QByteArray &aReply, qsizetype aExpected) const;

    // ---- Internal-point ranges ----
    // FNumberOfCategories and FInternalPointRange by the actual panel's model and version (every
    // entry an empty category); category 0 current. Returns the number (0: no category).
    int PrepareInternalPointRanges();
    // "Internal Point Range %d received"; the reply into the current category's entry
    // (DecodeInternalPointRange). A category beyond the array is ignored. False, the operation
    // failed, when the reply is not 5 bytes long.
    bool StoreInternalPointRange(const QByteArray &aStream);
    // Category + 1. While categories remain: "Retrieving Internal Point Range %d" (announced: shown
    // when the request leaves) and the request for its range (rsRequested). Then: the ranges are checked (rsFailed, the operation failed,
    // when one is too large), "InternatlPoints.XML" is rebuilt, and the cursors go to loop 0,
    // FDeviceIndex 0 and the first point (rsFirstPoint), or nowhere (rsNoPoints).
    TRangeStep NextInternalPointRange();
    // Rebuilds "InternatlPoints.XML" from FInternalPointRange. False with the reason in aError (the
    // file as it was).
    bool WriteInternalPointsFile(QString &aError);
    // After one internal point: FDeviceIndex + 1 and FAddress + 1; past the category's end the next
    // category that holds a point (FDeviceIndex 0, FAddress its start). False when none remains.
    bool NextInternalPoint();

    // ---- Device lists ----
    // "Loop %d Valid Device List Received"; FDeviceIndex 0; the three lists of the cursors from the
    // reply by the actual panel's version. False, the operation failed and the lists as they were,
    // when the reply is not the version's length.
    bool DecodeValidDeviceList(const QByteArray &aStream);
    // One installed device of loop FLoopIndex into aPanel (none: only read): the progress bar steps,
    // "Device Address %d received", then AddDevice, the installed record, the builder's properties
    // and the byte pool; for the mapping walk the device is marked not reconciled. A short reply,
    // no device, or an exception costs only this device: its message is written and False answered.
    bool LoadActualDevice(const QByteArray &aStream, TKAVPanel *aPanel);

private:
    TKAVSessionManager &fManager;
    TKAVChainEnvironment fEnv;
};
