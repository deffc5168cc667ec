#pragma once
// The layout walk of the relation editors over real widgets: a window and its child widgets as
// ILayoutControl. Drop-down lists are QComboBox, page controls QTabWidget, grids QTableWidget, list
// views QTreeWidget with a visible header (report style). A widget placed by a layout or a splitter
// counts as aligned, and the panes of a QSplitter are the controls whose parent holds a splitter:
// their height (vertical splitter) or width (horizontal) is that of the pane, taken from or given
// to the pane before it.
#include "editors/EditorLayout.h"

class QWidget;

class TWidgetLayoutWindow final : public ILayoutWindow
{
public:
    TWidgetLayoutWindow(QWidget &aWindow, const QString &aClassName) : fWindow(aWindow), fClassName(aClassName) {}

    QString ClassName() const override { return fClassName; }
    TState State() const override;
    void SetState(TState aState) override;
    QString Name() const override;
    TKind Kind() const override { return TKind::Other; }
    bool Windowed() const override { return true; }
    bool Aligned() const override { return false; }
    bool HoldsSplitter() const override;
    std::vector<std::unique_ptr<ILayoutControl>> Children() const override;
    TLayoutBounds Bounds() const override;
    void SetTop(int aValue) override;
    void SetLeft(int aValue) override;
    void SetWidth(int aValue) override;
    void SetHeight(int aValue) override;

private:
    QWidget &fWindow;
    QString fClassName;
};

// Saves, respectively restores, aWindow's layout in the file (errors go to the debug log: a layout
// that cannot be kept never stops a window).
void SaveWidgetLayout(QWidget &aWindow, const QString &aClassName, const QString &aFileName);
void RestoreWidgetLayout(QWidget &aWindow, const QString &aClassName, const QString &aFileName);
