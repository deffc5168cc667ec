// The inspector's presenter and the editors' value logic on the property objects of a real
// addressable panel: which editor a row gets, value round trips through each editor kind, refused
// values keeping every object's old value, Escape restoring, row movement and multi-object showing.
#include "InspectorFixture.h"

#include "devices/PropDetector.h"
#include "foundation/QeltError.h"
#include "property_model/PropertyKAVLink.h"
#include "property_model/PropertyKAVPanel.h"

namespace qelttest {
QELT_PROP_DEFINE(TPropNote); // the fixture's memo object, shared with the window tests
}

using namespace qelttest;

namespace {

// An object whose setter refuses every value while Refuse is set.
class TPropRefusing : public TPropBase
{
    QELT_PROP_CLASS(TPropRefusing)
public:
    explicit TPropRefusing(QObject *aOwner = nullptr) : TPropBase(aOwner) {}
    QELT_PUBLISHED_RW(qint32, Count);
    bool Refuse = false;

private:
    qint32 ReadCount() const { return fCount; }
    void WriteCount(qint32 aValue)
    {
        if (Refuse)
            throw EQeltError(QStringLiteral("refused"));
        fCount = aValue;
    }
    qint32 fCount = 0;
};
QELT_PROP_DEFINE(TPropRefusing);

// Types aText into the editor as keys do: each character through KeyPress, the text, then KeyUp.
void Type(TPropEditorModel &aEditor, const QString &aText)
{
    for (QChar c : aText) {
        const char16_t typed = aEditor.KeyPress(c.unicode());
        if (typed)
            aEditor.SetText(aEditor.Text() + QChar(typed));
        aEditor.KeyUp(0);
    }
}

void Retype(TPropEditorModel &aEditor, const QString &aText)
{
    aEditor.SetText(QString());
    Type(aEditor, aText);
}

} // namespace

TEST_F(InspectorTest, EditorKindByBaseType)
{
    Model->SetProp(&Account());
    Account().SetSecure_Communication(Yes); // shows Encryption_Key
    const struct
    {
        const char *Name;
        TPropEditorKind Kind;
    } cases[] = {
        {"TCP_IP_Port", TPropEditorKind::ekInteger}, {"Receiver_Account_Code", TPropEditorKind::ekHex},
        {"Encryption_Key", TPropEditorKind::ekHex},  {"Secure_Communication", TPropEditorKind::ekEnum},
        {"Account_ID", TPropEditorKind::ekInteger},  {"IP1", TPropEditorKind::ekNone}, // IP frame: not yet
    };
    for (const auto &c : cases) {
        Select(QString::fromLatin1(c.Name));
        EXPECT_EQ(Model->ActiveEditor(), c.Kind) << c.Name;
    }
    // A key row is masked, drawn as "*" per character, and has the reveal button.
    Account().SetEncryption_Key(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    Select(QStringLiteral("Encryption_Key"));
    EXPECT_TRUE(Model->HexEditor().Masked());
    EXPECT_EQ(Model->HexEditor().PasswordChar(), u'*');
    EXPECT_TRUE(Model->HideShowVisible());
    EXPECT_EQ(Model->RowText(RowOf(QStringLiteral("Encryption_Key"))), QString(32, u'*'));
    Model->ToggleKeyMask();
    EXPECT_EQ(Model->HideShowImage(), 1);
    EXPECT_TRUE(Model->HexEditor().PasswordChar().isNull());
    Model->EditorLeft(TPropEditorKind::ekHex); // leaving masks it again
    EXPECT_EQ(Model->HexEditor().PasswordChar(), u'*');
    EXPECT_EQ(Model->HideShowImage(), 0);
    // A disabled row gets no editor.
    Account().Disable(QStringLiteral("TCP_IP_Port"));
    Select(QStringLiteral("TCP_IP_Port"));
    EXPECT_EQ(Model->ActiveEditor(), TPropEditorKind::ekNone);
}

TEST_F(InspectorTest, IntegerOutOfRangeRestoresEveryObject)
{
    Account(1).SetResponse_Time(30);
    Account(2).SetResponse_Time(40);
    Model->SetProp(&Account(1));
    ASSERT_TRUE(Model->AddProp(&Account(2)));
    TPropEditorModel &editor = Select(QStringLiteral("Response_Time"));
    ASSERT_EQ(Model->ActiveEditor(), TPropEditorKind::ekInteger);
    Retype(editor, QStringLiteral("301"));
    EXPECT_EQ(Account(2).GetResponse_Time(), 301); // every key release writes
    editor.Leave();
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0], Account(1).ErrorStr(QStringLiteral("Response_Time"), MaxVal));
    EXPECT_EQ(Account(1).GetResponse_Time(), 30);
    EXPECT_EQ(Account(2).GetResponse_Time(), 40);
    EXPECT_EQ(editor.Text(), "30");

    // Empty or not a number: restored without a message. A good value reaches both.
    const struct
    {
        const char *Typed;
        int First, Second;
        int Messages;
    } cases[] = {{"", 30, 40, 1}, {"abc", 30, 40, 1}, {"0", 30, 40, 2}, {"120", 120, 120, 2}};
    for (const auto &c : cases) {
        Select(QStringLiteral("Response_Time"));
        editor.SetText(QString::fromLatin1(c.Typed));
        editor.Leave();
        EXPECT_EQ(Account(1).GetResponse_Time(), c.First) << c.Typed;
        EXPECT_EQ(Account(2).GetResponse_Time(), c.Second) << c.Typed;
        EXPECT_EQ(Shown.size(), c.Messages) << c.Typed;
    }
}

