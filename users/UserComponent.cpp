// The user store: the document and its file, the transaction every change runs in, the property
// views of the users and who may change what.
#include "users/UserComponent.h"

#include "foundation/EnumInfo.h"
#include "foundation/KAVFiles.h"
#include "foundation/UserPrompt.h"
#include "users/UserFields.h"
#include "users/UserMessages.h"

#include <QFileInfo>

TUsers *Users = nullptr;

namespace {

// What kind of change writing a user property is. Raising the count or locking only tightens the
// account; lowering the count or unlocking gives it back, which is an administrator's.
bool IsTightening(const TUserField &aField, const QString &aNewValue, const QString &aOldValue)
{
    // Anything but "Yes" is an unlock and gives false. The new value arrives in the caller's
    // spelling, not the stored one, so case is ignored.
    if (qstrcmp(aField.Prop, "Account_Locked") == 0)
        return aNewValue.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    // An equal count still passes. The old value is the higher of the stored count and this run's:
    // with 2 stored and 4 counted, writing 3 is a lowering.
    if (qstrcmp(aField.Prop, "Retry_Count") == 0)
        return aNewValue.toInt() >= aOldValue.toInt();
    return false;
}

// Names the properties whose change SetUser treats as the user's own password business once
// IsTightening has said no. Retry_Count is listed, so a lowered count needs OwnPassword;
// Account_Locked is not, so unlocking needs the Account right.
bool IsOwnPasswordField(const TUserField &aField)
{
    for (const char *prop : {"Password", "Change_Password", "PasswordSetDate", "Retry_Count"})
        if (qstrcmp(aField.Prop, prop) == 0)
            return true;
    return false;
}

} // namespace

// LoadUsers makes this node the parent of each account object, while fPropUsers holds the same
// objects by unique_ptr. The vector must therefore be emptied before the node goes, which the
// order of the members in the class ensures.
class TUsers::TDocumentNode final : public QObject, public TDocNotifierOwner
{
public:
    TDocNotifier &DocNotifier() override { return fNotifier; }

private:
    TDocNotifier fNotifier;
};

// Reads nothing: the store starts on an empty document with the configured file name. OpenUser has
// to run before any change, because a save writes the whole document in memory over fFileName.
TUsers::TUsers(TKAVFiles &aFiles, TUserPrompt &aPrompt, TUsersOptions aOptions)
    : fPrompt(aPrompt),
      fOptions(std::move(aOptions)),
      fFileName(aFiles.UserFileName()),
      fXMLUsers(NewUsersDocument()),
      fDocument(std::make_unique<TDocumentNode>()),
      fCurUser(std::make_unique<TPropUser>())
{
    // LoadUsers hands these two callbacks to every account object as well, so all views read and
    // write through GetUser and SetUser. They capture this, so no view may be used after the store
    // is gone.
    fCurUser->OnGetUser = [this](int aUserNum, const QString &aProp) { return GetUser(aUserNum, aProp); };
    fCurUser->OnSetUser = [this](int aUserNum, const QString &aProp, const QString &aValue) {
        return SetUser(aUserNum, aProp, aValue);
    };
}

// Defined here because the unique_ptr to TDocumentNode needs the complete type, which only this
// file has.
TUsers::~TUsers() = default;

TDocNotifier &TUsers::DocNotifier()
{
    return fDocument->DocNotifier();
}

QDateTime TUsers::Now() const
{
    return fOptions.Now ? fOptions.Now() : QDateTime::currentDateTime();
}

// Always gives false, so a caller can set the reason and fail in one expression, as MayChange
// does.
bool TUsers::Refuse(QLatin1StringView aMessage)
{
    fError = UserMsg::UserText(aMessage);
    return false;
}

// ---- File ---------------------------------------------------------------------------------------

bool TUsers::OpenUser(const QString &aFileName)
{
    fError.clear();
    QByteArray plain;
    bool wasPlain = false;
    IXMLUsers document;
    // exists() follows links and is false for a link whose target is gone. The second test sends
    // such a link to the reading branch, where it fails, instead of passing it off as an empty
    // store.
    if (!QFileInfo::exists(aFileName) && !QFileInfo(aFileName).isSymLink()) {
        document = NewUsersDocument();
    } else {
        QString reason;
        const bool read = ReadUsersPlainXML(aFileName, plain, reason, &wasPlain) && FalseOnError(reason, [&] {
                              document = LoadUsersXML(plain, aFileName);
                              return UserIdsAreSound(*document);
                          });
        if (!read) {
            Refuse(UserMsg::DatabaseCorrupted);
            fPrompt.Error(fError);
            return false;
        }
    }
    // Members change only from here on, after reading, parsing and the id check have succeeded; a
    // failure above leaves the open document in use. For a missing file plain is empty, which
    // Rollback takes to mean a new document.
    fFileName = aFileName;
    fXMLUsers = document;
    fCommitted = plain;
    // Ids and failure counts belong to the former document; kept, they could give a logon or a
    // lock to an unrelated user with the same id.
    fCurUserId = fLoggedOnId = fVerifiedId = fSetupId = -1;
    fFailures.clear();
    fCurUser->UserNum = 0;
    LoadUsers();
    // Open either way; a failure keeps its reason in Error() and the file stays plain until a save.
    // A file of the older layout is left for the conversion at the next start: enciphered as it is,
    // it would never be converted and its values would stay unreadable.
    if (wasPlain && !IsOlderLayout(*document))
        EncryptUsersFile();
    return true;
}

