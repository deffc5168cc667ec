// The editor layouts in FORMS.INI on a real disk: what a close writes and in which order, what an
// opening restores (window states, bounds, the zone editor's bottom panel, column widths, pages,
// drop-down choices), and hand-edited or missing files.
#include "editors/EditorLayout.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A control tree in memory: the window and its controls.
struct TFakeControl : ILayoutControl
{
    QString fName;
    TKind fKind = TKind::Other;
    bool fWindowed = true, fAligned = false, fSplitter = false;
    // The children are plain pointers owned by the fixture, listed in the order the walk is to
    // meet them. That order also decides the order of the keys in the written file.
    std::vector<TFakeControl *> fChildren;
    // -1 stands for a control with no item chosen, and zero pages for one that is no page control.
    // A test sets just the values its kind of control uses.
    int fIndex = -1, fPages = 0, fPage = 0;
    QList<int> fWidths;
    TLayoutBounds fBounds;

    QString Name() const override { return fName; }
    TKind Kind() const override { return fKind; }
    bool Windowed() const override { return fWindowed; }
    bool Aligned() const override { return fAligned; }
    bool HoldsSplitter() const override { return fSplitter; }
    // Hands out a fresh wrapper for each child, because the interface gives ownership to the
    // caller while the fixture keeps its controls. A value set through a wrapper lands in the
    // fixture's control, which is where the tests read it back.
    std::vector<std::unique_ptr<ILayoutControl>> Children() const override
    {
        std::vector<std::unique_ptr<ILayoutControl>> list;
        for (TFakeControl *c : fChildren)
            list.push_back(std::make_unique<TRef>(*c));
        return list;
    }
    int ItemIndex() const override { return fIndex; }
    void SetItemIndex(int a) override { fIndex = a; }
    int PageCount() const override { return fPages; }
    int ActivePage() const override { return fPage; }
    void SetActivePage(int a) override { fPage = a; }
    QList<int> ColumnWidths() const override { return fWidths; }
    // There is no range check here, so the column must exist. The hand-edited list of five widths
    // for three columns relies on the restore stopping at the last column.
    void SetColumnWidth(int c, int w) override { fWidths[c] = w; }
    TLayoutBounds Bounds() const override { return fBounds; }
    void SetTop(int v) override { fBounds.Top = v; }
    void SetLeft(int v) override { fBounds.Left = v; }
    void SetWidth(int v) override { fBounds.Width = v; }
    void SetHeight(int v) override { fBounds.Height = v; }

    // A child handed out by the walk: forwards to the control.
    struct TRef : ILayoutControl
    {
        // Holds a reference and no copy, so the control has to outlive the wrapper.
        explicit TRef(TFakeControl &c) : C(c) {}
        TFakeControl &C;
        QString Name() const override { return C.Name(); }
        TKind Kind() const override { return C.Kind(); }
        bool Windowed() const override { return C.Windowed(); }
        bool Aligned() const override { return C.Aligned(); }
        bool HoldsSplitter() const override { return C.HoldsSplitter(); }
        std::vector<std::unique_ptr<ILayoutControl>> Children() const override { return C.Children(); }
        int ItemIndex() const override { return C.ItemIndex(); }
        void SetItemIndex(int a) override { C.SetItemIndex(a); }
        int PageCount() const override { return C.PageCount(); }
        int ActivePage() const override { return C.ActivePage(); }
        void SetActivePage(int a) override { C.SetActivePage(a); }
        QList<int> ColumnWidths() const override { return C.ColumnWidths(); }
        void SetColumnWidth(int c, int w) override { C.SetColumnWidth(c, w); }
        TLayoutBounds Bounds() const override { return C.Bounds(); }
        void SetTop(int v) override { C.SetTop(v); }
        void SetLeft(int v) override { C.SetLeft(v); }
        void SetWidth(int v) override { C.SetWidth(v); }
        void SetHeight(int v) override { C.SetHeight(v); }
    };
};

// The window itself: state and bounds are its own, while fRoot lends it just the child list and
// the splitter flag. Changing fRoot.fBounds would therefore have no effect on what is saved.
struct TFakeWindow : ILayoutWindow
{
    QString fClass = QStringLiteral("TFormZone");
    TState fState = wsNormal;
    // In the order top, left, width, height, as the saved Top=100, Left=50, Width=830 and
    // Height=634 show. The expected file lists the window's height before its width, so the two
    // orders must not be mixed up.
    TLayoutBounds fBounds{100, 50, 830, 634};
    TFakeControl fRoot;

    QString ClassName() const override { return fClass; }
    TState State() const override { return fState; }
    void SetState(TState a) override { fState = a; }
    QString Name() const override { return fClass; }
    TKind Kind() const override { return TKind::Other; }
    bool Windowed() const override { return true; }
    bool Aligned() const override { return false; }
    bool HoldsSplitter() const override { return fRoot.fSplitter; }
    std::vector<std::unique_ptr<ILayoutControl>> Children() const override { return fRoot.Children(); }
    TLayoutBounds Bounds() const override { return fBounds; }
    void SetTop(int v) override { fBounds.Top = v; }
    void SetLeft(int v) override { fBounds.Left = v; }
    void SetWidth(int v) override { fBounds.Width = v; }
    void SetHeight(int v) override { fBounds.Height = v; }
};