TEST_F(InspectorTest, IntegerKeysAndEscape)
{
    Account().SetTCP_IP_Port(5000);
    Model->SetProp(&Account());
    TPropEditorModel &editor = Select(QStringLiteral("TCP_IP_Port"));
    TCountedBeeps beeps;
    EXPECT_EQ(editor.KeyPress(u'-'), 0); // no sign
    EXPECT_EQ(editor.KeyPress(kKeyTab), 0);
    EXPECT_EQ(beeps.Count, 1);
    Retype(editor, QStringLiteral("6000"));
    EXPECT_EQ(Account().GetTCP_IP_Port(), 6000);
    editor.KeyDown(Qt::Key_Escape, false);
    EXPECT_EQ(Account().GetTCP_IP_Port(), 5000);
    EXPECT_EQ(editor.Text(), "5000");
    // The panel's own port: the message and the old value.
    Model->IsDuplicatePort = [](TPropEditorModel &aSender) { return aSender.Text() == "4000" ? 1 : 0; };
    TPropEditorModel &again = Select(QStringLiteral("TCP_IP_Port"));
    Retype(again, QStringLiteral("4000"));
    again.Leave();
    EXPECT_EQ(Prompt.Errors, QStringList{"Port conflicts with Panel's port - should be unique"});
    EXPECT_EQ(Account().GetTCP_IP_Port(), 5000);
}

TEST_F(InspectorTest, HexKeyLengthCaseAndAccountCode)
{
    Account().SetSecure_Communication(Yes);
    const QString key = QStringLiteral("00112233445566778899AABBCCDDEEFF");
    Account().SetEncryption_Key(key);
    Model->SetProp(&Account());
    TPropEditorModel &editor = Select(QStringLiteral("Encryption_Key"));
    Retype(editor, QStringLiteral("ab"));
    EXPECT_EQ(editor.Text(), "AB");
    Retype(editor, QString(31, u'1'));
    editor.Leave();
    EXPECT_EQ(Shown, QStringList{Account().ErrorStr(QStringLiteral("Encryption_Key"), Len)});
    EXPECT_EQ(Account().GetEncryption_Key(), key);
    Select(QStringLiteral("Encryption_Key"));
    Retype(editor, QString(32, u'f'));
    editor.Leave();
    EXPECT_EQ(Account().GetEncryption_Key(), QString(32, u'F'));
    // Copy and paste keys are refused on a masked key, silently.
    TCountedBeeps beeps;
    EXPECT_EQ(editor.KeyPress(kKeyCtrlC), 0);
    EXPECT_EQ(editor.KeyPress(kKeyCtrlV), 0);
    EXPECT_EQ(beeps.Count, 0);
    // A pasted text with other characters: restored without a message.
    Select(QStringLiteral("Encryption_Key"));
    editor.SetText(QString(31, u'A') + u'G');
    editor.Leave();
    EXPECT_EQ(Account().GetEncryption_Key(), QString(32, u'F'));
    EXPECT_EQ(Shown.size(), 1);

    const struct
    {
        const char *Typed, *Stored;
    } codes[] = {{"123", "0000000123"}, {"ABCDEF1234", "ABCDEF1234"}};
    for (const auto &c : codes) {
        Account().SetReceiver_Account_Code(QStringLiteral("1234567890"));
        TPropEditorModel &code = Select(QStringLiteral("Receiver_Account_Code"));
        Retype(code, QString::fromLatin1(c.Typed));
        code.Leave();
        EXPECT_EQ(Account().GetReceiver_Account_Code(), c.Stored) << c.Typed;
    }
}

