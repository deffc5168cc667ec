// The loop-status history as list rows: every condition that came or went between two consecutive
// stored items of the loop-status document.
#include "diagnostics/uDiagnostics_Globals.h"
#include "diagnostics/uDiagnostics_SystemStatus.h"

#include "foundation/QELTGlobalConvert.h"
#include "foundation/StringResource.h"

#include <algorithm>

namespace {

constexpr char kLoopText[] = "Loop";
constexpr char kCardText[] = "Card";
constexpr char kActiveText[] = "Active";
constexpr char kRestoreText[] = "Restore";
constexpr char kNotFoundText[] = "Lookup item not found";

// The "Mapping Enabled" conditions, which the editions KAV_QYX and KAV_WRT do not list: loops 1 and 2
// below database version 18, loops 1 to 4 from 18 on.
constexpr int kOldMappingEnabled[] = {10, 11};
constexpr int kFourLoopMappingEnabled[] = {33, 34, 35, 36};

// Tells whether a condition is left out of the history for this edition. The ids are those
// computed in ShowHistory: 33 to 36 are bits 7 to 4 of B5, and 10 and 11 are bits 6 and 5 of B2.
bool IsHidden(int id, int databaseVersion, TChannel channel)
{
    if (channel != KAV_QYX && channel != KAV_WRT)
        return false;
    if (databaseVersion < FourLoopDatabaseVersion)
        return std::find(std::begin(kOldMappingEnabled), std::end(kOldMappingEnabled), id)
               != std::end(kOldMappingEnabled);
    return std::find(std::begin(kFourLoopMappingEnabled), std::end(kFourLoopMappingEnabled), id)
           != std::end(kFourLoopMappingEnabled);
}

} // namespace

// Compares each stored item with the next older one and adds a row per changed bit. FromStream
// inserts new items at the front, so the latest changes come first. The oldest item has nothing to
// be compared with and gives no rows of its own.
void TPanelStatus::ShowHistory(TListViewModel &alistView)
{
    for (TListColumnModel &column : alistView.Columns)
        column.Caption = TranslateText(column.Caption); // QELT_TR_NOOP: the window's captions
    // Cleared before the early return, so a document with fewer than two items leaves an empty
    // list, not stale rows.
    alistView.Items.clear();
    const IXMLLoopStatusType root = fDocument.Ref();
    if (!root || root->Count() < 2)
        return;

    const int version = fEnvironment.Version();
    const TChannel channel = fEnvironment.Edition();
    // Below version 18 the record has 8 bytes; from 18 all 21 are compared.
    const int bytes = version < FourLoopDatabaseVersion ? 8 : ILoopStatus::LoopStatusBytes;
    TClientDataSet *lookup = fLookup.data();

    TLoopStatusRecord newer{}, older{};
    for (int k = 1; k < root->Count(); ++k) {
        const IXMLLoopStatusItemType newerItem = root->LoopStatusItem(k - 1);
        XMLToLoopStatusRecordTo(*newerItem, newer);
        XMLToLoopStatusRecordTo(*root->LoopStatusItem(k), older);
        // A change carries the time of the newer item, the first one stored with the new state.
        const QString when = DateTimeTextToLocal(newerItem->AttributeText("DateTime"));
        for (int byte = 0; byte < bytes; ++byte) {
            for (int bit = 0; bit < 8; ++bit) {
                const quint8 mask = quint8(1u << bit);
                if ((newer[std::size_t(byte)] & mask) == (older[std::size_t(byte)] & mask))
                    continue;
                // Ids count from 1 at the top bit of B1: byte 0 bit 7 is 1, byte 0 bit 0 is 8, and
                // byte 1 bit 6 is 8 + 8 - 6 = 10. Within a byte the rows therefore come in falling
                // id order.
                const int id = 8 * byte + 8 - bit;
                if (IsHidden(id, version, channel))
                    continue;
                TListItemModel item;
                // FindKey searches the ID index and moves the lookup to the row that the reads
                // below use. Without a table or a matching row, the item gets only a caption, with
                // no sub-items and no id.
                if (!lookup || !lookup->FindKey(qint32(id))) {
                    item.Caption = TranslateText(QString::fromLatin1(kNotFoundText));
                    alistView.Items.push_back(std::move(item));
                    continue;
                }
                const QString statusType = lookup->AsString(QStringLiteral("StatusType"));
                const qint32 loop = lookup->AsInteger(QStringLiteral("Loop"));
                item.Caption = TranslateText(statusType); // QELT_TR_NOOP: lookup texts, in the table
                item.SubItems << (loop == 0
                                      ? TranslateText(QString::fromLatin1(kCardText))
                                      : TranslateText(QString::fromLatin1(kLoopText)) + QString::number(loop));
                item.SubItems << TranslateText(lookup->AsString(QStringLiteral("Description"))); // QELT_TR_NOOP
                item.SubItems << when;
                // A bit set in the newer item has come, a cleared one has gone. FromStream inverts
                // the "Mapping Enabled" bits before storing them, so for these a set bit was
                // received as 0.
                item.SubItems << ((newer[std::size_t(byte)] & mask)
                                      ? TranslateText(QString::fromLatin1(kActiveText))
                                      : TranslateText(QString::fromLatin1(kRestoreText)));
                // Uses the untranslated text, because the kind names are matched in English; an
                // unknown kind gets no picture.
                const std::optional<TStatusType> type = StatusTypeFromName(statusType);
                item.ImageIndex = type ? StatusTypeImageIndex(*type) : -1;
                // Stored as an int, so readers must ask for exactly that type.
                item.Data = id;
                alistView.Items.push_back(std::move(item));
            }
        }
    }
}
