// The about box: the version text from the file version, the program's name, the table, and the
// box that always opens folded.
#include "main/AboutModel.h"
#include "main/forms/AboutBox.h"
#include "support/FormDriver.h"

#include <QScrollBar>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

TEST(AboutModel, VersionText)
{
    const struct
    {
        const char *FileVersion;
        const char *Expected;
    } cases[] = {{"4.30.1.0", "4.30.01"},
                 {"4.30.0.0", "4.3"},
                 {"10.2.3.4", "10.02.03"},
                 {"4.150.2.0", "4.99.02"},
                 {"4.12.0.0", "4.12"},
                 {"1.0.0.0", "1.0"},
                 {"4", "4.0"},
                 {"x.y", "0.00.00"}};
    for (const auto &c : cases)
        EXPECT_EQ(TAboutModel::VersionNumber(c.FileVersion), c.Expected) << c.FileVersion;
    EXPECT_EQ(TAboutModel("4.30.1.0", "/opt/QYX-TOLC.EXE").VersionText(), "Version: 4.30.01");
    EXPECT_EQ(TAboutModel("", "qelt").VersionText(), "Version 1.0.0.0");
    EXPECT_EQ(TAboutModel("1.0.0.0", "/opt/bin/QYX-TOLC.Exe").ProgramNameText(), "Program Name: QYX-TOLC");
    EXPECT_EQ(TAboutModel("1.0.0.0", "/opt/bin/qelt").ProgramNameText(), "Program Name: qelt");
}

TEST(AboutModel, TheBoxOpensFoldedAndUnfoldsTheTable)
{
    TAboutModel model("4.30.1.0", "qelt");
    TAboutBox box(model);
    qelttest::TFormDriver form(box);
    box.show();
    EXPECT_EQ(box.windowTitle(), "About");
    EXPECT_EQ(box.height(), 256);
    EXPECT_GE(box.width(), 460);
    EXPECT_FALSE(form.Visible("pnlclient"));
    EXPECT_EQ(form.Text("btnProComb"), "Show Product Compatibility");
    form.Click("btnProComb");
    EXPECT_EQ(box.height(), 455);
    EXPECT_TRUE(form.Visible("pnlclient"));
    EXPECT_EQ(form.Text("btnProComb"), "Hide Product Compatibility");
    auto *grid = box.findChild<QTableWidget *>("sgProdComp");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->item(3, 2)->text(), " 4.1x, 4.0x, 2.3x, 2.2, 2.1, 2.0");
    EXPECT_EQ(grid->item(11, 2)->text(), " --");
    EXPECT_TRUE(grid->item(0, 0)->font().bold());
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "TOLC Versions");
    // At 455 the whole table shows: its last row ends inside the grid, which needs no scroll bar.
    QCoreApplication::processEvents();
    EXPECT_LE(grid->visualItemRect(grid->item(11, 0)).bottom(), grid->viewport()->height());
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
    box.hide();
    box.show(); // opens folded whatever its state when it closed
    EXPECT_EQ(box.height(), 256);
    EXPECT_FALSE(form.Visible("pnlclient"));
}

} // namespace
