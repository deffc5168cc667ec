// The element of a new loop device, written into a real panel file and compared byte for byte with
// text written by hand; failed adds; the devices an opened panel's loops give; stored day numbers.
#include "devices/KAVDeviceStorage.h"

#include "devices/KAVDeviceFixtures.h"

#include "devices/EventNotification.h"
#include "file_formats/IKAVPanelDeviceStore.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplatesKAV.h"

#include "support/ScopedValue.h"
#include "support/TestFiles.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace IKAVPanel;

// Each half compares the whole saved file with the original text plus one element, so a stray
// attribute or a changed order fails it too. Loop numbers count from 1 while OriginalWith counts
// the lists from 0: loop 1 goes with index 0, loop 2 with index 1.
TEST_F(NewPanelFile, NewDetectorAndModuleElementsMatchTheTextByteForByte)
{
    IXMLDetector detector;
    QString error;
    ASSERT_TRUE(KAVAddDetectorElement(*fRoot, 1, SmokeDetector(), KAVEventNotificationRouting(), detector, error))
        << error.toStdString();
    ASSERT_TRUE(detector);
    EXPECT_EQ(FirstDifference(Saved(), OriginalWith("Detectors", 0, KSmokeDetectorElement)), "");

    // The detector written above would otherwise still be in the saved file and show up as a
    // difference, because OriginalWith puts only one element into the original text.
    SetUp(); // a fresh panel for the module
    IXMLModule module;
    ASSERT_TRUE(KAVAddModuleElement(*fRoot, 2, MonitorModule(), KAVEventNotificationRouting(), module, error))
        << error.toStdString();
    EXPECT_EQ(FirstDifference(Saved(), OriginalWith("Modules", 1, KMonitorModuleElement)), "");
    // The element handed back is the one written, and reads through the storage names.
    EXPECT_EQ(GetXMLModule(*module, "Device_Type"), "dtMonitor");
    EXPECT_EQ(GetXMLModule(*module, "Is_output"), "False");
}

// Only Device_Address differs between the two adds, so the element's place can come from nothing
// but the order of adding.
TEST_F(NewPanelFile, ANewElementIsTheLastOfItsListWhateverItsAddress)
{
    QString error;
    IXMLDetector first, second;
    TKAVDeviceValues v = SmokeDetector();
    ASSERT_TRUE(KAVAddDetectorElement(*fRoot, 1, v, KAVEventNotificationRouting(), first, error));
    v.Device_Address = 2;
    ASSERT_TRUE(KAVAddDetectorElement(*fRoot, 1, v, KAVEventNotificationRouting(), second, error));
    const IXMLDetectors detectors = KAVLoop(*fRoot, 1)->Get_Detectors();
    ASSERT_EQ(detectors->Count(), 2);
    EXPECT_EQ(detectors->Detector(1)->GetByName("Address"), "2");
    // The search takes an address and answers a position counted from 0: address 2 is found at 1.
    EXPECT_EQ(KAVFindDetector(*detectors, 2), 1);
}

