#pragma once
// The object inspector window ("Properties"): the view of TObjectInspectorModel. A self-contained
// widget: its owner makes it with the help pages, the prompt and the services, configures the model's
// events, and shows objects with SetProp and AddProp.
//
// Layout (the component names the tests, the gallery and the fit check find them by): "PnlObjectInspector" (top, 41 px) holding the
// sorted list "cbObjectDesc"; "pnlObjectDesc" holding "pnlDescValue" (the caption grid
// "DrawGridPropDesc", the splitter "Splitter", the value grid "DrawGridPropValue", both with rows of
// 20 px, and "ScrollBar", large change 5), the help splitter "SplitterHelp", the help caption bar
// "pnlHelpDesc" (19 px: "lblAdvisor", "sbMinimize", "sbMaxRestore") and the help dock "pnlHelp" with
// the help window and the status bar "StatusBar". The in-place editors, "ButtonInvoke",
// "ButtonRefresh" and "BitBtnHideShow" lie over the value cell of the current row.
#include "editors/ObjectInspectorModel.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;
class QSplitter;
class QTableWidget;
class QToolButton;
class QWheelEvent;
class QPushButton;
class THelpAddress;
class TFormWebHelp;
class TPropFrameIP;
class TUserPrompt;

class TFormObjectInspector final : public QWidget
{
public:
    TFormObjectInspector(const THelpAddress &aHelpAddress, TUserPrompt &aPrompt, TInspectorServices aServices,
                         QWidget *aParent = nullptr);
    ~TFormObjectInspector() override;

    TObjectInspectorModel &Model() { return *fModel; }
    TFormWebHelp &HelpWindow();

    // The owner's calls.
    void SetProp(TPropBase *aProp) { fModel->SetProp(aProp); }
    bool AddProp(TPropBase *aProp) { return fModel->AddProp(aProp); }
    bool ValidateValues() { return fModel->ValidateValues(); }
    // Before the owner moves away from what is shown (another node, the window closing): the pending
    // edit is checked; false when it was refused (its error is reported and the old value is back).
    bool ValidateEdit() { return fModel->ValidateEdit(); }
    // Renders again what the shown objects hold now, on the same row.
    void RefreshInspector();
    void ShowHelpPanel(bool aValue);
    void ShowPanelObjectInspector(bool aShowIt);
    void HideObjectDescriptor();
    // Paints a control of another window red until RestoreControlColors (a panel's LEDs get a red border).
    void SetControl(QWidget *aControl);
    void RestoreControlColors();

    // The window's key handler (Space, Up and Down, as the window previews them) for a key its owner
    // passes on; true when the key was taken.
    bool KeyDown(int aKey, Qt::KeyboardModifiers aShift);

    // The editor widget of a kind (for tests and owners that need to reach it).
    QWidget *EditorWidget(TPropEditorKind aKind) const;

    // Docking: while the window floats, a press on its object descriptor bar (PnlObjectInspector)
    // drags it, and the release asks the owner to dock it (Docked false on the way in; the owner sets
    // it when it docked the control). The floated help pane, moved away from the inspector, is offered
    // to the owner the same way (Control is then the help window).
    std::function<void(QWidget &Control, bool &Docked)> OnDock;

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;
    void closeEvent(QCloseEvent *aEvent) override;
    void changeEvent(QEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;
    void showEvent(QShowEvent *aEvent) override;
    // A wheel turn anywhere over the rows (an editor's included) moves the current row.
    void wheelEvent(QWheelEvent *aEvent) override;

private:
    void Build();
    void BuildEditors();
    void Refresh();
    void Render();
    void PlaceEditorWidgets();
    // The caption column as wide as its longest caption, at most half the grids (aAlways: also when
    // the captions have not changed).
    void FitCaptionColumn(bool aAlways);
    int WidestCaption() const;
    bool WindowKey(QKeyEvent *aEvent);
    TPropEditorKind FocusedEditor() const;
    void FloatHelp();
    void WheelRows(const QWheelEvent &aEvent);
    // A press on the grids leaves the keys with the grid when no editor took the focus.
    void KeepKeys();
    // The floated help window was moved (the help window's docking poll): over the inspector it
    // docks back into the help pane, away from it it is offered to the owner's dock
    // (editors/forms/InspectorHelpDock.cpp).
    void HelpDock(bool &aDocked);

    std::unique_ptr<TObjectInspectorModel> fModel;
    // The help window: the inspector's own, also while it is docked in the owner's dock (which may
    // delete it first when both go with the owner's window).
    QPointer<TFormWebHelp> FormWebHelp;
    QFrame *PnlObjectInspector = nullptr;
    QComboBox *cbObjectDesc = nullptr;
    QWidget *pnlObjectDesc = nullptr;
    QWidget *pnlDescValue = nullptr;
    QSplitter *Splitter = nullptr;
    QSplitter *SplitterHelp = nullptr;
    QTableWidget *DrawGridPropDesc = nullptr;
    QTableWidget *DrawGridPropValue = nullptr;
    QScrollBar *ScrollBar = nullptr;
    QPushButton *ButtonInvoke = nullptr;
    QToolButton *ButtonRefresh = nullptr;
    QToolButton *BitBtnHideShow = nullptr;
    QFrame *pnlHelpDesc = nullptr;
    QLabel *lblAdvisor = nullptr;
    QToolButton *sbMinimize = nullptr;
    QToolButton *sbMaxRestore = nullptr;
    QWidget *pnlHelp = nullptr;
    QLabel *StatusBar = nullptr;
    // Why the shown objects take no edit now (TObjectInspectorModel::EditRefused); hidden when they do.
    QLabel *lblEditRefused = nullptr;
    std::map<TPropEditorKind, QWidget *> fEditors;
    TPropFrameIP *fIPFrame = nullptr;
    // The coder and IP-account rows' editors (their own frames, bound to the shown objects).
    class TPropFrameCoder *fCoderFrame = nullptr;
    class TPropFrameIPAccounts *fIPAccountsFrame = nullptr;
    void PlaceFrames(const QRect &aCell, bool aInside);
    int fCaptionWidth = 0;
    int fWheelDelta = 0;               // eighths of a degree turned, short of a whole notch
    std::optional<QPoint> fDragOffset; // a press on the descriptor bar of the floating window
    bool fRendering = false;
    bool fRenderAgain = false;

    struct TControlObj
    {
        QPointer<QWidget> Control;
        QColor OrigColor;
        bool HadAutoFill;
    };
    std::vector<TControlObj> fControls;
};
