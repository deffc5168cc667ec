#pragma once
// Data files of the system reports for the tests, written as the program keeps them: a project
// document, a users file (enciphered whole, its values one by one) and an activity log.
#include "foundation/Crypto.h"
#include "support/TestFiles.h"
#include "users/UsersFile.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace reporttest {

// An attribute list of the project's nodes with every common field given.
inline QString NodeAttributes(const QString &name, const QString &startDate, const QString &comment)
{
    return QStringLiteral("Name=\"%1\" StartDate=\"%2\" ContactName=\"Contact %1\" Address1=\"1 Main St\" "
                          "Address2=\"\" City=\"Springfield\" State=\"IL\" PostalCode=\"62701\" Country=\"US\" "
                          "Phone=\"555-0100\" FAX=\"555-0101\" EMail=\"%1@example.com\" Comment=\"%3\"")
        .arg(name, startDate, comment);
}

inline QString PanelElement(const QString &name, const QString &type)
{
    return QStringLiteral("<Panel Name=\"%1\" PanelType=\"%2\" Status=\"StatusNotPrinted\"/>").arg(name, type);
}

// The users document, its values enciphered as the store keeps them; Password holds a stored hash.
struct TUserSpec
{
    QString Id, UserName, LastName, FirstName, Phone, EMail, ChangePassword, Authority, AccountLocked;
    QStringList Projects;
    QString Password = QStringLiteral("pbkdf2$3$SENTINEL-HASH");
    QString ResetPassword = QStringLiteral("SENTINEL-RESET");
};

inline QByteArray UsersDocument(const std::vector<TUserSpec> &users)
{
    const auto e = [](const QString &v) { return EncryptWithInstallKey(v); };
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Users NextID=\"%1\">")
                      .arg(users.size() + 1);
    for (const TUserSpec &u : users) {
        xml += QStringLiteral("<User id=\"%1\" UserName=\"%2\" LastName=\"%3\" FirstName=\"%4\" Phone=\"%5\" "
                              "EMail=\"%6\" ResetPassword=\"%7\" ChangePassword=\"%8\" Authority=\"%9\" ")
                   .arg(u.Id, e(u.UserName), e(u.LastName), e(u.FirstName), e(u.Phone), e(u.EMail),
                        e(u.ResetPassword), e(u.ChangePassword), e(u.Authority));
        xml +=
            QStringLiteral("Password=\"%1\" AccountLocked=\"%2\"><UserProjs>").arg(u.Password, e(u.AccountLocked));
        for (const QString &p : u.Projects)
            xml += QStringLiteral("<UserProj Name=\"%1\"/>").arg(e(p));
        xml += QStringLiteral("</UserProjs></User>");
    }
    return (xml + QStringLiteral("</Users>")).toLatin1();
}

inline void WriteUsers(const QString &file, const std::vector<TUserSpec> &users)
{
    QString error;
    ASSERT_TRUE(WriteUsersFile(file, UsersDocument(users), error)) << error.toStdString();
}

// An activity log of count entries, newest first: "Action n" by "user n", n from count down to 1.
inline QByteArray ActivityLog(int count)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Activities>");
    for (int n = count; n >= 1; --n)
        xml += QStringLiteral("<Activity Date=\"03/01/2024\" Time=\"%1\" UserName=\"%2\" Action=\"Action %3\"/>")
                   .arg(QStringLiteral("09:%1:00").arg(n % 60, 2, 10, QLatin1Char('0')),
                        EncryptWithInstallKey(QStringLiteral("user %1").arg(n)))
                   .arg(n);
    return (xml + QStringLiteral("</Activities>")).toLatin1();
}

} // namespace reporttest
