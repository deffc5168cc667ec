// The loop-device window's presenter, headless, on real panels: pages by panel model, model lists,
// selection with and without Ctrl, Select All on a detector and a module page, quantity limits,
// adding, deleting and moving through the window's calls, read-only roles and the deferred error.
#include "devices/PropDevice.h"
#include "editors/LoopDeviceModel.h"
#include "editors/LoopDeviceSerial.h"
#include "editors/PropEditorModel.h"
#include "foundation/KAVFiles.h"
#include "foundation/WindowMessages.h"
#include "panels/KAVPanel.h"
#include "property_model/DocNotifier.h"
#include "sim/SimKAVWorld.h"
#include "support/ScriptedPrompt.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

class LoopDeviceWindow : public ::testing::Test
{
protected:
    void Open(TPanelType aModel, TAuthority aRole = Administrator, TChannel aChannel = KAV_NRV)
    {
        QString error;
        ASSERT_TRUE(World.Valid(error)) << error.toStdString();
        Panel = World.NewPanel(aModel, 22, 2, QStringLiteral("Window"), error);
        ASSERT_TRUE(Panel) << error.toStdString();
        Model = std::make_unique<TLoopDeviceModel>(*Panel, World.Catalogue(), Prompt, aChannel, aRole);
        Model->NumericEntry = [this](const QString &, int &aValue, int aMax, int aMin) {
            Limits = {aMin, aMax};
            if (Entries.isEmpty())
                return false;
            aValue = Entries.takeFirst();
            return true;
        };
    }
    int ModelIndex(int aGrid, TDeviceModel aModel)
    {
        const auto &items = Model->Models(aGrid);
        for (int i = 0; i < items.size(); ++i)
            if (items[i].Model == aModel)
                return i;
        return -1;
    }
    bool Offered(int aGrid, TDeviceModel aModel) { return ModelIndex(aGrid, aModel) >= 0; }

    sim::TKAVWorld World{KAV_NRV};
    std::unique_ptr<TKAVPanel> Panel;
    TScriptedPrompt Prompt;
    std::unique_ptr<TLoopDeviceModel> Model;
    QList<int> Entries;
    QPair<int, int> Limits;
};

TEST_F(LoopDeviceWindow, PagesRowsAndModelListsFollowThePanelModel)
{
    Open(WXLB);
    EXPECT_EQ(TLoopDeviceModel::Caption(), "Configuration");
    EXPECT_EQ(Model->PageCaption(1), "Loop 1 Detectors");
    EXPECT_EQ(Model->PageCaption(4), "Loop 2 Modules");
    for (int g = 1; g <= 8; ++g)
        EXPECT_EQ(Model->PageVisible(g), g <= 4) << g; // two loops
    EXPECT_EQ(Model->RowCount(1), 126);
    EXPECT_EQ(Model->CellText(2, 0, 1), "126");
    EXPECT_EQ(Model->CellText(2, 0, 125), "250");
    EXPECT_EQ(Model->CellText(1, 0, 0), "Addr");
    EXPECT_EQ(Model->CellText(1, 4, 0), "Message Line 2");
    // Detectors on the detector pages, modules on the module pages, no DZQ on a WXLB.
    EXPECT_TRUE(Offered(1, KOVA_VQ11));
    EXPECT_FALSE(Offered(1, KOVA_VM29));
    EXPECT_TRUE(Offered(2, KOVA_VM29));
    EXPECT_FALSE(Offered(2, KOVA_DZQ_NAC));
    const auto &items = Model->Models(2);
    for (int i = 1; i < items.size(); ++i)
        EXPECT_LE(items[i - 1].Caption, items[i].Caption);
    // A click on a model shows its help page.
    QString topic;
    Model->OnShowHelp = [&](const QString &aTopic) { topic = aTopic; };
    Model->SetActiveGrid(2);
    Model->SelectModel(ModelIndex(2, KOVA_VM29));
    EXPECT_TRUE(topic.endsWith("Device_Model_VM29.HTM")) << topic.toStdString();
}

TEST_F(LoopDeviceWindow, OneGridPerLoopOnTheSmallerModels)
{
    Open(WXLA);
    EXPECT_EQ(Model->PageCaption(1), "Loop 1 Devices");
    EXPECT_FALSE(Model->PageVisible(2));
    EXPECT_TRUE(Model->PageVisible(3));
    EXPECT_EQ(Model->RowCount(1), 65);
    EXPECT_TRUE(Offered(1, KOVA_VQ11));
    EXPECT_TRUE(Offered(1, KOVA_VM29));
    // Hidden pages cannot be made active.
    Model->SetActiveGrid(2);
    EXPECT_EQ(Model->ActiveGrid(), 1);
}

