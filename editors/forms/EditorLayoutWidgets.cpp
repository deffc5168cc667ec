/*
 * Presents live Qt widgets to the layout saving and restoring code as a tree of named controls.
 * The window adapter answers for the top-level widget and hands out an adapter per child, which in
 * turn lists its own children. Adapters hold only a reference, so they must not outlive their
 * widgets, and their answers come straight from the widget at the moment of the call. Window sizes
 * are converted between frame and client size, while pane sizes are changed through the sizes of
 * the surrounding splitter.
 */
#include "editors/forms/EditorLayoutWidgets.h"

#include <QComboBox>
#include <QDebug>
#include <QHeaderView>
#include <QLayout>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Declared ahead because TWidgetControl::Children() calls it, while its body needs the complete
// TWidgetControl.
std::vector<std::unique_ptr<ILayoutControl>> ChildrenOf(const QWidget &aParent);

// Looks at direct children only; a splitter nested deeper is reported by its own parent.
bool HasSplitterChild(const QWidget &aParent)
{
    // In Qt the panes are children of the splitter itself, so the splitter has to count as a
    // parent that holds one.
    if (qobject_cast<const QSplitter *>(&aParent))
        return true;
    for (QObject *o : aParent.children())
        if (qobject_cast<QSplitter *>(o))
            return true;
    return false;
}

// Adapter for one child widget, made anew on each walk and owned by the list that returns it.
class TWidgetControl final : public ILayoutControl
{
public:
    explicit TWidgetControl(QWidget &aWidget) : fW(aWidget) {}

    QString Name() const override { return fW.objectName(); }
    TKind Kind() const override
    {
        if (qobject_cast<QComboBox *>(&fW))
            return TKind::ComboBox;
        if (qobject_cast<QTabWidget *>(&fW))
            return TKind::PageControl;
        if (qobject_cast<QTableWidget *>(&fW))
            return TKind::StringGrid;
        if (qobject_cast<QTreeWidget *>(&fW))
            return TKind::ListView;
        return TKind::Other;
    }
    bool ColumnsSizable() const override
    {
        if (auto *tree = qobject_cast<QTreeWidget *>(&fW))
            return !tree->isHeaderHidden();
        // The resize mode of column 0 stands for the whole grid.
        if (auto *grid = qobject_cast<QTableWidget *>(&fW))
            return grid->horizontalHeader()->sectionResizeMode(0) == QHeaderView::Interactive;
        return false;
    }
    // Lists and grids are walked no further: their parts are not controls of the window.
    bool Windowed() const override { return Kind() == TKind::Other || Kind() == TKind::PageControl; }
    bool Aligned() const override
    {
        QWidget *parent = fW.parentWidget();
        if (!parent)
            return false;
        // A splitter arranges its panes without a QLayout, so the layout test below would miss
        // them.
        if (qobject_cast<QSplitter *>(parent))
            return true;
        return parent->layout() && parent->layout()->indexOf(&fW) >= 0;
    }
    bool HoldsSplitter() const override { return HasSplitterChild(fW); }
    std::vector<std::unique_ptr<ILayoutControl>> Children() const override
    {
        // QTabWidget keeps its pages inside an internal stack, so they are fetched by index
        // instead of from the child list. Unnamed pages are listed too, which keeps list positions
        // equal to page numbers.
        if (auto *tabs = qobject_cast<QTabWidget *>(&fW)) {
            std::vector<std::unique_ptr<ILayoutControl>> list;
            for (int i = 0; i < tabs->count(); ++i)
                list.push_back(std::make_unique<TWidgetControl>(*tabs->widget(i)));
            return list;
        }
        return ChildrenOf(fW);
    }
    int ItemIndex() const override
    {
        auto *combo = qobject_cast<QComboBox *>(&fW);
        return combo ? combo->currentIndex() : -1;
    }
    void SetItemIndex(int aIndex) override
    {
        // An index the list does not have is ignored: with three items, -1 (no choice) to 2 are
        // taken and 3 leaves the choice as it is.
        if (auto *combo = qobject_cast<QComboBox *>(&fW); combo && aIndex >= -1 && aIndex < combo->count())
            combo->setCurrentIndex(aIndex);
    }
    int PageCount() const override
    {
        auto *tabs = qobject_cast<QTabWidget *>(&fW);
        return tabs ? tabs->count() : 0;
    }
    int ActivePage() const override
    {
        auto *tabs = qobject_cast<QTabWidget *>(&fW);
        // Qt reports -1 for a tab widget without pages; the caller gets 0 then.
        return tabs ? std::max(0, tabs->currentIndex()) : 0;
    }
    void SetActivePage(int aPage) override
    {
        if (auto *tabs = qobject_cast<QTabWidget *>(&fW))
            tabs->setCurrentIndex(aPage);
    }
    QList<int> ColumnWidths() const override
    {
        QList<int> widths;
        if (auto *tree = qobject_cast<QTreeWidget *>(&fW))
            for (int c = 0; c < tree->columnCount(); ++c)
                widths << tree->columnWidth(c);
        if (auto *grid = qobject_cast<QTableWidget *>(&fW))
            for (int c = 0; c < grid->columnCount(); ++c)
                widths << grid->columnWidth(c);
        return widths;
    }
    void SetColumnWidth(int aColumn, int aWidth) override
    {
        if (auto *tree = qobject_cast<QTreeWidget *>(&fW))
            tree->setColumnWidth(aColumn, aWidth);
        if (auto *grid = qobject_cast<QTableWidget *>(&fW))
            grid->setColumnWidth(aColumn, aWidth);
    }
    TLayoutBounds Bounds() const override
    {
        // Relative to the parent widget, unlike the window's bounds, which are screen positions.
        const QRect g = fW.geometry();
        return {g.top(), g.left(), g.width(), g.height()};
    }
    // The pane's extent along its splitter; the rest follows from the splitter.
    void SetTop(int) override {}
    void SetLeft(int) override {}
    void SetWidth(int aValue) override { SetExtent(Qt::Horizontal, aValue); }
    void SetHeight(int aValue) override { SetExtent(Qt::Vertical, aValue); }

private:
    // Resizes the pane by trading pixels with one neighbour, so the total and the other panes stay
    // as they are. With sizes {100, 300}, asking 350 for pane 1 gives {50, 350}; asking 500 is
    // capped by what pane 0 has and gives {0, 400}. A smaller value makes the difference negative
    // and hands pixels to the neighbour. Does nothing outside a splitter or across its
    // orientation.
    void SetExtent(Qt::Orientation aOrientation, int aValue)
    {
        auto *splitter = qobject_cast<QSplitter *>(fW.parentWidget());
        if (!splitter || splitter->orientation() != aOrientation || aValue < 0)
            return;
        const int index = splitter->indexOf(&fW);
        QList<int> sizes = splitter->sizes();
        if (index < 0 || index >= sizes.size())
            return;
        // The first pane has none before it and trades with the second.
        const int giver = index > 0 ? index - 1 : index + 1;
        // A single pane has no neighbour to trade with.
        if (giver >= sizes.size())
            return;
        const int delta = std::min(aValue - sizes[index], sizes[giver]);
        sizes[index] += delta;
        sizes[giver] -= delta;
        splitter->setSizes(sizes);
    }

