// Escape in an editor left open after a save took its edit in: the editor goes back to what was
// saved, not to the value from before the edit, and the next road that saves (Save, Close, Exit)
// writes what was saved again. Escape used to bring back the value the row had when it was entered,
// into the panel too, and the next save wrote it over the saved one (a text row and a time row).
#include "ProgramFixture.h"

#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "panels/PanelBase.h"
#include "support/TestFiles.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include <ostream>

namespace qeltprogram {
namespace {

enum class TNextSave { Save, Close, Exit };

struct TEscapeRow
{
    const char *Name;
    const char *Node; // under the panel: none, or "Contact"
    const char *Prop;
    TPropEditorKind Kind;
    const char *Typed;  // as the keys type it
    const char *Stored; // as the file and the row hold it
    TNextSave Next;
};

void PrintTo(const TEscapeRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class EscapeAfterSaveTest : public ProgramTest, public ::testing::WithParamInterface<TEscapeRow>
{
protected:
    QWidget *Editor() const { return Inspector().EditorWidget(GetParam().Kind); }
    // What the editor shows.
    QString EditorText() const
    {
        if (auto *time = qobject_cast<QDateTimeEdit *>(Editor()))
            return time->time().toString(QStringLiteral("HH:mm"));
        return static_cast<QLineEdit *>(Editor())->text();
    }
    QString PanelFile() const { return Data("Projects/Alpha/01_00_00/" + fPanel + ".XML"); }
    bool FileHoldsTheEdit() const
    {
        return qelttest::ReadWholeFile(PanelFile()).contains(QByteArray(GetParam().Stored));
    }

    QString fPanel;
};

TEST_P(EscapeAfterSaveTest, GoesBackToWhatWasSaved)
{
    const TEscapeRow &row = GetParam();
    const QString prop = QString::fromLatin1(row.Prop);
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    fPanel = AddPanel({"Alpha"}, "QYXF");
    QStringList node{"Alpha", fPanel};
    if (*row.Node)
        node << QString::fromLatin1(row.Node);
    ClickNode(node);
    const QString before = RowText(prop);
    ASSERT_NE(before, QString::fromLatin1(row.Stored));
    if (auto *time = qobject_cast<QDateTimeEdit *>(Inspector().EditorWidget(TPropEditorKind::ekTime));
        time && row.Kind == TPropEditorKind::ekTime) {
        // The picker placed over the row, its time set as the user's spin of its sections sets it.
        ASSERT_NO_FATAL_FAILURE(EditRow(prop, QString(), TRowEnd::LeftOpen));
        time->setTime(QTime::fromString(QString::fromLatin1(row.Typed), QStringLiteral("HHmm")));
    } else {
        ASSERT_NO_FATAL_FAILURE(EditRow(prop, QString::fromLatin1(row.Typed), TRowEnd::LeftOpen));
    }
    ASSERT_TRUE(Editor() && Editor()->isVisible());
    ASSERT_EQ(RowText(prop), QString::fromLatin1(row.Stored)) << "the edit did not reach the panel";
    Menu({"Project", "Save"});
    ASSERT_TRUE(FileHoldsTheEdit()) << "the save did not write the edit";

    // Escape as the user presses it in the editor, which has the keys.
    ASSERT_TRUE(Editor()->isVisible());
    QApplication::setActiveWindow(&Window());
    Editor()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Editor(), Qt::Key_Escape);
    DrainEvents();
    EXPECT_EQ(EditorText(), QString::fromLatin1(row.Stored))
        << "Escape brought back the value from before the edit";
    EXPECT_EQ(RowText(prop), QString::fromLatin1(row.Stored));

    switch (row.Next) {
    case TNextSave::Save: Menu({"Project", "Save"}); break;
    case TNextSave::Close: Menu({"Project", "Close"}); break;
    case TNextSave::Exit: ASSERT_NO_FATAL_FAILURE(Exit()); break;
    }
    EXPECT_TRUE(FileHoldsTheEdit()) << "the next save wrote the value from before the edit";
    if (row.Next == TNextSave::Exit)
        return;
    if (row.Next == TNextSave::Close) {
        ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    }
    // Shown again from the file.
    ClickNode({"Alpha"});
    ClickNode(node);
    EXPECT_EQ(RowText(prop), QString::fromLatin1(row.Stored));
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_TRUE(FileHoldsTheEdit());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EscapeAfterSaveTest,
    ::testing::Values(
        TEscapeRow{"TextThenSave", "Contact", "Contact_Name", TPropEditorKind::ekString, "Kim Ortega",
                   "Kim Ortega", TNextSave::Save},
        TEscapeRow{"TextThenClose", "Contact", "Contact_Name", TPropEditorKind::ekString, "Kim Ortega",
                   "Kim Ortega", TNextSave::Close},
        TEscapeRow{"TimeThenSave", "", "Day_Start", TPropEditorKind::ekTime, "0730", "07:30", TNextSave::Save},
        TEscapeRow{"TimeThenExit", "", "Day_Start", TPropEditorKind::ekTime, "0730", "07:30", TNextSave::Exit}),
    [](const ::testing::TestParamInfo<TEscapeRow> &aInfo) { return std::string(aInfo.param.Name); });

} // namespace
} // namespace qeltprogram
