#pragma once
// The presenter of the object inspector (editors/forms/ObjectInspectorForm.h): the property grid
// through which every configurable entity is edited. It shows the visible published properties of
// one property object, or those common to several objects of one class, as rows of a caption and a
// value text; over the selected row's value it places one in-place editor (PropEditorModel.h), chosen
// by the property's TBaseType. It owns one editor model of each kind; the window renders the one that
// is active.
//
// Owners configure it once, call ValidateValues before they change what is shown, SetProp (and
// AddProp for more objects) to show, and Refresh after changing the shown objects behind its back.
//
// Masked rows (passwords and keys, IsMaskedProperty) draw one "*" per character and edit with echo
// "*"; a revealed value is masked again when its editor is left or the row changes. Their values
// never reach the status bar, the help pane or an error text.
#include "editors/PropEditorModel.h"
#include "editors/PropListEditorModel.h"
#include "editors/PropChangeAdapter.h"
#include "editors/IPFrameModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class IHelpViewer;
class TIPRulesBinding;
class TKAVPanel;
class TRegIniObj;
class TUserPrompt;
class TUsers;

// What the inspector takes from the program: the "HelpLinks" setting, the COM ports, and the user
// store's password generation and hash form.
struct TInspectorServices
{
    bool HelpLinks = false;
    std::function<QStringList()> ActiveCOMPorts;
    // A one-time password, 8 lower-case hexadecimal digits; empty when none can be made.
    std::function<QString()> NewTemporaryPassword;
    // The stored form of aPassword for the object's user; empty on failure (nothing is stored then).
    std::function<QString(TPropBase &aProp, const QString &aPassword)> HashPassword;
};

// The services over the program's settings and user store (aUsers may be null: no passwords).
TInspectorServices MakeInspectorServices(TRegIniObj &aSettings, TUsers *aUsers);

class TObjectInspectorModel
{
public:
    static constexpr int MinWidth = 200;
    // The width the window starts at, docked or floating: a group's captions (the panel group's among
    // them) show whole in the caption column, which takes at most half the grid.
    static constexpr int StartWidth = 444;
    static constexpr int MinHeight = 300;
    static constexpr int RowHeight = 20;
    static constexpr int DescriptorHeight = 41;
    static constexpr int HelpBarHeight = 19;
    static constexpr int ScrollLargeChange = 5;
    static constexpr int DescMinWidth = 50;
    static constexpr int ValueMinWidth = 100;
    static constexpr int HelpSplitterMinSize = 50;
    // The button at the right of a value cell, and the narrower editor beside a key's or password's.
    static constexpr int InvokeButtonWidth = 20;
    static constexpr int SideButtonWidth = 18;
    // The check box: 14 px wide, 20 px into the cell, 4 px inset at top and bottom.
    static constexpr int CheckBoxLeft = 20;
    static constexpr int CheckBoxSize = 14;
    static constexpr int CheckBoxInset = 4;

    TObjectInspectorModel(IHelpViewer &aHelp, TUserPrompt &aPrompt, TInspectorServices aServices);
    ~TObjectInspectorModel();
    TObjectInspectorModel(const TObjectInspectorModel &) = delete;
    TObjectInspectorModel &operator=(const TObjectInspectorModel &) = delete;

    // "Properties", "Help", "Minimize", "Maximize", translated.
    static QString Caption();
    static QString HelpCaption();
    static QString MinimizeHint();
    static QString MaximizeHint();

    // ---- The shown objects ----
    // Shows one object; nullptr (or an object without visible properties) empties the inspector.
    void SetProp(TPropBase *aProp);
    TPropBase *Prop() const { return fProp; }
    // One more object: of the first one's class (any class with AllowSameClass), never a second
    // object of the same component name. False when refused (nothing changes).
    bool AddProp(TPropBase *aProp);
    const QList<TPropBase *> &Props() const { return fProps; }
    // The visible properties of the first object (0 without one).
    int PropCount() const;
    QString GetPropName(int aIdx) const;
    // One item per shown object: its name with "_" as blanks, translated; sorted.
    QStringList ObjectDescItems() const;
    // The item of the object whose rows are shown (the first shown object); -1 without one.
    int ObjectDescIndex() const;

    bool AllowSameClass = false;
    bool CanFloatHelp = true;
    const bool NoError = true;
    // The addressable panel the IP rules consult.
    TKAVPanel *KAVPanel = nullptr;

