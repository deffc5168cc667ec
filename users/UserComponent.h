#pragma once
// TUsers: the user store, the only code that reads and writes the users file (IUsers.h on disk as
// UsersFile.h describes it). It keeps the opened document, shows each account as a TPropUser that the
// dialogs and the object inspector edit, and carries the account rules: logon, failed-attempt counting
// and lock-out, password policy and history, security questions, and which projects a user may open.
//
// The property objects are views: reading a property re-reads the document, writing one writes the
// document and saves the file. A user is addressed by its position in the document (UserNum, from 0;
// deleting a user renumbers those after it), its entries likewise; the id never changes.
//
// Failing: an operation returns False (or an empty text) and keeps the reason in Error(); the store
// shows a message itself only where its rules say so (a corrupted file, a locked account), through the
// prompt it was given. Every change is written whole: an operation builds the document in memory and
// saves it once; when the save fails, the document goes back to what the file holds, the file is as
// before the operation and the result is False.
//
// Who may change what: only a logged-on Administrator (a user accepted by Logon, nothing else) adds,
// deletes, renames or unlocks accounts, changes roles and other users' details, and removes or renames
// project entries; anything else is refused with "Only an administrator can change user accounts." and
// nothing written. Without an administrator:
//   - the first user of an empty store is added and filled in, until someone logs on;
//   - a user changes its own password, history and security details once logged on, or once it has
//     answered its security questions (ValidateSecurityDetails), and assigns projects to itself;
//   - the account rules of a logon or verification tighten the current user's account (retry count
//     raised, account locked).
//
// The users are one document with one change notifier (DocNotifier): the account objects of PropUsers
// announce each stored change there, and windows subscribe to it rather than take an object's
// OnUpdate.
//
// Passwords, answers and hashes are never logged, shown or put in an error text.
#include "foundation/QeltError.h"
#include "property_model/DocNotifier.h"
#include "property_model/PropertyUser.h"
#include "users/IUsers.h"
#include "users/PasswordHash.h"
#include "users/UsersFile.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TKAVFiles;
class TUserPrompt;

struct TUsersOptions
{
    // The clock of every date and time the store writes; the local time when not given.
    std::function<QDateTime()> Now = {};
    // PBKDF2 iterations of the passwords the store hashes (stored hashes carry their own count).
    int PasswordIterations = kDefaultPasswordIterations;
};

// Whether a role may change the project's files on disk: Administrator, Owner and Editor. An Operator
// or a Visitor changes nothing there: what they open or read is not written back.
bool RoleMaySave(TAuthority aRole);

class TUsers final : public TUsersDocumentProvider
{
public:
    // aFiles names the users file (UserFileName) until OpenUser names another; aPrompt shows the
    // corrupted-file and lock-out messages and must outlive the store.
    TUsers(TKAVFiles &aFiles, TUserPrompt &aPrompt, TUsersOptions aOptions = {});
    ~TUsers() override;
    TUsers(const TUsers &) = delete;
    TUsers &operator=(const TUsers &) = delete;

    const QString &Error() const { return fError; }
    // The last failed Logon was for an existing user (a wrong password), not a bad user number.
    bool ValidUserName() const { return fIsUserNameValid; }
    // The user the dialogs work on (chosen by Logon, IsValidUserName or LoadUserDetails); UserNum 0
    // until one is chosen.
    TPropUser *CurrentUser() const { return fCurUser.get(); }
    // The user accepted by the last successful Logon; -1 when none.
    int LoggedOnUserNum();
    // That user's role: Visitor when no one is logged on or the role cannot be read.
    TAuthority LoggedOnRole();
    // Whether that role may change the project's files on disk (RoleMaySave).
    bool LoggedOnMaySave() { return RoleMaySave(LoggedOnRole()); }
    // The failed-attempt count of the account being logged on or verified (IsUserAccountLocked
    // loads it, UpdateRetryCount raises it).
    int RetryCounter() const { return fRetryCounter; }
    // The one-time password AddUser gave the user it added last (not the first user of a store).
    const QString &LastTempPassword() const { return fLastTempPassword; }
    const QString &FileName() const { return fFileName; }
    // The users document's notifier: a change stored through an object of PropUsers is told here.
    TDocNotifier &DocNotifier();

