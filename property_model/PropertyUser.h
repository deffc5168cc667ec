#pragma once
// The entries of the users file as property objects: TPropUser (one account), TPropUserProj (one
// project assigned to a user), TPropUserPasswords (one entry of a user's password history) and
// TPropUserSecurityDetail (one security question with its answer).
//
// None of them reads or writes the users file: every value comes from and goes to the users manager
// through the class's indexed events, which carry the object's indices. OnSetProperty and
// OnGetProperty are never fired. Values travel as the manager keeps them (whether a password is a
// digest is the manager's business); these objects never log or show them.
#include "property_model/PropertyComponent.h"

#include <QStringList>

class TPropUser : public TPropBase
{
    QELT_PROP_CLASS(TPropUser)
public:
    // Help prefix "User_Manager_"; User_ID, User_Type, Retry_Count, PasswordSetDate and
    // TempPasswordAge hidden; Change_Password and Account_Locked disabled.
    explicit TPropUser(QObject *aOwner = nullptr);

    QELT_PUBLISHED(qint32, User_ID);
    QELT_PUBLISHED(QString, User_Name);
    QELT_PUBLISHED(QString, First_Name);
    QELT_PUBLISHED(QString, Last_Name);
    QELT_PUBLISHED(QString, Phone);
    QELT_PUBLISHED(QString, E_Mail);
    QELT_PUBLISHED(QString, Password);
    QELT_PUBLISHED(TNoYes, Change_Password, No);
    QELT_PUBLISHED(TAuthority, User_Type, Administrator);
    QELT_PUBLISHED(qint32, Retry_Count);
    QELT_PUBLISHED(QString, PasswordSetDate);
    QELT_PUBLISHED(QString, TempPasswordAge);
    QELT_PUBLISHED(TNoYes, Account_Locked, No);

    // The user's position in the users file, from 0 (set by the owner).
    int UserNum = 0;
    // The user name before an edit (filled by the user manager; not read here).
    QString OldUserName;
    // The user's security questions and answers, as the users manager keeps them.
    QStringList SecurityDetailsList;

    TSetUserProperty OnSetUser; // (UserNum, PropName, PropValue)
    TGetUserProperty OnGetUser; // (UserNum, PropName)

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;
};

// The setter of Project_Name fires OnSetUserProj at once with the value given, bypassing the hooks
// (no OnUpdate), also when a read refreshes it from the owner; an exception of the event reaches
// the caller of the setter.
class TPropUserProj : public TPropBase
{
    QELT_PROP_CLASS(TPropUserProj)
public:
    explicit TPropUserProj(QObject *aOwner = nullptr); // Project_Name disabled

    QELT_PUBLISHED_GET_HOOKED(QString, Project_Name);

    int UserNum = 0; // from 0
    int ProjNum = 0; // the project's position in the user's list, from 0

    TSetUserProjProperty OnSetUserProj; // (UserNum, ProjNum, PropName, PropValue)
    TGetUserProjProperty OnGetUserProj; // (UserNum, ProjNum, PropName)

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;

private:
    QString ReadProject_Name() const { return fProject_Name; }
    void WriteProject_Name(const QString &aValue);
    QString fProject_Name;
};

class TPropUserPasswords : public TPropBase
{
    QELT_PROP_CLASS(TPropUserPasswords)
public:
    explicit TPropUserPasswords(QObject *aOwner = nullptr); // Password disabled

    QELT_PUBLISHED(QString, Password);

    int UserNum = 0;     // from 0
    int PasswordNum = 0; // the entry's position in the user's password history, from 0

    TSetUserPasswordProperty OnSetUserPassword; // (UserNum, PasswordNum, PropName, PropValue)
    TGetUserPasswordProperty OnGetUserPassword; // (UserNum, PasswordNum, PropName)

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;
};

// The setters of Security_Question and Security_Answer fire OnSetUserSecurityDetail as
// TPropUserProj's setter fires its event.
class TPropUserSecurityDetail : public TPropBase
{
    QELT_PROP_CLASS(TPropUserSecurityDetail)
public:
    explicit TPropUserSecurityDetail(QObject *aOwner = nullptr); // both disabled

    QELT_PUBLISHED_GET_HOOKED(QString, Security_Question);
    QELT_PUBLISHED_GET_HOOKED(QString, Security_Answer);

    int UserNum = 0;             // from 0
    int SecurityQuestionNum = 0; // the question's position in the user's list, from 0

    TSetUserSecurityDetailProperty OnSetUserSecurityDetail; // (UserNum, SecurityQuestionNum, …)
    TGetUserSecurityDetailProperty OnGetUserSecurityDetail; // (UserNum, SecurityQuestionNum, …)

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;

private:
    QString ReadSecurity_Question() const { return fSecurity_Question; }
    void WriteSecurity_Question(const QString &aValue);
    QString ReadSecurity_Answer() const { return fSecurity_Answer; }
    void WriteSecurity_Answer(const QString &aValue);
    QString fSecurity_Question;
    QString fSecurity_Answer;
};
