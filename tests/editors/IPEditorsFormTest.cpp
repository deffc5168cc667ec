// The IP frame, the daylight-saving dialog and the IP configuration dialog by keys and clicks, on
// the property groups of a real addressable panel, opened from the inspector as a user opens them.
#include "InspectorFixture.h"

#include "editors/IPRules.h"
#include "editors/forms/DaylightSavingForm.h"
#include "editors/forms/IPConfigurationForm.h"
#include "editors/forms/IPFrame.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "editors/forms/PropEditor.h"
#include "foundation/HelpAddress.h"
#include "editors/DaylightSavingModel.h"
#include "property_model/PropertyKAVPanel.h"
#include "support/HelpPages.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace qelttest;

namespace {

class IPEditorsFormTest : public InspectorTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the world and the panel used below come from it.
        InspectorTest::SetUp();
        Address = std::make_unique<THelpAddress>(World.Files(), HelpDir());
        Form = std::make_unique<TFormObjectInspector>(*Address, Prompt, TInspectorServices{});
        // The form's model is given the panel before the window is shown and before a test calls
        // SetProp.
        Form->Model().KAVPanel = Panel.get();
        Form->show();
    }
    TPropKAVPanel &Group() { return *Panel->GetPropPanel(); }
    // Finds a row by property name, so the tests do not depend on the order of the rows. A missing
    // name is reported as a failure and gives -1, but the test carries on.
    int FormRow(const QString &aName) const
    {
        for (int row = 0; row < Form->Model().PropCount(); ++row)
            if (Form->Model().GetPropName(row) == aName)
                return row;
        ADD_FAILURE() << "no row " << aName.toStdString();
        return -1;
    }
    // Selects the row of aName in the inspector window and presses its "..." button.
    void Invoke(const QString &aName)
    {
        Form->Model().SelectCell(FormRow(aName));
        // This assertion leaves only the helper, not the test that called it. The check of
        // Dialogs.Ran after the call then shows that no dialog was opened.
        ASSERT_TRUE(Form->Model().ButtonInvokeVisible()) << aName.toStdString();
        TFormDriver(*Form).Click("ButtonInvoke");
    }
    // Writes octets to the numbered properties of a stem, counting from 1: {10, 1, 2, 3} with "IP"
    // sets IP1 to 10 and IP4 to 3.
    static void SetIP(TPropBase &aProp, const QString &aStem, std::initializer_list<int> aOctets)
    {
        int i = 1;
        for (int octet : aOctets)
            aProp.SetPropValue(aStem + QString::number(i++), QString::number(octet));
    }
    // Joins the four stored values as the object gives them, without padding, so 005 typed in a
    // dialog reads back as 5.
    static QString IPOf(TPropBase &aProp, const QString &aStem)
    {
        QStringList parts;
        for (int i = 1; i <= 4; ++i)
            parts << aProp.GetPropValue(aStem + QString::number(i));
        return parts.join(u'.');
    }

    // Address is declared before Form, which is built on it, so the window is destroyed first.
    std::unique_ptr<THelpAddress> Address;
    std::unique_ptr<TFormObjectInspector> Form;
    TScriptedDialogRunner Dialogs;
};

} // namespace

