/*
 * Drives a property grid: it shows the properties of one object, or those shared by several, and
 * places a matching editor on the selected row. SetProp and AddProp choose the objects, SelectCell
 * closes the old editor, moves the row and calls PlaceEditor, and the editors write back in their
 * exit steps. One editor per kind is built once and reused by all rows, so each placement must
 * reset what the last row left in it. Before exit steps run, FollowObjects checks whether the
 * objects changed underneath, in which case typed text is dropped instead of written.
 */
#include "editors/ObjectInspectorModel.h"

#include "editors/IPRules.h"
#include "foundation/Beep.h"
#include "foundation/HelpViewer.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/RegIniComponent.h"
#include "foundation/StringResource.h"
#include "property_model/EnumInfo.h"
#include "property_model/PropertyUser.h"
#include "users/PasswordHash.h"
#include "users/UserComponent.h"

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("Properties");
const QString kHelp = QStringLiteral("Help");
const QString kMinimize = QStringLiteral("Minimize");
const QString kMaximize = QStringLiteral("Maximize");
const QString kDaylightSaving = QStringLiteral("(Daylight Saving)");
const QString kIPSettings = QStringLiteral("(IP Settings)");

// The editor and the fixed settings of a base type; ekNone where the row gets no editor (the coder
// and IP frames draw their rows' text until they are built). Compared: the actual/expected
// comparison edits the configured value of such a row in place too.
struct TPlacement
{
    TBaseType BaseType;
    TPropEditorKind Kind;
    bool ReadOnly;
    const char *Invoke; // caption of ButtonInvoke, or none
    bool Compared;
};
// Indexed directly by the base type's number, so the entries must stand in the same order as the
// enumeration.
constexpr TPlacement kPlacements[] = {
    {btNormal, TPropEditorKind::ekNone, false, nullptr, true}, // by the property's kind
    {btMemo, TPropEditorKind::ekMemo, true, "...", true},
    {btPhone, TPropEditorKind::ekPhone, false, nullptr, true},
    {btModemPhone, TPropEditorKind::ekModemPhone, false, nullptr, false},
    {btHex, TPropEditorKind::ekHex, false, nullptr, true},
    {btDate, TPropEditorKind::ekDate, false, nullptr, true},
    {btTime, TPropEditorKind::ekTime, false, nullptr, true},
    {btCoder, TPropEditorKind::ekNone, false, nullptr, false},
    {btIP, TPropEditorKind::ekNone, false, nullptr, false},
    {btSubnetMask, TPropEditorKind::ekNone, false, nullptr, false},
    {btCorrelationZone, TPropEditorKind::ekNone, false, nullptr, false},
    {btZone, TPropEditorKind::ekHex, false, nullptr, true},
    {btCID, TPropEditorKind::ekCID, false, nullptr, true},
    {btCenter, TPropEditorKind::ekString, false, "C", true},
    {btDaylightSaving, TPropEditorKind::ekString, true, "...", true},
    {btCheckBox, TPropEditorKind::ekNone, false, nullptr, false},
    {btName, TPropEditorKind::ekName, false, nullptr, false},
    {btSerialNumber, TPropEditorKind::ekSerialNumber, false, nullptr, false},
    {btIPAddress, TPropEditorKind::ekNone, false, nullptr, false},
    {btpassword, TPropEditorKind::ekPassword, true, nullptr, false},
    {btIPConfig, TPropEditorKind::ekString, true, "...", false},
    {btDecimal, TPropEditorKind::ekInteger, false, nullptr, false},
};
// Catches a missing or surplus entry, but not two entries in the wrong order.
static_assert(std::size(kPlacements) == size_t(EnumCount<TBaseType>()), "one placement per base type");

const TPlacement &PlacementOf(TBaseType aBaseType)
{
    return kPlacements[int(aBaseType)];
}

// Masked rows: base type and the property names.
struct TMaskedRow
{
    TBaseType BaseType;
    const char *Name;
};
// Type and name must both match, and letter case counts. "Password" is listed under two base types
// because either kind of row can hold it.
constexpr TMaskedRow kMaskedRows[] = {
    {btHex, "Password"},       {btHex, "Level_1_Password"},   {btHex, "Level_2_Password"},
    {btHex, "Encryption_Key"}, {btHex, "Sec_Encryption_Key"}, {btCID, "Annunciator_Password"},
    {btpassword, "Password"},
};

QString Underscored(const QString &aName)
{
    QString text = aName;
    return text.replace(u'_', u' ');
}

} // namespace

// The returned functions keep a reference to aSettings and the bare aUsers pointer, so both must
// outlive every model that uses the services. Without aUsers the two password functions stay
// empty, and GeneratePassword then just beeps.
TInspectorServices MakeInspectorServices(TRegIniObj &aSettings, TUsers *aUsers)
{
    TInspectorServices services;
    services.HelpLinks = aSettings.HelpLinks();
    services.ActiveCOMPorts = [&aSettings] {
        QStringList ports;
        aSettings.ActiveCOMPortList(&ports);
        return ports;
    };
    if (aUsers) {
        services.NewTemporaryPassword = [] { return NewTemporaryPassword(); };
        services.HashPassword = [aUsers](TPropBase &aProp, const QString &aPassword) {
            // For a user object the hash also depends on the user number; other objects are hashed
            // from the password alone.
            if (auto *user = dynamic_cast<TPropUser *>(&aProp))
                return aUsers->GetHashedValue(user->UserNum, aPassword);
            return aUsers->GetHashedValue(aPassword);
        };
    }
    return services;
}

