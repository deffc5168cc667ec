// The inspector window by keys and clicks on a real addressable panel's IP account: typing into the
// editor over the value cell, Escape, leaving with a refused value, the masked key with its reveal
// button, refused copy and paste, the memo dialog, the window's keys and its refused close.
#include "InspectorFixture.h"

#include "devices/PropDevice.h"
#include "editors/forms/MemoForm.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "editors/forms/PropEditor.h"
#include "property_model/StatusComponent.h"
#include "foundation/Crypto.h"
#include "foundation/HelpAddress.h"
#include "foundation/XMLTemplates.h"
#include "panels/ConvPanel.h"
#include "panels/PanelReports.h"
#include "support/HelpPages.h"
#include "support/ScriptedDialogs.h"
#include "support/TestProjectFolder.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

using namespace qelttest;

namespace {

class InspectorFormTest : public InspectorTest
{
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        Address = std::make_unique<THelpAddress>(World.Files(), HelpDir());
        Form = std::make_unique<TFormObjectInspector>(*Address, Prompt, TInspectorServices{});
        Form->Model().OnShowError = [this](TPropEditorModel &, const QString &aMessage) { Shown << aMessage; };
        Form->show();
        Driver = std::make_unique<TFormDriver>(*Form);
    }
    // A click on the value cell of aName's row.
    void ClickRow(const QString &aName)
    {
        auto &grid = Driver->Find<QTableWidget>("DrawGridPropValue");
        int row = -1;
        for (int r = 0; r < Form->Model().PropCount() && row < 0; ++r)
            if (Form->Model().GetPropName(r) == aName)
                row = r;
        ASSERT_GE(row, 0) << aName.toStdString();
        grid.scrollToItem(grid.item(row, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid.visualItemRect(grid.item(row, 0)).center());
    }

    std::unique_ptr<THelpAddress> Address;
    std::unique_ptr<TFormObjectInspector> Form;
    std::unique_ptr<TFormDriver> Driver;
    TScriptedDialogRunner Dialogs;
};

} // namespace

TEST_F(InspectorFormTest, WindowAndEmptyState)
{
    EXPECT_EQ(Form->windowTitle(), "Properties");
    EXPECT_EQ(Form->minimumSize(), QSize(200, 300));
    EXPECT_EQ(Driver->Find("PnlObjectInspector").height(), 41);
    EXPECT_EQ(Driver->Find("pnlHelpDesc").height(), 19);
    EXPECT_EQ(Driver->Text("lblAdvisor"), "Help");
    QCloseEvent close;
    QApplication::sendEvent(Form.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    Form->SetProp(&Account());
    EXPECT_EQ(Driver->Find<QTableWidget>("DrawGridPropValue").rowCount(), Account().PropCount());
    EXPECT_EQ(Driver->Find<QComboBox>("cbObjectDesc").currentText(), Account().Name().replace('_', ' '));
    Form->SetProp(nullptr);
    EXPECT_EQ(Driver->Find<QTableWidget>("DrawGridPropDesc").rowCount(), 0);
    EXPECT_FALSE(Driver->Visible("ScrollBar"));
}

// The facia control of the object shown is marked red; whenever another object is shown (through
// the model, as the facia and the tree do), the marks of the one before are gone.
TEST_F(InspectorFormTest, AControlMarkedForTheObjectShownIsRestoredWhenAnotherIsShown)
{
    QWidget first, second;
    const QColor plain = first.palette().color(first.backgroundRole());
    const auto red = [](const QWidget &w) { return w.palette().color(w.backgroundRole()) == QColor(Qt::red); };
    Form->Model().SetProp(&Account());
    Form->SetControl(&first);
    EXPECT_TRUE(red(first));
    Form->Model().SetProp(&Account());
    Form->SetControl(&second);
    EXPECT_FALSE(red(first)) << "the first object's control stayed marked";
    EXPECT_EQ(first.palette().color(first.backgroundRole()), plain);
    EXPECT_TRUE(red(second));
    Form->Model().SetProp(nullptr);
    EXPECT_FALSE(red(second));
}

// A marked list is framed red, but the corner between its two scroll bars keeps the colour it had
// (the style fills that corner with the list's window colour, which the mark turns red); the mark's
// corner goes with the mark.
TEST_F(InspectorFormTest, AMarkedListKeepsTheCornerBetweenItsScrollBarsUnmarked)
{
    QListWidget list;
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int i = 0; i < 40; ++i)
        list.addItem(QStringLiteral("A system event with a long name %1").arg(i));
    list.resize(160, 120);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QRect vertical = list.verticalScrollBar()->parentWidget()->geometry();
    const QRect horizontal = list.horizontalScrollBar()->parentWidget()->geometry();
    const QPoint corner(vertical.center().x(), horizontal.center().y());
    const QColor plain = list.grab().toImage().pixelColor(corner);
    ASSERT_NE(plain, QColor(Qt::red));

    Form->Model().SetProp(&Account());
    Form->SetControl(&list);
    EXPECT_EQ(list.palette().color(list.backgroundRole()), QColor(Qt::red)) << "the list is marked";
    EXPECT_EQ(list.grab().toImage().pixelColor(corner), plain) << "the corner is marked";
    Form->Model().SetProp(nullptr);
    EXPECT_EQ(list.cornerWidget(), nullptr);
    EXPECT_EQ(list.grab().toImage().pixelColor(corner), plain);
}

