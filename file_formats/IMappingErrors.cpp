// Mapping-errors document binding.
#include "file_formats/IMappingErrors.h"

namespace IMappingErrors {

constinit const TXMLElementDef TXMLMappingErrorType::Def = XMLElement<TXMLMappingErrorType>("MappingError");
// The item name given here must match the one in TXMLMappingErrorType::Def, since the list and its
// items are described separately.
constinit const TXMLElementDef TXMLMappingErrorsType::Def =
    XMLList<TXMLMappingErrorsType, TXMLMappingErrorType>("MappingErrors", "MappingError");

IXMLMappingErrorsType LoadMappingErrors(const QString &fileName)
{
    return XMLLoadDocument<TXMLMappingErrorsType>(fileName);
}

} // namespace IMappingErrors
