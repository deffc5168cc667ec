// Project-validation result document binding.
#include "editors/ProjectValidationXML.h"

namespace IProjectValidation {

// Both definitions are constant-initialised (constinit), so they are ready before dynamic
// initialisation starts and code in other static initialisers can use them in whatever order it
// runs.
constinit const TXMLElementDef TXMLRecordType::Def = XMLElement<TXMLRecordType>("Record");
constinit const TXMLElementDef TXMLProjectValidationType::Def =
    XMLList<TXMLProjectValidationType, TXMLRecordType>("ProjectValidation", "Record");

IXMLProjectValidationType LoadProjectValidation(const QString &fileName)
{
    return XMLLoadDocument<TXMLProjectValidationType>(fileName);
}

} // namespace IProjectValidation