TEST_F(InspectorFormTest, IntegerTypedEscapedAndRefused)
{
    Account().SetResponse_Time(30);
    Form->SetProp(&Account());
    ClickRow("Response_Time");
    ASSERT_TRUE(Driver->Visible("fPropIntegerEditor"));
    Driver->Type("fPropIntegerEditor", "45x");
    EXPECT_EQ(Driver->Text("fPropIntegerEditor"), "45");
    EXPECT_EQ(Account().GetResponse_Time(), 45);
    Driver->Key("fPropIntegerEditor", Qt::Key_Escape);
    EXPECT_EQ(Account().GetResponse_Time(), 30);
    Driver->Type("fPropIntegerEditor", "999");
    Driver->Leave("fPropIntegerEditor");
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Account().GetResponse_Time(), 30);
    EXPECT_EQ(Driver->Text("fPropIntegerEditor"), "30");
}

TEST_F(InspectorFormTest, MaskedKeyRevealedAndRefusesCopyPaste)
{
    Account().SetSecure_Communication(Yes);
    const QString key = QStringLiteral("00112233445566778899AABBCCDDEEFF");
    Account().SetEncryption_Key(key);
    Form->SetProp(&Account());
    ClickRow("Encryption_Key");
    auto &edit = Driver->Find<QLineEdit>("fPropHexEditor");
    ASSERT_TRUE(Driver->Visible("fPropHexEditor"));
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
    EXPECT_TRUE(Driver->Visible("BitBtnHideShow"));
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    edit.selectAll();
    Driver->Key("fPropHexEditor", Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "clip");
    QApplication::clipboard()->setText(QStringLiteral("ABCD"));
    Driver->Key("fPropHexEditor", Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Account().GetEncryption_Key(), key);
    Driver->Click("BitBtnHideShow");
    EXPECT_EQ(edit.echoMode(), QLineEdit::Normal);
    Driver->Leave("fPropHexEditor");
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
    // Lower case typed shows upper case; a short key is refused with the old one kept.
    Driver->Type("fPropHexEditor", "ab");
    EXPECT_EQ(edit.text(), "AB");
    Driver->Leave("fPropHexEditor");
    EXPECT_EQ(Account().GetEncryption_Key(), key);
    EXPECT_EQ(Shown, QStringList{Account().ErrorStr(QStringLiteral("Encryption_Key"), Len)});
}

TEST_F(InspectorFormTest, ArrowKeysMoveTheRowAndCheckBoxesToggle)
{
    Form->SetProp(&Account());
    ClickRow("Response_Time");
    const int row = Form->Model().Row();
    Driver->Key("fPropIntegerEditor", Qt::Key_Down);
    EXPECT_EQ(Form->Model().Row(), row + 1);
    Driver->Key(Form->EditorWidget(Form->Model().ActiveEditor())->objectName(), Qt::Key_Up);
    EXPECT_EQ(Form->Model().Row(), row);
}

