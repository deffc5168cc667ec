// An edit left open in the inspector across a conventional read (the PLMC on its serial line) and
// what the user does afterwards. The read answered Yes replaces what the editor edits: the window
// shows what was read, and nothing after the answer writes the text typed before it (a read taken
// in used to come back partly undone: the editor kept showing the old text, and leaving the panel
// wrote it, with a new time of last save, over the read). Answered No, or ended short, the panel goes
// back to the copy made before the read, which took the edit in first: the edit stays, on show and
// in the file. Each row ends with what the inspector shows equal to what the file holds.
#include "ConvProgramBench.h"

#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "panels/PLMPanel.h"
#include "property_model/PropertyPLM.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <ostream>

namespace qeltprogram {
namespace {

// The operation run with the edit open: a read answered Yes or No or ended short (its put-back), a
// write, a report (the panel's history).
enum class TReadEnd { Yes, No, EndedShort, Write, History };
// What the user does after the read: a key in the editor left open (or where the focus is once it
// has closed), or a click elsewhere (another node).
enum class TAfterRead { Escape, Enter, Tab, ClickElsewhere };

struct TReadRow
{
    const char *Name;
    TReadEnd End;
    TAfterRead After;
    const char *Node; // under the panel: none, or "IDC 1"
    const char *Prop;
    const char *OnPanel; // written to the panel before the read (what a read brings back)
    const char *Typed;   // typed afterwards and left open
    bool Tab;            // Tab pressed after typing (the value taken, the editor left open)
    bool Refused;        // the value typed is out of range: refused as the operation starts
};

void PrintTo(const TReadRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class OpenEditAcrossReadTest : public ConvPanelsProgramTest, public ::testing::WithParamInterface<TReadRow>
{
protected:
    QStringList NodePath() const
    {
        QStringList path{"Alpha", kPLM};
        if (*GetParam().Node)
            path << "IDCs" << QString::fromLatin1(GetParam().Node);
        return path;
    }
    QString Prop() const { return QString::fromLatin1(GetParam().Prop); }
    // A list row: its values are chosen from the list, and shown by their display texts.
    bool Choice() const { return Prop() == QLatin1String("Disable_Lockout"); }
    QString Shown(const QString &aValue) const
    {
        auto *plm = dynamic_cast<TPLMPanel *>(Model().Panel());
        return Choice() && plm && plm->PropPanel() ? plm->PropPanel()->DisplayValue(Prop(), aValue) : aValue;
    }
    // The row's value set as the user sets it: typed over it, or its item chosen from the list; the
    // editor left open.
    void SetRow(const QString &aValue)
    {
        if (!Choice()) {
            ASSERT_NO_FATAL_FAILURE(EditRow(Prop(), aValue, TRowEnd::LeftOpen));
            return;
        }
        ASSERT_NO_FATAL_FAILURE(EditRow(Prop(), QString(), TRowEnd::LeftOpen));
        auto *list = qobject_cast<QComboBox *>(Inspector().EditorWidget(TPropEditorKind::ekEnum));
        ASSERT_TRUE(list && list->isVisible());
        const int index = list->findText(Shown(aValue));
        ASSERT_GE(index, 0) << Shown(aValue).toStdString();
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    }
    // The value of the row in the open panel.
    QString InMemory() const
    {
        auto *panel = dynamic_cast<TConvLinkPanel *>(Model().Panel());
        if (!panel)
            return QString();
        return *GetParam().Node ? panel->Value(TConvGroup::IDCZone, 1, Prop())
                                : panel->Value(TConvGroup::Panel, 0, Prop());
    }
    // The row's text as the inspector shows it, and the editor's over it while it is open.
    QString OnShow() const
    {
        TFormObjectInspector &inspector = Inspector();
        if (QWidget *editor = inspector.EditorWidget(inspector.Model().ActiveEditor());
            editor && editor->isVisible()) {
            if (auto *edit = qobject_cast<QLineEdit *>(editor))
                return edit->text();
            if (auto *list = qobject_cast<QComboBox *>(editor))
                return list->currentText();
        }
        return RowText(Prop());
    }
    QWidget *OpenEditor() const
    {
        TFormObjectInspector &inspector = Inspector();
        QWidget *editor = inspector.EditorWidget(inspector.Model().ActiveEditor());
        return editor && editor->isVisible() ? editor : nullptr;
    }
    // Leaves the panel for the project and shows the row again: what the inspector shows then is
    // what the panel's file holds.
    QString ShownAfterLeaving()
    {
        ClickNode({"Alpha"});
        ClickNode(NodePath());
        return RowText(Prop());
    }
};

TEST_P(OpenEditAcrossReadTest, EndsWithWhatIsShownSaved)
{
    const TReadRow &row = GetParam();
    ConvLinkTimings().ReplyTimeOut = 1000;
    Serve(PLMC, sim::TTransport::Pty, 2);
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    ASSERT_NO_FATAL_FAILURE(ClickNode(NodePath()));
    ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));
    ASSERT_NO_FATAL_FAILURE(ClickNode(NodePath()));
    ASSERT_NO_FATAL_FAILURE(SetRow(QString::fromLatin1(row.OnPanel)));
    Menu({"Communication", "Write to Panel"});
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite(kPLM));
    ASSERT_NO_FATAL_FAILURE(ClickNode(NodePath()));
    const QString onPanel = InMemory();
    ASSERT_EQ(onPanel, QString::fromLatin1(row.OnPanel));
    ASSERT_EQ(RowText(Prop()), Shown(onPanel));
    // The edit, left open: Tab in the editor takes the value and keeps the editor open; without it
    // the operation takes it in as it starts.
    ASSERT_NO_FATAL_FAILURE(SetRow(QString::fromLatin1(row.Typed)));
    ASSERT_NE(OpenEditor(), nullptr);
    if (row.Tab) {
        QTest::keyClick(OpenEditor(), Qt::Key_Tab);
        ASSERT_NE(OpenEditor(), nullptr) << "Tab closed the editor";
    }
    ASSERT_EQ(InMemory(), QString::fromLatin1(row.Typed)) << "the edit did not reach the panel";
    const QString typed = row.Refused ? onPanel : InMemory();