TObjectInspectorModel::TObjectInspectorModel(IHelpViewer &aHelp, TUserPrompt &aPrompt,
                                             TInspectorServices aServices)
    : fHelp(aHelp), fPrompt(aPrompt), fServices(std::move(aServices))
{
    using K = TPropEditorKind;
    fEditors[K::ekString] = std::make_unique<TPropStringEditorModel>();
    fEditors[K::ekSerialNumber] = std::make_unique<TPropSerialNumberEditorModel>();
    fEditors[K::ekInteger] = std::make_unique<TPropIntegerEditorModel>(aPrompt);
    fEditors[K::ekHex] = std::make_unique<TPropHexEditorModel>();
    auto list = std::make_unique<TPropEnumEditorModel>(aPrompt);
    list->OnTranslate = [](const QString &aText) { return TranslateText(aText); }; // a value's text: QELT_TR_NOOP
    list->ActiveCOMPorts = fServices.ActiveCOMPorts;
    // Looked up through this on each call, so the owner may set CMSPathIPOnly after construction;
    // while it is unset the answer is false. The service functions, by contrast, are copied into
    // the editors here.
    list->CMSPathIPOnly = [this] { return CMSPathIPOnly && CMSPathIPOnly(); };
    fEditors[K::ekEnum] = std::move(list);
    fEditors[K::ekPhone] = std::make_unique<TPropPhoneEditorModel>();
    fEditors[K::ekModemPhone] = std::make_unique<TPropModemPhoneEditorModel>();
    fEditors[K::ekMemo] = std::make_unique<TPropMemoEditorModel>();
    fEditors[K::ekCID] = std::make_unique<TPropCIDEditorModel>();
    fEditors[K::ekName] = std::make_unique<TPropNameEditorModel>();
    fEditors[K::ekDate] = std::make_unique<TPropDateTimeEditorModel>(K::ekDate);
    fEditors[K::ekTime] = std::make_unique<TPropDateTimeEditorModel>(K::ekTime);
    auto password = std::make_unique<TPropPasswordEditorModel>();
    password->HashPassword = fServices.HashPassword;
    fEditors[K::ekPassword] = std::move(password);

    // The range, length, check-digit and duplicate errors of these three reach the owner.
    for (K kind : {K::ekInteger, K::ekSerialNumber, K::ekHex})
        fEditors[kind]->OnShowError = [this](TPropEditorModel &aSender, const QString &aMessage) {
            if (OnShowError)
                OnShowError(aSender, aMessage);
        };
    // Every editor moves the selection with the arrow keys.
    for (auto &[kind, editor] : fEditors) {
        // The editor that sent the key is ignored: movement goes by the selected row, and
        // SelectCell then runs that editor's exit step.
        editor->OnMoveUp = [this](TPropEditorModel &) { MoveUp(); };
        editor->OnMoveDown = [this](TPropEditorModel &) { MoveDown(); };
    }
    fIPRules = std::make_unique<TIPRulesBinding>(*this);
    fIPFrame = std::make_unique<TPropFrameIPModel>(aPrompt);
    fIPFrame->OnMoveUp = [this](TPropFrameIPModel &) { MoveUp(); };
    fIPFrame->OnMoveDown = [this](TPropFrameIPModel &) { MoveDown(); };
}

TObjectInspectorModel::~TObjectInspectorModel()
{
    // The watch ends before the properties are shown again, so that a change of visibility cannot
    // call back into a model being destroyed.
    fWatch.Unwatch();
    UnhideProps();
}

QString TObjectInspectorModel::Caption()
{
    return TranslateText(kCaption);
}

QString TObjectInspectorModel::HelpCaption()
{
    return TranslateText(kHelp);
}

QString TObjectInspectorModel::MinimizeHint()
{
    return TranslateText(kMinimize);
}

QString TObjectInspectorModel::MaximizeHint()
{
    return TranslateText(kMaximize);
}

TPropEditorModel &TObjectInspectorModel::Editor(TPropEditorKind aKind) const
{
    // at() throws for a kind that has no editor, such as ekNone, so callers must rule that out
    // first.
    return *fEditors.at(aKind);
}

TPropStringEditorModel &TObjectInspectorModel::StringEditor() const
{
    // The cast here and in the accessors below relies on the constructor having stored exactly
    // this class under this kind. Changing a class there means changing the accessor too.
    return static_cast<TPropStringEditorModel &>(Editor(TPropEditorKind::ekString));
}
TPropHexEditorModel &TObjectInspectorModel::HexEditor() const
{
    return static_cast<TPropHexEditorModel &>(Editor(TPropEditorKind::ekHex));
}
TPropIntegerEditorModel &TObjectInspectorModel::IntegerEditor() const
{
    return static_cast<TPropIntegerEditorModel &>(Editor(TPropEditorKind::ekInteger));
}
TPropNameEditorModel &TObjectInspectorModel::NameEditor() const
{
    return static_cast<TPropNameEditorModel &>(Editor(TPropEditorKind::ekName));
}
TPropPasswordEditorModel &TObjectInspectorModel::PasswordEditor() const
{
    return static_cast<TPropPasswordEditorModel &>(Editor(TPropEditorKind::ekPassword));
}
TPropMemoEditorModel &TObjectInspectorModel::MemoEditor() const
{
    return static_cast<TPropMemoEditorModel &>(Editor(TPropEditorKind::ekMemo));
}
TPropEnumEditorModel &TObjectInspectorModel::EnumEditor() const
{
    return static_cast<TPropEnumEditorModel &>(Editor(TPropEditorKind::ekEnum));
}