// The wheel over the rows or over the editor on show moves the current row (three to a notch, the
// grids following it into view); a click on a row that places no editor leaves the arrow keys with
// the grid.
TEST_F(InspectorFormTest, TheWheelAndTheArrowKeysMoveThroughTheRows)
{
    Form->resize(320, 320);
    Form->SetProp(&Account());
    QApplication::setActiveWindow(Form.get());
    auto &grid = Driver->Find<QTableWidget>("DrawGridPropValue");
    const auto wheel = [](QWidget *aOver, int aDelta) {
        QWheelEvent event(QPointF(5, 5), aOver->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, aDelta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(aOver, &event);
    };
    const int step = QApplication::wheelScrollLines();
    wheel(grid.viewport(), -120);
    EXPECT_EQ(Form->Model().Row(), step);
    wheel(grid.viewport(), -60);
    EXPECT_EQ(Form->Model().Row(), step) << "half a notch waits for the other half";
    wheel(grid.viewport(), -60);
    EXPECT_EQ(Form->Model().Row(), 2 * step);
    const int last = Form->Model().PropCount() - 1;
    for (int i = 0; i < last; ++i)
        wheel(grid.viewport(), -120);
    EXPECT_EQ(Form->Model().Row(), last);
    EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualItemRect(grid.item(last, 0)).center()));
    QWidget *editor = Form->EditorWidget(Form->Model().ActiveEditor());
    ASSERT_TRUE(editor && editor->isVisible());
    wheel(editor, 120);
    EXPECT_EQ(Form->Model().Row(), last - step) << "over " << editor->objectName().toStdString();

    // Disabled rows place no editor: the click leaves the keys with the value grid.
    Account().DisableAll();
    Form->SetProp(&Account());
    const int plain = 2;
    grid.scrollToItem(grid.item(plain, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid.visualItemRect(grid.item(plain, 0)).center());
    ASSERT_EQ(Form->Model().Row(), plain);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(Form->Model().Row(), plain + 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(Form->Model().Row(), plain);
}

// A value out of range is reported and taken back on every way out of the editor: Enter, Tab, the
// focus leaving, and the owner checking before it moves away (which then hears of the refusal).
TEST_F(InspectorFormTest, AValueOutOfRangeIsReportedOnEveryWayOut)
{
    Account().SetResponse_Time(30);
    Form->SetProp(&Account());
    QApplication::setActiveWindow(Form.get());
    ClickRow("Response_Time");
    ASSERT_TRUE(Driver->Visible("fPropIntegerEditor"));
    const QString error = Account().ErrorStr(QStringLiteral("Response_Time"), MaxVal);
    ASSERT_FALSE(error.isEmpty());
    auto &edit = Driver->Find<QLineEdit>("fPropIntegerEditor");

    Driver->Type("fPropIntegerEditor", "999");
    Driver->Key("fPropIntegerEditor", Qt::Key_Return);
    EXPECT_EQ(Shown, QStringList{error});
    EXPECT_EQ(Account().GetResponse_Time(), 30);
    EXPECT_EQ(edit.text(), "30");

    edit.setFocus();
    Driver->Type("fPropIntegerEditor", "999");
    Driver->Key("fPropIntegerEditor", Qt::Key_Tab);
    EXPECT_EQ(Shown.size(), 2);
    EXPECT_EQ(Account().GetResponse_Time(), 30);

    // The focus left with the value refused: the owner's check that follows says so, once.
    Driver->Type("fPropIntegerEditor", "999");
    Driver->Leave("fPropIntegerEditor");
    EXPECT_EQ(Shown.size(), 3);
    EXPECT_FALSE(Form->ValidateEdit());
    EXPECT_TRUE(Form->ValidateEdit());
    // A pending value checked by the owner directly.
    Driver->Type("fPropIntegerEditor", "999");
    EXPECT_FALSE(Form->ValidateEdit());
    EXPECT_EQ(Shown.size(), 4);
    EXPECT_EQ(Account().GetResponse_Time(), 30);
    // A value in range stands.
    Driver->Type("fPropIntegerEditor", "45");
    EXPECT_TRUE(Form->ValidateEdit());
    Driver->Key("fPropIntegerEditor", Qt::Key_Enter);
    EXPECT_EQ(Account().GetResponse_Time(), 45);
    EXPECT_EQ(Shown.size(), 4);
}

TEST_F(InspectorFormTest, MemoDialogOkAndCancel)
{
    auto note = std::make_unique<TPropNote>();
    TPropNote *device = note.get();
    device->SetPropValue(QStringLiteral("Comment"), QStringLiteral("a&#13;&#10;b&#13;&#10;"));
    Form->SetProp(device);
    ClickRow("Comment");
    ASSERT_TRUE(Driver->Visible("ButtonInvoke"));
    EXPECT_EQ(Driver->Text("ButtonInvoke"), "...");
    EXPECT_EQ(Driver->Text("fPropMemoEditor"), "(Memo)");
    Dialogs.On("FormMemo", [](QDialog &d) {
        TFormDriver memo(d);
        EXPECT_EQ(memo.Find<QPlainTextEdit>("Memo").toPlainText(), "a\nb");
        memo.Click("btnCancel");
    });
    Driver->Click("ButtonInvoke");
    EXPECT_EQ(device->GetPropValue(QStringLiteral("Comment")), "a&#13;&#10;b&#13;&#10;");
    Dialogs.On("FormMemo", [](QDialog &d) {
        TFormDriver memo(d);
        memo.Find<QPlainTextEdit>("Memo").setPlainText(QStringLiteral("x\ny"));
        memo.Click("btnOK");
    });
    Driver->Click("ButtonInvoke");
    EXPECT_EQ(device->GetPropValue(QStringLiteral("Comment")), "x&#13;&#10;y&#13;&#10;");
}

namespace {

// A conventional KROC panel made from its new document in a project folder, opened and initialised as
// the main window does; the inspector shows one of its IDC zone groups.
class KROZoneInspectorTest : public InspectorFormTest
{
protected:
    void SetUp() override
    {
        InspectorFormTest::SetUp();
        ASSERT_TRUE(Project.IsValid());
        WriteWholeFile(Project.Files().GetPanelFileName(QStringLiteral("K1")),
                       BuildNewKROPanelXML(TKROModel::KROC, QDateTime(QDate(2024, 1, 2), QTime(12, 0)),
                                           EncryptWithBuiltInPhrase(QStringLiteral("4960327")))
                           .toLatin1());
        Kro = OpenKRO();
        ASSERT_TRUE(Kro);
    }
    std::unique_ptr<TPanelKROC> OpenKRO()
    {
        auto panel = std::make_unique<TPanelKROC>(Deps);
        EXPECT_TRUE(panel->OpenPanel(Project.Files().GetPanelFileName(QStringLiteral("K1"))))
            << panel->GetLastError().toStdString();
        panel->Initialize();
        return panel;
    }

    TTestProjectFolder Project;
    TStatus StatusObject;
    TPanelDeps Deps{Project.Files(), Prompt, StatusObject, ReportHost()};
    std::unique_ptr<TPanelKROC> Kro;
};

} // namespace

TEST_F(KROZoneInspectorTest, ZoneDescriptionTypedStoredAndEscaped)
{
    TPropIDCZone &zone = *Kro->GetPropIDCZone(2);
    const QString before = zone.GetDescription();
    const QString first = Kro->GetPropIDCZone(1)->GetDescription();
    Form->SetProp(&zone);
    ClickRow("Description");
    ASSERT_TRUE(Driver->Visible("fPropStringEditor"));
    EXPECT_EQ(Driver->Text("fPropStringEditor"), before);
    Driver->Type("fPropStringEditor", "Lobby east");
    EXPECT_EQ(zone.GetDescription(), "Lobby east");
    EXPECT_EQ(Kro->GetPropIDCZone(1)->GetDescription(), first) << "the other zones keep theirs";
    // Escape puts back the value the row had when it was entered, in the panel's document too.
    Driver->Key("fPropStringEditor", Qt::Key_Escape);
    EXPECT_EQ(zone.GetDescription(), before);
    EXPECT_EQ(Driver->Text("fPropStringEditor"), before);
    // A value left in place is stored in the panel's document: a save and a fresh opening read it.
    Driver->Type("fPropStringEditor", "Stairs B");
    Driver->Leave("fPropStringEditor");
    EXPECT_TRUE(Shown.isEmpty());
    Form->SetProp(nullptr);
    ASSERT_TRUE(Kro->SavePanel()) << Kro->GetLastError().toStdString();
    EXPECT_EQ(OpenKRO()->GetPropIDCZone(2)->GetDescription(), "Stairs B");
}

// A key pressed on a box over the inspector (Escape closing it) comes up in the editor once the box is
// gone: the release without its press is not the editor's key. Escape's release put back the value the
// row had when it was entered, and a letter's picked the list's item.
TEST_F(KROZoneInspectorTest, AKeyReleasedWithoutItsPressLeavesTheEdit)
{
    TPropIDCZone &zone = *Kro->GetPropIDCZone(2);
    Form->SetProp(&zone);
    ClickRow("Description");
    Driver->Type("fPropStringEditor", "Lobby east");
    QTest::keyRelease(&Driver->Find("fPropStringEditor"), Qt::Key_Escape);
    EXPECT_EQ(Driver->Text("fPropStringEditor"), "Lobby east");
    EXPECT_EQ(zone.GetDescription(), "Lobby east");

    ClickRow("NAC_Zone_1");
    const QString before = zone.GetPropValue(QStringLiteral("NAC_Zone_1"));
    const bool yes = before == QStringLiteral("Yes");
    const Qt::Key other = yes ? Qt::Key_N : Qt::Key_Y;
    QTest::keyRelease(&Driver->Find("fPropEnumEditor"), other);
    EXPECT_EQ(zone.GetPropValue(QStringLiteral("NAC_Zone_1")), before);
    // Pressed and released in the editor, the same keys act.
    QTest::keyClick(&Driver->Find("fPropEnumEditor"), other);
    EXPECT_EQ(zone.GetPropValue(QStringLiteral("NAC_Zone_1")), yes ? "No" : "Yes");
    ClickRow("Description");
    Driver->Key("fPropStringEditor", Qt::Key_Escape);
    EXPECT_EQ(zone.GetDescription(), "Lobby east") << "the row was entered again with this value";
}

// The panel opened again from its file behind an editor left open, as a read's put-back or its Yes
// replaces a panel's document: the window shown again shows the file's value with the editor closed,
// and a key for the editor or the focus leaving it writes nothing of the text from before (Escape
// used to put back the value from before the edit, leaving wrote the text typed over the new one).
TEST_F(KROZoneInspectorTest, ThePanelReplacedBehindAnOpenEditorIsShownAsItIsNow)
{
    const QString file = Project.Files().GetPanelFileName(QStringLiteral("K1"));
    TPropIDCZone &zone = *Kro->GetPropIDCZone(2);
    const QString saved = zone.GetDescription();
    Form->SetProp(&zone);
    const auto row = [this] {
        for (int r = 0; r < Form->Model().PropCount(); ++r)
            if (Form->Model().GetPropName(r) == QLatin1String("Description"))
                return r;
        return -1;
    };
    const struct
    {
        const char *Name;
        std::function<void()> Then; // what comes once the panel was replaced
    } ways[] = {
        {"shown again",
         [&] {
             Form->hide();
             Form->show();
         }},
        {"Escape", [&] { Driver->Key("fPropStringEditor", Qt::Key_Escape); }},
        {"Return", [&] { Driver->Key("fPropStringEditor", Qt::Key_Return); }},
        {"a letter", [&] { Driver->Key("fPropStringEditor", Qt::Key_X); }},
        {"the focus leaving", [&] { Driver->Leave("fPropStringEditor"); }},
        {"the owner's refresh", [&] { Form->RefreshInspector(); }},
        {"taken in", [&] { EXPECT_TRUE(Form->ValidateEdit()); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.Name);
        ClickRow("Description");
        ASSERT_TRUE(Driver->Visible("fPropStringEditor"));
        Driver->Type("fPropStringEditor", "Lobby east");
        ASSERT_EQ(zone.GetDescription(), "Lobby east");
        ASSERT_TRUE(Kro->OpenPanel(file)) << Kro->GetLastError().toStdString();
        ASSERT_EQ(zone.GetDescription(), saved);
        way.Then();
        EXPECT_FALSE(Driver->Visible("fPropStringEditor")) << "the editor stayed open over the new value";
        EXPECT_EQ(Form->Model().RowText(row()), saved);
        EXPECT_EQ(zone.GetDescription(), saved) << "the text from before was written";
        Form->ValidateValues();
        EXPECT_EQ(zone.GetDescription(), saved);
    }
    EXPECT_TRUE(Shown.isEmpty());
}