bool TUsers::SaveUser()
{
    return FalseOnError(fError, [&] {
        fXMLUsers->Resync();
        const QByteArray plain = fXMLUsers->OwnerDocument().SaveToXML();
        if (!WriteUsersFile(fFileName, plain, fError))
            return false;
        // Moves on only after the write succeeded, so that Rollback returns to what the file holds
        // and not to a text that never reached it.
        fCommitted = plain;
        return true;
    });
}

// Works from the file on disk, not from the open document, and changes neither. aPlainXML is left
// untouched on failure.
bool TUsers::DecryptUsersFile(QByteArray *aPlainXML)
{
    QByteArray plain;
    QString reason;
    if (!ReadUsersPlainXML(fFileName, plain, reason)) {
        Refuse(UserMsg::DatabaseCorrupted);
        fPrompt.Error(fError);
        return false;
    }
    if (aPlainXML)
        *aPlainXML = plain;
    return true;
}

// A file that is already enciphered counts as success without a write. The text comes from the
// file itself, so unsaved changes in the open document are not written.
bool TUsers::EncryptUsersFile()
{
    QByteArray joined;
    if (!ReadUsersFileText(fFileName, joined, fError))
        return false;
    return !IsPlainUsersText(joined) || WriteUsersFile(fFileName, joined, fError);
}

// Reads the file as DecryptUsersFile does, but the reason goes to the caller: no message is shown
// and Error() keeps its text.
bool TUsers::UsersDocument(QByteArray &aPlainXML, QString &aError)
{
    return ReadUsersPlainXML(fFileName, aPlainXML, aError);
}

// ---- Transactions -------------------------------------------------------------------------------

bool TUsers::Edit(const std::function<bool()> &aEdit)
{
    // A nested edit that gives false undoes nothing by itself. The outer edit must pass the false
    // on, or the half-made change is saved with the rest.
    if (fEditDepth > 0)
        return aEdit(); // the outermost edit saves, or undoes everything
    ++fEditDepth;
    // An exception from aEdit becomes false here, so the depth is lowered again on failure too. If
    // it stayed raised, every later edit would count as nested and never be saved.
    const bool edited = FalseOnError(fError, aEdit);
    --fEditDepth;
    if (edited && SaveUser())
        return true;
    Rollback();
    return false;
}

// Replaces the whole document, so a reference obtained from UserNode before a failed edit must not
// be used after it. The parse error goes to a local text to keep the reason of the failed edit in
// Error().
void TUsers::Rollback()
{
    QString ignored;
    if (fCommitted.isEmpty() || !FalseOnError(ignored, [&] {
            fXMLUsers = LoadUsersXML(fCommitted, fFileName);
            return true;
        }))
        fXMLUsers = NewUsersDocument();
    FindCurrentUserAgain();
}

// Forgets ids that no longer exist and works out the current position anew. With ids 1, 2, 3 and
// current id 3, removing id 1 moves UserNum from 2 to 1; with no current user it becomes 0.
void TUsers::FindCurrentUserAgain()
{
    for (int *id : {&fCurUserId, &fLoggedOnId, &fVerifiedId, &fSetupId})
        if (*id >= 0 && IndexOfId(*id) < 0)
            *id = -1;
    fCurUser->UserNum = qMax(0, IndexOfId(fCurUserId));
}

// ---- Users --------------------------------------------------------------------------------------

int TUsers::NumUsers()
{
    return fXMLUsers->Count();
}

bool TUsers::ValidUserNum(int aUserNum)
{
    return aUserNum >= 0 && aUserNum < NumUsers();
}

// Raises for a bad number, so call it inside Edit, which turns that into a failure, or after
// ValidUserNum.
IUsers::TXMLUserType &TUsers::UserNode(int aUserNum)
{
    if (!ValidUserNum(aUserNum))
        throw EQeltError(QString(UserMsg::NoSuchUser).arg(aUserNum));
    return *fXMLUsers->User(aUserNum);
}

int TUsers::IndexOfId(int aId)
{
    // UserIdOf gives -1 for an unreadable id, so a search for -1, meaning no user, could otherwise
    // find such an entry.
    if (aId < 0)
        return -1;
    for (int i = 0; i < NumUsers(); ++i)
        if (UserIdOf(*fXMLUsers->User(i)) == aId)
            return i;
    return -1;
}

int TUsers::LoggedOnUserNum()
{
    return IndexOfId(fLoggedOnId);
}

TAuthority TUsers::LoggedOnRole()
{
    const int user = LoggedOnUserNum();
    TAuthority role = Visitor;
    if (user < 0 || !TryEnumValue(GetUser(user, QStringLiteral("User_Type")), role))
        return Visitor;
    return role;
}

