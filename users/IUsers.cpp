/*
 * Gives each binding class its element description, with a collection's also naming the tag of its
 * items, and opens users documents through them. A file is loaded directly, while a new document
 * takes the same in-memory path as any other text.
 */
#include "users/IUsers.h"

#include "foundation/XMLTemplates.h"

namespace IUsers {

// Constant initialization lets other static data, such as the user type's child table, point to
// these descriptions whatever the order of start-up.
constinit const TXMLElementDef TXMLUserProjType::Def = XMLElement<TXMLUserProjType>("UserProj");
constinit const TXMLElementDef TXMLUserProjsType::Def =
    XMLList<TXMLUserProjsType, TXMLUserProjType>("UserProjs", "UserProj");
constinit const TXMLElementDef TXMLUserPasswordType::Def = XMLElement<TXMLUserPasswordType>("UserPassword");
constinit const TXMLElementDef TXMLUserPasswordsType::Def =
    XMLList<TXMLUserPasswordsType, TXMLUserPasswordType>("UserPasswords", "UserPassword");
constinit const TXMLElementDef TXMLSecurityDetailType::Def = XMLElement<TXMLSecurityDetailType>("SecurityDetail");
constinit const TXMLElementDef TXMLSecurityDetailsType::Def =
    XMLList<TXMLSecurityDetailsType, TXMLSecurityDetailType>("SecurityDetails", "SecurityDetail");
constinit const TXMLElementDef TXMLUserType::Def = XMLElement<TXMLUserType>("User");
constinit const TXMLElementDef TXMLUsersType::Def = XMLList<TXMLUsersType, TXMLUserType>("Users", "User");

IXMLUsers LoadUsersDocument(const QString &fileName)
{
    return XMLLoadDocument<TXMLUsersType>(fileName);
}

IXMLUsers LoadUsersXML(const QByteArray &xml, const QString &fileName)
{
    return TXMLDocument::LoadFromXML(xml, fileName)->GetDocBinding<TXMLUsersType>();
}

IXMLUsers NewUsersDocument()
{
    // Latin-1 bytes match the encoding the built-in text declares.
    return LoadUsersXML(GetEmptyUsersXML().toLatin1());
}

} // namespace IUsers
