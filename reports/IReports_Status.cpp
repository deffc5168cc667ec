// Device-status report document binding.
#include "reports/IReports_Status.h"

#include "diagnostics/DiagnosticsDocument.h"

namespace IReports_Status {

constinit const TXMLElementDef TXMLRecordType::Def = XMLElement<TXMLRecordType>("Record");
// constinit turns a change that would need run-time initialization into a compile error, so
// start-up order cannot expose an unset definition.
constinit const TXMLElementDef TXMLStatusType::Def = XMLList<TXMLStatusType, TXMLRecordType>("Status", "Record");

IXMLStatusType LoadReportStatus(const QString &fileName)
{
    return LoadDocumentNamingFile<TXMLStatusType>(fileName);
}

} // namespace IReports_Status
