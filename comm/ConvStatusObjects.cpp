// The status object and the event history behind the conventional link's two small interfaces.
#include "comm/ConvStatus.h"

#include "file_formats/HistoryRecord.h"
#include "foundation/QeltError.h"
#include "property_model/PropertyHistory.h"
#include "property_model/StatusComponent.h"

// Passes decoded panel data on to the property model: status values go one by one into the part of
// the status object they name, history records into a TPropHistory that Open binds, Store fills
// and Save writes out. A refused status value comes back as false, while a history that does not
// bind or save raises EQeltError.
bool TConvStatusObject::SetStatusValue(const TConvStatusValue &Value)
{
    TStatus *status = fStatus ? fStatus : Status;
    if (!status)
        return false;
    try {
        TPropBase *part = nullptr;
        switch (Value.Part) {
        case TConvStatusPart::Panel: part = status->Panel(); break;
        case TConvStatusPart::System: part = status->System(); break;
        case TConvStatusPart::IDC: part = status->GetStatusIDC(Value.Index); break;
        case TConvStatusPart::NAC: part = status->GetStatusNAC(Value.Index); break;
        }
        part->SetPropValue(Value.Name, Value.Value);
        return true;
    } catch (const EQeltError &) {
        return false; // a zone or NAC the status object does not hold, or a value it refuses
    }
}

TConvHistoryFile::TConvHistoryFile(const TKAVFiles &aFiles) : fHistory(std::make_unique<TPropHistory>(aFiles)) {}

TConvHistoryFile::~TConvHistoryFile() = default;

void TConvHistoryFile::Open(const QString &PanelName)
{
    fHistory->SetPanelName(PanelName);
    // The outcome of SetPanelName is read from IsBound, so an unbound history stops the read here,
    // before a record is stored.
    if (!fHistory->IsBound())
        throw EQeltError(fHistory->LastError());
}

void TConvHistoryFile::Store(int HistoryID, QByteArrayView Record, TConvFamily Family)
{
    // PLM has an event column of its own; whatever other family comes in is decoded with the KRO
    // column.
    const THistoryCodeColumn column =
        Family == TConvFamily::PLM ? THistoryCodeColumn::PLM : THistoryCodeColumn::KRO;
    fHistory->StoreHistoryRecord(HistoryID, DecodeHistoryRecord(Record, column));
}

void TConvHistoryFile::Save()
{
    if (!fHistory->SaveHistory())
        throw EQeltError(fHistory->LastError());
}