TEST_F(LoopDeviceWindow, EachModelIsOfferedOnce)
{
    // The catalogue's switch variants of the DZQ modules make second default devices of the same models.
    Open(WXLC);
    EXPECT_TRUE(Offered(2, KOVA_DZQ_NAC));
    EXPECT_TRUE(Offered(2, KOVA_DZQ_IPT));
    QStringList captions;
    for (const auto &item : Model->Models(2))
        captions << item.Caption;
    EXPECT_EQ(captions.removeDuplicates(), 0) << captions.join(", ").toStdString();
}

TEST_F(LoopDeviceWindow, AddSelectDeleteAndMoveThroughTheWindow)
{
    Open(WXLC);
    Model->SetActiveGrid(2);
    // Add without a model, then without a row.
    Model->AddDevice();
    EXPECT_EQ(Prompt.Informed.last(), "Please select a model first");
    Model->SelectModel(ModelIndex(2, KOVA_VM29));
    Model->AddDevice();
    EXPECT_EQ(Prompt.Informed.last(), "Please select the device address by click on a row");
    // Quantity: digits only, clamped to the rows, empty is 1.
    Model->SetQuantityText("9999");
    EXPECT_EQ(Model->QuantityText(2), "125");
    Model->SetQuantityText("");
    EXPECT_EQ(Model->QuantityText(2), "1");
    Model->SetQuantityText("3");
    Model->SelectCell(1, 5, false); // address 130
    Model->AddDevice();
    EXPECT_EQ(Model->CellText(2, 3, 6), "Loop 1 Device 131");
    EXPECT_EQ(Model->TotalDevicesText(), "Total Devices : 3");
    EXPECT_EQ(Model->LoopDevicesText(), "(loop 1) Number of Devices : 3");
    EXPECT_EQ(Model->SelectedAddresses(), QList<int>{130});

    // Plain click selects one; Ctrl adds to the inspector; Ctrl again deselects, the inspector keeps it.
    Model->SelectCell(3, 5, false);
    EXPECT_EQ(Model->CellEditor(), TLoopCellEditor::lcMessageLine1);
    Model->SelectCell(3, 6, true);
    EXPECT_EQ(Model->SelectedAddresses(), (QList<int>{130, 131}));
    EXPECT_EQ(Model->Inspected().size(), 2);
    Model->SelectCell(3, 6, true);
    EXPECT_EQ(Model->SelectedAddresses(), QList<int>{130});
    EXPECT_EQ(Model->Inspected().size(), 2);
    EXPECT_TRUE(Model->Notified().isEmpty());

    // Change address: the numeric entry is bounded by the grid.
    Model->SelectCell(1, 7, false); // 132
    Entries = {140};
    Model->ChangeAddress();
    EXPECT_EQ(Limits, qMakePair(126, 250));
    EXPECT_EQ(Model->RowDevice(2, 7), nullptr);
    ASSERT_TRUE(Model->RowDevice(2, 15));
    EXPECT_EQ(Model->CurrentRow(2), 15);
    // Dragging onto a taken row is refused with the message.
    Model->DropDevice(15, 5);
    EXPECT_EQ(Prompt.Informed.last(), "Cannot move device to an existing address");
    // After a scroll nothing can be dropped until a cell is selected.
    Model->GridScrolled();
    Model->DropDevice(15, 20);
    EXPECT_TRUE(Model->RowDevice(2, 15));
    Model->SelectCell(1, 15, false);
    Model->DropDevice(15, 20);
    EXPECT_TRUE(Model->RowDevice(2, 20));

    // Select All, then delete: everything on the page goes, nobody is asked.
    Model->SelectAll();
    EXPECT_EQ(Model->Inspected().size(), 3);
    Model->DeleteSelected();
    EXPECT_EQ(Panel->GetNumDevices(1), 0);
    EXPECT_TRUE(Prompt.Asked.isEmpty());
}

// Select All shows the active page's own devices only: the last detector row of a WXLB (125) is
// shown and the modules are not mixed into the detector page.
TEST_F(LoopDeviceWindow, SelectAllTakesTheActivePagesAddresses)
{
    Open(WXLB);
    ASSERT_TRUE(Panel->AddDevice(1, 125, KOVA_VQ11, true, 1));
    ASSERT_TRUE(Panel->AddDevice(1, 3, KOVA_VQ11, true, 1));
    ASSERT_TRUE(Panel->AddDevice(1, 126, KOVA_VM29, true, 1));
    Model->SelectAll();
    EXPECT_EQ(Model->SelectedAddresses(), (QList<int>{3, 125}));
    EXPECT_EQ(Model->Inspected().size(), 2);
    Model->SetActiveGrid(2);
    Model->SelectAll();
    EXPECT_EQ(Model->SelectedAddresses(), QList<int>{126});
    // A device outside every grid is counted, listed nowhere and left alone.
    ASSERT_TRUE(Panel->AddDevice(1, 400, KOVA_VM29, true, 1));
    EXPECT_EQ(Model->TotalDevicesText(), "Total Devices : 4");
    Model->SelectAll();
    Model->DeleteSelected();
    EXPECT_TRUE(Panel->FindDevice(1, 400));
    EXPECT_FALSE(Panel->FindDevice(1, 126));
}