void TObjectInspectorModel::Changed()
{
    if (OnChange)
        OnChange();
}

// ---------------------------------------------------------------- Shown objects

void TObjectInspectorModel::ClearEditorProps()
{
    // Closing comes first because the exit steps still need the objects that the loop below takes
    // away.
    ShowEditors(false);
    for (auto &[kind, editor] : fEditors) {
        editor->SetPropObject(nullptr);
        if (kind == TPropEditorKind::ekEnum || kind == TPropEditorKind::ekPhone || kind == TPropEditorKind::ekDate
            || kind == TPropEditorKind::ekTime)
            editor->SetProp(nullptr, editor->PropName());
    }
}

// Undoes what AddProp hid on the first object. It has to run while fProp is still that object,
// since the names in fHidden belong to it; SetProp therefore calls it before replacing fProp.
void TObjectInspectorModel::UnhideProps()
{
    if (fProp)
        for (const QString &name : std::as_const(fHidden))
            fProp->Show(name, true);
    fHidden.clear();
}

void TObjectInspectorModel::Empty()
{
    fWatch.Unwatch();
    fProp = nullptr;
    fProps.clear();
    fRow = 0;
    // Forgetting the topic makes the next object's help appear even when it is the same page as
    // before.
    fHelpTopic.clear();
    Changed();
}

// Replaces the whole selection. The old object's editors are left and its hidden properties
// restored before the new one is taken over; a null object or one without properties leaves the
// inspector empty.
void TObjectInspectorModel::SetProp(TPropBase *aProp)
{
    if (OnPropSetting)
        OnPropSetting();
    ClearEditorProps();
    UnhideProps();
    if (!aProp || aProp->PropCount() == 0) {
        Empty();
        return;
    }
    fProps = {aProp};
    fProp = aProp;
    // A change reported by the object ends in VisibleUpdate, which pulls the selected row back
    // into range. Just the first object is watched, as the rows come from it.
    fWatch.Watch(aProp, [this] { VisibleUpdate(); });
    fRow = 0;
    ShowHelpOfRow();
    Changed();
}

// Adds a further object to be edited together with the first and returns false when it is refused.
// The open editors are closed even then. With nothing shown yet this is the same as SetProp.
bool TObjectInspectorModel::AddProp(TPropBase *aProp)
{
    ClearEditorProps();
    if (!fProp) {
        SetProp(aProp);
        return true;
    }
    if (!aProp || (!AllowSameClass && aProp->ClassName() != fProp->ClassName()))
        return false;
    // Objects are told apart by name, so a second object with the same name is refused, as is the
    // same object given twice.
    if (std::any_of(fProps.begin(), fProps.end(), [&](TPropBase *p) { return p->Name() == aProp->Name(); }))
        return false;
    fProps.append(aProp);
    const QStringList theirs = aProp->PropNames();
    const QStringList mine = fProp->PropNames();
    // Rows come from the first object, so names the new one lacks are hidden there, leaving the
    // common set. With A, B, C here and a, C there, B is hidden; A stays because letter case is
    // ignored. The names are recorded so that UnhideProps can bring them back.
    for (const QString &name : mine)
        if (!theirs.contains(name, Qt::CaseInsensitive)) {
            fProp->Hidden(name);
            fHidden << name;
        }
    fRow = qBound(0, fRow, qMax(0, PropCount() - 1));
    Changed();
    return true;
}

int TObjectInspectorModel::PropCount() const
{
    return fProp ? fProp->PropCount() : 0;
}

// An empty result stands for "no such row" and also for "no object". The row methods test for it
// first, and a non-empty name guarantees that fProp is set.
QString TObjectInspectorModel::GetPropName(int aIdx) const
{
    if (!fProp || aIdx < 0 || aIdx >= PropCount())
        return {};
    return fProp->PropName(aIdx);
}

QStringList TObjectInspectorModel::ObjectDescItems() const
{
    QStringList items;
    for (TPropBase *prop : fProps)
        items << TranslateText(Underscored(prop->Name())); // an object's name: QELT_TR_NOOP
    items.sort();
    return items;
}

int TObjectInspectorModel::ObjectDescIndex() const
{
    if (!fProp)
        return -1;
    // The index is found by building the sorted list again and searching for the shown text, so
    // both methods must make the text the same way. If two objects translate to equal text, the
    // first position is returned.
    return int(ObjectDescItems().indexOf(TranslateText(Underscored(fProp->Name())))); // QELT_TR_NOOP: as above
}

void TObjectInspectorModel::VisibleUpdate()
{
    // With 5 rows left and row 7 selected, row 4 becomes the selection. With no rows the inner
    // qMax turns -1 into 0, so the upper bound does not fall below the lower one.
    fRow = qBound(0, fRow, qMax(0, PropCount() - 1));
    Changed();
}

