// What a panel's file that is not there does to Save As and to opening the panel, through the real
// windows. Save As over a panel whose file has a folder in its place names the panel, the file and the
// reason, and makes no version (it used to make one without the panel's file and say nothing).
// Opening a panel whose file is missing tells it in a box that nothing covers: the "Loading panel
// data. . ." box, which stays above the other windows, is gone by then (it used to lie over the box
// that told why, while that box held the program).
//
// What the second case looks at is what the screen shows (OnScreen.h), as the cases of boxes on top do.
#include "OnScreen.h"
#include "ProgramFixture.h"

#include "main/MainWindowModel.h"
#include "panels/PanelBase.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

namespace qeltprogram {
namespace {

class SaveAsCarryOverProgramTest : public ProgramTest
{
protected:
    QString VersionFile(const QString &aName) const { return Data("Projects/Alpha/01_00_00/" + aName); }
    // The "Loading panel data. . ." box while it is on screen; null otherwise.
    static QWidget *ShownLoadingBox()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FormWaiting") && w->isVisible())
                return w;
        return nullptr;
    }
};

TEST_F(SaveAsCarryOverProgramTest, SaveAsOverAPanelWhoseFileIsAFolderIsToldAndMakesNoVersion)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString gone = AddPanel({"Alpha"}, "QYXD");
    const QString shown = AddPanel({"Alpha"}, "QYXD"); // the panel on show; the other is not open
    const QString file = VersionFile(gone + ".XML");
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));

    Answers().TakeBoxes();
    QStringList told;
    On("FormSaveAs", [&](QDialog &aDialog) {
        qelttest::TFormDriver form(aDialog);
        form.Type("seBuildVersion", "1");
        form.Click("btnOK");
        told = Answers().TakeBoxes();
        EXPECT_TRUE(aDialog.isVisible()) << "the dialog did not stay open";
        form.Click("btnCancel");
    });
    Menu({"Project", "Save As"});
    ASSERT_TRUE(WaitUntil([this] { return Answers().Ran.contains("FormSaveAs"); }));
    EXPECT_EQ(told,
              QStringList{QStringLiteral("The panel %1 could not be saved:\nCannot copy %2: Is a directory\n\n"
                                         "The new version is not made.")
                              .arg(gone, file)});
    EXPECT_EQ(QDir(Data("Projects/Alpha")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"01_00_00"})
        << "a version was made, or something of one left";
    EXPECT_EQ(QDir(Data("Projects")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Alpha"});
    ASSERT_NE(Model().Panel(), nullptr);
    EXPECT_EQ(Model().Panel()->PanelName(), shown);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

TEST_F(SaveAsCarryOverProgramTest, APanelWhoseFileIsMissingIsToldWithTheLoadingBoxGone)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString gone = AddPanel({"Alpha"}, "QYXD");
    AddPanel({"Alpha"}, "QYXD");
    ASSERT_TRUE(QFile::remove(VersionFile(gone + ".XML")));

    bool told = false;
    bool loadingBoxUp = false;
    bool onTop = false;
    bool clicked = false;
    std::string there;
    QString text;
    Answers().OnNextNotice([&](QMessageBox &aBox) {
        told = true;
        text = WholeMessageBoxText(aBox);
        QPointer<QMessageBox> box(&aBox);
        QAbstractButton *ok = aBox.button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        // Where the loading box still shows, the notice's OK button is put over its middle: one of the
        // two lies over the other there.
        QWidget *loading = ShownLoadingBox();
        loadingBoxUp = loading != nullptr;
        if (loading)
            aBox.move(aBox.pos() + MiddleOnScreen(*loading) - MiddleOnScreen(*ok));
        onTop = WaitFor([&] { return ShownOnTop(*ok); }, kGuardMs);
        there = ClickWhereShown(*ok);
        clicked = onTop ? WaitFor([&] { return !box || !box->isVisible(); }, kGuardMs)
                        : (DrainEvents(), !box || !box->isVisible());
        if (box && box->isVisible())
            box->button(QMessageBox::Ok)->click(); // the case goes on
    });
    ClickNode({"Alpha", gone});
    ASSERT_TRUE(WaitUntil([&] { return told && !ShownLoadingBox(); }));
    EXPECT_TRUE(text.startsWith(gone + ": ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("File does not exist!")) << text.toStdString();
    EXPECT_FALSE(loadingBoxUp) << "the \"Loading panel data. . .\" box was still up over the notice";
    EXPECT_TRUE(onTop) << "the notice is not the window on top at its OK button: " << there << " is";
    EXPECT_TRUE(clicked) << "a click on the notice's OK button did not answer it (it went to " << there << ")";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