// The values ask for Follow_CO each time, but the attribute is written for models 80, 82 and 88
// and left out for 81. The five detectors go into loop 3 without a change of address, so the add
// itself does not refuse an address already in use.
TEST_F(NewPanelFile, CarbonMonoxideDetectorsGetFollowCOAndTheirActivationRows)
{
    struct Case
    {
        qint32 ModelID;
        TDeviceTypes Type;
        bool FollowCO;
        TKAVEventRow Active, Active3;
    };
    const Case cases[] = {
        {81,
         dtCO_Supv_Latching,
         false,
         {"Active", "Yes", "Yes", "Account_1", "255", "200"},
         {"Active3", "Yes", "Yes", "Account_1", "255", "200"}},
        {82,
         dtSmokeHeat_CO_Alarm,
         true,
         {"Active", "Yes", "Yes", "Account_1", "255", "111"},
         {"Active3", "Yes", "Yes", "Account_1", "255", "200"}},
        {80,
         dtHeat_Supv_Smoke_Latching,
         true,
         {"Active", "Yes", "Yes", "Account_1", "255", "114"},
         {"Active3", "Yes", "Yes", "Account_1", "255", "200"}},
        {88,
         dtCO_Monitor_Latching,
         true, // a monitor: no account for Active; Active3 switched off
         {"Active", "Yes", "Yes", "None", "0", "140"},
         {"Active3", "Yes", "No", "None", "0", "000"}},
        {81,
         dtRemote_Reset,
         false,
         {"Active", "No", "No", "None", "0", "305"},
         {"Active3", "Yes", "No", "None", "0", "000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ModelID);
        TKAVDeviceValues v = SmokeDetector();
        v.ModelID = c.ModelID;
        v.Device_Type = c.Type;
        v.Follow_CO = Yes;
        IXMLDetector d;
        QString error;
        ASSERT_TRUE(KAVAddDetectorElement(*fRoot, 3, v, KAVEventNotificationRouting(), d, error));
        EXPECT_EQ(d->HasAttribute("Follow_CO"), c.FollowCO);
        EXPECT_FALSE(d->HasAttribute("IsOutput"));
        EXPECT_FALSE(d->HasAttribute("Group"));
        // The order for a detector names 75 values. An element has 75 attributes when Follow_CO is
        // written and 74 when it is left out, so a value added to the order changes both numbers.
        const QStringList order = KAVDeviceAddOrder(true);
        EXPECT_EQ(order.size(), 75);
        const int attributes = int(std::distance(d->DOMNode().attributes_begin(), d->DOMNode().attributes_end()));
        EXPECT_EQ(attributes, c.FollowCO ? 75 : 74);
        const IXMLEvents events = d->Get_Events();
        ASSERT_EQ(events->Count(), 8);
        // In the stored list Active3 comes last, at index 7, whereas the device object numbers its
        // Active3 row second. An index of one cannot be used for the other.
        for (const auto &[row, expected] : {std::pair{0, c.Active}, std::pair{7, c.Active3}}) {
            const IXMLEvent e = events->Event(row);
            EXPECT_EQ(e->GetByName("Name"), expected.Name);
            EXPECT_EQ(e->GetByName("LCD"), expected.LCD) << row;
            EXPECT_EQ(e->GetByName("Printer"), expected.Printer) << row;
            EXPECT_EQ(e->GetByName("Account"), expected.Account) << row;
            EXPECT_EQ(e->GetByName("IPAccount"), expected.IPAccount) << row;
            EXPECT_EQ(e->GetByName("CID"), expected.CID) << row;
        }
    }
    // A module of a combined type still has its Active3 switched off.
    const auto rows = KAVNewDeviceEventRows(false, dtSmokeHeat_CO_Alarm, KAVEventNotificationRouting());
    // On a detector the same type gives Active3 Account_1 and 200, as the second case shows. For a
    // module that row becomes None and 000, while Active keeps its 111.
    EXPECT_EQ(rows[7].Account, "None");
    EXPECT_EQ(rows[7].CID, "000");
    EXPECT_EQ(rows[0].CID, "111");
    EXPECT_EQ(KAVDeviceAddOrder(false).size(), 68);
}

// A failed add must give four things at once: false, an empty out parameter, the error text, and a
// saved document with the same bytes as before. The first four cases share one panel, so anything
// left behind by one would also show in the next.
TEST_F(NewPanelFile, AFailedAddLeavesTheDocumentAsItWas)
{
    struct Case
    {
        const char *What;
        // Counted from 1; the error names the index after subtracting 1, so loop 5 reports 4 and
        // loop 0 reports -1.
        int Loop;
        TKAVDeviceValues Values;
        bool Module;
        const char *Error;
    };
    TKAVDeviceValues badModel = SmokeDetector();
    // The range is checked when the value's turn comes, with 40 values already dealt with, so this
    // case tests the undoing of a half-made element. A wrong loop number fails before there is a
    // list to add to.
    badModel.Model = TDeviceModel(200); // fails half-way, at the 41st value
    TKAVDeviceValues badOperation = MonitorModule();
    badOperation.Operation = TDeviceTypes(250); // fails at the 19th
    const Case cases[] = {
        {"loop beyond the list", 5, SmokeDetector(), false, "List index out of bounds (4)"},
        {"loop 0", 0, MonitorModule(), true, "List index out of bounds (-1)"},
        {"model that is no model", 1, badModel, false, "200 is not an ordinal of TDeviceModel (0 to 92)"},
        {"operation that is no type", 4, badOperation, true, "250 is not an ordinal of TDeviceTypes (0 to 146)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        QString error;
        bool added = true;
        if (c.Module) {
            IXMLModule m;
            added = KAVAddModuleElement(*fRoot, c.Loop, c.Values, KAVEventNotificationRouting(), m, error);
            EXPECT_FALSE(m);
        } else {
            IXMLDetector d;
            added = KAVAddDetectorElement(*fRoot, c.Loop, c.Values, KAVEventNotificationRouting(), d, error);
            EXPECT_FALSE(d);
        }
        EXPECT_FALSE(added);
        EXPECT_EQ(error.toStdString(), c.Error);
        EXPECT_EQ(FirstDifference(Saved(), fOriginal), "");
    }
    // A loop without its "Detectors" list: the list the add made goes again.
    KAVLoop(*fRoot, 4)->RemoveChildElement("Detectors");
    // The comparison needs a new baseline, since fOriginal still has the list just removed from
    // loop 4.
    const QByteArray withoutList = Saved();
    QString error;
    IXMLDetector d;
    EXPECT_FALSE(KAVAddDetectorElement(*fRoot, 4, badModel, KAVEventNotificationRouting(), d, error));
    // Taking back the half-made detector is not enough here: an empty Detectors list left in loop
    // 4 would also change the bytes.
    EXPECT_EQ(FirstDifference(Saved(), withoutList), "");
    // A routing that fails: nothing written either.
    TKAVDefaultRouting failing = KAVEventNotificationRouting();
    // The exception comes from a callback the caller supplies, and the add still turns it into
    // false with the message in error instead of letting it pass through.
    failing.OfKind = [](quint8) -> TKAVEventRouting { throw EQeltError("no routing"); };
    EXPECT_FALSE(KAVAddDetectorElement(*fRoot, 1, SmokeDetector(), failing, d, error));
    EXPECT_EQ(error, "no routing");
    EXPECT_EQ(FirstDifference(Saved(), withoutList), "");
}

namespace {

// Two used loops and a third that NumberOfLoop leaves out.
const char *const KOpenFixture =
    R"(<KAVPanel NumberOfLoop="2" TOLCDBVersion="10"><Devices><Loops>)"
    R"(<Loop Num="1"><Detectors>)"
    R"(<Detector Address="1" Model="KOVA_VQ11"/><Detector Address="2" Model="kova_vq12"/>)"
    R"(<Detector Address="3" Model="KOVA_VQ13"/></Detectors>)"
    R"(<Modules><Module Address="11" Model="KOVA_VM43" NumberAddresses="6" StartAddress="10" )"
    R"(ParentAddress="0" ChildAddress="0"/></Modules></Loop>)"
    R"(<Loop Num="2"><Detectors><Detector Address="5" Model="QYX_VQ23" SerialNumber="5100000007"/>)"
    R"(<Detector Address="6" Model="QYX_VQ23"/></Detectors>)"
    R"(<Modules><Module Address="5" Model="QYX_VM33" NumberAddresses="2" StartAddress="5" ParentAddress="5" )"
    R"(ChildAddress="6"/></Modules></Loop>)"
    R"(<Loop Num="3"><Detectors><Detector Address="5" Model="NoSuchModel"/></Detectors></Loop>)"
    R"(</Loops></Devices></KAVPanel>)";

IXMLKAVPanel OpenFixture(const QByteArray &text = KOpenFixture)
{
    return TXMLDocument::LoadFromXML(text)->GetDocBinding<TXMLKAVPanelType>();
}

} // namespace

// Detectors and modules are taken in turn by position until both lists are used up. This order
// decides between two devices with one address: the later one stays and the earlier one's element
// is removed.
TEST(KAVLoadDevices, LoopsAreBuiltAlternatingAndALaterAddressDisplacesTheEarlier)
{
    const IXMLKAVPanel root = OpenFixture();
    const std::vector<TKAVLoopDevices> loops = KAVLoadDevices(*root);
    ASSERT_EQ(loops.size(), 2u);

    // Loop 1: detector 0, module 0, detector 1, detector 2.
    const auto &one = loops[0].Devices;
    ASSERT_EQ(one.size(), 4u);
    const qint32 addresses[] = {1, 11, 2, 3};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(one[i].Address, addresses[i]) << i;
    EXPECT_TRUE(one[0].Detector && !one[0].Module);
    EXPECT_TRUE(one[1].Module && !one[1].Detector);
    EXPECT_EQ(one[2].Model, KOVA_VQ12);      // model names in any letter case
    EXPECT_EQ(one[1].ModelAddressNumber, 2); // 11 - 10 + 1
    EXPECT_TRUE(loops[0].Dropped.empty());

    // Loop 2: the module at 5 comes after the detector at 5 and displaces it.
    const auto &two = loops[1];
    // Taken in turn, the loop gives detector 5, module 5 and detector 6. Detector 5 goes, so two
    // devices remain, with the module first.
    ASSERT_EQ(two.Devices.size(), 2u);
    EXPECT_TRUE(two.Devices[0].Module);
    EXPECT_EQ(two.Devices[0].Address, 5);
    EXPECT_EQ(two.Devices[0].ModelAddressNumber, 2); // two addresses, starting at its parent
    EXPECT_EQ(two.Devices[1].Address, 6);
    ASSERT_EQ(two.Dropped.size(), 1u);
    EXPECT_EQ(KAVDroppedDeviceText(two.Dropped[0]),
              "Loop 2: two devices have address 5. The earlier one (model QYX_VQ23, serial number 5100000007) "
              "was removed.");
    // Read again from the document to show that the removal reached the XML as well as the
    // returned list: of detectors 5 and 6 only 6 is left.
    const IXMLLoop loop2 = KAVLoop(*root, 2);
    ASSERT_EQ(loop2->Get_Detectors()->Count(), 1);
    EXPECT_EQ(loop2->Get_Detectors()->Detector(0)->GetByName("Address"), "6");
    // Loop 3 is beyond NumberOfLoop: untouched, its bad model never read.
    EXPECT_EQ(KAVLoop(*root, 3)->Get_Detectors()->Count(), 1);
}

// Loading throws on a bad element, unlike the adds, which answer false with a text. With
// NumberOfLoop 3 the bad model comes after the clash in loop 2, so removals have to wait until the
// counted loops have all been read.
TEST(KAVLoadDevices, BadElementsFailTheOpeningWithTheDocumentUnchanged)
{
    struct Case
    {
        const char *From, *To, *Error;
        // A second replacement for the case with NumberOfLoop 4: loop 3 needs a real model there,
        // otherwise its NoSuchModel would fail before the missing fourth loop, index 3, is
        // reached.
        const char *From2 = nullptr, *To2 = nullptr;
    };
    const Case cases[] = {
        {R"(Model="kova_vq12")", R"(Model="KOVA_VQ99")", R"("KOVA_VQ99" is not a value of TDeviceModel)"},
        {R"(Address="3")", R"(Address="three")", "'three' is not a valid integer value"},
        {R"(Address="6")", R"(Address="")", "Could not convert variant of type (Null) into type (String)"},
        {R"(StartAddress="10")", R"(StartAddress="")",
         "Could not convert variant of type (Null) into type (String)"},
        // Counted loops are read: loop 3's model now fails.
        {R"(NumberOfLoop="2")", R"(NumberOfLoop="3")", R"("NoSuchModel" is not a value of TDeviceModel)"},
        {R"(NumberOfLoop="2")", R"(NumberOfLoop="4")", "List index out of bounds (3)", R"("NoSuchModel")",
         R"("QYX_VQ23")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.To);
        QByteArray text(KOpenFixture);
        // A replacement that finds nothing would leave the valid fixture in place, so a changed
        // fixture text is caught here first.
        ASSERT_TRUE(text.contains(c.From));
        text.replace(c.From, c.To);
        if (c.From2)
            text.replace(c.From2, c.To2);
        const IXMLKAVPanel root = OpenFixture(text);
        // Saved after parsing, not taken from the fixture text, so that formatting differences
        // between the text and the writer do not count.
        const QByteArray before = root->OwnerDocument().SaveToXML();
        try {
            KAVLoadDevices(*root);
            ADD_FAILURE() << "no error";
        } catch (const EQeltError &e) {
            EXPECT_EQ(e.Message().toStdString(), c.Error);
        }
        // Nothing removed (the displaced detector of loop 2 is still there), nothing added.
        EXPECT_EQ(root->OwnerDocument().SaveToXML(), before);
    }
    // At another data version a module's placement is not read at all.
    QByteArray text(KOpenFixture);
    text.replace(R"(TOLCDBVersion="10")", R"(TOLCDBVersion="9")")
        .replace(R"(StartAddress="10")", R"(StartAddress="")");
    // The empty StartAddress that fails at version 10 goes unread at version 9. Index 1 is the
    // module, and its number is 1 where the first test gets 2.
    const auto loops = KAVLoadDevices(*OpenFixture(text));
    EXPECT_EQ(loops[0].Devices[1].ModelAddressNumber, 1);
}

// Either sign is accepted as the decimal point, but not both in one text, and the default locale
// must not matter: a German QLocale would take 1.234,5 as 1234.5, while here it is refused
// everywhere.
TEST(KAVReadDayNumber, DotAndCommaInEveryLocale)
{
    for (const char *locale : {"en_US", "de_DE", "fr_FR"}) {
        const qelttest::TScopedDefaultLocale scoped{QLocale(QString::fromLatin1(locale))};
        struct Case
        {
            const char *Text;
            bool Ok;
            double Value;
        };
        const Case cases[] = {
            {"45000.5", true, 45000.5}, {"45000,5", true, 45000.5}, {"0", true, 0}, {"-1.25", true, -1.25},
            {"1,234.5", false, 0},      {"1.234,5", false, 0},      {"", false, 0}, {"abc", false, 0},
            {"inf", false, 0}};
        for (const Case &c : cases) {
            // A start value that no case expects, so a success that never writes v is noticed.
            // After a refusal v is not looked at.
            double v = -99;
            EXPECT_EQ(KAVReadDayNumber(c.Text, v), c.Ok) << locale << " " << c.Text;
            if (c.Ok) {
                EXPECT_DOUBLE_EQ(v, c.Value) << locale << " " << c.Text;
            }
        }
    }
}