    Answers().TakeBoxes();
    QString report;
    switch (row.End) {
    case TReadEnd::EndedShort:
        Sims[PLMC]->AddFault({sim::TConvFaultKind::Nak, 2, Sims[PLMC]->RequestCount() + 5});
        Menu({"Communication", "Read from Panel"});
        ASSERT_TRUE(WaitUntil([&] { return CommLog().contains("Read from panel failed."); }, kGuardMs))
            << CommLog().toStdString();
        break;
    case TReadEnd::Yes:
    case TReadEnd::No:
        ASSERT_NO_FATAL_FAILURE(
            ReadAnswered(row.End == TReadEnd::Yes ? QMessageBox::Yes : QMessageBox::No, report));
        break;
    case TReadEnd::Write:
        Menu({"Communication", "Write to Panel"});
        ASSERT_NO_FATAL_FAILURE(WaitForTheWrite(kPLM));
        break;
    case TReadEnd::History: ASSERT_NO_FATAL_FAILURE(ReadHistory(report)); break;
    }
    ASSERT_TRUE(Settle());
    if (row.Refused) {
        EXPECT_FALSE(Answers().Boxes.filter("AC Fail Delay").isEmpty()) << Answers().Boxes.join('|').toStdString();
    }
    // Yes takes the panel's value (a zone's text as the panel holds it, blank-padded); the other
    // operations keep the edit (a refused one the old value).
    const QString expected = row.End == TReadEnd::Yes ? InMemory() : typed;
    EXPECT_EQ(expected.trimmed(), row.End == TReadEnd::Yes ? onPanel : typed);
    if (Inspector().isVisible()) {
        EXPECT_EQ(OnShow(), Shown(expected)) << "the inspector shows another value than the panel holds";
    }
    const QByteArray afterRead = ReadFile(PanelFile(kPLM));