TEST_F(IPEditorsFormTest, IPFrameOnAnAccountRow)
{
    SetIP(Account(1), QStringLiteral("IP"), {10, 1, 2, 3});
    Form->SetProp(&Account(1));
    // Selecting the row is what brings up the frame; SetProp alone just fills the inspector.
    Form->Model().SelectCell(FormRow(QStringLiteral("IP1")));
    ASSERT_TRUE(Form->Model().IPFrameShown());
    TFormDriver form(*Form);
    auto &frame = form.Find<TPropFrameIP>("PropFrameIP");
    EXPECT_TRUE(frame.isVisible());
    // The octets stand 31 apart and are 25 wide, which leaves gaps of 6. The last one ends at 93 +
    // 25 = 118, inside the 123 of the frame.
    EXPECT_EQ(frame.size().width(), 123);
    const int lefts[] = {0, 31, 62, 93};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frame.Octet(i).geometry().left(), lefts[i]);
        EXPECT_EQ(frame.Octet(i).width(), 25);
        // Three digits fit inside the octet's margins, in height too.
        const QFontMetrics metrics = frame.Octet(i).fontMetrics();
        // 25 - 4 leaves 21 pixels for the text, so a wider font would cut off the third digit.
        EXPECT_LE(metrics.horizontalAdvance("888"), frame.Octet(i).width() - 4);
        EXPECT_LE(metrics.height(), frame.Octet(i).height());
    }
    EXPECT_EQ(form.Text("edCoders4"), "3");
    // Typed octets are written at once; an address row has no mask test on leaving.
    form.Type("edCoders2", "77");
    // Read without leaving the octet first, which is what shows that the write happens while
    // typing.
    EXPECT_EQ(Account(1).GetIP2(), 77);
    frame.Model().ProcessOnExit();
    EXPECT_TRUE(Prompt.Errors.isEmpty());
    // Down in an octet moves the inspector's row.
    const int row = Form->Model().Row();
    // The key has to pass from the octet through the frame to the inspector, which goes one row
    // down.
    form.Key("edCoders3", Qt::Key_Down);
    EXPECT_EQ(Form->Model().Row(), row + 1);
}

// Typing a dotted address: which octet each key goes on to (-1: it stays).
TEST(IPFrameKeys, AFullStopOrAThirdDigitGoesOnToTheNextOctet)
{
    TScriptedPrompt prompt;
    // One model serves the whole sequence, so the rows of the table build on each other and cannot
    // be reordered. After "127" has moved on by itself, the full stop a user types out of habit
    // must not skip octet 1.
    TPropFrameIPModel model(prompt);
    const struct
    {
        int Octet;
        char Key;
        // A full stop never becomes part of the text, so "." after "0" still leaves "0" here.
        const char *Text; // the octet's text after the key
        int Next;
    } keys[] = {
        {0, '1', "1", -1},  {0, '2', "12", -1},  {0, '7', "127", 1}, // the third digit goes on
        {1, '.', "", -1},                     // a full stop right after it only ends the octet
        {1, '0', "0", -1},  {1, '.', "0", 2}, // a full stop goes on
        {2, '.', "", -1},                     // not from an empty octet
        {2, '0', "0", -1},  {2, '.', "0", 3},    {3, '1', "1", -1},
        {3, '2', "12", -1}, {3, '5', "125", -1}, {3, '.', "125", -1}, // the last octet keeps the focus
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(std::string(1, k.Key) + " in octet " + std::to_string(k.Octet));
        EXPECT_EQ(model.OctetKey(k.Octet, QLatin1Char(k.Key), QString::fromLatin1(k.Text)), k.Next);
    }
}

