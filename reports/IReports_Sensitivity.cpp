// Sensitivity report document binding.
#include "reports/IReports_Sensitivity.h"

#include "diagnostics/DiagnosticsDocument.h"

namespace IReports_Sensitivity {

constinit const TXMLElementDef TXMLRecordType::Def = XMLElement<TXMLRecordType>("Record");
// The first name is the root element, the second the element of each item; the second repeats the
// name in TXMLRecordType::Def, so rename both together.
constinit const TXMLElementDef TXMLSensitivityType::Def =
    XMLList<TXMLSensitivityType, TXMLRecordType>("Sensitivity", "Record");

IXMLSensitivityType LoadReportSensitivity(const QString &fileName)
{
    return LoadDocumentNamingFile<TXMLSensitivityType>(fileName);
}

} // namespace IReports_Sensitivity
