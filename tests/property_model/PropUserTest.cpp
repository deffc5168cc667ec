// The user property objects: what the inspector shows of a user, and the indexed events that carry
// every value to and from the users manager.
#include "foundation/QeltError.h"
#include "property_model/PropertyUser.h"

#include <gtest/gtest.h>

namespace {

// Both Text overloads must stand above Recorder: an int argument brings no namespace of its own
// into the lookup, so an overload declared further down would not be found.
QString Text(int aValue)
{
    return QString::number(aValue);
}
QString Text(const QString &aValue)
{
    return aValue;
}

// An event handler that records its call as "tag(arg,arg,...)" in aCalls and answers true.
auto Recorder(QStringList &aCalls, const QString &aTag)
{
    // The lambda takes any number of arguments, so one recorder fits events of different shapes.
    // The list is held by reference and must outlive the handler, while the tag is copied.
    return [&aCalls, aTag](const auto &...aArgs) {
        aCalls << aTag + "(" + QStringList{Text(aArgs)...}.join(',') + ")";
        return true;
    };
}
// Separate from Recorder because the event's first argument is a TPropBase pointer, which no Text
// overload accepts.
TOnUpdateProperty UpdateRecorder(QStringList &aCalls)
{
    return [&aCalls](TPropBase *, const QString &aName) {
        aCalls << "update(" + aName + ")";
        return true;
    };
}

TEST(PropUser, ANewUserShowsEightFieldsTheLastTwoReadOnly)
{
    TPropUser user;
    EXPECT_EQ(user.PropNames(), QStringList({"User_Name", "First_Name", "Last_Name", "Phone", "E_Mail", "Password",
                                             "Change_Password", "Account_Locked"}));
    for (const QString &name : user.PropNames())
        EXPECT_EQ(user.IsDisable(name), name == "Change_Password" || name == "Account_Locked")
            << name.toStdString();
    EXPECT_EQ(user.DisplayDesc("E_Mail"), "E-Mail Address");
    EXPECT_EQ(user.BaseType("Password"), btpassword);
    EXPECT_EQ(user.BaseType("User_Name"), btName);
    for (const char *name : {"User_Name", "First_Name", "Last_Name", "Phone", "E_Mail", "Password"})
        EXPECT_EQ(user.MaxLength(name, 0), 32) << name;
    EXPECT_TRUE(user.HelpFileName("Phone").endsWith("User_Manager_Phone.HTM"))
        << user.HelpFileName("Phone").toStdString();
    // The user type is not among the names listed above, yet the object still holds a value for it
    // from the start.
    EXPECT_EQ(user.GetUser_Type(), Administrator);
    EXPECT_EQ(user.GetChange_Password(), No);
}

TEST(PropUser, UserEventsCarryTheUserNumber)
{
    QStringList calls;
    TPropUser user;
    user.UserNum = 4;
    user.OnSetUser = Recorder(calls, "set");
    user.OnUpdate = UpdateRecorder(calls);
    // Installed only to show that it stays silent: if a setter raised it too, an extra entry would
    // break the exact list compared below.
    user.OnSetProperty = [&](TPropBase *, const QString &, const QString &) {
        calls << "OnSetProperty";
        return true;
    };
    user.SetPhone("555-0100");
    user.SetUser_Type(auOperator);
    EXPECT_EQ(calls, QStringList({"set(4,Phone,555-0100)", "update(Phone)", "set(4,User_Type,auOperator)",
                                  "update(User_Type)"}));

    // With a get event in place the getter answers with the event's text, here built from UserNum
    // 4 and the property name.
    user.OnGetUser = [](int n, const QString &name) { return QStringLiteral("%1:%2").arg(n).arg(name); };
    EXPECT_EQ(user.GetLast_Name(), "4:Last_Name");
}

TEST(PropUser, ProjectAndSecurityDetailSettersTellTheOwnerThemselves)
{
    QStringList calls;
    TPropUserProj proj;
    proj.UserNum = 2;
    proj.ProjNum = 5;
    proj.OnSetUserProj = Recorder(calls, "proj");
    proj.OnUpdate = UpdateRecorder(calls);
    proj.SetProject_Name("Alpha");
    // OnUpdate is connected as well, so the single entry also shows that this setter does not
    // raise it.
    EXPECT_EQ(calls, QStringList({"proj(2,5,Project_Name,Alpha)"}));
    EXPECT_TRUE(proj.IsDisable("Project_Name"));

    // A read refreshed from the owner hands the text straight back to the set event.
    calls.clear();
    TPropUserSecurityDetail detail;
    detail.UserNum = 1;
    detail.SecurityQuestionNum = 3;
    detail.OnGetUserSecurityDetail = [](int, int, const QString &name) {
        return name == "Security_Answer" ? QStringLiteral("Blue") : QString();
    };
    detail.OnSetUserSecurityDetail = Recorder(calls, "detail");
    EXPECT_EQ(detail.GetSecurity_Answer(), "Blue");
    // The get event answers this name with an empty string, and an empty answer is not handed to
    // the set event, so the list below has one entry, not two.
    EXPECT_EQ(detail.GetSecurity_Question(), "");
    EXPECT_EQ(calls, QStringList({"detail(1,3,Security_Answer,Blue)"}));

    // The event's exception reaches the caller of the setter; the value is stored first.
    detail.OnSetUserSecurityDetail = [](int, int, const QString &, const QString &) -> bool {
        throw EQeltError("refused");
    };
    EXPECT_THROW(detail.SetSecurity_Question("Colour?"), EQeltError);
    // Without a get event the getter falls back on the stored value, which shows that the setter
    // kept "Colour?" although its event threw.
    detail.OnGetUserSecurityDetail = nullptr;
    EXPECT_EQ(detail.GetSecurity_Question(), "Colour?");
}

TEST(PropUser, PasswordHistoryGoesThroughTheHooks)
{
    QStringList calls;
    TPropUserPasswords password;
    password.UserNum = 1;
    password.PasswordNum = 2;
    // The call is recorded before the throw, so the list proves that the event ran. The return
    // type is spelled out because a body that only throws would be deduced as void.
    password.OnSetUserPassword = [&](int u, int p, const QString &name, const QString &value) -> bool {
        Recorder(calls, "pwd")(u, p, name, value);
        throw EQeltError("swallowed by the hook");
    };
    password.OnUpdate = UpdateRecorder(calls);
    EXPECT_NO_THROW(password.SetPassword("d1g3st"));
    EXPECT_EQ(calls, QStringList({"pwd(1,2,Password,d1g3st)"})); // it raised: no OnUpdate
    EXPECT_TRUE(password.IsDisable("Password"));
}

} // namespace