// The frame as the inspector binds it on a subnet-mask row, over the panel group's mask.
TEST_F(IPEditorsFormTest, SubnetMaskFrameRefusesAndRestoresAllFour)
{
    // The starting mask, to which the first refused case has to return.
    SetIP(Group(), QStringLiteral("SubNetMask"), {255, 255, 255, 0});
    TPropFrameIPModel model(Prompt);
    model.PropName1 = QStringLiteral("SubNetMask1");
    model.PropName2 = QStringLiteral("SubNetMask2");
    model.PropName3 = QStringLiteral("SubNetMask3");
    model.PropName4 = QStringLiteral("SubNetMask4");
    // The test gets all four texts at once, because one octet alone cannot tell whether a mask is
    // valid.
    model.OnValidate = [](TPropFrameIPModel &aFrame) { return IPRules::SubnetMaskValid(aFrame.OctetTexts()); };
    TPropFrameIP frame(model);
    frame.show();
    TFormDriver form(frame);
    const struct
    {
        const char *Typed;
        const char *Stored;
        bool Refused;
    } cases[] = {{"255.255.0.255", "255.255.255.0", true},
                 {"255.255.0.0", "255.255.0.0", false},
                 {"255.0.255.0", "255.255.0.0", true},
                 {"255.255.255.00", "255.255.255.0", false}};
    for (const auto &c : cases) {
        model.SetProp(&Group()); // bound again for each row visit: the stored value is the old one
        frame.Refresh();
        // Cleared for each case, so that the comparison below also catches a message shown twice.
        Prompt.Errors.clear();
        const QStringList octets = QString::fromLatin1(c.Typed).split(u'.');
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("edCoders%1").arg(i + 1);
            form.Type(name, octets[i]);
            form.Leave(name);
        }
        model.ProcessOnExit(); // the focus left the frame
        EXPECT_EQ(IPOf(Group(), QStringLiteral("SubNetMask")), c.Stored) << c.Typed;
        EXPECT_EQ(Prompt.Errors, c.Refused ? QStringList{"Invalid Subnet Mask."} : QStringList()) << c.Typed;
        if (c.Refused) {
            EXPECT_EQ(form.Text("edCoders4"), QString::fromLatin1(c.Stored).section(u'.', 3)) << c.Typed;
        }
    }
}

TEST_F(IPEditorsFormTest, DaylightSavingDialog)
{
    QString error;
    // A second panel of another type, so that writing to several objects is tried on objects that
    // are not alike.
    std::unique_ptr<TKAVPanel> second = World.NewPanel(QYXE, 11, 2, QStringLiteral("P2"), error);
    ASSERT_TRUE(second) << error.toStdString();
    TPropKAVPanel &other = *second->GetPropPanel();
    Group().SetDST_Start_Month(March);
    Group().SetDST_Start_Hour(3);
    Group().SetDST_End_Hour(1);
    Group().SetDaylight_Saving_Time(Yes);
    // Friday is set on the second panel only. It has to survive the cancelled dialog and be
    // replaced when OK writes to both.
    other.SetDST_End_Weekday(Friday);
    const QList<TPropBase *> both = {&Group(), &other};
    Form->SetProp(&Group());
    // Cancel after refused input: nothing of the nine is written.
    Dialogs.On("FormDaylightSaving", [&](QDialog &d) {
        TFormDriver form(d);
        EXPECT_EQ(d.windowTitle(), "Daylight Saving Time Settings");
        EXPECT_EQ(d.size(), QSize(314, 238));
        EXPECT_EQ(form.Find<QComboBox>("cbDSTStartMonth").currentText(), "March");
        EXPECT_EQ(form.Find<QComboBox>("cbDSTEndWeek").count(), 5);
        EXPECT_EQ(form.Text("edDSTStartHour"), "3");
        TCountedBeeps beeps;
        // The letter is refused with a single beep and the digits around it stay, which gives
        // "24".
        form.Type("edDSTStartHour", "2a4");
        EXPECT_EQ(beeps.Count, 1);
        EXPECT_EQ(form.Text("edDSTStartHour"), "24");
        // 24 is above 23, but this is noticed only on leaving the edit, which then goes back to
        // the 3 it opened with.
        form.Leave("edDSTStartHour");
        EXPECT_EQ(Prompt.Errors.value(0), "Hour must be between 0 and 23");
        EXPECT_EQ(form.Text("edDSTStartHour"), "3");
        EXPECT_EQ(form.Text("edDSTEndHour"), "1");
        // Unlike the hour, a value that is too large is reported while typing. The limit in the
        // message comes from the group itself.
        form.Type("edDSTAdjustment", "999");
        EXPECT_EQ(Prompt.Errors.value(1), QStringLiteral("Adjustment value must be from 0 to %1")
                                              .arg(Group().MaxValue(QStringLiteral("DST_ADjustment"))));
        // An empty adjustment gets an information, not an error, and on leaving the edit is filled
        // again.
        form.Type("edDSTAdjustment", "");
        form.Key("edDSTAdjustment", Qt::Key_Backspace);
        form.Leave("edDSTAdjustment");
        EXPECT_EQ(Prompt.Informed.value(0), "Adjustment Time Should not be empty.");
        EXPECT_FALSE(form.Text("edDSTAdjustment").isEmpty());
        // Changes that would be valid, made just before Cancel. The end hour must still be 1
        // afterwards.
        form.Find<QComboBox>("cbDSTEndDay").setCurrentIndex(2);
        form.Type("edDSTEndHour", "4");
        form.Click("BitBtnCancel");
    });
    Invoke(QStringLiteral("DST")); // from the inspector's row
    EXPECT_EQ(Dialogs.Ran, QStringList{"FormDaylightSaving"});
    EXPECT_EQ(Group().GetDST_End_Hour(), 1);
    EXPECT_EQ(Group().GetDST_Start_Month(), March);
    EXPECT_EQ(other.GetDST_End_Weekday(), Friday);

    // OK writes the first object's rule, as edited, into both.
    Dialogs.On("FormDaylightSaving", [&](QDialog &d) {
        TFormDriver form(d);
        auto &endDay = form.Find<QComboBox>("cbDSTEndDay");
        endDay.setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which a combo box sends only for a choice by
        // the user. The script sends it by hand to stand for that choice.
        Q_EMIT endDay.activated(2);
        form.Type("edDSTEndHour", "4");
        form.Leave("edDSTEndHour");
        form.Click("BitBtnOk");
    });
    // Called directly, because the inspector window was given just one object. The first in the
    // list supplies the values shown.
    TFormDaylightSaving::Execute(both, Prompt); // as the inspector does with several objects shown
    for (TPropKAVPanel *p : {&Group(), &other}) {
        EXPECT_EQ(p->GetDST_Start_Month(), March);
        EXPECT_EQ(p->GetDST_End_Weekday(), Tuesday);
        // The hour 3 was set on the first panel alone, so on the second it can only have come
        // through the dialog.
        EXPECT_EQ(p->GetDST_Start_Hour(), 3);
        EXPECT_EQ(p->GetDST_End_Hour(), 4);
    }
}