// ---------------------------------------------------------------- Rows

void TObjectInspectorModel::SetRow(int aRow)
{
    // Out-of-range rows are pulled in rather than refused. No editor is placed here; SelectCell
    // does that after this call.
    fRow = qBound(0, aRow, qMax(0, PropCount() - 1));
    ShowHelpOfRow();
    Changed();
}

void TObjectInspectorModel::ShowHelpOfRow()
{
    const QString name = GetPropName(fRow);
    if (!name.isEmpty())
        ShowHelpTopic(&fHelp, *fProp, name, fHelpTopic);
}

// aShown is the caller's memory of the last topic: moving between rows with the same page does not
// load it again. It is updated even without a viewer.
void TObjectInspectorModel::ShowHelpTopic(IHelpViewer *aHelp, const TPropBase &aProp, const QString &aName,
                                          QString &aShown)
{
    const QString topic = (aHelp ? aHelp->HelpTopicBase() : QString()) + aProp.HelpFileName(aName);
    if (topic == aShown)
        return;
    aShown = topic;
    if (aHelp)
        aHelp->ShowHelp(topic);
}

QString TObjectInspectorModel::RowCaption(int aRow) const
{
    const QString name = GetPropName(aRow);
    return name.isEmpty() ? QString() : TranslateText(fProp->DisplayDesc(name)); // a caption: QELT_TR_NOOP
}

bool TObjectInspectorModel::IsMaskedProperty(TBaseType aBaseType, const QString &aPropName)
{
    return std::any_of(std::begin(kMaskedRows), std::end(kMaskedRows), [&](const TMaskedRow &r) {
        return r.BaseType == aBaseType && aPropName == QLatin1String(r.Name);
    });
}

// The text drawn for a row, chosen by base type first. Unknown rows and unreadable values give
// empty text, so drawing does not fail because of one property.
QString TObjectInspectorModel::RowText(int aRow) const
{
    const QString name = GetPropName(aRow);
    if (name.isEmpty())
        return {};
    const TPropInfo *info = fProp->FindProp(name);
    if (!info)
        return {};
    // Used for neighbouring properties as well as the row's own, so a missing name is tested
    // before the read and a throwing read counts as empty.
    const auto read = [this](const QString &aName) -> QString {
        if (!fProp->FindProp(aName))
            return {};
        try {
            return fProp->GetPropValue(aName);
        } catch (const std::exception &) {
            return {};
        }
    };
    const TBaseType type = fProp->BaseType(name);
    const QString value = read(name);
    switch (type) {
    case btMemo: return TPropMemoEditorModel::MemoText();
    case btDate: return DateTextToLocal(value);
    case btCoder:
        // The four parts have fixed names, independent of the row's name. A part that is missing
        // or not a number shows as 0, so none readable gives "0-0-0-0".
        return QStringLiteral("%1-%2-%3-%4")
            .arg(read(QStringLiteral("Coder1")).toInt())
            .arg(read(QStringLiteral("Coder2")).toInt())
            .arg(read(QStringLiteral("Coder3")).toInt())
            .arg(read(QStringLiteral("Coder4")).toInt());
    case btIP:
    case btSubnetMask: {
        const QString stem = name.left(name.length() - 1);
        QStringList parts;
        for (int i = 1; i <= 4; ++i)
            parts << read(stem + QString::number(i));
        return parts.join(u'.');
    }
    case btDaylightSaving: return TranslateText(kDaylightSaving);
    case btCheckBox: return {};
    case btName: return value;
    case btIPConfig: return TranslateText(kIPSettings);
    default: break;
    }
    const QString shown = fProp->DisplayValue(name, value);
    if (IsMaskedProperty(type, name)) {
        // A user's password is kept as a salted hash whose length tells nothing: its mask is as long
        // as the digest of the password the users file has always held (32 characters).
        constexpr int kPasswordMaskLength = 32;
        // Other masked values show one asterisk per character: six digits give six asterisks, and
        // an empty value stays empty.
        return QString(type == btpassword ? kPasswordMaskLength : shown.length(), u'*');
    }
    if (name == QLatin1String("Com_Port_Number") && fServices.ActiveCOMPorts)
        return ComPortShownText(value, TranslateText(shown), fServices.ActiveCOMPorts()); // QELT_TR_NOOP
    // Text in an enabled plain text row is what somebody typed and must appear unchanged, even if
    // it equals a translatable word. The other values go through translation.
    if (type != btNormal || info->Kind() != TPropKind::Text || fProp->IsDisable(name))
        return TranslateText(shown); // a value's text: QELT_TR_NOOP
    return shown;
}

bool TObjectInspectorModel::RowIsCheckBox(int aRow) const
{
    const QString name = GetPropName(aRow);
    return !name.isEmpty() && fProp->BaseType(name) == btCheckBox;
}

bool TObjectInspectorModel::RowChecked(int aRow) const
{
    const QString name = GetPropName(aRow);
    if (name.isEmpty() || !fProp->FindProp(name))
        return false;
    try {
        // Compared in upper case, so "Yes" and "YES" both count as checked. A value that cannot be
        // read shows as unchecked.
        return fProp->GetPropValue(name).toUpper() == QLatin1String("YES");
    } catch (const std::exception &) {
        return false;
    }
}