    QWidget &fW;
};

// Leaves out separate windows, splitter handles and widgets without an object name. Whatever lies
// inside a skipped widget is skipped with it, so a container needs a name for its contents to be
// reached.
std::vector<std::unique_ptr<ILayoutControl>> ChildrenOf(const QWidget &aParent)
{
    std::vector<std::unique_ptr<ILayoutControl>> list;
    for (QObject *o : aParent.children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || qobject_cast<QSplitterHandle *>(w) || w->objectName().isEmpty())
            continue;
        list.push_back(std::make_unique<TWidgetControl>(*w));
    }
    return list;
}

} // namespace

ILayoutWindow::TState TWidgetLayoutWindow::State() const
{
    // Tested first because a window minimised from the maximised state carries both flags in Qt.
    if (fWindow.isMinimized())
        return wsMinimized;
    if (fWindow.isMaximized())
        return wsMaximized;
    return wsNormal;
}

// Replaces the complete set of state flags, so wsNormal clears minimised and maximised alike.
void TWidgetLayoutWindow::SetState(TState aState)
{
    fWindow.setWindowState(aState == wsMaximized   ? Qt::WindowMaximized
                           : aState == wsMinimized ? Qt::WindowMinimized
                                                   : Qt::WindowNoState);
}

QString TWidgetLayoutWindow::Name() const
{
    return fWindow.objectName();
}

bool TWidgetLayoutWindow::HoldsSplitter() const
{
    return HasSplitterChild(fWindow);
}

std::vector<std::unique_ptr<ILayoutControl>> TWidgetLayoutWindow::Children() const
{
    return ChildrenOf(fWindow);
}

TLayoutBounds TWidgetLayoutWindow::Bounds() const
{
    // The frame's rectangle is used because move() also positions a window by its frame.
    const QRect g = fWindow.frameGeometry();
    return {g.top(), g.left(), g.width(), g.height()};
}

void TWidgetLayoutWindow::SetTop(int aValue)
{
    fWindow.move(fWindow.frameGeometry().left(), aValue);
}

void TWidgetLayoutWindow::SetLeft(int aValue)
{
    fWindow.move(aValue, fWindow.frameGeometry().top());
}

void TWidgetLayoutWindow::SetWidth(int aValue)
{
    // resize() takes the size without the frame, so the frame's share is subtracted: 800 asked
    // with a frame of 16 resizes to 784. The lower bound of 0 catches values smaller than the
    // frame.
    const int frame = fWindow.frameGeometry().width() - fWindow.width();
    fWindow.resize(std::max(0, aValue - frame), fWindow.height());
}

void TWidgetLayoutWindow::SetHeight(int aValue)
{
    const int frame = fWindow.frameGeometry().height() - fWindow.height();
    fWindow.resize(fWindow.width(), std::max(0, aValue - frame));
}

void SaveWidgetLayout(QWidget &aWindow, const QString &aClassName, const QString &aFileName)
{
    const TWidgetLayoutWindow window(aWindow, aClassName);
    QString error;
    if (!SaveFormLayout(window, lkAll, aFileName, error))
        qWarning().noquote() << "window layout not kept:" << error;
}

void RestoreWidgetLayout(QWidget &aWindow, const QString &aClassName, const QString &aFileName)
{
    TWidgetLayoutWindow window(aWindow, aClassName);
    QString error;
    if (!RestoreFormLayout(window, lkAll, aFileName, error))
        qWarning().noquote() << "window layout not read:" << error;
}