// The zone editor's shape: a combo, a list with three columns, a page control, and the aligned
// bottom panel beside a splitter, holding a grid.
class EditorLayoutTest : public ::testing::Test
{
protected:
    // Builds the tree but no file, so a test that restores before it saves or writes anything
    // meets a missing FORMS.INI.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        File = Dir.filePath("FORMS.INI");
        Combo.fName = "cbxZoneType";
        Combo.fKind = ILayoutControl::TKind::ComboBox;
        // A control without a window of its own still has its choice saved: cbxZoneType.ItemIndex
        // is in the expected file.
        Combo.fWindowed = false;
        Combo.fIndex = 0;
        List.fName = "lvRelations";
        List.fKind = ILayoutControl::TKind::ListView;
        List.fWidths = {80, 268, 100};
        Pages.fName = "pcPages";
        Pages.fKind = ILayoutControl::TKind::PageControl;
        Pages.fPages = 2;
        Bottom.fName = "pnlCommand";
        // Being aligned beside a splitter is what gets this panel's bounds into the file. The list
        // and the page control are not aligned, and they get no Top, Left, Width or Height lines.
        Bottom.fAligned = true;
        Bottom.fBounds = {400, 0, 814, 161};
        Grid.fName = "sgEventNotification";
        Grid.fKind = ILayoutControl::TKind::StringGrid;
        Grid.fWidths = {50, 60};
        // The grid sits one level down, so its widths reach the file only if the walk goes into
        // the panel.
        Bottom.fChildren = {&Grid};
        W.fRoot.fSplitter = true;
        W.fRoot.fChildren = {&Combo, &List, &Pages, &Bottom};
    }

    // Reads the file back with the line ends brought to one form and blank lines dropped, so that
    // the comparisons are about content and order alone.
    QStringList Lines() const
    {
        QString text = QString::fromLatin1(qelttest::ReadWholeFile(File));
        text.replace("\r\n", "\n");
        return text.split('\n', Qt::SkipEmptyParts);
    }
    // The error text is dropped here; the result tells a file that could not be read (false) from
    // one that does not exist yet (true).
    bool Restore()
    {
        QString error;
        return RestoreFormLayout(W, lkAll, File, error);
    }
    // Reports a failed save as a test failure with its message. The test goes on afterwards unless
    // the caller asserts the result.
    bool Save()
    {
        QString error;
        const bool ok = SaveFormLayout(W, lkAll, File, error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }

    QTemporaryDir Dir;
    QString File;
    TFakeWindow W;
    TFakeControl Combo, List, Pages, Bottom, Grid;
};

TEST_F(EditorLayoutTest, FirstOpeningKeepsTheBuiltInLayoutAndRaisesTheZoneBottomPanel)
{
    EXPECT_TRUE(Restore());
    EXPECT_EQ(W.fState, ILayoutWindow::wsNormal);
    EXPECT_EQ(W.fBounds.Width, 830);
    EXPECT_EQ(W.fBounds.Height, 634);
    // The panel starts at top 400 with height 161 and rises by 80: 400 - 80 = 320 and 161 + 80 =
    // 241. Its bottom edge stays where it was, at 561.
    EXPECT_EQ(Bottom.fBounds.Top, 320);
    EXPECT_EQ(Bottom.fBounds.Height, 241);
    EXPECT_EQ(List.fWidths, QList<int>({80, 268, 100}));
    // Only the zone editor's panel of that name moves.
    W.fClass = "TFormCorrelation";
    // The second opening runs on the panel already raised to 320, so another rise by 80 would show
    // as 240.
    Restore();
    EXPECT_EQ(Bottom.fBounds.Top, 320);
}