bool TObjectInspectorModel::RowDisabled(int aRow) const
{
    const QString name = GetPropName(aRow);
    return !name.isEmpty() && (fProp->IsDisable(name) || !EditRefused().isEmpty());
}

QString TObjectInspectorModel::EditRefused() const
{
    // Empty text means editing is allowed, which is also the answer when the owner has set no
    // EditRefusal.
    return EditRefusal ? EditRefusal() : QString();
}

void TObjectInspectorModel::EditRefusalChanged()
{
    // The editors are hidden without their exit step, so text typed before the refusal is not
    // written. When the refusal ends no editor reopens by itself; the row has to be selected
    // again.
    if (!EditRefused().isEmpty() && fActive != TPropEditorKind::ekNone) {
        for (auto &[kind, editor] : fEditors)
            editor->SetVisible(false);
        fActive = TPropEditorKind::ekNone;
        fInvoke = fRefresh = fHideShow = fRevealed = false;
    }
    Changed();
}

// ---------------------------------------------------------------- Editors

int TObjectInspectorModel::EditorRightInset() const
{
    // The invoke button takes the whole inset and the side buttons are not added to it. A password
    // row has no invoke button but both side buttons, so its editor gives up twice
    // SideButtonWidth.
    if (fInvoke)
        return InvokeButtonWidth;
    return (fRefresh ? SideButtonWidth : 0) + (fHideShow ? SideButtonWidth : 0);
}

// With false, every visible editor runs its exit step and goes; with true, all are made visible
// and fActive stays. The button flags are cleared in both cases.
void TObjectInspectorModel::ShowEditors(bool aShow)
{
    if (!aShow)
        FollowObjects(); // an editor whose objects changed behind it goes without writing
    for (auto &[kind, editor] : fEditors) {
        if (!aShow && editor->Visible()) {
            // Hidden before Leave, so a nested call made from the exit step finds it closed and
            // does not leave it twice. An exception is swallowed so that the remaining editors
            // still close.
            editor->SetVisible(false);
            try {
                editor->Leave(); // what was typed is checked before the editor goes
            } catch (const std::exception &) {
            }
        }
        editor->SetVisible(aShow);
    }
    if (!aShow && fIPFrameShown) {
        fIPFrameShown = false;
        // Each octet is left before the frame's own exit step, which deals with the address as a
        // whole.
        for (int i = 0; i < 4; ++i)
            fIPFrame->Octet(i).Leave();
        fIPFrame->ProcessOnExit();
    }
    fActive = aShow ? fActive : TPropEditorKind::ekNone;
    fInvoke = fRefresh = fHideShow = fRevealed = false;
    fFocusPlaced = false;
    Changed();
}

bool TObjectInspectorModel::ComparisonEdits(TBaseType aBaseType)
{
    return PlacementOf(aBaseType).Compared;
}

// A special base type decides through the placement table; a normal one falls back on how the
// property stores its value. Needs fProp to be set, which PlaceEditor ensures by testing the row
// name first.
TPropEditorKind TObjectInspectorModel::KindOf(TBaseType aBaseType, const QString &aPropName) const
{
    const TPropInfo *info = fProp->FindProp(aPropName);
    if (!info)
        return TPropEditorKind::ekNone;
    if (aBaseType != btNormal)
        return PlacementOf(aBaseType).Kind;
    switch (info->Kind()) {
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Cardinal:
    case TPropKind::Word:
    case TPropKind::Byte: return TPropEditorKind::ekInteger;
    case TPropKind::Boolean:
    case TPropKind::Enum: return TPropEditorKind::ekEnum;
    case TPropKind::Text: return TPropEditorKind::ekString;
    default: return TPropEditorKind::ekNone;
    }
}

void TObjectInspectorModel::SetMaskedEditor(TPropEditorModel &aEditor, bool aMasked)
{
    aEditor.SetMasked(aMasked);
    aEditor.SetPasswordChar(aMasked ? QChar(u'*') : QChar());
    // Adds the reveal button but does not take it away; PlaceEditor clears the flag at its start.
    fHideShow = fHideShow || aMasked;
}

