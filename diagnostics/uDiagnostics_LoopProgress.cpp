// The loop-progress keeper.
#include "diagnostics/uDiagnostics_SystemStatus.h"

namespace {

constexpr char kKeeper[] = "TLoopProgress";

// Loop-progress record (reply to the loop-progress request): the loop number, then one byte per
// count; bytes 1..4 and 12..27 are not interpreted.
constexpr int kRecordBytes = 28;
constexpr int kLoopOffset = 0;

struct TCountField
{
    const char *Attribute;
    int Offset;
};

constexpr TCountField kCounts[] = {
    {"ActDevices", 5}, {"ActSerial", 6},   {"actMapping", 7}, {"ActEOL", 8},
    {"expDevices", 9}, {"expMapping", 10}, {"expEOL", 11},
};

using TSingle = TSingleInstance<TLoopProgress>;

} // namespace

TLoopProgress::TLoopProgress() : fDocument(GetEmptyLoopProgressXML, LoadLoopProgress) {}

TLoopProgress &TLoopProgress::Instance()
{
    return TSingle::Ensure();
}

bool TLoopProgress::Exists()
{
    return bool(TSingle::Slot());
}

void TLoopProgress::FreeInstance()
{
    TSingle::Slot().reset();
}

void TLoopProgress::SetFilename(const QString &aValue)
{
    fDocument.SetFileName(aValue);
}

void TLoopProgress::Save()
{
    fDocument.Save(kKeeper);
}

void TLoopProgress::FromStream(const QByteArray &aStream)
{
    ILoopProgress::TXMLLoopProgressType &root = fDocument.Root(kKeeper);
    RequireReplyBytes(aStream, kRecordBytes, "loop-progress");
    // The reply's loop is the n-th item of the document, whatever its Loop attribute says.
    const int loop = quint8(aStream[kLoopOffset]);
    if (loop < 1 || loop > root.Count())
        throw EQeltError(QStringLiteral("The loop-progress reply is for loop %1; %2 holds loops 1 to %3")
                             .arg(loop)
                             .arg(fDocument.FileName())
                             .arg(root.Count()));
    const IXMLLoopProgressItemType item = root.LoopProgressItem(loop - 1);
    const QString now = fEnvironment.NowText();
    item->Set_DateTime(now);
    for (const TCountField &count : kCounts)
        item->SetByName(count.Attribute, QString::number(quint8(aStream[count.Offset])));
    root.Set_LastUpdate(now);
}