TEST_F(EditorLayoutTest, CloseWritesTheSectionInOrderAndKeepsTheRestOfTheFile)
{
    // Old.Key must be gone after the close, since the window's own section is written anew. The
    // note and the other window's section have to survive unchanged.
    qelttest::WriteWholeFile(File, "; hand note\r\n[TFormUserKeys]\r\nState=2\r\n[TFormZone]\r\nOld.Key=1\r\n");
    Combo.fIndex = 2;
    Pages.fPage = 1;
    ASSERT_TRUE(Save());
    // The window's state and bounds come first, then the controls in walk order, with the grid
    // after the panel that holds it. Width lists end in a comma, which the reading side needs to
    // accept the last width.
    EXPECT_EQ(Lines(), QStringList({"; hand note", "[TFormUserKeys]", "State=2", "[TFormZone]", "State=0",
                                    "Top=100", "Left=50", "Height=634", "Width=830", "cbxZoneType.ItemIndex=2",
                                    "lvRelations.ColWidths=80,268,100,", "pcPages.ActivePage=1",
                                    "pnlCommand.Top=400", "pnlCommand.Left=0", "pnlCommand.Width=814",
                                    "pnlCommand.Height=161", "sgEventNotification.ColWidths=50,60,"}));

    // Reopened: every value back, the bottom panel as stored (it differs from the built-in one now).
    W.fBounds = {10, 20, 900, 700};
    // The values are spoilt before reopening, so that a match can come only from the file.
    Combo.fIndex = 0;
    Pages.fPage = 0;
    List.fWidths = {1, 1, 1};
    // 380 differs from the stored 400, so the last check below fails if the panel is left alone.
    Bottom.fBounds = {380, 0, 814, 161};
    Restore();
    EXPECT_EQ(W.fBounds.Top, 100);
    EXPECT_EQ(W.fBounds.Height, 634);
    EXPECT_EQ(Combo.fIndex, 2);
    EXPECT_EQ(Pages.fPage, 1);
    EXPECT_EQ(List.fWidths, QList<int>({80, 268, 100}));
    EXPECT_EQ(Bottom.fBounds.Top, 400);
}

TEST_F(EditorLayoutTest, MaximisedAndMinimisedStates)
{
    // A maximised window saves no bounds: the line after State=2 is already the first control's.
    // The restore then sets the state and leaves the window's normal size at 830 wide.
    W.fState = ILayoutWindow::wsMaximized;
    Save();
    EXPECT_EQ(Lines().mid(0, 3), QStringList({"[TFormZone]", "State=2", "cbxZoneType.ItemIndex=0"}));
    W.fState = ILayoutWindow::wsNormal;
    Restore();
    EXPECT_EQ(W.fState, ILayoutWindow::wsMaximized);
    EXPECT_EQ(W.fBounds.Width, 830);

    W.fState = ILayoutWindow::wsMinimized;
    Save();
    // Minimised is saved as 1 but not brought back: the next opening shows the window in its
    // normal state, so that it does not start out hidden.
    EXPECT_EQ(Lines()[1], "State=1");
    Restore();
    EXPECT_EQ(W.fState, ILayoutWindow::wsNormal);
    EXPECT_EQ(W.fBounds.Height, 634);
}

TEST_F(EditorLayoutTest, HandEditedValues)
{
    struct Case
    {
        const char *Text;
        QList<int> Widths;
        // One table of faults. A width counts only when a comma ends it: "50,60," sets two
        // columns, "50,60" just the first. One bad entry drops the whole list, and widths beyond
        // the third column are ignored. Page 7 of 2 is refused, and "Top=abc" leaves 100 standing.
        // Numbers may be written in hexadecimal.
        int Page, Top;
    } cases[] = {
        {"lvRelations.ColWidths=50,60,\r\n", {50, 60, 100}, 0, 100},
        {"lvRelations.ColWidths=50,60\r\n", {50, 268, 100}, 0, 100},
        {"lvRelations.ColWidths=50,x,70,\r\n", {80, 268, 100}, 0, 100},
        {"lvRelations.ColWidths=1,2,3,4,5,\r\n", {1, 2, 3}, 0, 100},
        {"pcPages.ActivePage=7\r\n", {80, 268, 100}, 0, 100},
        {"pcPages.ActivePage=0x1\r\nHeight=600\r\nTop=abc\r\n", {80, 268, 100}, 1, 100},
        {"Height=0x258\r\nTop=12\r\n", {80, 268, 100}, 0, 12},
    };
    for (const Case &c : cases) {
        // Widths, page and bounds go back to their starting values in each round, because a
        // refused entry is recognised by the old value still being there.
        List.fWidths = {80, 268, 100};
        Pages.fPage = 0;
        W.fBounds = {100, 50, 830, 634};
        qelttest::WriteWholeFile(File, QByteArray("[TFormZone]\r\nState=0\r\n") + c.Text);
        Restore();
        EXPECT_EQ(List.fWidths, c.Widths) << c.Text;
        EXPECT_EQ(Pages.fPage, c.Page) << c.Text;
        EXPECT_EQ(W.fBounds.Top, c.Top) << c.Text;
    }
    // Holds for the last case, as the bounds were reset before it: 0x258 is 2 * 256 + 5 * 16 + 8 =
    // 600.
    EXPECT_EQ(W.fBounds.Height, 600); // 0x258
}

TEST_F(EditorLayoutTest, UnreadableFileKeepsTheBuiltInLayoutAndIsNotOverwritten)
{
    // A folder of that name makes both reading and writing fail without any play with file
    // permissions.
    ASSERT_TRUE(QDir().mkdir(File)); // a folder where the file should be
    EXPECT_FALSE(Restore());
    EXPECT_EQ(W.fBounds.Width, 830);
    EXPECT_EQ(Bottom.fBounds.Top, 320); // the rule of the bottom panel still holds
    QString error;
    // After a failed read the save must fail too and say why, so the caller has a message to show.
    EXPECT_FALSE(SaveFormLayout(W, lkAll, File, error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
