// A second user with a lower role, made in the user manager, logs on with the temporary password,
// renews it and cannot reach what the role forbids.
#include "ProgramFixture.h"

#include "main/MainWindowModel.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QRegularExpression>
#include <QTreeWidget>

namespace qeltprogram {
namespace {

constexpr char kOperatorPassword[] = "Panel#Check5";

TEST_F(ProgramTest, AnOperatorCannotReachWhatTheRoleForbids)
{
    // The user manager stamps the temporary password with the system's clock, and the logon checks
    // its age on the program's: the two agree here.
    fNow = QDateTime::currentDateTime();
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"});
    QString user;
    On("FormUserMgr", [this, &user](QDialog &d) {
        qelttest::TFormDriver form(d);
        On("FormAddUserType", [](QDialog &t) {
            qelttest::TFormDriver(t).Find<QListWidget>("lvUserType").setCurrentRow(3); // Operator
            qelttest::TFormDriver(t).Click("btnOK");
        });
        form.Click("BitBtnAddUser");
        auto &users = form.Find<QTreeWidget>("lvUsers");
        ASSERT_NE(users.currentItem(), nullptr);
        user = users.currentItem()->text(0);
        On("FormUserProj", [](QDialog &p) {
            qelttest::TFormDriver(p).Key("lvProject", Qt::Key_A, Qt::ControlModifier);
            qelttest::TFormDriver(p).Click("btnOK");
        });
        form.Click("btnAssignProject");
        form.Click("btnClose");
    });
    Menu({"Management", "User"});
    ASSERT_FALSE(user.isEmpty());
    // The temporary password is told once, in a notice.
    const QRegularExpression told(QStringLiteral("password for this user account is (\\S+) "));
    QString temporary;
    for (const QString &box : Answers().Boxes)
        if (const auto m = told.match(box); m.hasMatch())
            temporary = m.captured(1);
    ASSERT_FALSE(temporary.isEmpty()) << Answers().Boxes.join(" | ").toStdString();
    Exit();

    // The first logon renews the password and asks the security questions.
    On("FormChangePassword", [](QDialog &d) {
        qelttest::TFormDriver form(d);
        form.Type("edtNewPassword", kOperatorPassword);
        form.Type("edtConfirmPassword", kOperatorPassword);
        form.Click("BitBtnOK_PR");
        for (int row = 1; row <= 5; ++row) {
            auto &box = form.Find<QComboBox>(QStringLiteral("cbSecurityQuestion%1_SD").arg(row));
            box.setCurrentIndex(row);
            Q_EMIT box.activated(row);
            form.Type(QStringLiteral("edtSecurityAnswer%1_SD").arg(row), QStringLiteral("op%1").arg(row));
        }
        form.Click("BitBtnOK_SD");
    });
    ASSERT_NO_FATAL_FAILURE(StartAs(user, temporary));
    EXPECT_EQ(Model().Role(), auOperator);
    ASSERT_NE(MenuItem({"Management"}), nullptr);
    EXPECT_FALSE(MenuItem({"Management"})->isVisible());
    EXPECT_FALSE(MenuAvailable({"Project", "New"}));
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode({"Alpha", panel, "Contact"});
    ASSERT_NE(Model().Panel(), nullptr);
    EXPECT_FALSE(MenuAvailable({"Project", "Save"}));
    EXPECT_FALSE(MenuAvailable({"Configure", "Delete"}));
    EXPECT_TRUE(MenuAvailable({"Communication", "Connect"})) << "an Operator communicates";
    EXPECT_FALSE(Inspected().isEmpty());
    Exit();

    // The renewed password is the one that logs on now.
    ASSERT_NO_FATAL_FAILURE(StartAs(user, kOperatorPassword));
    EXPECT_EQ(Model().Role(), auOperator);
    Exit();
}

} // namespace
} // namespace qeltprogram