TEST(SerialNumber, CheckDigit)
{
    const struct
    {
        const char *Serial;
        int Digit;
    } cases[] = {{"123456789", 5}, {"000000000", 0}, {"999999999", 9}, {"12345678", 0}, {"1100000001", 6}};
    // 1·3+2+3·3+4+5·3+6+7·3+8+9·3 = 95 → 10 − 5; 9·19 = 171 → 10 − 1; 3+1 = 4 → 10 − 4.
    for (const auto &c : cases)
        EXPECT_EQ(SerialCheckDigit(QString::fromLatin1(c.Serial)), c.Digit) << c.Serial;
    EXPECT_TRUE(SerialCheckDigitValid(QStringLiteral("1234567895")));
    EXPECT_FALSE(SerialCheckDigitValid(QStringLiteral("1234567894")));
    EXPECT_FALSE(SerialCheckDigitValid(QStringLiteral("123456789")));
    EXPECT_TRUE(SerialCheckDigitValid(QStringLiteral("0000000000")));
}

TEST_F(InspectorTest, SerialNumberRefusedAndKept)
{
    TPropDevice *device = Panel->GetDevice(1, 0);
    ASSERT_TRUE(device);
    const QString old = device->GetSerial_Number();
    Model->SetProp(device);
    TPropEditorModel &editor = Select(QStringLiteral("Serial_Number"));
    ASSERT_EQ(Model->ActiveEditor(), TPropEditorKind::ekSerialNumber);
    Retype(editor, QStringLiteral("1234567894")); // wrong check digit
    editor.Leave();
    EXPECT_EQ(Shown, QStringList{device->ErrorStr(QStringLiteral("Serial_Number"), NoValid)});
    EXPECT_EQ(device->GetSerial_Number(), old);
    Retype(editor, QStringLiteral("12345"));
    editor.Leave();
    EXPECT_EQ(Shown.last(), device->ErrorStr(QStringLiteral("Serial_Number"), Len));
    EXPECT_EQ(device->GetSerial_Number(), old);
}

TEST(MemoEditor, LinesRoundTrip)
{
    EXPECT_EQ(TPropMemoEditorModel::ValueToLines(QStringLiteral("a&#13;&#10;b&#13;&#10;")),
              (QStringList{"a", "b"}));
    EXPECT_EQ(TPropMemoEditorModel::ValueToLines(QString()), QStringList());
    EXPECT_EQ(TPropMemoEditorModel::LinesToValue({"a", "b"}), "a&#13;&#10;b&#13;&#10;");
}

TEST_F(InspectorTest, MemoDialogWritesOnOkOnly)
{
    auto note = std::make_unique<TPropNote>();
    TPropNote *device = note.get();
    device->SetPropValue(QStringLiteral("Comment"), QStringLiteral("one&#13;&#10;"));
    Model->SetProp(device);
    Select(QStringLiteral("Comment"));
    ASSERT_EQ(Model->ActiveEditor(), TPropEditorKind::ekMemo);
    EXPECT_EQ(Model->MemoEditor().Text(), "(Memo)");
    EXPECT_TRUE(Model->ButtonInvokeVisible());
    QStringList seen;
    bool ok = false;
    Model->MemoEditor().RunDialog = [&](const QString &, QStringList &aLines) {
        seen = aLines;
        aLines = QStringList{"first", "second"};
        return ok;
    };
    Model->Invoke();
    EXPECT_EQ(seen, QStringList{"one"});
    EXPECT_EQ(device->GetPropValue(QStringLiteral("Comment")), "one&#13;&#10;");
    ok = true;
    Model->Invoke();
    EXPECT_EQ(device->GetPropValue(QStringLiteral("Comment")), "first&#13;&#10;second&#13;&#10;");
}