    // ---- File and list ----
    // Opens the users file: a missing file gives an empty document (True). A file that cannot be
    // read, deciphered or parsed shows "User's database has been corrupted. …", leaves the file and
    // the open document as they were, and gives False. A plain file is enciphered at once, unless it has
    // the older layout (its conversion failed): it stays plain so that the next start converts it.
    bool OpenUser(const QString &aFileName);
    // Saves the document, enciphered. False when it cannot be written; the file is then unchanged.
    bool SaveUser();
    // Whether the file deciphers (a plain file does); its plain document goes to aPlainXML. False, after
    // the corrupted-file message, when it cannot be read or deciphered. Never writes the file.
    bool DecryptUsersFile(QByteArray *aPlainXML = nullptr);
    // Enciphers a plain file; True when the file is (now) enciphered. No message.
    bool EncryptUsersFile();
    // Rebuilds PropUsers from the document (the objects handed out before are freed).
    void LoadUsers();
    const std::vector<std::unique_ptr<TPropUser>> &PropUsers() const { return fPropUsers; }
    // The object of PropUsers; nullptr for a number outside it.
    TPropUser *GetPropUser(int UserNum) const;
    int NumUsers();
    int NumAdministrator();
    // The property's value as the property shows it (deciphered; an unreadable value reads as the side
    // that grants nothing: count 5, locked, must change, role Visitor, no date). "" for a bad number or name.
    QString GetUser(int UserNum, const QString &PropName);
    // Checks, enciphers, writes and saves one property. False for a name outside the list, User_ID, a
    // bad number, a value the property cannot take (Password takes a hash from GetHashedValue), a
    // change the logged-on user may not make, or a failed save.
    bool SetUser(int UserNum, const QString &PropName, const QString &PropValue);

    // ---- Accounts ----
    // Adds a user of that role named "User " + id; the first user of a store (id 1) gets the hash of
    // aPassword, any other a one-time password (LastTempPassword). False with "Cannot add user".
    bool AddUser(TAuthority aAuthority, const QString &aPassword);
    // Removes the user (PropUsers is not rebuilt; the current user is found again by its id). The
    // logged-on user cannot be deleted.
    bool DeleteUser(int UserNum);
    // Checks the typed password of the user; on success it becomes the current and logged-on user (a
    // stored MD5 digest is replaced by a hash, an empty PasswordSetDate becomes today). A locked
    // account is refused before its password is compared.
    bool Logon(int aUserNum, const QString &aPassword);
    // The first user whose name equals aUsername ignoring case becomes the current user.
    bool IsValidUserName(const QString &aUsername);
    bool LoadUserDetails(int aUserNum);
    // True when the current user is aUserName (ignoring case) and locked: 5 failed attempts, or
    // AccountLocked Yes. At 5 the account is marked locked (AccountLocked Yes, ChangePassword No) and
    // the lock-out message shown.
    //
    // The count of failed attempts is the higher of the stored one and the one this store counted
    // since it opened the file, so an attempt that could not be stored still counts: five failures
    // lock the account for the running program even when the file cannot be written.
    bool IsUserAccountLocked(const QString &aUserName);
    // Counts one failed attempt (up to 5), stored in the current user when it is aUserName. False,
    // with the write error in Error(), when the count could not be stored (it is counted all the same).
    bool UpdateRetryCount(const QString &aUserName);
    // The hash to store for aPassword as the current user's (or aUserNum's) password: under that
    // user's salt, or a fresh one when it has none. Empty for an empty password or on failure.
    QString GetHashedValue(const QString &aPassword);
    QString GetHashedValue(int aUserNum, const QString &aPassword);
    // The password policy, in order: pattern, allowed characters, no user/first/last name or e-mail
    // (upper case; empty ones skipped), then, with the history check, not the current password
    // (aOldPassword, a stored hash) and none of the current user's history.
    bool PasswordValidation(const QString &aOldPassword, const QString &aNewPassword, const QString &aUsername,
                            const QString &aFirstName, const QString &aLastName, const QString &aEmail,
                            bool PasswordHistoryValidationApplicable);
    // Appends aPassword (a hash) to the user's history, dropping the oldest beyond 8 entries.
    bool SavePasswordHistory(int aUserIndx, const QString &aPassword);
    void LoadUserPasswords(int aUserNum);
    void FreeUserPasswords() { fPropUserPasswords.clear(); }
    const std::vector<std::unique_ptr<TPropUserPasswords>> &PropUserPasswords() const
    {
        return fPropUserPasswords;
    }
    int NumPasswords(int UserNum);
    QString GetUserPassword(int UserNum, int PasswordNum, const QString &PropName);
    // Stores the hash of the password PropValue (under the user's salt) as the entry.
    bool SetUserPassword(int UserNum, int PasswordNum, const QString &PropName, const QString &PropValue);