    // ---- Rows ----
    int Row() const { return fRow; }
    // Sets the current row (both grids and the scroll position follow); the row's help topic is shown.
    void SetRow(int aRow);
    QString RowCaption(int aRow) const;
    QString RowText(int aRow) const;
    bool RowIsCheckBox(int aRow) const;
    bool RowChecked(int aRow) const;
    // A row whose property is disabled, or every row while the shown objects take no edit
    // (EditRefusal).
    bool RowDisabled(int aRow) const;
    // Why the shown objects take no edit now (the owner's EditRefusal); empty: they do.
    QString EditRefused() const;
    // The owner's EditRefusal may give another answer now: an editor open over a row closes (its
    // text dropped: nothing could be typed into it meanwhile), and the window is drawn again.
    void EditRefusalChanged();
    // The help topic on show (the status bar's text).
    const QString &HelpTopic() const { return fHelpTopic; }
    bool StatusBarVisible() const { return fServices.HelpLinks; }
    static bool IsMaskedProperty(TBaseType aBaseType, const QString &aPropName);
    // Shows aProp's help topic of property aName through aHelp (when given), unless it is aShown, the
    // topic shown last, which it then becomes. Nothing without the program's file names.
    static void ShowHelpTopic(IHelpViewer *aHelp, const TPropBase &aProp, const QString &aName, QString &aShown);

    // ---- The editor of the current row ----
    TPropEditorKind ActiveEditor() const { return fActive; }
    TPropEditorModel &Editor(TPropEditorKind aKind) const;
    // Whether the actual/expected comparison edits a configured value of aBaseType in place.
    static bool ComparisonEdits(TBaseType aBaseType);
    TPropStringEditorModel &StringEditor() const;
    TPropHexEditorModel &HexEditor() const;
    TPropIntegerEditorModel &IntegerEditor() const;
    TPropNameEditorModel &NameEditor() const;
    TPropPasswordEditorModel &PasswordEditor() const;
    TPropMemoEditorModel &MemoEditor() const;
    TPropEnumEditorModel &EnumEditor() const;

    // The buttons beside the editor.
    bool ButtonInvokeVisible() const { return fInvoke; }
    const QString &ButtonInvokeCaption() const { return fInvokeCaption; }
    bool ButtonRefreshVisible() const { return fRefresh; }
    bool HideShowVisible() const { return fHideShow; }
    // 0 while the value is masked, 1 while it is shown.
    int HideShowImage() const { return fRevealed ? 1 : 0; }
    // Pixels of the value cell left to the buttons.
    int EditorRightInset() const;
    // Set while the editor was placed because the user moved: the window gives it the focus.
    bool FocusEditor() const { return fFocusPlaced; }
    // The list of the enum editor is read again each time it drops down.
    bool ReReadListOnDropDown() const { return fReReadList; }

    // ---- The user's actions ----
    // A cell of the value grid was selected.
    void SelectCell(int aRow);
    void MoveUp();
    void MoveDown();
    void ScrollTo(int aPosition);
    // All editors shown or hidden; hiding runs the exit step of the one shown.
    void ShowEditors(bool aShow);
    // Places the editor of the current row (nothing for a disabled row).
    void PlaceEditor();
    // The "..." or "C" button.
    void Invoke();
    void ToggleKeyMask();
    // A new password for the password row: shown in clear once, stored in its hash form.
    void GeneratePassword();
    // A press on the value grid: a check-box row toggles in every shown object.
    void PressValueGrid();
    // The editor lost the focus: its exit step, and a revealed value is masked again.
    void EditorLeft(TPropEditorKind aKind);
    // Runs the exit steps of the shown text editors; always True.
    bool ValidateValues();
    // OpenEdit(oeTakeIn), for an owner about to move away from what is shown or to use it: false
    // when the editor on show refused its value, now or in the exit step that just ran as the focus
    // left it (the error was reported and the old value is back), so the owner can stay where the
    // user was.
    bool ValidateEdit() { return OpenEdit(TOpenEdit::oeTakeIn); }

