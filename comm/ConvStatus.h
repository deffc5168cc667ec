#pragma once
// The status reply of a conventional panel and the event-history reply: their decoding, and the
// two objects the link hands the results to (the status object and the panel's history).
//
// Status reply payload (request 0x81):
//   0 panel type code; 1-3 panel firmware version; 4 revision level; 5-7 dialer firmware version;
//   8 low nibble non-zero: program jumper in, value above 15: unattended download enabled;
//   9-23 IDC zones 1-15, one status byte each; 24-27 NACs 1-4; 28-30 system status bytes A, B, C.
// History reply payload (request 0x82): the offset of the next block, then records of 8 bytes.
#include "panels/ConvLinkPanel.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class TKAVFiles;
class TPropHistory;
class TStatus;

inline constexpr int kConvStatusReplyBytes = 31;
inline constexpr int kConvStatusTypeCode = 0;
inline constexpr int kConvStatusDialerVersion = 5;
inline constexpr int kConvStatusPermission = 8;
inline constexpr int kConvHistoryRecordBytes = 8;

// The parts of the status object (TStatus): its panel part, its system part, IDC zones 1-10 and
// NACs 1-4.
enum class TConvStatusPart : uint8_t { Panel, System, IDC, NAC };

struct TConvStatusValue
{
    TConvStatusPart Part;
    int Index = 0; // the zone or NAC; 0 for the panel and system parts
    QString Name;
    QString Value;
    bool operator==(const TConvStatusValue &) const = default;
};

// The status fields of a reply, in the order they are stored: the panel part, the IDC zones up to
// Zones (the other zone bytes are skipped), the NACs, the system bytes. Flags are "Yes" or "No".
// Fields whose bytes the reply does not hold are left out.
QList<TConvStatusValue> DecodeConvStatus(QByteArrayView Payload, int Zones);

// "01.2A.00": three two-digit upper-case hexadecimal numbers.
QString ConvVersionText(QByteArrayView ThreeBytes);

// The status object the link fills (the program's TStatus, bound to the panel's status document
// by the panel's NewStatus).
class TConvLinkStatus
{
public:
    virtual ~TConvLinkStatus() = default;
    // Writes one value into the bound status document. False when it was not stored.
    virtual bool SetStatusValue(const TConvStatusValue &Value) = 0;
};

// The event history of one panel, as one history reply is stored: opened for the panel, one record
// after the other, then saved. Each failure raises EQeltError with the reason.
class TConvHistoryStore
{
public:
    virtual ~TConvHistoryStore() = default;
    // Binds the panel's history document (created when missing).
    virtual void Open(const QString &PanelName) = 0;
    // Decodes an 8-byte record (event names of the family's column) and stores it as record
    // HistoryID of this read (1, 2, ... across the replies of one read).
    virtual void Store(int HistoryID, QByteArrayView Record, TConvFamily Family) = 0;
    virtual void Save() = 0;
};

// The program's status object (TStatus) as the link fills it: each value through the published
// property of its part (TPropStatusPanel, TPropStatusSystem, TPropStatusIDC of zones 1-10,
// TPropStatusNAC of NACs 1-4).
class TConvStatusObject final : public TConvLinkStatus
{
public:
    // aStatus: the object to fill; null: the global Status at each use (nothing when there is none).
    explicit TConvStatusObject(TStatus *aStatus = nullptr) : fStatus(aStatus) {}
    bool SetStatusValue(const TConvStatusValue &Value) override;

private:
    TStatus *fStatus;
};

// A panel's event history (TPropHistory) with the 8-byte record decoder behind it.
class TConvHistoryFile final : public TConvHistoryStore
{
public:
    // aFiles names the history file; it must outlive this object.
    explicit TConvHistoryFile(const TKAVFiles &aFiles);
    ~TConvHistoryFile() override;
    void Open(const QString &PanelName) override;
    void Store(int HistoryID, QByteArrayView Record, TConvFamily Family) override;
    void Save() override;

private:
    std::unique_ptr<TPropHistory> fHistory;
};
