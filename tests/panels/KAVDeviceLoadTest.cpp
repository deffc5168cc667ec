// Opening a panel's devices from its file: build order, the DZQ runs and pairs whose counters run on
// across loops, the label lines as stored (an empty one too), a displaced element reported to the user,
// and bad files refused whole.
#include "KAVDeviceFixture.h"

#include "devices/PropDevice.h"
#include "foundation/QeltError.h"

#include "support/ScriptedPrompt.h"

#include <functional>

using namespace IKAVPanel;

namespace {

using KAVDeviceLoad = KAVDeviceFixture;

QStringList NamesInCreationOrder(const QObject &aOwner)
{
    QStringList names;
    for (const QObject *child : aOwner.children())
        names << child->objectName();
    return names;
}

TEST_F(KAVDeviceLoad, DetectorThenModuleByPositionOnEveryCountedLoop)
{
    for (int addr : {1, 2, 3})
        PutDetector(1, "KOVA_VQ11", addr, QStringLiteral("110000000%1").arg(addr));
    for (int addr : {4, 5, 6, 7, 8})
        PutModule(1, "KOVA_VM29", addr);
    PutModule(2, "KOVA_VM29", 9);
    PutModule(3, "KOVA_VM29", 9); // beyond NumberOfLoop
    ASSERT_NO_FATAL_FAILURE(Reopen());

    List.LoadDevices();
    EXPECT_EQ(NamesInCreationOrder(Owner),
              QStringList({"Device_1_1", "Device_1_4", "Device_1_2", "Device_1_5", "Device_1_3", "Device_1_6",
                           "Device_1_7", "Device_1_8", "Device_2_9"}));
    EXPECT_EQ(List.GetNumDetectors(1), 3);
    EXPECT_EQ(List.GetNumModules(1), 5);
    EXPECT_EQ(List.GetNumDevices(3), 0);
    // Bound to their elements: values come from the file.
    EXPECT_EQ(List.GetDeviceByAddr(1, 2)->GetSerial_Number(), "1100000002");
    EXPECT_EQ(List.GetDeviceBySerialNum(1, "1100000003"), List.GetDevice(1, 2));
    EXPECT_EQ(List.GetDeviceByAddr(2, 9)->GetEventNotification(1)->LoopNum, 2);
    EXPECT_TRUE(Host.DirtyReports.empty());

    // A loop count of 0 loads nothing and still empties the lists.
    Host.Root->SetByName("NumberOfLoop", "0");
    List.LoadDevices();
    EXPECT_EQ(List.GetNumDevices(1) + List.GetNumDevices(2), 0);
}

// The label lines are what the file holds, an empty one too (not the "Loop %d Device %3.3d" a device
// is built with), and reading them changes nothing in the document.
TEST_F(KAVDeviceLoad, LabelLinesAreWhatTheFileHoldsAlsoWhenEmpty)
{
    PutDetector(1, "KOVA_VQ11", 2);
    PutModule(1, "KOVA_VM29", 3);
    for (const auto &[name, value] : {std::pair{"MessageLine1", ""}, std::pair{"MessageLine2", ""}})
        LoopElement(1)->Get_Detectors()->Detector(0)->SetByName(name, QString::fromLatin1(value));
    LoopElement(1)->Get_Modules()->Module(0)->SetByName("MessageLine1", QStringLiteral("Lobby"));
    LoopElement(1)->Get_Modules()->Module(0)->SetByName("MessageLine2", QString());
    ASSERT_NO_FATAL_FAILURE(Reopen());
    List.LoadDevices();
    TPropDevice *detector = List.GetDeviceByAddr(1, 2);
    TPropDevice *module = List.GetDeviceByAddr(1, 3);
    ASSERT_TRUE(detector && module);
    EXPECT_EQ(detector->GetMessage_Line_1(), "");
    EXPECT_EQ(detector->PropValue(QStringLiteral("Message_Line_1")), "");
    EXPECT_EQ(module->GetMessage_Line_1(), "Lobby");
    EXPECT_EQ(module->GetMessage_Line_2(), "");
    EXPECT_EQ(LoopElement(1)->Get_Detectors()->Detector(0)->GetByName("MessageLine1"), "");
    EXPECT_TRUE(Host.DirtyReports.empty());
    // A line set afterwards is stored and read back.
    detector->SetMessage_Line_1(QStringLiteral("Stair"));
    EXPECT_EQ(detector->GetMessage_Line_1(), "Stair");
    EXPECT_EQ(LoopElement(1)->Get_Detectors()->Detector(0)->GetByName("MessageLine1"), "Stair");
}

// 15 input modules on loop 1 (a monitor module among them), two on loop 2: the 16th shares the
// run's start at 10 from loop 1, the 17th starts a run of its own. Output modules pair up.
TEST_F(KAVDeviceLoad, DZQRunsOfSixteenAndPairsShareTheirStartAcrossLoops)
{
    for (int addr = 10; addr < 25; ++addr) {
        PutModule(1, "KOVA_DZQ_IPT", addr);
        if (addr == 17) {
            PutModule(1, "KOVA_VM29", 30);
            PutElement(1, false,
                       {{"Model", "KOVA_VM29"},
                        {"Address", "31"},
                        {"StartAddress", "31"},
                        {"ParentAddress", "30"},
                        {"ChildAddress", "0"},
                        {"NumberAddresses", "1"}});
        }
    }
    PutModule(2, "KOVA_DZQ_IPT", 1);
    PutModule(2, "KOVA_DZQ_IPT", 2);
    for (int addr : {40, 41, 42})
        PutModule(2, "KOVA_DZQ_NAC", addr);
    ASSERT_NO_FATAL_FAILURE(Reopen());
    List.LoadDevices();

    const auto start = [&](int loop, int addr) { return List.GetDeviceByAddr(loop, addr)->GetStart_Address(); };
    const auto serialLocked = [&](int loop, int addr) {
        return List.GetDeviceByAddr(loop, addr)->IsDisable("Serial_Number");
    };
    for (int addr = 10; addr < 25; ++addr)
        EXPECT_EQ(start(1, addr), 10) << addr;
    EXPECT_EQ(start(2, 1), 10); // the 16th of the run
    EXPECT_EQ(start(2, 2), 2);  // the 17th starts the next
    for (int addr = 11; addr < 25; ++addr)
        EXPECT_TRUE(serialLocked(1, addr)) << addr;
    EXPECT_TRUE(serialLocked(2, 1));
    const bool defaultLocked = Builder.GetDefaultModule(KOVA_DZQ_IPT)->IsDisable("Serial_Number");
    EXPECT_EQ(serialLocked(1, 10), defaultLocked); // the run's first keeps what its model gives
    EXPECT_EQ(serialLocked(2, 2), defaultLocked);
    // Other modules: only one with a parent loses its serial; the run goes on past them.
    EXPECT_EQ(start(1, 30), 30);
    EXPECT_FALSE(serialLocked(1, 30));
    EXPECT_TRUE(serialLocked(1, 31));
    // Output modules: 40 and 41 pair, 42 begins the next pair.
    EXPECT_EQ(start(2, 40), 40);
    EXPECT_EQ(start(2, 41), 40);
    EXPECT_EQ(start(2, 42), 42);
    EXPECT_TRUE(serialLocked(2, 40));
    EXPECT_TRUE(serialLocked(2, 42));
    EXPECT_TRUE(Host.DirtyReports.empty());
}

// Of two elements at one address the later is kept; the user is told which was dropped.
TEST_F(KAVDeviceLoad, ADisplacedElementIsDroppedWithAWarning)
{
    PutDetector(2, "KOVA_VQ11", 5, "1100000005");
    PutModule(2, "KOVA_VM29", 5);
    ASSERT_NO_FATAL_FAILURE(Reopen());
    TScriptedPrompt prompt;
    List.LoadDevices();
    ASSERT_EQ(List.GetNumDevices(2), 1);
    EXPECT_TRUE(List.GetDeviceByAddr(2, 5)->IsModule());
    EXPECT_EQ(LoopElement(2)->Get_Detectors()->Count(), 0);
    EXPECT_EQ(prompt.Warned, QStringList({"Loop 2: two devices have address 5. The earlier one (model KOVA_VQ11, "
                                          "serial number 1100000005) was removed."}));
}

// Outside input that cannot be built: a clear error, the lists empty, the document untouched (the
// displaced detector of loop 2 is still there).
TEST_F(KAVDeviceLoad, ABadFileFailsWholeWithTheListsEmptyAndTheDocumentUntouched)
{
    PutDetector(1, "KOVA_VQ11", 1);
    PutModule(1, "KOVA_VM29", 2);
    PutDetector(2, "KOVA_VQ11", 5);
    PutDetector(2, "KOVA_VQ11", 5);
    ASSERT_NO_FATAL_FAILURE(Reopen());

    const auto module = [](TXMLKAVPanelType &root) { return KAVLoop(root, 1)->Get_Modules()->Module(0); };
    const struct
    {
        std::function<void(TXMLKAVPanelType &)> Spoil;
        const char *Error;
    } cases[] = {
        {[&](TXMLKAVPanelType &r) { module(r)->SetByName("Address", "0"); },
         "Loop 1: device address 0 is outside 1 to 999"},
        {[&](TXMLKAVPanelType &r) { module(r)->SetByName("Address", "1000"); },
         "Loop 1: device address 1000 is outside 1 to 999"},
        {[&](TXMLKAVPanelType &r) { module(r)->SetByName("Address", "2x"); }, "'2x' is not a valid integer value"},
        {[&](TXMLKAVPanelType &r) { module(r)->SetByName("Model", "KOVA_VM99"); },
         R"("KOVA_VM99" is not a value of TDeviceModel)"},
        {[&](TXMLKAVPanelType &r) { module(r)->SetByName("Model", "QYX_VM33"); },
         "Loop 1, address 2: model QYX_VM33 is not in the device catalogue"},
        {[&](TXMLKAVPanelType &r) { module(r)->SetByName("Model", "KOVA_VQ11"); },
         "Loop 1, address 2: a Module element holds the model KOVA_VQ11"},
        {[](TXMLKAVPanelType &r) { r.SetByName("NumberOfLoop", "5"); }, "NumberOfLoop 5 is above 4"},
        {[](TXMLKAVPanelType &r) { r.SetByName("NumberOfLoop", "two"); }, "'two' is not a valid integer value"},
        {[](TXMLKAVPanelType &r) {
             r.Get_Devices()->Get_Loops()->Delete(3);
             r.Get_Devices()->Get_Loops()->Delete(2);
             r.SetByName("NumberOfLoop", "4");
         },
         "List index out of bounds (2)"},
    };
    const QByteArray good = qelttest::ReadWholeFile(File);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Error);
        qelttest::WriteWholeFile(File, good);
        Host.Root = LoadKAVPanel(File);
        Host.Root->SetByName("NumberOfLoop", "1");
        List.LoadDevices(); // a panel with devices, to see the lists emptied
        ASSERT_EQ(List.GetNumDevices(1), 2);
        Host.Root = LoadKAVPanel(File);
        c.Spoil(*Host.Root);
        const QByteArray before = Document();
        try {
            List.LoadDevices();
            ADD_FAILURE() << "no error";
        } catch (const EQeltError &e) {
            EXPECT_EQ(e.Message().toStdString(), c.Error);
        }
        EXPECT_EQ(List.GetNumDevices(1) + List.GetNumDevices(2), 0);
        EXPECT_EQ(Document(), before);
    }
}

} // namespace