    // ---- Security details: lists of "question=answer" lines, question 1 to 15 ----
    void LoadUserSecurityDetails(int aUserNum);
    void FreeUserSecurityDetails() { fPropUserSecurityDetails.clear(); }
    const std::vector<std::unique_ptr<TPropUserSecurityDetail>> &PropUserSecurityDetails() const
    {
        return fPropUserSecurityDetails;
    }
    int NumSecurityQuestions(int UserNum);
    QString GetUserSecurityDetail(int UserNum, int SecurityQuestionNum, const QString &PropName);
    bool SetUserSecurityDetail(int UserNum, int SecurityQuestionNum, const QString &PropName,
                               const QString &PropValue);
    // Fills the list with the user's readable details; True exactly when there are 5.
    bool GetSecurityDetails(int aUserNum, QStringList &aSecurityDetails);
    // Stores the list as the user's details, in place of any it had. False for an empty list or a line
    // without a question from 1 to 15 (nothing stored).
    bool AddSecurityDetails(int aUserIndx, const QStringList &aSecurityDetailsList);
    // Writes line i over the i-th detail of the user last loaded by LoadUserSecurityDetails (or
    // GetSecurityDetails). True when at least one line was stored.
    bool UpdateSecurityDetails(const QStringList &aSecurityDetailsList);
    bool IsSecurityDetailsUpdated(int UserIndx);
    // True when 3 of the typed answers equal the current user's stored ones (question and answer,
    // ignoring case, position by position). The user then counts as verified for its own password.
    bool ValidateSecurityDetails(const QStringList &aUserInputSecurityDetails);

    // ---- Project assignments (names compared deciphered, ignoring case) ----
    void LoadUserProjs(int UserNum);
    void FreeUserProjs() { fPropUserProjs.clear(); }
    const std::vector<std::unique_ptr<TPropUserProj>> &PropUserProjs() const { return fPropUserProjs; }
    int NumProjs(int UserNum);
    TPropUserProj *GetPropUserProj(int UserNum, int ProjNum) const;
    QString GetUserProj(int UserNum, int ProjNum, const QString &PropName);
    bool SetUserProj(int UserNum, int ProjNum, const QString &PropName, const QString &PropValue);
    // False with "Duplicate project name" when the user has it already.
    bool AddUserProj(int UserNum, const QString &ProjName);
    bool DeleteUserProj(int UserNum, int ProjNum);
    bool DeleteAllUserProjs(int UserNum);
    // For every user, removes the first entry of that name; True when any was removed.
    bool DeleteProject(const QString &ProjName);
    // For every user, renames the first entry of that name; True when any was renamed.
    bool RenameProject(const QString &OldProjName, const QString &NewProjName);
    bool IsProjAssignedToUser(int UserId, const QString &ProjName);

