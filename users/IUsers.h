#pragma once
// The users document ("Users.XML" in the program's folder, enciphered as a whole on disk: see
// UsersFile.h). Root "Users" (NextID) holding one "User" per account; each user holds three
// collections, each made on first use: "UserProjs" of "UserProj" (Name), "UserPasswords" of
// "UserPassword" (Password) and "SecurityDetails" of "SecurityDetail" (SecurityQuestion, Answer).
//
// Every value is an attribute. "id" and "NextID" are plain decimal integers; "Password" (here and in
// the history) holds a password hash (PasswordHash.h); every other attribute holds the text enciphered
// with the installation key. The binding only carries texts: enciphering, checking and the account
// rules are the user store's (UserComponent.h).
#include "file_formats/XMLBinding.h"

namespace IUsers {

class TXMLUserProjType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("Name")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Name)
};
using IXMLUserProj = TXMLRef<TXMLUserProjType>;

class TXMLUserProjsType : public TXMLNodeCollectionOf<TXMLUserProjType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLUserProj UserProj(int index) { return Item(index); }
};
using IXMLUserProjs = TXMLRef<TXMLUserProjsType>;

class TXMLUserPasswordType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("Password")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Password)
};
using IXMLUserPassword = TXMLRef<TXMLUserPasswordType>;

class TXMLUserPasswordsType : public TXMLNodeCollectionOf<TXMLUserPasswordType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLUserPassword UserPassword(int index) { return Item(index); }
};
using IXMLUserPasswords = TXMLRef<TXMLUserPasswordsType>;

class TXMLSecurityDetailType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("SecurityQuestion"), XMLText("Answer")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(SecurityQuestion)
    QELT_XML_TEXT(Answer)
};
using IXMLSecurityDetail = TXMLRef<TXMLSecurityDetailType>;

class TXMLSecurityDetailsType : public TXMLNodeCollectionOf<TXMLSecurityDetailType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLSecurityDetail SecurityDetail(int index) { return Item(index); }
};
using IXMLSecurityDetails = TXMLRef<TXMLSecurityDetailsType>;

// One account. The attributes in the order a new user gets them.
class TXMLUserType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLInteger("id"),           XMLText("UserName"),        XMLText("FirstName"),     XMLText("LastName"),
        XMLText("Phone"),           XMLText("EMail"),           XMLText("Password"),      XMLText("Authority"),
        XMLText("ChangePassword"),  XMLText("ResetPassword"),   XMLText("AccountLocked"), XMLText("RetryCount"),
        XMLText("PasswordSetDate"), XMLText("TempPasswordAge"),
    };
    static constexpr const TXMLElementDef *Children[] = {&TXMLUserProjsType::Def, &TXMLUserPasswordsType::Def,
                                                         &TXMLSecurityDetailsType::Def};
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(id)
    QELT_XML_TEXT(UserName)
    QELT_XML_TEXT(FirstName)
    QELT_XML_TEXT(LastName)
    QELT_XML_TEXT(Phone)
    QELT_XML_TEXT(EMail)
    QELT_XML_TEXT(Password)
    QELT_XML_TEXT(Authority)
    QELT_XML_TEXT(ChangePassword)
    QELT_XML_TEXT(ResetPassword)
    QELT_XML_TEXT(AccountLocked)
    QELT_XML_TEXT(RetryCount)
    QELT_XML_TEXT(PasswordSetDate)
    QELT_XML_TEXT(TempPasswordAge)
    IXMLUserProjs UserProjs() { return Child<TXMLUserProjsType>(); }
    IXMLUserPasswords UserPasswords() { return Child<TXMLUserPasswordsType>(); }
    IXMLSecurityDetails SecurityDetails() { return Child<TXMLSecurityDetailsType>(); }
};
using IXMLUser = TXMLRef<TXMLUserType>;

class TXMLUsersType : public TXMLNodeCollectionOf<TXMLUserType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static constexpr TXMLMemberDef Members[] = {XMLInteger("NextID")};
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(NextID)
    IXMLUser User(int index) { return Item(index); }
};
using IXMLUsers = TXMLRef<TXMLUsersType>;

// Loads a plain users file. Fails (EQeltError) for a missing or malformed file and with "Interface
// not supported" when the root is not "Users".
IXMLUsers LoadUsersDocument(const QString &fileName);
// The same from plain text already in memory; fileName only names the document.
IXMLUsers LoadUsersXML(const QByteArray &xml, const QString &fileName = {});
// A new document: the built-in empty users document (declaration "1.0", "ISO-8859-1", NextID "0"),
// tied to no file.
IXMLUsers NewUsersDocument();

} // namespace IUsers

using IUsers::IXMLSecurityDetail;
using IUsers::IXMLSecurityDetails;
using IUsers::IXMLUser;
using IUsers::IXMLUserPassword;
using IUsers::IXMLUserPasswords;
using IUsers::IXMLUserProj;
using IUsers::IXMLUserProjs;
using IUsers::IXMLUsers;
using IUsers::LoadUsersDocument;
using IUsers::LoadUsersXML;
using IUsers::NewUsersDocument;