TEST_F(LoopDeviceWindow, OperatorsSeeTheGridsButChangeNothing)
{
    Open(WXLC, auOperator);
    EXPECT_TRUE(Model->ReadOnly());
    Model->SetActiveGrid(2);
    Model->SelectModel(ModelIndex(2, KOVA_VM29));
    ASSERT_TRUE(Panel->AddDevice(1, 130, KOVA_VM29, true, 1));
    Model->SelectCell(3, 5, false);
    EXPECT_EQ(Model->CellEditor(), TLoopCellEditor::lcNone);
    EXPECT_FALSE(Model->CanDrop());
    Model->AddDevice();
    Model->DeleteSelected();
    Entries = {140};
    Model->ChangeAddress();
    EXPECT_EQ(Panel->GetNumDevices(1), 1);
    EXPECT_TRUE(Panel->FindDevice(1, 130));
}

TEST_F(LoopDeviceWindow, MovingAsksFirstInTheQYXEditionAndErrorsAreDeferred)
{
    Open(WXLC, Administrator, KAV_QYX);
    Model->SetActiveGrid(2);
    ASSERT_TRUE(Panel->AddDevice(1, 130, KOVA_VM29, true, 1));
    Model->SelectCell(1, 5, false);
    // A drag asks with OK and Cancel; Cancel leaves the device where it was.
    Prompt.Choices.push_back(1);
    Model->DropDevice(5, 10);
    EXPECT_TRUE(Panel->FindDevice(1, 130));
    EXPECT_EQ(Prompt.Asked.last(),
              "Changing a device address will result in an unconfigured trouble on the panel.\r\nDo you want to "
              "continue?");
    ASSERT_FALSE(Prompt.ChoiceButtons.isEmpty());
    EXPECT_EQ(Prompt.ChoiceButtons.last(), (QStringList{"OK", "Cancel"}));
    // Two errors before the message is handled: the last one is shown, once.
    Model->ShowErrorDeferred("first");
    Model->ShowErrorDeferred("second");
    EXPECT_TRUE(Prompt.Informed.isEmpty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Prompt.Informed, QStringList{"second"});
}

// The window's rules run inside a device's setter: a listener of the panel document that hears a
// module's serial number finds the other half already numbered, and the grid follows the values the
// document tells. The device's own update handler stays free; once the window goes, no rule runs.
TEST_F(LoopDeviceWindow, TheRulesRunBeforeTheDocumentTellsTheValue)
{
    Open(WXLC);
    Model->SetActiveGrid(2);
    Model->SelectModel(ModelIndex(2, KOVA_M22));
    Model->SelectCell(1, 25, false); // address 150
    Model->AddDevice();
    TPropDevice *parent = Panel->GetDeviceByAddr(1, 150);
    TPropDevice *child = Panel->GetDeviceByAddr(1, 151);
    ASSERT_TRUE(parent && child);
    EXPECT_FALSE(parent->OnUpdate);

    QString good = QString::number(parent->GetFamily_Type()) + QStringLiteral("1234567");
    good += QString::number(SerialCheckDigit(good));
    QStringList heard;
    int refreshes = 0;
    Model->OnChange = [&] { ++refreshes; };
    const TDocSubscription listener = Panel->DocNotifier().Subscribe(
        [&](const TDocChange &c) {
            if (c.Object == parent)
                heard << c.PropName + QLatin1Char(' ') + child->GetSerial_Number();
        },
        DocValue);
    parent->SetSerial_Number(good);
    EXPECT_EQ(heard, QStringList{"Serial_Number " + NextSerialNumber(good)});
    EXPECT_EQ(refreshes, 0); // the grid shows no serial number
    parent->SetMessage_Line_1(QStringLiteral("Lobby"));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Model->CellText(2, 3, 25), "Lobby");

    Model.reset();
    heard.clear();
    parent->SetSerial_Number(QStringLiteral("0000000000"));
    EXPECT_EQ(heard, QStringList{"Serial_Number " + NextSerialNumber(good)});
}

} // namespace
