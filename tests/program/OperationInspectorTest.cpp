// The inspector of an addressable panel (the WXLC over TCP/IP) while its configuration is read or
// written: put away by the operation, its place under the tree says why in a line; a node of the
// panel chosen meanwhile shows its values, every one disabled, and the line that says why, as over a
// conventional panel; no editor opens. Once the operation has ended the lines go and the values take
// edits again.
#include "LineGoneBench.h"

#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <ostream>

namespace qeltprogram {
namespace {

enum class TOperation { Read, Write };

struct TInspectorRow
{
    const char *Name;
    TOperation Operation;
};

void PrintTo(const TInspectorRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class OperationInspectorTest : public LineGoneBench, public ::testing::WithParamInterface<TInspectorRow>
{};

TEST_P(OperationInspectorTest, ThePanelsValuesSayWhyTheyTakeNoEditUntilTheOperationEnds)
{
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
    TKAVSessionManager &manager = Model().Session()->Manager();
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", fName, "Contact"}));
    ASSERT_TRUE(WaitUntil([&] { return Inspector().isVisible() && InspectorRow("Contact_Name") >= 0; }));
    // The replies come late: the operation is under way while the nodes are chosen.
    for (int i = 1; i <= 40; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 300, i});
    const bool read = GetParam().Operation == TOperation::Read;
    if (read) {
        Answer(QMessageBox::Yes); // connect
        Menu({"Communication", "Read From Panel"});
    } else {
        On("FormReportPreview", [](QDialog &d) { d.close(); }); // the validation report
        Answer(QMessageBox::Yes);                               // written all the same
        Answer(QMessageBox::Yes);                               // connect
        Answer(QMessageBox::No);                                // the connection address stays
        Menu({"Communication", "Write To Panel"});
    }
    const TKAVOperation op = read ? TKAVOperation::opConfigurationUpload : TKAVOperation::opConfigurationDownload;
    ASSERT_TRUE(WaitUntil([&] {
        return manager.UnfinishedOperation() == op && manager.SMConnectionStatus() == ctConnected;
    })) << LogText().toStdString();

    const QString refused = fName
                            + " is communicating with the panel: its values cannot be changed until the "
                              "operation has ended.";
    // The operation has put the inspector away: its place under the tree says why.
    QLabel *withheld = Window().findChild<QLabel *>(QStringLiteral("lblInspectorWithheld"));
    ASSERT_NE(withheld, nullptr) << "the inspector's place has no line";
    EXPECT_FALSE(Inspector().isVisible());
    EXPECT_TRUE(withheld->isVisible()) << "the inspector's place is empty and says nothing";
    EXPECT_EQ(withheld->text(), refused);
    for (const char *node : {"Banner", "Contact"}) {
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", fName, node}));
        ASSERT_TRUE(WaitUntil([&] { return Inspector().isVisible() && Inspector().Model().PropCount() > 0; }))
            << node;
        ASSERT_EQ(manager.UnfinishedOperation(), op) << "the operation ended too soon";
        EXPECT_TRUE(RefusalLine().isVisible()) << node << ": the inspector says nothing";
        EXPECT_FALSE(withheld->isVisible()) << node << ": the line stays beside the inspector";
        EXPECT_EQ(RefusalLine().text(), refused) << node;
        for (int row = 0; row < Inspector().Model().PropCount(); ++row)
            EXPECT_TRUE(Inspector().Model().RowDisabled(row))
                << node << ": " << Inspector().Model().GetPropName(row).toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(ClickValue("Contact_Name"));
    EXPECT_EQ(Inspector().Model().ActiveEditor(), TPropEditorKind::ekNone) << "an editor opened";

    // The end: the inspector shows the node again, without the line, and takes edits.
    if (read)
        Answer(QMessageBox::No); // "Overwrite TOLC data with panel data?"
    ASSERT_TRUE(WaitUntil([&] { return !manager.UnfinishedOperation(); })) << LogText().toStdString();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(WaitUntil([&] { return Inspector().isVisible() && InspectorRow("Contact_Name") >= 0; }));
    EXPECT_FALSE(RefusalLine().isVisible()) << RefusalLine().text().toStdString();
    EXPECT_FALSE(withheld->isVisible()) << withheld->text().toStdString();
    EXPECT_FALSE(Inspector().Model().RowDisabled(InspectorRow("Contact_Name")));
    ASSERT_NO_FATAL_FAILURE(EditRow("Contact_Name", "Night desk"));
    EXPECT_EQ(RowText("Contact_Name"), "Night desk");
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(Operations, OperationInspectorTest,
                         ::testing::Values(TInspectorRow{"Read", TOperation::Read},
                                           TInspectorRow{"Write", TOperation::Write}),
                         [](const auto &aInfo) { return std::string(aInfo.param.Name); });

} // namespace
} // namespace qeltprogram