// Puts the selected row's editor in place, assuming the previous one has already been left. A
// disabled row, or one without an editor kind, ends early with fActive at ekNone, so fActive names
// an editor only after it is fully set up.
void TObjectInspectorModel::PlaceEditor()
{
    fInvoke = fRefresh = fHideShow = fRevealed = fReReadList = false;
    fActive = TPropEditorKind::ekNone;
    fIPFrameShown = false;
    const QString name = GetPropName(fRow);
    if (name.isEmpty() || RowDisabled(fRow)) {
        Changed();
        return;
    }
    const TBaseType type = fProp->BaseType(name);
    const TPropEditorKind kind = KindOf(type, name);
    // Address and mask rows have ekNone in the placement table, so for them the next test returns
    // with just the frame shown.
    fIPFrameShown = PlaceIPFrame(type, name);
    if (kind == TPropEditorKind::ekNone) {
        Changed();
        return;
    }
    const TPlacement &placement = PlacementOf(type);
    TPropEditorModel &editor = Editor(kind);
    editor.SetVisible(true);
    editor.SetReadOnly(placement.ReadOnly);
    // The editor may still carry the mask of the row it served last. It is cleared here, and the
    // switch below sets it again where this row needs it.
    editor.SetMasked(false);
    editor.SetPasswordChar(QChar());
    editor.AddProps(fProps, name);
    if (placement.Invoke) {
        fInvoke = true;
        fInvokeCaption = QString::fromLatin1(placement.Invoke);
    }
    const bool masked = IsMaskedProperty(type, name);
    switch (type) {
    case btHex:
    case btZone:
        // One hex editor serves both types, so the flag is written for either one and not just set
        // for zones.
        HexEditor().ZoneType = type == btZone;
        HexEditor().PasswordType = masked;
        SetMaskedEditor(editor, masked);
        break;
    case btCID:
        static_cast<TPropCIDEditorModel &>(editor).PasswordType = masked;
        SetMaskedEditor(editor, masked);
        break;
    // Replaces the bound value with the fixed caption that RowText also draws, so the row looks
    // the same with and without its editor.
    case btDaylightSaving: editor.ShowText(TranslateText(kDaylightSaving)); break;
    case btIPConfig: editor.ShowText(TranslateText(kIPSettings)); break;
    // The owner's handler is copied at placement; one assigned while the editor is open takes
    // effect the next time the row is selected.
    case btName: NameEditor().OnExitName = OnExitName; break;
    case btpassword:
        fRefresh = true;
        PasswordEditor().OnPasswordExit = OnPasswordExit;
        SetMaskedEditor(editor, true);
        break;
    default: break;
    }
    if (kind == TPropEditorKind::ekString
        && (name == QLatin1String("Panel_Name") || name == QLatin1String("ItemName")))
        editor.SetAllowOnExitProcessing(false);
    if (kind == TPropEditorKind::ekInteger) {
        const QString upper = name.toUpper();
        if ((upper == QLatin1String("TCP_IP_PORT") || upper == QLatin1String("SEC_TCP_IP_PORT"))
            && IsDuplicatePort)
            IntegerEditor().IsDupPort = IsDuplicatePort;
    }
    if (kind == TPropEditorKind::ekEnum) {
        fReReadList = name == QLatin1String("Com_Port_Number");
        TPropEnumEditorModel &list = EnumEditor();
        // Cleared first because the list editor is shared: a handler left from another row would
        // otherwise fire for this property.
        list.OnSelectionChange = nullptr;
        if (name == QLatin1String("SecReceiver"))
            list.OnSelectionChange = OnSecondaryAccountSelectionChange;
        else if (name == QLatin1String("IP_Receiver"))
            list.OnSelectionChange = OnIPReceiverSelectionChange;
        else if (name == QLatin1String("CMS_Path"))
            list.OnSelectionChange = OnCMSPathChange;
    }
    fActive = kind;
    // fFocus is true just while SelectCell runs, so placing an editor by another road does not ask
    // for the focus unless OnCanFocus decides so.
    fFocusPlaced = CanFocus();
    Changed();
}

// IP and subnet-mask rows: the frame over the row's four octet properties (the row's own name
// ends in "1"); the mask test on mask rows, the duplicate test kept on address rows.
bool TObjectInspectorModel::PlaceIPFrame(TBaseType aType, const QString &aName)
{
    if (aType != btIP && aType != btSubnetMask)
        return false;
    const QString stem = aName.left(aName.length() - 1);
    TPropFrameIPModel &frame = *fIPFrame;
    frame.PropName1 = stem + u'1';
    frame.PropName2 = stem + u'2';
    frame.PropName3 = stem + u'3';
    frame.PropName4 = stem + u'4';
    // Both tests are dropped before one is set, since the same frame serves masks and addresses
    // and would otherwise apply the last row's test.
    frame.OnValidate = nullptr;
    frame.IsDuplicate = nullptr;
    if (aType == btSubnetMask)
        frame.OnValidate = [](TPropFrameIPModel &aFrame) { return IPRules::SubnetMaskValid(aFrame.OctetTexts()); };
    else
        frame.IsDuplicate = [this](TPropFrameIPModel &aFrame) {
            // KAVPanel is read when the test runs, not when the frame is placed, so a panel set in
            // between is the one searched.
            return IPRules::IsDuplicateAddress(KAVPanel, aFrame.Prop());
        };
    frame.AddProps(fProps, aName);
    for (int i = 0; i < 4; ++i)
        frame.Octet(i).SetVisible(true);
    return true;
}

// Carries out the button in the row, according to base type. fInvoke is set by PlaceEditor alone,
// so nothing happens unless the row's editor is in place.
void TObjectInspectorModel::Invoke()
{
    const QString name = GetPropName(fRow);
    if (!fInvoke || name.isEmpty())
        return;
    switch (fProp->BaseType(name)) {
    case btMemo: MemoEditor().OpenMemoDialog(); break;
    case btCenter: {
        TPropStringEditorModel &editor = StringEditor();
        const QString text = editor.Text().trimmed();
        // Half of the free space goes in front and nothing is added behind. With a maximum of 16,
        // "HELLO" gets (16 - 5) / 2 = 5 blanks and becomes 10 characters long. Text at or over the
        // maximum gets none.
        const int blanks = qMax(0, (editor.MaxLength() - int(text.length())) / 2);
        editor.ShowText(QString(blanks, u' ') + text);
        try {
            fProp->SetPropValue(name, editor.Text());
        } catch (const std::exception &) {
        }
        editor.Remember();
        break;
    }
    case btDaylightSaving:
        if (OnDaylightSaving)
            OnDaylightSaving(fProps);
        break;
    case btIPConfig:
        if (OnIPConfig)
            OnIPConfig(fProps);
        break;
    default: break;
    }
    Changed();
}