TEST(DaylightSavingNames, ConversionsAndUnknownNames)
{
    // The indexes count from 0, so October is 9 and April 3. Weeks begin on Sunday, which makes
    // Monday 1 and Saturday 6.
    EXPECT_EQ(MonthIndex(QStringLiteral("October")), 9);
    EXPECT_EQ(WeekIndex(QStringLiteral("Last")), 4);
    EXPECT_EQ(DayIndex(QStringLiteral("Saturday")), 6);
    EXPECT_EQ(MonthName(3), "April");
    EXPECT_EQ(WeekName(0), "First");
    EXPECT_EQ(DayName(1), "Monday");
    // An unknown or empty name throws, so a caller with a free text must be ready for that.
    EXPECT_ANY_THROW(MonthIndex(QStringLiteral("Smarch")));
    EXPECT_ANY_THROW(DayIndex(QString()));
}

TEST_F(IPEditorsFormTest, IPConfigurationDialog)
{
    SetIP(Group(), QStringLiteral("IP"), {192, 168, 0, 10});
    SetIP(Group(), QStringLiteral("SubNetMask"), {255, 255, 255, 0});
    SetIP(Group(), QStringLiteral("Gateway"), {192, 168, 0, 1});
    Group().SetIPMode(mStatic);
    Form->SetProp(&Group());
    Dialogs.On("FormIPConfiguration", [&](QDialog &d) {
        TFormDriver form(d);
        EXPECT_EQ(d.windowTitle(), "IP Configuration");
        EXPECT_EQ(form.Text("rbStaticIP"), "Use the following IP address");
        EXPECT_EQ(form.Text("cbCloudConnectivity"), "Cloud Connectivity ");
        EXPECT_EQ(form.Find("edtDefaultGateway4").property("Tag").toInt(), 12);
        EXPECT_EQ(form.Find("edtAlternateDNSServerIP1").property("Tag").toInt(), 5);
        EXPECT_TRUE(form.Find<QRadioButton>("rbStaticIP").isChecked());
        // With a static address the automatic DNS choice is not on offer.
        EXPECT_FALSE(form.Enabled("rbDynamicDNS"));
        EXPECT_EQ(form.Text("edtIpAddress4"), "10");
        // The whole group is checked: "300" in the third edit refuses leaving the first.
        form.Type("edtIpAddress1", "7");
        form.Type("edtIpAddress3", "300");
        // The first edit holds a valid 7, yet leaving it is refused because of the 300 in the
        // third. The first goes back to 192.
        form.Leave("edtIpAddress1");
        EXPECT_EQ(Prompt.Errors.value(0), "IP Address value not valid. It must be between 000 and 255.");
        EXPECT_EQ(form.Text("edtIpAddress1"), "192");
        form.Type("edtIpAddress3", "5");
        form.Type("edtIpAddress1", "7");
        form.Leave("edtIpAddress1");
        EXPECT_EQ(Prompt.Errors.size(), 1);
        // Once the group is accepted, its edits are padded to three digits, including the third,
        // which was not the one left.
        EXPECT_EQ(form.Text("edtIpAddress1"), "007");
        EXPECT_EQ(form.Text("edtIpAddress3"), "005");
        // Esc brings back the opening text, not the last accepted one.
        form.Key("edtIpAddress1", Qt::Key_Escape);
        EXPECT_EQ(form.Text("edtIpAddress1"), "192");
        // Esc would normally close a Qt dialog; in an octet it must only undo the text.
        EXPECT_TRUE(d.isVisible());
        // A mask that is no mask.
        form.Type("edtSubnetMask3", "0");
        form.Type("edtSubnetMask4", "255");
        form.Leave("edtSubnetMask4");
        EXPECT_EQ(Prompt.Errors.value(1), "Invalid Subnet Mask.");
        EXPECT_EQ(form.Text("edtSubnetMask4"), "0");
        form.Type("edtSubnetMask3", "255");
        // DHCP greys the address edits; static clears "Supervise DHCP".
        form.Click("rbDynamicIP");
        EXPECT_FALSE(form.Enabled("gbIPSettings"));
        EXPECT_TRUE(form.Enabled("cbSupervisedDHCP"));
        EXPECT_NE(form.Find("edtIpAddress1").palette().color(QPalette::Base), QColor(Qt::white));
        form.Click("cbSupervisedDHCP");
        EXPECT_TRUE(form.Find<QCheckBox>("cbSupervisedDHCP").isChecked());
        // Going back to a static address has to untick the supervision as well as disable it, or a
        // hidden tick would be stored.
        form.Click("rbStaticIP");
        EXPECT_FALSE(form.Find<QCheckBox>("cbSupervisedDHCP").isChecked());
        EXPECT_FALSE(form.Enabled("cbSupervisedDHCP"));
        EXPECT_EQ(form.Find("edtIpAddress1").palette().color(QPalette::Base), QColor(Qt::white));
        // DHCP is chosen once more, so that OK is pressed with the address edits disabled.
        form.Click("rbDynamicIP");
        form.Click("cbCloudConnectivity");
        form.Click("BitBtnOk");
    });
    Invoke(QStringLiteral("IPSettings"));
    EXPECT_EQ(Dialogs.Ran, QStringList{"FormIPConfiguration"});
    // OK after DHCP still writes the addresses shown.
    EXPECT_EQ(Group().GetIPMode(), mDynamic);
    // 192 came back with Esc, 168 and 10 were never touched, and the third octet is the accepted
    // 005, stored as 5.
    EXPECT_EQ(IPOf(Group(), QStringLiteral("IP")), "192.168.5.10");
    EXPECT_EQ(IPOf(Group(), QStringLiteral("SubNetMask")), "255.255.255.0");
    EXPECT_EQ(Group().GetCloud_Connectivity(), Yes);
    // The script never touches the DNS choice, and switching the address to DHCP does not change
    // it.
    EXPECT_EQ(Group().GetDNSMode(), mStatic);

    // Close writes nothing.
    Dialogs.On("FormIPConfiguration", [&](QDialog &d) {
        TFormDriver form(d);
        // Opens on the mode stored by the OK before, which shows that the dialog reads the group
        // anew.
        EXPECT_TRUE(form.Find<QRadioButton>("rbDynamicIP").isChecked());
        form.Type("edtIpAddress4", "99");
        form.Click("rbStaticIP");
        form.Click("BitBtnClose");
    });
    Invoke(QStringLiteral("IPSettings"));
    EXPECT_EQ(Group().GetIPMode(), mDynamic);
    // The 99 typed above is dropped together with the change back to a static address.
    EXPECT_EQ(Group().GetIP4(), 10);
}

