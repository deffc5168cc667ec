// The user store's project assignments: which projects each user may open. Names are compared
// deciphered and ignoring letter case everywhere, as project folders are told apart.
#include "users/UserComponent.h"

#include "users/UserFields.h"
#include "users/UserMessages.h"

namespace {

constexpr char kName[] = "Name";
constexpr QLatin1StringView kProjectName{"Project_Name"};

bool SameProject(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The index of the first entry of that name; -1 when none.
int IndexOfProject(const QStringList &aNames, const QString &aName)
{
    for (qsizetype i = 0; i < aNames.size(); ++i)
        if (SameProject(aNames[i], aName))
            return int(i);
    return -1;
}

} // namespace

// Gives one name for each entry in file order and leaves none out, so a position in this list is
// also the entry number that UserProj and Delete take; FirstEntriesNamed relies on that. An
// invalid user number or a user without a list gives an empty list.
QStringList TUsers::ProjectNames(int aUserNum)
{
    QStringList names;
    const auto projects =
        ValidUserNum(aUserNum) ? FindUserList<IUsers::TXMLUserProjsType>(UserNode(aUserNum)) : nullptr;
    for (int i = 0; projects && i < projects->Count(); ++i)
        names << ReadEnciphered(*projects->UserProj(i), kName);
    return names;
}

// Pairs of user number and entry number, at most one for each user. Asked for "plant", with user 0
// holding "Mill" and "Plant" and user 2 holding "PLANT", it gives {0, 1} and {2, 0}. Since no user
// appears twice, a delete by entry number cannot shift another pair.
QList<std::pair<int, int>> TUsers::FirstEntriesNamed(const QString &aProjName)
{
    QList<std::pair<int, int>> entries;
    for (int i = 0; i < NumUsers(); ++i)
        if (const int at = IndexOfProject(ProjectNames(i), aProjName); at >= 0)
            entries.append({i, at});
    return entries;
}

// Rebuilds the entry views for one user. fPropUserProjs owns them, so pointers got earlier from
// GetPropUserProj dangle after this call.
void TUsers::LoadUserProjs(int UserNum)
{
    fPropUserProjs.clear();
    for (int i = 0; i < NumProjs(UserNum); ++i) {
        auto entry = std::make_unique<TPropUserProj>();
        entry->UserNum = UserNum;
        entry->ProjNum = i;
        entry->OnGetUserProj = [this](int aUser, int aNum, const QString &aProp) {
            return GetUserProj(aUser, aNum, aProp);
        };
        entry->OnSetUserProj = [this](int aUser, int aNum, const QString &aProp, const QString &aValue) {
            return SetUserProj(aUser, aNum, aProp, aValue);
        };
        fPropUserProjs.push_back(std::move(entry));
    }
}

// An invalid user number counts as 0 entries, so the range tests that compare with NumProjs refuse
// a bad user as well as a bad entry number.
int TUsers::NumProjs(int UserNum)
{
    return ValidUserNum(UserNum) ? CountUserList<IUsers::TXMLUserProjsType>(UserNode(UserNum)) : 0;
}

// Looks only among the views built by the last LoadUserProjs; another user's number gives null
// even when that user has such an entry.
TPropUserProj *TUsers::GetPropUserProj(int UserNum, int ProjNum) const
{
    if (ProjNum < 0 || ProjNum >= int(fPropUserProjs.size()) || fPropUserProjs[ProjNum]->UserNum != UserNum)
        return nullptr;
    return fPropUserProjs[ProjNum].get();
}

QString TUsers::GetUserProj(int UserNum, int ProjNum, const QString &PropName)
{
    if (PropName.compare(kProjectName, Qt::CaseInsensitive) != 0 || ProjNum < 0 || ProjNum >= NumProjs(UserNum))
        return {};
    return ReadEnciphered(*UserNode(UserNum).UserProjs()->UserProj(ProjNum), kName);
}

// The tests run in order: property, entry, unchanged value, right to change. The comparison with
// the old name is exact, so "plant" to "Plant" counts as a change.
bool TUsers::SetUserProj(int UserNum, int ProjNum, const QString &PropName, const QString &PropValue)
{
    fError.clear();
    if (PropName.compare(kProjectName, Qt::CaseInsensitive) != 0) {
        fError = QString(UserMsg::NotAProperty).arg(PropName);
        return false;
    }
    if (ProjNum < 0 || ProjNum >= NumProjs(UserNum)) {
        fError = QString(UserMsg::NoSuchEntry).arg(ProjNum);
        return false;
    }
    // The view's setter fires also when a read refreshes it: an unchanged name writes nothing.
    if (GetUserProj(UserNum, ProjNum, PropName) == PropValue)
        return true;
    // Asked only after the unchanged-value test, so a refresh does not fail for a user who may
    // look but not change.
    if (!MayChange(UserNum, TChange::Account))
        return false;
    return Edit([&] {
        WriteEnciphered(*UserNode(UserNum).UserProjs()->UserProj(ProjNum), kName, PropValue);
        return true;
    });
}

bool TUsers::AddUserProj(int UserNum, const QString &ProjName)
{
    fError.clear();
    if (!ValidUserNum(UserNum) || ProjName.isEmpty()) {
        fError = QString(UserMsg::NoSuchUser).arg(UserNum);
        return false;
    }
    // Letter case is ignored: with "Plant" assigned, adding "PLANT" is refused here.
    if (IndexOfProject(ProjectNames(UserNum), ProjName) >= 0)
        return Refuse(UserMsg::DuplicateProject);
    // Adding asks for OwnProject, while the other changes to a single user's entries ask for
    // Account.
    if (!MayChange(UserNum, TChange::OwnProject))
        return false;
    return Edit([&] {
        WriteEnciphered(*UserNode(UserNum).UserProjs()->Add(), kName, ProjName);
        return true;
    });
}

bool TUsers::DeleteUserProj(int UserNum, int ProjNum)
{
    fError.clear();
    if (ProjNum < 0 || ProjNum >= NumProjs(UserNum)) {
        fError = QString(UserMsg::NoSuchEntry).arg(ProjNum);
        return false;
    }
    if (!MayChange(UserNum, TChange::Account))
        return false;
    return Edit([&] {
        UserNode(UserNum).UserProjs()->Delete(ProjNum);
        return true;
    });
}

bool TUsers::DeleteAllUserProjs(int UserNum)
{
    fError.clear();
    if (!ValidUserNum(UserNum)) {
        fError = QString(UserMsg::NoSuchUser).arg(UserNum);
        return false;
    }
    if (!MayChange(UserNum, TChange::Account))
        return false;
    if (NumProjs(UserNum) == 0)
        return true;
    return Edit([&] {
        UserNode(UserNum).UserProjs()->Clear();
        return true;
    });
}

// Takes the project from all users who have it in one Edit. When nobody has it, the result is
// false with no error text set here.
bool TUsers::DeleteProject(const QString &ProjName)
{
    fError.clear();
    if (!IsAdministrator(LoggedOnUserNum()))
        return Refuse(UserMsg::AdministratorOnly);
    const QList<std::pair<int, int>> entries = FirstEntriesNamed(ProjName);
    if (entries.isEmpty())
        return false;
    return Edit([&] {
        for (const auto &[user, entry] : entries)
            UserNode(user).UserProjs()->Delete(entry);
        return true;
    });
}

bool TUsers::RenameProject(const QString &OldProjName, const QString &NewProjName)
{
    fError.clear();
    if (!IsAdministrator(LoggedOnUserNum()))
        return Refuse(UserMsg::AdministratorOnly);
    const QList<std::pair<int, int>> entries = FirstEntriesNamed(OldProjName);
    if (entries.isEmpty())
        return false;
    return Edit([&] {
        for (const auto &[user, entry] : entries)
            WriteEnciphered(*UserNode(user).UserProjs()->UserProj(entry), kName, NewProjName);
        return true;
    });
}

// Takes a user id, not a user number. An id for which IndexOfId gives no valid number yields an
// empty name list and so false.
bool TUsers::IsProjAssignedToUser(int UserId, const QString &ProjName)
{
    return IndexOfProject(ProjectNames(IndexOfId(UserId)), ProjName) >= 0;
}
