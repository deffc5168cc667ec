#pragma once
// What the logon and account-security presenters and the logon flows work on: the user store, the
// settings (the remembered user), the project object's activity log, the file-naming object (help
// topics), the prompt, a clock, the name of the system account running the program and the folder
// the logon pictures are read from. The program hands in its own objects; tests their own.
//
// The presenters' messages go through Prompt; the store shows its own (a locked account) through the
// prompt it was given, which is the same one.
#include <QDateTime>
#include <QLatin1StringView>
#include <QString>

#include <functional>

class TKAVFiles;
class TPropProject;
class TRegIniObj;
class TUserPrompt;
class TUsers;

struct TLogonContext
{
    TUsers &Users;
    TRegIniObj &Settings;
    TPropProject &Project;
    const TKAVFiles &Files;
    TUserPrompt &Prompt;
    // The clock of every age rule and of the dates written; the local time when not given.
    std::function<QDateTime()> Now = {};
    // The system account running the program (SystemAccountName()).
    QString AccountName = {};
    // Where the logon pictures are looked up by bare name (LogonPictureFolder: the current directory,
    // else the program's own files).
    QString PictureFolder = {};

    QDateTime CurrentTime() const;
    // Adds aAction, translated, to the activity log under aUserName. A log that cannot be written
    // costs the entry only.
    void LogActivity(const QString &aUserName, QLatin1StringView aAction) const;
};

// Stores a new password of the user: appended to its history, then its hash, must-change cleared and
// the set date today (in that order, so that a failed write never leaves the new password without its
// history, nor the old one without the must-change flag). False with the store's error at the first
// failed write. aPassword is the plain password; only its hash is written.
bool StoreNewPassword(const TLogonContext &aContext, int aUserNum, const QString &aPassword);

// The login name of the account the process runs as (from the password database, never from the
// environment); empty when it has none.
QString SystemAccountName();