namespace {

// A group whose start month is free text and which has no end hour.
class TPropOddDST : public TPropBase
{
    QELT_PROP_CLASS(TPropOddDST)
public:
    explicit TPropOddDST(QObject *aOwner = nullptr) : TPropBase(aOwner) {}
    QELT_PUBLISHED(qint32, DST_Adjustment, 60);
    // Text where the real group has a month, so it can hold a name that is in no list.
    QELT_PUBLISHED(QString, DST_Start_Month);
    QELT_PUBLISHED(TMonth, DST_End_Month, October);
    QELT_PUBLISHED(TDSTWeek, DST_Start_Week, First);
    QELT_PUBLISHED(TDSTWeek, DST_End_Week, Last);
    QELT_PUBLISHED(TWeekDay, DST_Start_Weekday, Sunday);
    QELT_PUBLISHED(TWeekDay, DST_End_Weekday, Sunday);
    QELT_PUBLISHED(qint32, DST_Start_Hour, 2);
};
QELT_PROP_DEFINE(TPropOddDST);

} // namespace

TEST(DaylightSavingModel, OddAndMissingPropertiesAreNeverWritten)
{
    TScriptedPrompt prompt;
    TPropOddDST odd;
    odd.SetDST_Start_Month(QStringLiteral("Smarch"));
    TDaylightSavingModel model(prompt);
    // The objects have to be in place before Show, which reads the values from them.
    model.CompList = {&odd};
    model.Show();
    // The unknown month gives no selection, although MonthIndex throws for the same text.
    EXPECT_EQ(model.ItemIndex(TDaylightSavingModel::dlStartMonth), -1);
    EXPECT_EQ(model.ItemIndex(TDaylightSavingModel::dlEndMonth), int(October));
    EXPECT_EQ(model.Adjustment(), "60"); // found whatever the letter case
    EXPECT_EQ(model.EndHour(), "");
    model.SetAdjustment(QStringLiteral("30"));
    model.SetStartHour(QStringLiteral("5"));
    // Writes the edited adjustment and hour. The month without a selection is passed over, so
    // "Smarch" stays instead of being replaced by some default.
    model.Ok();
    EXPECT_EQ(odd.GetDST_Start_Month(), "Smarch");
    EXPECT_EQ(odd.GetDST_Adjustment(), 30);
    EXPECT_EQ(odd.GetDST_Start_Hour(), 5);
    // The empty end hour belongs to a property the object does not have, so it must not be refused
    // as an hour out of range.
    EXPECT_TRUE(prompt.Errors.isEmpty()) << prompt.Errors.join(u'|').toStdString();
}
