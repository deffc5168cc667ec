/*
 * Defines the constant descriptions tying each status element's tag to its class, plus the loader
 * that begins at the root description. They refer to one another by address, from the root to its
 * children and from lists to their item types, so constant initialization leaves no start-up order
 * to respect.
 */
#include "file_formats/IStatus.h"

namespace IStatus {

constinit const TXMLElementDef TXMLStatusPanelType::Def = XMLElement<TXMLStatusPanelType>("StatusPanel");
constinit const TXMLElementDef TXMLStatusSystemType::Def = XMLElement<TXMLStatusSystemType>("StatusSystem");
constinit const TXMLElementDef TXMLStatusNACType::Def = XMLElement<TXMLStatusNACType>("StatusNAC");
constinit const TXMLElementDef TXMLStatusNACsType::Def =
    XMLList<TXMLStatusNACsType, TXMLStatusNACType>("StatusNACs", "StatusNAC");
constinit const TXMLElementDef TXMLStatusIDCType::Def = XMLElement<TXMLStatusIDCType>("StatusIDC");
constinit const TXMLElementDef TXMLStatusIDCsType::Def =
    XMLList<TXMLStatusIDCsType, TXMLStatusIDCType>("StatusIDCs", "StatusIDC");
constinit const TXMLElementDef TXMLStatusType::Def = XMLElement<TXMLStatusType>("Status");

IXMLStatus LoadStatus(const QString &fileName)
{
    return XMLLoadDocument<TXMLStatusType>(fileName);
}

} // namespace IStatus
