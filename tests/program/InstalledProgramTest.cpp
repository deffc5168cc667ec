// The program installed as a user installs it (`cmake --install` of this build into a folder of the
// case's own: the program in bin/, its files in share/qelt/) and started from the user's home, where
// none of its files lie: the logon shows the edition's picture from the installed files, Help Topics
// opens the installed help pages, and the show-me help lists the installed training macros.
#include "ProgramFixture.h"

#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/RegIniComponent.h"
#include "foundation/forms/WebHelpForm.h"
#include "main/MainWindowModel.h"
#include "users/LogonLogo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTextBrowser>

namespace qeltprogram {
namespace {

// The build folder: the test programs lie in its "tests" folder.
QString ThisBuildFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}

TEST_F(ProgramTest, AnInstalledProgramStartedFromHomeFindsItsPicturesHelpAndTraining)
{
    const QString prefix = QDir::cleanPath(Data() + QStringLiteral("../installed"));
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral("cmake"),
                  {QStringLiteral("--install"), ThisBuildFolder(), QStringLiteral("--prefix"), prefix});
    ASSERT_TRUE(install.waitForFinished(240000)) << install.errorString().toStdString();
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    const QString program = prefix + QStringLiteral("/bin");
    const QString files = prefix + QStringLiteral("/share/qelt");
    ASSERT_TRUE(QFileInfo(program + QStringLiteral("/QYX-TOLC")).isExecutable());
    const QString pictureFile = files + QLatin1Char('/') + LogonPictureFile(KAV_QYX);
    const QImage picture = QImage(pictureFile).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull()) << pictureFile.toStdString();
    ASSERT_NE(picture, BuiltInLogonPicture(KAV_QYX, picture.size())) << "the installed picture is told apart";

    // Started from the home folder, as a technician starts it from a desktop entry or a shell.
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home));
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    ProgramFolder(program);
    TRegIniObj(KAV_QYX, SettingsFile()).SetTrainingMode(true);
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    Exit();

    On(QStringLiteral("FormKAVLogon"), [&picture](QDialog &d) {
        // The card's header, where no control lies, is the installed picture's.
        const QImage shown = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(d.size(), picture.size());
        for (const QPoint at : {QPoint(40, 30), QPoint(picture.width() / 2, 20), QPoint(picture.width() - 58, 42)})
            EXPECT_EQ(shown.pixel(at), picture.pixel(at)) << at.x() << "," << at.y();
        LogOn(d);
    });
    ASSERT_TRUE(Start());

    Menu({"Help", "Help Topics"});
    ASSERT_TRUE(WaitUntil([] { return ShownFullHelp() != nullptr; })) << ShownWindows().join(", ").toStdString();
    const QString page = ShownFullHelp()->Model().Page().toLocalFile();
    EXPECT_TRUE(page.startsWith(files + QStringLiteral("/help/"))) << page.toStdString();
    EXPECT_TRUE(QFileInfo(page).isFile()) << page.toStdString();
    ShownFullHelp()->close();

    On(QStringLiteral("FormShowMeHelp"), [](QDialog &d) {
        const QString text = qelttest::TFormDriver(d).Find<QTextBrowser>("WebBrowser").toPlainText();
        for (const char *macro : {"Main Window Tour", "Adding a Panel", "Reading from a Panel"})
            EXPECT_TRUE(text.contains(QLatin1String(macro))) << macro << " in " << text.toStdString();
        d.reject();
    });
    Menu({"Help", "Show-Me Help"});
    EXPECT_TRUE(QFileInfo::exists(KAVFiles->TrainingDir() + QStringLiteral("Project.xml")))
        << "the installed training set copied for the user";
    EXPECT_TRUE(Answers().Boxes.isEmpty()) << Answers().Boxes.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