TEST_F(InspectorTest, FewerLoopsAskedAndRefused)
{
    TPropKAVPanel *group = Panel->GetPropPanel();
    Model->SetProp(group);
    Select(QStringLiteral("Number_of_Loops"));
    ASSERT_EQ(Model->ActiveEditor(), TPropEditorKind::ekEnum);
    TPropEnumEditorModel &list = Model->EnumEditor();
    const int old = list.ItemIndex();
    ASSERT_GT(old, 0);
    Prompt.Answers = {TPromptAnswer::paNo};
    list.Select(0);
    ASSERT_EQ(Prompt.Asked.size(), 1);
    EXPECT_TRUE(Prompt.Asked[0].startsWith("Configured data on the loops removed"));
    EXPECT_EQ(list.ItemIndex(), old);
    EXPECT_EQ(group->GetNumber_of_Loops(), nl2);
    // More loops: nothing asked; Yes to fewer: written.
    Prompt.Answers = {TPromptAnswer::paYes};
    list.Select(0);
    EXPECT_EQ(group->GetNumber_of_Loops(), nl1);
}

// The COM port row names the port stored, marked while its device is absent; the list keeps it
// offered then, offers "No Active COM Port" while no port is chosen (the ports present after it) or
// none is present, and choosing is the only way the port changes.
TEST_F(InspectorTest, TheComPortRowNamesThePortStoredPresentOrNot)
{
    QStringList present;
    Services.ActiveCOMPorts = [&present] { return present; };
    Model = std::make_unique<TObjectInspectorModel>(Help, Prompt, Services);
    TPropKAVComPort &group = *Panel->GetPropComPort();
    const QString none = QStringLiteral("No Active COM Port");
    struct TCase
    {
        const char *What;
        TComPort Stored;
        QStringList Present;
        QString Row;
        QStringList Items;
    };
    const TCase cases[] = {
        {"present", TComPort(3), {"COM1", "COM3"}, "COM3", {"COM1", "COM3"}},
        {"absent", TComPort(3), {"COM1", "COM4"}, "COM3 (not present)", {"COM1", "COM3 (not present)", "COM4"}},
        {"absent, nothing present", TComPort(3), {}, "COM3 (not present)", {none, "COM3 (not present)"}},
        {"none chosen", No_Active_ComPort, {"COM2", "COM1"}, none, {none, "COM1", "COM2"}},
        {"none chosen, nothing present", No_Active_ComPort, {}, none, {none}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        present = c.Present;
        group.SetCom_Port_Number(c.Stored);
        Model->SetProp(&group);
        EXPECT_EQ(Model->RowText(RowOf(QStringLiteral("Com_Port_Number"))), c.Row);
        Select(QStringLiteral("Com_Port_Number"));
        ASSERT_EQ(Model->ActiveEditor(), TPropEditorKind::ekEnum);
        TPropEnumEditorModel &list = Model->EnumEditor();
        QStringList items;
        for (const TEnumItem &item : list.Items())
            items << item.Text;
        EXPECT_EQ(items, c.Items);
        EXPECT_EQ(list.Text(), c.Row);
        EXPECT_EQ(list.Items().value(list.ItemIndex()).Text, c.Row);
        EXPECT_EQ(group.GetCom_Port_Number(), c.Stored) << "shown, not stored";
        Model->SetProp(nullptr);
    }
    // The absent port chosen again stays; another one chosen is stored.
    present = {"COM1"};
    group.SetCom_Port_Number(TComPort(3));
    Model->SetProp(&group);
    Select(QStringLiteral("Com_Port_Number"));
    TPropEnumEditorModel &list = Model->EnumEditor();
    list.Select(1);
    EXPECT_EQ(group.GetCom_Port_Number(), TComPort(3));
    list.Select(0);
    EXPECT_EQ(group.GetCom_Port_Number(), COM1);
    EXPECT_EQ(Model->RowText(RowOf(QStringLiteral("Com_Port_Number"))), "COM1");
}

// The descriptor names the object whose rows show, wherever the sorted names put it (a list of
// events shows the first of the list, not the alphabetically first).
TEST_F(InspectorTest, TheDescriptorNamesTheShownObject)
{
    TPropRefusing alarm, power;
    alarm.SetName("Event Alarm");
    power.SetName("Event AC Power");
    Model->SetProp(&alarm);
    ASSERT_TRUE(Model->AddProp(&power));
    EXPECT_EQ(Model->ObjectDescItems(), (QStringList{"Event AC Power", "Event Alarm"}));
    EXPECT_EQ(Model->ObjectDescItems().value(Model->ObjectDescIndex()), "Event Alarm");
    Model->SetProp(nullptr);
    EXPECT_EQ(Model->ObjectDescIndex(), -1);
}

TEST_F(InspectorTest, ThreeObjectsOneRefusing)
{
    TPropRefusing a, b, c;
    a.SetName("A");
    b.SetName("B");
    c.SetName("C");
    a.SetCount(1);
    b.SetCount(2);
    c.SetCount(3);
    Model->SetProp(&a);
    ASSERT_TRUE(Model->AddProp(&b));
    ASSERT_TRUE(Model->AddProp(&c));
    EXPECT_EQ(Model->ObjectDescItems(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(Model->ObjectDescIndex(), 0);
    b.Refuse = true;
    TPropEditorModel &editor = Select(QStringLiteral("Count"));
    Retype(editor, QStringLiteral("9"));
    editor.Leave();
    EXPECT_EQ(a.GetCount(), 9);
    EXPECT_EQ(b.GetCount(), 2);
    EXPECT_EQ(c.GetCount(), 9);
    // Escape at key down gives every object its old value.
    editor.KeyDown(Qt::Key_Escape, false);
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(c.GetCount(), 3);
}

TEST_F(InspectorTest, MovementBeepsAtBothEnds)
{
    Model->SetProp(&Account());
    TCountedBeeps beeps;
    Model->SelectCell(0);
    Model->MoveUp();
    EXPECT_EQ(Model->Row(), 0);
    EXPECT_EQ(beeps.Count, 1);
    Model->SelectCell(Model->PropCount() - 1);
    Model->MoveDown();
    EXPECT_EQ(Model->Row(), Model->PropCount() - 1);
    EXPECT_EQ(beeps.Count, 2);
    Model->MoveUp();
    EXPECT_EQ(Model->Row(), Model->PropCount() - 2);
    EXPECT_EQ(beeps.Count, 2);
}

TEST_F(InspectorTest, AddPropRules)
{
    TPropRefusing other;
    other.SetName(Account(2).Name() + "x");
    Model->SetProp(&Account(1));
    EXPECT_FALSE(Model->AddProp(&Account(1))); // same component name
    EXPECT_FALSE(Model->AddProp(&other));      // another class
    Model->AllowSameClass = true;
    const QStringList before = Account(1).PropNames();
    EXPECT_TRUE(Model->AddProp(&other));
    EXPECT_EQ(Model->PropCount(), 0); // no visible name in common
    Model->SetProp(nullptr);          // the hidden names come back
    EXPECT_EQ(Account(1).PropNames(), before);
    EXPECT_TRUE(Model->ObjectDescItems().isEmpty());
    // Without an object the inspector is empty; an unknown name reads empty, never raises.
    EXPECT_EQ(Model->RowText(0), QString());
    EXPECT_EQ(Model->GetPropName(3), QString());
}

TEST_F(InspectorTest, ValidateValuesFlushesAndAnswersTrue)
{
    Account().SetResponse_Time(30);
    Model->SetProp(&Account());
    TPropEditorModel &editor = Select(QStringLiteral("Response_Time"));
    editor.SetText(QStringLiteral("999"));
    EXPECT_TRUE(Model->ValidateValues());
    EXPECT_EQ(Account().GetResponse_Time(), 30);
    EXPECT_EQ(Shown.size(), 1);
    // Help of the selected row went to the help pane.
    EXPECT_FALSE(Help.Topics.isEmpty());
}

// The help of a row is the help pane's base joined to the shown object's page for that property;
// the program's file-naming object is not read (the test installs none).
TEST_F(InspectorTest, RowHelpIsThePanesBaseAndThePropertysPage)
{
    ASSERT_EQ(KAVFiles, nullptr);
    Model->SetProp(&Account());
    Select(QStringLiteral("Response_Time"));
    ASSERT_FALSE(Help.Topics.isEmpty());
    EXPECT_EQ(Help.Topics.last(), Help.Base + Account().HelpFileName(QStringLiteral("Response_Time")));
}

// The rows follow the shown object's visible names: an object of a document is heard through the
// document, its own handler left as the owner set it; an object outside any document through its
// handler, given back when the inspector lets go.
TEST_F(InspectorTest, RowsFollowTheVisibleNames)
{
    TPropKAVIPAccount &account = Account();
    int ownerCalls = 0;
    account.OnVisibleUpdate = [&](TPropBase *) { ++ownerCalls; };
    Model->SetProp(&account);
    const int before = Model->PropCount();
    ASSERT_GT(before, 1);
    const QString first = Model->GetPropName(0);
    account.Hidden(first);
    EXPECT_EQ(Model->PropCount(), before - 1);
    EXPECT_EQ(ownerCalls, 1);
    Model->SetProp(nullptr);
    account.Show(first, true);
    EXPECT_EQ(ownerCalls, 2);
    EXPECT_EQ(Model->PropCount(), 0);

    TPropRefusing loose;
    Model->SetProp(&loose);
    ASSERT_EQ(Model->PropCount(), 1);
    loose.Hidden(QStringLiteral("Count"));
    EXPECT_EQ(Model->PropCount(), 0);
    Model->SetProp(nullptr);
    EXPECT_FALSE(loose.OnVisibleUpdate);
}

TEST_F(InspectorTest, NameFilterAndOwnerCheck)
{
    TPropNameEditorModel name;
    TCountedBeeps beeps;
    const struct
    {
        char16_t Key, Typed;
    } keys[] = {{u' ', u'_'}, {u'/', 0}, {u'!', 0},  {u'-', u'-'}, {u'=', u'='}, {u'[', u'['},
                {u'a', u'a'}, {u'~', 0}, {u'\\', 0}, {u'^', 0},    {u'`', u'`'}, {u'>', 0}};
    for (const auto &k : keys)
        EXPECT_EQ(name.KeyPress(k.Key), k.Typed) << char(k.Key);
    EXPECT_EQ(beeps.Count, 0);
    EXPECT_EQ(name.FilterText(QStringLiteral("My Panel/2\n")), "My_Panel2");
}

// Return (or Enter) in a name takes it as leaving the field does: the owner decides once, a refused
// name goes back to the last one taken, and leaving the field afterwards asks nothing again.
TEST_F(InspectorTest, ReturnInANameTakesItAsLeavingTheFieldDoes)
{
    TPropNote note;
    note.SetPropValue(u"Comment", QStringLiteral("LOBBY"));
    TPropNameEditorModel name;
    QStringList asked;
    bool accept = true;
    name.OnExitName = [&](QString &aOld, QString &aNew) {
        asked << aOld + QLatin1Char('>') + aNew;
        return accept;
    };
    name.SetProp(&note, QStringLiteral("Comment"));
    Retype(name, QStringLiteral("HALL"));
    name.KeyUp(Qt::Key_Return);
    EXPECT_EQ(asked, QStringList{"LOBBY>HALL"});
    name.Leave();
    EXPECT_EQ(asked.size(), 1);

    accept = false;
    Retype(name, QStringLiteral("ROOF"));
    name.KeyUp(Qt::Key_Enter);
    EXPECT_EQ(asked.value(1), "HALL>ROOF");
    EXPECT_EQ(note.GetPropValue(u"Comment"), "HALL");
    EXPECT_EQ(name.Text(), "HALL");
    name.Leave();
    EXPECT_EQ(asked.size(), 2);
}