    switch (row.After) {
    case TAfterRead::Escape:
    case TAfterRead::Enter:
    case TAfterRead::Tab: {
        const Qt::Key key = row.After == TAfterRead::Escape  ? Qt::Key_Escape
                            : row.After == TAfterRead::Enter ? Qt::Key_Return
                                                             : Qt::Key_Tab;
        QWidget *editor = OpenEditor();
        QWidget *target = editor ? editor : QApplication::focusWidget();
        if (target)
            QTest::keyClick(target, key);
        DrainEvents();
        EXPECT_EQ(InMemory(), expected) << "the key changed the panel";
        if (Inspector().isVisible()) {
            EXPECT_EQ(OnShow(), Shown(expected));
        }
        break;
    }
    case TAfterRead::ClickElsewhere: break;
    }
    // Leaving the panel writes nothing more; shown again, the row shows what the file holds.
    EXPECT_EQ(ShownAfterLeaving(), Shown(expected)) << "the file does not hold what the window showed";
    if (row.End != TReadEnd::EndedShort) {
        EXPECT_EQ(ReadFile(PanelFile(kPLM)), afterRead) << "leaving the panel wrote it again after the operation";
    }
    const QByteArray left = ReadFile(PanelFile(kPLM));
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ReadFile(PanelFile(kPLM)), left) << "Exit wrote the panel again";
}

INSTANTIATE_TEST_SUITE_P(
    Reads, OpenEditAcrossReadTest,
    ::testing::Values(
        TReadRow{"NumberYesEscape", TReadEnd::Yes, TAfterRead::Escape, "", "AC_Fail_Delay", "5", "9", true, false},
        TReadRow{"NumberYesTab", TReadEnd::Yes, TAfterRead::Tab, "", "AC_Fail_Delay", "5", "9", true, false},
        TReadRow{"NumberYesClickElsewhere", TReadEnd::Yes, TAfterRead::ClickElsewhere, "", "AC_Fail_Delay", "5",
                 "9", false, false},
        TReadRow{"NumberNoEscape", TReadEnd::No, TAfterRead::Escape, "", "AC_Fail_Delay", "5", "9", true, false},
        TReadRow{"RefusedNumberNoEnter", TReadEnd::No, TAfterRead::Enter, "", "AC_Fail_Delay", "5", "99", false,
                 true},
        TReadRow{"NumberEndedShortEnter", TReadEnd::EndedShort, TAfterRead::Enter, "", "AC_Fail_Delay", "5", "9",
                 true, false},
        TReadRow{"RefusedNumberWriteEscape", TReadEnd::Write, TAfterRead::Escape, "", "AC_Fail_Delay", "5", "99",
                 false, true},
        TReadRow{"NumberHistoryEscape", TReadEnd::History, TAfterRead::Escape, "", "AC_Fail_Delay", "5", "9",
                 false, false},
        TReadRow{"ChoiceYesEscape", TReadEnd::Yes, TAfterRead::Escape, "", "Disable_Lockout", "loIDC_NAC", "loAll",
                 false, false},
        TReadRow{"ChoiceNoTab", TReadEnd::No, TAfterRead::Tab, "", "Disable_Lockout", "loIDC_NAC", "loAll", true,
                 false},
        TReadRow{"ZoneTextYesEnter", TReadEnd::Yes, TAfterRead::Enter, "IDC 1", "Description", "Lobby", "Stairs",
                 false, false},
        TReadRow{"ZoneTextYesEscape", TReadEnd::Yes, TAfterRead::Escape, "IDC 1", "Description", "Lobby", "Stairs",
                 true, false},
        TReadRow{"ZoneTextNoClickElsewhere", TReadEnd::No, TAfterRead::ClickElsewhere, "IDC 1", "Description",
                 "Lobby", "Stairs", false, false},
        TReadRow{"ZoneTextEndedShortEscape", TReadEnd::EndedShort, TAfterRead::Escape, "IDC 1", "Description",
                 "Lobby", "Stairs", false, false}),
    [](const ::testing::TestParamInfo<TReadRow> &aInfo) { return std::string(aInfo.param.Name); });

} // namespace
} // namespace qeltprogram
