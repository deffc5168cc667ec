// An editor left open in the inspector while something else acts on the objects it edits, for
// every editor kind on a real addressable panel: the objects replaced behind it (a read taken in, a
// put-back) close it on what they now hold, whichever way it is left afterwards, and its text from
// before is never written; an edit taken in (a save, an operation starting) is what Escape then
// goes back to; a refused value taken in is told and the old value comes back.
#include "InspectorFixture.h"

#include "editors/PropListEditorModel.h"
#include "property_model/PropertyKAVIP.h"
#include "property_model/PropertyKAVPanel.h"

#include <ostream>

using namespace qelttest;

namespace {

enum class TOpenEditGroup { Panel, Contact, Account };

struct TOpenEditKindRow
{
    const char *Name;
    TPropEditorKind Kind;
    TOpenEditGroup Group;
    const char *Prop;
    const char *Before; // the value when the editor opens
    const char *Typed;  // the value the edit leaves in the object
    const char *Behind; // the value put in from behind the editor
};

void PrintTo(const TOpenEditKindRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

// The ways an open editor is left, each of which used to run its exit step over the objects.
enum class TOpenEditExit { TakeIn, Follow, FocusLeft, Flush, Deactivated, OtherObject };

class OpenEditKindTest : public InspectorTest, public ::testing::WithParamInterface<TOpenEditKindRow>
{
protected:
    TPropBase &Group() const
    {
        switch (GetParam().Group) {
        case TOpenEditGroup::Panel: return *Panel->GetPropPanel();
        case TOpenEditGroup::Contact: return *Panel->PropPanelContact();
        case TOpenEditGroup::Account: break;
        }
        return *Panel->GetPropKAVIPAccounts(1);
    }
    QString Value() const { return Group().GetPropValue(QString::fromLatin1(GetParam().Prop)); }
    // The row shown with its editor open over it, and the edit made as the keys or the list make it.
    TPropEditorModel &OpenWithEdit()
    {
        const TOpenEditKindRow &row = GetParam();
        Group().SetPropValue(QString::fromLatin1(row.Prop), QString::fromLatin1(row.Before));
        Model->SetProp(&Group());
        TPropEditorModel &editor = Select(QString::fromLatin1(row.Prop));
        EXPECT_EQ(Model->ActiveEditor(), row.Kind);
        Edit(editor, QString::fromLatin1(row.Typed));
        EXPECT_EQ(Value(), QString::fromLatin1(row.Typed)) << "the edit did not reach the object";
        return editor;
    }
    void Edit(TPropEditorModel &aEditor, const QString &aValue)
    {
        switch (GetParam().Kind) {
        case TPropEditorKind::ekEnum: {
            auto &list = static_cast<TPropEnumEditorModel &>(aEditor);
            const QString text = Group().DisplayValue(QString::fromLatin1(GetParam().Prop), aValue);
            for (int i = 0; i < list.Items().size(); ++i)
                if (list.Items()[i].Text == text)
                    list.Select(i);
            return;
        }
        case TPropEditorKind::ekTime:
            static_cast<TPropDateTimeEditorModel &>(aEditor).Change(
                QDateTime(QDate(1899, 12, 30), QTime::fromString(aValue, QStringLiteral("HH:mm"))));
            return;
        default: break;
        }
        aEditor.SetText(QString());
        for (QChar c : aValue) {
            if (const char16_t typed = aEditor.KeyPress(c.unicode()))
                aEditor.SetText(aEditor.Text() + QChar(typed));
            aEditor.KeyUp(0);
        }
    }
    // Escape as the window hands it on: its press, then its release.
    static void Escape(TPropEditorModel &aEditor)
    {
        if (!aEditor.KeyDown(Qt::Key_Escape, false))
            aEditor.KeyUp(Qt::Key_Escape);
    }
    void Leave(TOpenEditExit aExit)
    {
        switch (aExit) {
        case TOpenEditExit::TakeIn: EXPECT_TRUE(Model->ValidateEdit()); return;
        case TOpenEditExit::Follow:
            EXPECT_TRUE(Model->OpenEdit(TObjectInspectorModel::TOpenEdit::oeFollow));
            return;
        case TOpenEditExit::FocusLeft: Model->EditorLeft(GetParam().Kind); return;
        case TOpenEditExit::Flush: Model->ValidateValues(); return;
        case TOpenEditExit::Deactivated: Model->Deactivated(GetParam().Kind); return;
        case TOpenEditExit::OtherObject: Model->SetProp(Panel->GetPropKAVIPAccounts(2)); return;
        }
    }
};

TEST_P(OpenEditKindTest, ObjectsReplacedBehindItCloseItOnThemWhicheverWayItIsLeft)
{
    const TOpenEditKindRow &row = GetParam();
    const QString behind = QString::fromLatin1(row.Behind);
    for (TOpenEditExit exit : {TOpenEditExit::TakeIn, TOpenEditExit::Follow, TOpenEditExit::FocusLeft,
                               TOpenEditExit::Flush, TOpenEditExit::Deactivated, TOpenEditExit::OtherObject}) {
        SCOPED_TRACE(int(exit));
        OpenWithEdit();
        // Replaced behind the editor, as a read taken in or a put-back replaces a panel's values.
        Group().SetPropValue(QString::fromLatin1(row.Prop), behind);
        Leave(exit);
        EXPECT_EQ(Value(), behind) << "the text from before was written over the new value";
        EXPECT_EQ(Shown, QStringList());
        if (exit != TOpenEditExit::OtherObject) {
            EXPECT_EQ(Model->ActiveEditor(), TPropEditorKind::ekNone) << "the editor stayed open";
            // Nothing that comes later writes it either.
            Model->ValidateValues();
            Model->ShowEditors(false);
            EXPECT_EQ(Value(), behind);
            // Placed again, the editor shows the new value, and Escape goes back to it.
            TPropEditorModel &again = Select(QString::fromLatin1(row.Prop));
            Escape(again);
            EXPECT_EQ(Value(), behind);
        }
    }
}

TEST_P(OpenEditKindTest, AnEditTakenInIsWhatEscapeGoesBackTo)
{
    const TOpenEditKindRow &row = GetParam();
    TPropEditorModel &editor = OpenWithEdit();
    ASSERT_TRUE(Model->ValidateEdit());
    EXPECT_EQ(Model->ActiveEditor(), row.Kind) << "taking the edit in closed the editor";
    Escape(editor);
    EXPECT_EQ(Value(), QString::fromLatin1(row.Typed)) << "Escape brought back the value from before the edit";
    // An edit after the take-in goes back to the value taken in (where Escape goes back at all: a
    // list and the Contact ID digits have no Escape of their own).
    if (row.Kind != TPropEditorKind::ekEnum && row.Kind != TPropEditorKind::ekCID) {
        Edit(editor, QString::fromLatin1(row.Behind));
        Escape(editor);
        EXPECT_EQ(Value(), QString::fromLatin1(row.Typed));
    }
    Model->ValidateValues();
    EXPECT_EQ(Value(), QString::fromLatin1(row.Typed));
    EXPECT_EQ(Shown, QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OpenEditKindTest,
    ::testing::Values(TOpenEditKindRow{"Text", TPropEditorKind::ekString, TOpenEditGroup::Contact, "Contact_Name",
                                       "Ann", "Kim", "Lee"},
                      TOpenEditKindRow{"Number", TPropEditorKind::ekInteger, TOpenEditGroup::Account,
                                       "TCP_IP_Port", "5000", "6000", "7000"},
                      TOpenEditKindRow{"Hex", TPropEditorKind::ekHex, TOpenEditGroup::Panel, "Level_1_Password",
                                       "1111", "2222", "3333"},
                      TOpenEditKindRow{"ContactIdDigits", TPropEditorKind::ekCID, TOpenEditGroup::Panel,
                                       "Annunciator_Password", "1111", "2222", "3333"},
                      TOpenEditKindRow{"Choice", TPropEditorKind::ekEnum, TOpenEditGroup::Panel, "AC_Fail_Delay",
                                       "saOff", "sa1_hour", "sa2_hours"},
                      TOpenEditKindRow{"Time", TPropEditorKind::ekTime, TOpenEditGroup::Panel, "Day_Start",
                                       "06:00", "07:30", "08:15"}),
    [](const ::testing::TestParamInfo<TOpenEditKindRow> &aInfo) { return std::string(aInfo.param.Name); });

// A refused value taken in: told, the old value back in the object and the editor, and Escape
// keeps it.
TEST_F(InspectorTest, ARefusedValueTakenInIsToldAndTheOldValueStays)
{
    TPropKAVIPAccount &account = *Panel->GetPropKAVIPAccounts(1);
    account.SetTCP_IP_Port(5000);
    Model->SetProp(&account);
    TPropEditorModel &editor = Select(QStringLiteral("TCP_IP_Port"));
    editor.SetText(QStringLiteral("99999"));
    editor.KeyUp(0);
    ASSERT_EQ(account.GetTCP_IP_Port(), 99999); // each key release writes
    EXPECT_FALSE(Model->ValidateEdit());
    EXPECT_EQ(Shown, QStringList{account.ErrorStr(QStringLiteral("TCP_IP_Port"), MaxVal)});
    EXPECT_EQ(account.GetTCP_IP_Port(), 5000);
    EXPECT_EQ(editor.Text(), "5000");
    editor.KeyDown(Qt::Key_Escape, false);
    EXPECT_EQ(account.GetTCP_IP_Port(), 5000);
    // Taken in again with nothing typed: nothing to refuse.
    EXPECT_TRUE(Model->ValidateEdit());
}

// Several objects shown: one of them replaced behind the editor closes it on every object's own
// value; none takes the text from before.
TEST_F(InspectorTest, OneOfSeveralObjectsReplacedClosesTheEditorOnEachOnesValue)
{
    TPropKAVIPAccount &first = *Panel->GetPropKAVIPAccounts(1);
    TPropKAVIPAccount &second = *Panel->GetPropKAVIPAccounts(2);
    first.SetTCP_IP_Port(5000);
    second.SetTCP_IP_Port(5001);
    Model->SetProp(&first);
    ASSERT_TRUE(Model->AddProp(&second));
    TPropEditorModel &editor = Select(QStringLiteral("TCP_IP_Port"));
    editor.SetText(QStringLiteral("6000"));
    editor.KeyUp(0);
    ASSERT_EQ(second.GetTCP_IP_Port(), 6000);
    second.SetTCP_IP_Port(7000);
    Model->EditorLeft(TPropEditorKind::ekInteger);
    EXPECT_EQ(first.GetTCP_IP_Port(), 6000);
    EXPECT_EQ(second.GetTCP_IP_Port(), 7000);
    EXPECT_EQ(Model->ActiveEditor(), TPropEditorKind::ekNone);
}

// The IP frame's octets left open follow their objects as the editors do.
TEST_F(InspectorTest, TheIPFrameLeftOpenFollowsItsObjects)
{
    TPropKAVIPAccount &account = *Panel->GetPropKAVIPAccounts(1);
    account.SetPropValue(QStringLiteral("IP1"), QStringLiteral("10"));
    Model->SetProp(&account);
    Select(QStringLiteral("IP1"));
    ASSERT_TRUE(Model->IPFrameShown());
    TPropIntegerEditorModel &octet = Model->IPFrame().Octet(0);
    octet.SetText(QStringLiteral("11"));
    octet.KeyUp(0);
    ASSERT_EQ(account.GetPropValue(QStringLiteral("IP1")), "11");
    account.SetPropValue(QStringLiteral("IP1"), QStringLiteral("12"));
    EXPECT_TRUE(Model->ValidateEdit());
    EXPECT_FALSE(Model->IPFrameShown());
    EXPECT_EQ(account.GetPropValue(QStringLiteral("IP1")), "12");
    EXPECT_EQ(octet.Text(), "12");
}

// An editor left open over a panel's objects when that panel is closed and freed (its objects
// destroyed behind the editor): the next step of the inspector unbinds it instead of reading or
// writing them again, and the inspector goes on with another object.
TEST_F(InspectorTest, AnEditorWhoseObjectsWereDestroyedIsUnbound)
{
    TPropKAVIPAccount &account = Account();
    account.SetTCP_IP_Port(5000);
    Model->SetProp(&account);
    TPropEditorModel &editor = Select(QStringLiteral("TCP_IP_Port"));
    editor.SetText(QStringLiteral("6000"));
    editor.KeyUp(0);
    ASSERT_FALSE(editor.Props().isEmpty());
    Panel.reset(); // its panel closed: the account is gone
    EXPECT_TRUE(editor.ObjectsGone());
    EXPECT_TRUE(Model->OpenEdit(TObjectInspectorModel::TOpenEdit::oeFollow));
    EXPECT_TRUE(editor.Props().isEmpty()) << "the editor stayed bound to objects that were freed";
    EXPECT_EQ(Model->ActiveEditor(), TPropEditorKind::ekNone);
    Model->ValidateValues();
    TPropNote note;
    Model->SetProp(&note);
    EXPECT_GE(RowOf(QStringLiteral("Comment")), 0);
}

} // namespace
