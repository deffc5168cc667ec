// Boxes that name a file or a folder by a long path (a folder deep below the case's own): the box
// shows the path shortened in the middle, its start and its last name kept, and the whole path on
// hover; the box keeps its usual width, so each shortened path lies on one line of it and the lines
// break between words. The text the program gave is whole (what the box says, and what is recorded).
#include "ProgramFixture.h"

#include "main/SingleInstance.h"
#include "main/forms/ProgramEntry.h"
#include "support/BoxLines.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>

namespace qeltprogram {
namespace {

// The widest a box may be: the message box's usual text width (half the screen, at most 500 pixels)
// with its icon and margins.
constexpr int kUsualBoxWidth = 640;

class LongPathBoxesTest : public ProgramTest
{
protected:
    // The case's own folder (where its settings file lies at first).
    QString CaseFolder() const { return QFileInfo(SettingsFile()).absolutePath(); }
    // A folder 260 characters and more below the case's own, made.
    QString DeepFolder(const QString &aBase)
    {
        QString folder = aBase;
        for (int level = 0; level < 5; ++level)
            folder += QStringLiteral("/a-folder-with-a-rather-long-name-%1-of-the-site-archive").arg(level);
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }
    // Every box shown from now on shows each of aPaths shortened in its label and whole on hover.
    void ExpectShortened(const QStringList &aPaths)
    {
        Answers().LookAtBox = [this, aPaths](QMessageBox &aBox) {
            ++fLooked;
            const auto *label = aBox.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            const QString shown = qelttest::Readable(label->text());
            const QStringList lines = qelttest::LabelLines(*label);
            const QStringList hover = label->toolTip().split(QLatin1Char('\n'));
            for (const QString &path : aPaths) {
                SCOPED_TRACE(path.toStdString());
                EXPECT_FALSE(shown.contains(path)) << shown.toStdString();
                EXPECT_TRUE(hover.contains(path)) << label->toolTip().toStdString();
                EXPECT_TRUE(shown.contains(path.left(8))) << "its start: " << shown.toStdString();
                EXPECT_TRUE(shown.contains(QFileInfo(path).fileName()))
                    << "its last name: " << shown.toStdString();
            }
            // Each shortened path lies whole on one line of the label (a line used to break inside it).
            for (const QString &part : shown.split(QLatin1Char('"'))) {
                if (part.startsWith(QLatin1Char('/'))) {
                    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                            [&](const QString &aLine) { return aLine.contains(part); }))
                        << part.toStdString() << " in " << lines.join(" | ").toStdString();
                }
            }
            EXPECT_LE(aBox.width(), kUsualBoxWidth);
        };
    }
    int fLooked = 0;
};

// The lock of this copy that cannot be made in its (missing) folder: the error box before any window.
TEST_F(LongPathBoxesTest, TheLockBoxShortensItsFolder)
{
    const QString folder = DeepFolder(CaseFolder() + QStringLiteral("/locks")) + QStringLiteral("/no-such-folder");
    LockFolder(folder);
    ExpectShortened({folder});
    EXPECT_FALSE(Start());
    EXPECT_EQ(Answers().Boxes, QStringList{QString(SingleInstanceMsg::CannotLockVersion)
                                               .arg(folder, QStringLiteral("No such file or directory"))});
    EXPECT_EQ(fLooked, 1);
    EXPECT_EQ(Finish(), kExitRefused);
}

// A damaged settings file deep in its folder: the start-up's warning names it and where it is kept,
// both shortened.
TEST_F(LongPathBoxesTest, TheDamagedSettingsBoxShortensBothFiles)
{
    const QString folder = DeepFolder(CaseFolder());
    SettingsName(QDir(CaseFolder()).relativeFilePath(folder + QStringLiteral("/settings.ini")));
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    Exit();
    qelttest::WriteWholeFile(SettingsFile(), "[Settings]\nFirmwarePath=/srv/fw\nnot a value\n");
    Answers().TakeBoxes();
    ExpectShortened({SettingsFile(), SettingsFile() + QStringLiteral(".damaged")});
    ASSERT_NO_FATAL_FAILURE(StartAs());
    const QStringList boxes = Answers().TakeBoxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
    EXPECT_TRUE(boxes[0].contains(SettingsFile() + QStringLiteral(".damaged\""))) << boxes[0].toStdString();
    EXPECT_EQ(fLooked, 1);
    Exit();
}

} // namespace
} // namespace qeltprogram