void TObjectInspectorModel::ToggleKeyMask()
{
    if (!fHideShow || fActive == TPropEditorKind::ekNone)
        return;
    // Affects the display character alone; the editor stays marked as masked, which is how
    // EditorLeft knows to cover the text again.
    fRevealed = !fRevealed;
    Editor(fActive).SetPasswordChar(fRevealed ? QChar() : QChar(u'*'));
    Changed();
}

// Makes a temporary password for the active password editor. The editor shows the clear text so it
// can be passed on, while the property receives the hash.
void TObjectInspectorModel::GeneratePassword()
{
    if (fActive != TPropEditorKind::ekPassword || !fProp)
        return;
    TPropPasswordEditorModel &editor = PasswordEditor();
    const QString password = fServices.NewTemporaryPassword ? fServices.NewTemporaryPassword() : QString();
    const QString hash =
        password.isEmpty() || !fServices.HashPassword ? QString() : fServices.HashPassword(*fProp, password);
    // Covers a missing service, an empty password and an empty hash alike. The test comes before
    // anything is shown or written, so on failure the old password stays.
    if (hash.isEmpty()) {
        SystemBeep();
        return;
    }
    editor.ShowText(password);
    fRevealed = true; // shown in clear this once
    editor.SetPasswordChar(QChar());
    try {
        fProp->SetPropValue(editor.PropName(), hash);
        // Remembering the shown text makes it the editor's accepted state; if the property refuses
        // the hash, the editor goes back to its old values instead.
        editor.Remember();
    } catch (const std::exception &) {
        editor.RestoreOldValues();
    }
    if (OnPasswordExit)
        OnPasswordExit();
    Changed();
}

void TObjectInspectorModel::PressValueGrid()
{
    if (!RowIsCheckBox(fRow) || RowDisabled(fRow))
        return;
    const QString name = GetPropName(fRow);
    // The new value is the opposite of what the first object holds and goes to every object. If
    // the first has "Yes" and the second "No", both end up "No".
    const QString value = RowChecked(fRow) ? QStringLiteral("No") : QStringLiteral("Yes");
    for (TPropBase *prop : std::as_const(fProps)) {
        try {
            prop->SetPropValue(name, value);
        } catch (const std::exception &) {
            // This object keeps its value; the others change.
        }
    }
    Changed();
}

void TObjectInspectorModel::EditorLeft(TPropEditorKind aKind)
{
    if (aKind == TPropEditorKind::ekNone)
        return;
    TPropEditorModel &editor = Editor(aKind);
    // This may close the editor through FollowObjects. That also resets fRevealed, and the
    // covering step below is then skipped.
    if (editor.Visible())
        LeaveEditor(editor);
    // A revealed value is covered again as soon as the focus leaves, so it does not stay readable
    // on the screen.
    if (editor.Masked() && fRevealed) {
        fRevealed = false;
        editor.SetPasswordChar(QChar(u'*'));
        Changed();
    }
}

// Runs the exit step of the visible editors of these six kinds. If the objects had changed,
// FollowObjects has already closed the editors and nothing typed is left to check.
bool TObjectInspectorModel::ValidateValues()
{
    if (FollowObjects())
        return NoError;
    using K = TPropEditorKind;
    for (K kind : {K::ekString, K::ekSerialNumber, K::ekInteger, K::ekHex, K::ekName, K::ekPassword}) {
        TPropEditorModel &editor = Editor(kind);
        if (!editor.Visible() || !editor.ExitBound())
            continue;
        try {
            editor.Leave();
        } catch (const std::exception &) {
        }
    }
    return NoError;
}

// ---------------------------------------------------------------- The editor left open

std::vector<TPropEditorModel *> TObjectInspectorModel::OpenModels() const
{
    // Collects the inspector's own visible editors, the four octets while the IP frame is shown,
    // and the models of each registered frame that reports itself open. The pointers are borrowed
    // and hold for the moment: an exit step can change what is open, so callers ask again
    // afterwards.
    std::vector<TPropEditorModel *> open;
    for (const auto &[kind, editor] : fEditors)
        if (editor->Visible())
            open.push_back(editor.get());
    if (fIPFrameShown)
        for (int i = 0; i < 4; ++i)
            open.push_back(&fIPFrame->Octet(i));
    for (const TFrameEditor &frame : fFrames)
        if (frame.Open && frame.Open())
            open.insert(open.end(), frame.Models.begin(), frame.Models.end());
    return open;
}