bool RoleMaySave(TAuthority aRole)
{
    return aRole == Administrator || aRole == Owner || aRole == Editor;
}

// Accepts the -1 of LoggedOnUserNum as not an administrator. A role that cannot be deciphered
// reads as Visitor and so gives no rights.
bool TUsers::IsAdministrator(int aUserNum)
{
    return ValidUserNum(aUserNum)
           && ReadUserField(UserNode(aUserNum), *FindUserField(u"User_Type")) == EnumName(Administrator);
}

int TUsers::NumAdministrator()
{
    int count = 0;
    for (int i = 0; i < NumUsers(); ++i)
        count += IsAdministrator(i) ? 1 : 0;
    return count;
}

// An administrator passes before the number is looked at, so callers check the number themselves.
bool TUsers::MayChange(int aUserNum, TChange aKind)
{
    if (IsAdministrator(LoggedOnUserNum()))
        return true;
    const int id = ValidUserNum(aUserNum) ? UserIdOf(UserNode(aUserNum)) : -1;
    bool allowed = false;
    // Must come first: the remembered ids are -1 when unset, and an id of -1 would match them.
    // LockOut goes by the current user because failed attempts are counted before anyone is logged
    // on. Account has no branch and stays refused.
    if (id < 0)
        allowed = false;
    else if (id == fSetupId && fLoggedOnId < 0)
        allowed = true;
    else if (aKind == TChange::LockOut)
        allowed = id == fCurUserId;
    else if (aKind == TChange::OwnPassword)
        allowed = id == fLoggedOnId || id == fVerifiedId;
    else if (aKind == TChange::OwnProject)
        allowed = id == fLoggedOnId;
    return allowed || Refuse(UserMsg::AdministratorOnly);
}

// A view holds only a position and the callbacks, no data of the account. Pointers from
// GetPropUser are invalid after this call.
void TUsers::LoadUsers()
{
    fPropUsers.clear();
    for (int i = 0; i < NumUsers(); ++i) {
        auto user = std::make_unique<TPropUser>(fDocument.get());
        user->UserNum = i;
        user->OnGetUser = fCurUser->OnGetUser;
        user->OnSetUser = fCurUser->OnSetUser;
        fPropUsers.push_back(std::move(user));
    }
}

// The limit is the number of views, which can differ from NumUsers() until LoadUsers runs again.
TPropUser *TUsers::GetPropUser(int UserNum) const
{
    return UserNum >= 0 && UserNum < int(fPropUsers.size()) ? fPropUsers[UserNum].get() : nullptr;
}

QString TUsers::GetUser(int UserNum, const QString &PropName)
{
    const TUserField *field = FindUserField(PropName);
    if (!field || !ValidUserNum(UserNum))
        return {};
    return ReadUserField(UserNode(UserNum), *field);
}

// Checks the name, number and value before the right, so a bad value is reported as such even to a
// user who could not have written it.
bool TUsers::SetUser(int UserNum, const QString &PropName, const QString &PropValue)
{
    fError.clear();
    const TUserField *field = FindUserField(PropName);
    if (!field || field->Kind == TUserFieldKind::Id) {
        fError = QString(UserMsg::NotAProperty).arg(PropName);
        return false;
    }
    if (!ValidUserNum(UserNum)) {
        fError = QString(UserMsg::NoSuchUser).arg(UserNum);
        return false;
    }
    QString stored;
    if (!EncodeUserField(*field, PropValue, stored)) {
        fError = field->Kind == TUserFieldKind::Password ? QString(UserMsg::NotAHash)
                                                         : QString(UserMsg::BadValue).arg(PropName);
        return false;
    }
    // The failed-attempt count as this run knows it, which may be above the stored one.
    const bool isCount = qstrcmp(field->Prop, "Retry_Count") == 0;
    // For an empty attribute this is the field's default, which is why the test below also wants
    // stored text: writing "Yes" to a Change_Password that only reads as "Yes" by default is
    // really stored.
    const QString old =
        isCount ? QString::number(RetryCountOf(UserNum)) : ReadUserField(UserNode(UserNum), *field);
    // An unchanged value is not written again and needs no right: a view's read-back writes nothing.
    if (old == PropValue && !UserNode(UserNum).AttributeText(field->Attr).isEmpty())
        return true;
    // Tightening is tested first because Retry_Count fits both: raising it from 2 to 3 must work
    // for a current user who is not logged on, which OwnPassword would refuse.
    const TChange kind = IsTightening(*field, PropValue, old) ? TChange::LockOut
                         : IsOwnPasswordField(*field)         ? TChange::OwnPassword
                                                              : TChange::Account;
    if (!MayChange(UserNum, kind))
        return false;
    const int id = UserIdOf(UserNode(UserNum));
    if (!Edit([&] {
            UserNode(UserNum).SetByName(field->Attr, stored);
            return true;
        }))
        return false;
    // A stored count is the count of this run from now on (an administrator's reset included).
    if (isCount)
        fFailures[id] = PropValue.toInt();
    return true;
}