    // ---- Files of the older layout ----
    // True for a plain users file of the older layout: at least one user, and no user's Authority
    // deciphers with the installation key to a role. A plain file of the current layout is only
    // enciphered (by OpenUser), never converted.
    bool UpgradeXMLsCheck();
    // Converts the file of the older layout and writes it enciphered in one write. False when it cannot
    // be read, parsed or written (the file is then as it was).
    bool UpgradeUsersXML();

    // ---- TUsersDocumentProvider ----
    bool UsersDocument(QByteArray &aPlainXML, QString &aError) override;

private:
    enum class TChange { Account, OwnPassword, LockOut, OwnProject };

    // A plain document of the older layout: users, none of whose roles deciphers with this
    // installation's key.
    static bool IsOlderLayout(IUsers::TXMLUsersType &aDocument);
    QDateTime Now() const;
    IUsers::TXMLUserType &UserNode(int aUserNum);
    bool ValidUserNum(int aUserNum);
    int IndexOfId(int aId);
    // Runs aEdit on the document and saves once (the outermost edit saves). When aEdit gives False or
    // raises, or the save fails, the document goes back to the file's and the result is False.
    bool Edit(const std::function<bool()> &aEdit);
    void Rollback();
    void FindCurrentUserAgain();
    bool Refuse(QLatin1StringView aMessage);
    bool IsAdministrator(int aUserNum);
    // Whether the change is allowed (see the top of this file); refuses with the text when not.
    bool MayChange(int aUserNum, TChange aKind);
    void SetCurrent(int aUserNum);
    bool IsLocked(int aUserNum);
    // The failed-attempt count of the user: the stored one, or the higher one counted in this run.
    int RetryCountOf(int aUserNum);
    QStringList ReadSecurityDetails(int aUserNum);
    QStringList ProjectNames(int aUserNum);
    // (user, entry) of each user's first entry of that project.
    QList<std::pair<int, int>> FirstEntriesNamed(const QString &aProjName);

    TUserPrompt &fPrompt;
    TUsersOptions fOptions;
    QString fFileName;
    IXMLUsers fXMLUsers;
    QByteArray fCommitted; // the plain document the file holds, as last read or written
    int fEditDepth = 0;

    // The owner of the account objects and of the notifier they find; made before them, freed after.
    class TDocumentNode;
    std::unique_ptr<TDocumentNode> fDocument;
    std::vector<std::unique_ptr<TPropUser>> fPropUsers;
    std::vector<std::unique_ptr<TPropUserProj>> fPropUserProjs;
    std::vector<std::unique_ptr<TPropUserPasswords>> fPropUserPasswords;
    std::vector<std::unique_ptr<TPropUserSecurityDetail>> fPropUserSecurityDetails;
    int fDetailsUserNum = -1; // whose details fPropUserSecurityDetails holds
    std::unique_ptr<TPropUser> fCurUser;

    // Users by id (stable across deletions); -1 for none.
    int fCurUserId = -1;
    int fLoggedOnId = -1;
    int fVerifiedId = -1; // answered its security questions
    int fSetupId = -1;    // the first user of an empty store, until someone logs on

    // Failed attempts counted since the file was opened, by user id: what locks an account whose
    // count cannot be stored. Set to the stored count whenever a count is stored.
    std::map<int, int> fFailures;

    QString fError;
    bool fIsUserNameValid = false;
    int fRetryCounter = 0;
    QString fLastTempPassword;
};

// Converts the user names of the activity log to their enciphered form (a name that already deciphers
// with the installation key is left). False when the log cannot be read or written.
bool EncryptActivityUserNames(const QString &aActivityFileName);

// At start-up: when the users file has the older layout, converts it and then, independently, the
// activity log; each failure is told through the prompt ("Failed to Upgrade Users.xml file." /
// "Failed to Upgrade Activity.xml file.") and start-up goes on.
void UpgradeUserFiles(TUsers &aUsers, const QString &aActivityFileName, TUserPrompt &aPrompt);

// The program's user store: made, opened and released by the start-up unit; null outside that.
extern TUsers *Users;
