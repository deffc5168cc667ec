// The event-history object: binding the panel's history document, inserting and trimming records,
// and the fields of one record by name.
#include "property_model/PropertyHistory.h"

#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplates.h"

#include <QFileInfo>

#include <limits>

namespace {

constexpr QLatin1StringView kNoHistory{"No event history is bound"};

using IHistory::TXMLEventHistoryType;

// The member of a record that PropName names, compared exactly; -1 for any other name.
int RecordMember(const QString &PropName)
{
    return TXMLEventHistoryType::Def.MemberIndex(PropName.toLatin1().toStdString());
}

bool IsInteger(int aMember)
{
    return TXMLEventHistoryType::Members[aMember].Kind == TXMLKind::Integer;
}

} // namespace

QELT_PROP_DEFINE(TPropHistory);

TPropHistory::TPropHistory(const TKAVFiles &aFiles, QObject *aOwner) : TPropBase(aOwner), fFiles(aFiles) {}

void TPropHistory::WritePanelName(const QString &aValue)
{
    fPanelName = aValue;
    CreateHistory(aValue);
}

IHistory::TXMLEventHistoriesType &TPropHistory::Document()
{
    if (!fHistory)
        throw EQeltError(QString(kNoHistory));
    return *fHistory;
}

bool TPropHistory::CreateHistory(const QString &aPanelName)
{
    const QString fileName = fFiles.GetPanelHistoryFileName(aPanelName);
    // A file that cannot be written here fails to load below, which tells the caller.
    if (!QFileInfo::exists(fileName))
        WriteTextFile(fileName, GetEmptyEventHistoriesXML());
    IXMLEventHistories loaded = LoadEventHistories(fileName);
    fHistory = std::move(loaded);
    fHistoryName = fileName;
    return IsBound();
}

// --- Records ---

int TPropHistory::NumHistory()
{
    return Document().Count();
}

void TPropHistory::Trim(IHistory::TXMLEventHistoriesType &aDoc)
{
    const int n = aDoc.Count();
    if (n <= kMaxHistoryRecords)
        return;
    // With a download mark, everything from the end back to the last mark goes. Without one only the
    // oldest records go: emptying the whole history there would lose every past alarm at once.
    // The search creates no missing "Code", so the records that stay are left as they were.
    const int mark = aDoc.LastIndexOf("Code", kDownloadedCode);
    const int keep = mark >= 0 ? mark : kMaxHistoryRecords;
    for (int i = n - 1; i >= keep; --i)
        aDoc.Delete(i);
}

bool TPropHistory::AddHistory(int aHistoryID)
{
    IHistory::TXMLEventHistoriesType &doc = Document();
    doc.Resync();
    Trim(doc);
    // Record 0 is "before the first": appended at the end.
    if (aHistoryID == 0)
        doc.Add();
    else
        doc.Insert(aHistoryID - 1);
    return true;
}

bool TPropHistory::SaveHistory()
{
    if (!fHistory) {
        fLastError = QString(kNoHistory);
        return false;
    }
    try {
        fHistory->Resync();
        return fHistory->OwnerDocument().SaveToFile(fHistoryName, fLastError);
    } catch (const EQeltError &e) {
        fLastError = e.Message();
    }
    return false;
}

bool TPropHistory::StoreHistoryRecord(int aHistoryID, const THistoryRecord &aRecord)
{
    AddHistory(aHistoryID);
    HistoryID = aHistoryID;
    SetDate(aRecord.Date);
    SetTime(aRecord.Time);
    SetState(aRecord.State);
    if (!aRecord.Code.isEmpty())
        SetCode(aRecord.Code);
    SetID(QString::number(aRecord.ID));
    SetSuccess(aRecord.Success);
    SetDelivery(aRecord.Delivery);
    return true;
}

// --- Fields by name ---

QString TPropHistory::GetHistoryInfo(int aHistoryID, const QString &PropName)
{
    const int member = RecordMember(PropName);
    if (member < 0)
        return QString();
    const IXMLEventHistory record = Document().EventHistory(aHistoryID - 1);
    return IsInteger(member) ? QString::number(record->GetInt(member)) : record->Get(member);
}

bool TPropHistory::SetHistoryInfo(int aHistoryID, const QString &PropName, const QString &Value)
{
    const int member = RecordMember(PropName);
    if (member < 0)
        return true;
    const IXMLEventHistory record = Document().EventHistory(aHistoryID - 1);
    if (IsInteger(member)) // raises, storing nothing, for a text that is no number
        record->SetInt(member, qint32(PropValue::TextToInt(Value, std::numeric_limits<qint32>::min(),
                                                           std::numeric_limits<qint32>::max())));
    else
        record->Set(member, Value);
    return true;
}

void TPropHistory::DoSetProperty(const QString &PropName)
{
    SetHistoryInfo(HistoryID, PropName, GetPropValue(PropName));
}

bool TPropHistory::DoGetProperty(const QString &PropName, QString &Text)
{
    Text = GetHistoryInfo(HistoryID, PropName);
    return true;
}