// Returns true when an open editor's objects had changed and the editors were therefore closed.
// Callers must then skip their own exit steps, or old text would be written over the newer values.
bool TObjectInspectorModel::FollowObjects()
{
    const std::vector<TPropEditorModel *> open = OpenModels();
    // One changed editor is enough for all the open ones to be bound again.
    if (std::none_of(open.begin(), open.end(), [](const TPropEditorModel *e) { return e->ObjectsChanged(); }))
        return false;
    // Bound again, each editor shows what its objects hold now; what it had typed before is dropped
    // unwritten, and an exit step that still comes (the focus leaving a frame) writes their values.
    for (TPropEditorModel *editor : open) {
        // Tested before Props is used, because the objects behind that list no longer exist. The
        // editor is unbound but keeps its property name.
        if (editor->ObjectsGone()) {
            editor->SetProp(nullptr, editor->PropName()); // its objects went with their panel
            continue;
        }
        // Taken as a copy, so that rebinding does not read from the list it is replacing.
        const QList<TPropBase *> props = editor->Props();
        editor->AddProps(props, editor->PropName());
    }
    // The inspector's own editors close: the row shows the value.
    for (auto &[kind, editor] : fEditors)
        editor->SetVisible(false);
    fIPFrameShown = false;
    fActive = TPropEditorKind::ekNone;
    fInvoke = fRefresh = fHideShow = fRevealed = false;
    fFocusPlaced = false;
    Changed();
    return true;
}

void TObjectInspectorModel::LeaveEditor(TPropEditorModel &aEditor)
{
    // Must come before Leave, which would otherwise write text typed against values that have
    // since changed.
    if (FollowObjects())
        return;
    try {
        aEditor.Leave();
    } catch (const std::exception &) {
    }
}

// Settles whatever edit is still open, for instance before a save. With oeFollow it merely drops
// outdated edits and reports whether it did; otherwise it runs all exit steps and returns whether
// the input was accepted.
bool TObjectInspectorModel::OpenEdit(TOpenEdit aStep)
{
    const bool closed = FollowObjects();
    if (aStep == TOpenEdit::oeFollow)
        return closed;
    if (closed)
        return true; // what the objects hold stands; nothing typed is taken over it
    const auto refused = [this] {
        return std::any_of(fEditors.begin(), fEditors.end(), [](const auto &aEntry) {
            return aEntry.second->Visible() && aEntry.second->Refused();
        });
    };
    // Read before the exit steps run, so that an earlier refusal still counts even if leaving the
    // editor once more changes that state.
    const bool left = refused(); // the focus moved out just before (a click elsewhere, Tab)
    // Every open editor's exit step, whatever its kind.
    for (auto &[kind, editor] : fEditors) {
        if (!editor->Visible())
            continue;
        try {
            editor->Leave();
        } catch (const std::exception &) {
        }
    }
    if (fIPFrameShown) {
        for (int i = 0; i < 4; ++i)
            fIPFrame->Octet(i).Leave();
        fIPFrame->ProcessOnExit();
    }
    for (const TFrameEditor &frame : fFrames) {
        if (!frame.Open || !frame.Open())
            continue;
        // A frame with its own routine takes its input in as a whole; otherwise its models are
        // left one by one.
        if (frame.TakeIn) {
            frame.TakeIn();
        } else {
            for (TPropEditorModel *model : frame.Models)
                model->Leave();
        }
    }
    const bool accepted = !left && !refused();
    // Taken in: Escape now goes back to what the objects hold (a save writes it), never to the
    // value from before the edit; a refusal told here holds up no later road.
    for (TPropEditorModel *editor : OpenModels())
        editor->TakenIn();
    return accepted;
}

void TObjectInspectorModel::Deactivated(TPropEditorKind aActive)
{
    // These two kinds run just their own exit step. Any other active kind goes through the wider
    // pass of ValidateValues.
    if (aActive == TPropEditorKind::ekName || aActive == TPropEditorKind::ekPassword) {
        LeaveEditor(Editor(aActive));
        return;
    }
    ValidateValues();
}

bool TObjectInspectorModel::CanFocus() const
{
    bool can = fFocus;
    // The owner gets the proposed answer and may turn it either way; without a handler fFocus
    // decides.
    if (OnCanFocus)
        OnCanFocus(can);
    return can;
}

// ---------------------------------------------------------------- Movement

void TObjectInspectorModel::SelectCell(int aRow)
{
    // The order matters: the old editor is left before the row moves, so its exit step still finds
    // its own row selected. The new editor is placed last, when fRow is already within range.
    ShowEditors(false);
    SetRow(aRow);
    fFocus = true;
    PlaceEditor();
    fFocus = false;
}

void TObjectInspectorModel::MoveUp()
{
    // From row 0 this gives -1, so it beeps and selects row 0 again. That still runs the exit step
    // and places the editor afresh.
    int row = fRow - 1;
    if (row < 0) {
        SystemBeep();
        row = 0;
    }
    SelectCell(row);
}

void TObjectInspectorModel::MoveDown()
{
    int row = fRow + 1;
    if (row > PropCount() - 1) {
        SystemBeep();
        // With 5 rows, moving down from row 4 gives 5, which beeps and returns to 4. With no rows
        // the result is 0 rather than -1.
        row = qMax(0, PropCount() - 1);
    }
    SelectCell(row);
}

void TObjectInspectorModel::ScrollTo(int aPosition)
{
    // A position outside the rows is pulled into range by SetRow, without the beep of the arrow
    // keys.
    SelectCell(aPosition);
}