    // ---- An editor left open while something else acts on the shown objects ----
    // The one rule for every editor over a row: the text, number, list, phone, memo, date and time
    // editors, the IP frame, and the window's own frames (AddFrameEditor).
    //  - oeTakeIn: an operation or a save is about to use the shown objects (Save, Save As, a
    //    template, Close, New, Exit, leaving the node, a read's copy, a write, a report): what is
    //    typed is taken in by the editor's exit step (checked and written, or refused with its
    //    error told and the old value back), and what the objects then hold is what Escape goes
    //    back to. False when the editor refused the value.
    //  - oeFollow: the objects may have been replaced behind the editor (a read answered Yes or
    //    No, a put-back, a reopen; the owner's refresh, the window shown again, a key or the focus
    //    coming to the editor): an editor whose objects hold other values than it last knew closes
    //    on them, its text dropped and nothing written (a frame stays over its row, showing them).
    //    True when an editor closed.
    // Every exit step the inspector runs (hiding the editors, the focus leaving, the window
    // deactivated, ValidateValues) follows first, so text from before a replacement never reaches
    // the objects.
    enum class TOpenEdit { oeTakeIn, oeFollow };
    bool OpenEdit(TOpenEdit aStep);
    // An editor of the window's own over a row (the coder digits, the IP accounts): its value
    // models, whether it is open, and its exit step (empty: each model's). OpenEdit treats it as
    // the inspector's own editors.
    struct TFrameEditor
    {
        std::vector<TPropEditorModel *> Models;
        std::function<bool()> Open;
        std::function<void()> TakeIn;
    };
    void AddFrameEditor(TFrameEditor aFrame) { fFrames.push_back(std::move(aFrame)); }
    // The window was deactivated with aActive holding the focus.
    void Deactivated(TPropEditorKind aActive);
    // Whether the window may take the focus now.
    bool CanFocus() const;

    // ---- Events ----
    std::function<void()> OnChange;
    // Why the shown objects take no edit now (a panel whose operation runs, of either link); empty:
    // they do. While it gives a reason, every row is disabled: no editor opens, no check box
    // toggles, and the window shows the reason.
    std::function<QString()> EditRefusal;
    // SetProp is about to show another object (or none): the window gives the controls it marked
    // for the object before their colours back.
    std::function<void()> OnPropSetting;
    std::function<void(TPropEditorModel &Sender, const QString &Message)> OnShowError;
    TOnExitName OnExitName;
    TOnPasswordExit OnPasswordExit;
    std::function<void(bool &CanFocus)> OnCanFocus;
    // The daylight-saving and IP configuration dialogs over the shown objects (other windows').
    std::function<void(const QList<TPropBase *> &Props)> OnDaylightSaving;
    std::function<void(const QList<TPropBase *> &Props)> OnIPConfig;
    // The IP rules of the addressable panel, bound to their rows when set.
    TIsDuplicatePort IsDuplicatePort;
    TPropEditorModel::TEditorEvent OnIPReceiverSelectionChange;
    TPropEditorModel::TEditorEvent OnSecondaryAccountSelectionChange;
    TPropEditorModel::TEditorEvent OnCMSPathChange;
    std::function<bool()> CMSPathIPOnly;
    // The binding that fills the five IP hooks above (editors/IPRules.h).
    TIPRulesBinding &IPRules() const { return *fIPRules; }
    // The IP frame over the value cell of an IP or subnet-mask row (no text editor is active then).
    TPropFrameIPModel &IPFrame() const { return *fIPFrame; }
    bool IPFrameShown() const { return fIPFrameShown; }

private:
    void Changed();
    // The models of the editors open now (the one on show, the IP frame's octets, the open frames).
    std::vector<TPropEditorModel *> OpenModels() const;
    // oeFollow: true when the open editors' objects changed behind them and they closed on them.
    bool FollowObjects();
    // aEditor's exit step, unless its objects changed behind it (then every open editor follows).
    void LeaveEditor(TPropEditorModel &aEditor);
    void ClearEditorProps();
    void UnhideProps();
    void Empty();
    void ShowHelpOfRow();
    void VisibleUpdate();
    TPropEditorKind KindOf(TBaseType aBaseType, const QString &aPropName) const;
    void SetMaskedEditor(TPropEditorModel &aEditor, bool aMasked);

    IHelpViewer &fHelp;
    [[maybe_unused]] TUserPrompt &fPrompt;
    TInspectorServices fServices;
    std::map<TPropEditorKind, std::unique_ptr<TPropEditorModel>> fEditors;
    TPropVisibleWatch fWatch;
    std::unique_ptr<TIPRulesBinding> fIPRules;
    std::unique_ptr<TPropFrameIPModel> fIPFrame;
    bool fIPFrameShown = false;
    bool PlaceIPFrame(TBaseType aType, const QString &aName);

    TPropBase *fProp = nullptr;
    QList<TPropBase *> fProps;
    QStringList fHidden;
    int fRow = 0;
    QString fHelpTopic;
    TPropEditorKind fActive = TPropEditorKind::ekNone;
    bool fFocus = false;
    bool fFocusPlaced = false;
    bool fInvoke = false;
    QString fInvokeCaption;
    bool fRefresh = false;
    bool fHideShow = false;
    bool fRevealed = false;
    bool fReReadList = false;
    std::vector<TFrameEditor> fFrames;
};
