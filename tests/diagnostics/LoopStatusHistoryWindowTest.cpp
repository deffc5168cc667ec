// The loop-status history window over a real ".DLS" file: its caption and columns, the rows of the
// stored changes, sorting by a header click, and "Clear" (only the newest and the oldest item stay,
// and reopening lists the changes between those two).
#include "DiagnosticsFixture.h"
#include "diagnostics/LoopStatusHistoryModel.h"
#include "diagnostics/forms/LoopStatusHistoryForm.h"
#include "diagnostics/uDiagnostics_SystemStatus.h"
#include "support/FormDriver.h"
#include "support/ScriptedPrompt.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

namespace {

using qelttest::TDiagnosticsTest;

QByteArray Reply(std::initializer_list<std::pair<int, quint8>> bytes)
{
    QByteArray reply(65, '\0');
    for (const auto &[n, value] : bytes)
        reply[32 + n - 1] = char(value);
    return reply;
}

class LoopStatusHistoryWindow : public TDiagnosticsTest
{
protected:
    TPanelStatus &Bind()
    {
        fVersion = 18;
        TPanelStatus &status = TPanelStatus::Create(nullptr, Environment());
        status.SetFileName(PanelFile(".DLS"));
        return status;
    }
    TScriptedPrompt Prompt{TScriptedPrompt::psLocal};
};

TEST_F(LoopStatusHistoryWindow, ListsSortsAndClears)
{
    {
        TLoopStatusHistoryModel none{QString()};
        EXPECT_EQ(none.Caption(), "LoopStatus History");
        EXPECT_FALSE(none.Fill()) << "no panel-status object yet";
    }
    TPanelStatus &status = Bind();
    ASSERT_TRUE(status.FromStream(Reply({{1, 0x80}})));
    ASSERT_TRUE(status.FromStream(Reply({{1, 0x80}, {21, 0x01}})));
    ASSERT_TRUE(status.FromStream(Reply({{21, 0x01}})));

    TLoopStatusHistoryModel model(QStringLiteral("P1"));
    TFormLoopStatus_History window(model, Prompt);
    window.show();
    EXPECT_EQ(window.windowTitle(), "LoopStatus History for P1");
    auto *list = window.findChild<QTreeWidget *>("lvLoopStatus_History");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->headerItem()->text(0), "Type");
    EXPECT_EQ(list->headerItem()->text(4), "Status");
    EXPECT_EQ(list->header()->sectionSize(0), 85);
    const int rows = list->topLevelItemCount();
    ASSERT_GE(rows, 3);

    // Two clicks on "Status": one direction, then the other, with the mark in the header.
    const auto click = [&] {
        const int x = list->header()->sectionViewportPosition(4) + 10;
        QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    };
    click();
    const QString first = list->topLevelItem(0)->text(4);
    EXPECT_TRUE(list->header()->isSortIndicatorShown());
    click();
    EXPECT_NE(list->topLevelItem(0)->text(4), first);

    qelttest::TFormDriver(window).Click("btnClear");
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(status.XMLLoopStatus()->Count(), 2) << "the newest and the oldest item stay";
    window.close();

    // Reopened: the changes between the two that remain.
    TLoopStatusHistoryModel again(QStringLiteral("P1"));
    ASSERT_TRUE(again.Fill());
    EXPECT_FALSE(again.List().Items.empty());
    EXPECT_LT(int(again.List().Items.size()), rows);
}

} // namespace
