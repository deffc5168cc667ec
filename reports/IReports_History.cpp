// History report document binding.
#include "reports/IReports_History.h"

#include "diagnostics/DiagnosticsDocument.h"

namespace IReports_History {

// constinit forces constant initialization, so these definitions are ready before a static
// initializer in another source file could load a document.
constinit const TXMLElementDef TXMLRecordType::Def = XMLElement<TXMLRecordType>("Record");
constinit const TXMLElementDef TXMLHistoryType::Def =
    XMLList<TXMLHistoryType, TXMLRecordType>("History", "Record");

IXMLHistoryType LoadReportHistory(const QString &fileName)
{
    return LoadDocumentNamingFile<TXMLHistoryType>(fileName);
}

} // namespace IReports_History
