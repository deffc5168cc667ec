/*
 * Connects training mode to the main window. TTrainingUi owns the TTrainingMode and hands itself
 * over as the mode's user interface. Clicks and alarm blinks on the facia go to the mode through
 * handlers added once at construction; in the other direction, methods here light LEDs, press
 * buttons, move the pointer and show forms and dialogs, finding facia controls by object name on
 * the page that shows. Speech and sound come from the caller or, failing that, from the two
 * adapters over the window extras. The narrator form is built on an object of the mode, so it must
 * go before the mode does.
 */
#include "main/forms/TrainingBinding.h"

#include "foundation/KAVFiles.h"
#include "foundation/RegIniComponent.h"
#include "foundation/StringResource.h"
#include "foundation/forms/ALed.h"
#include "foundation/forms/DialogRunner.h"
#include "facia/FaciaTables.h"
#include "main/MainWindowModel.h"
#include "main/TrainingMenu.h"
#include "training/TrainingWindows.h"
#include "facia/forms/FaciaPages.h"
#include "main/forms/QELTForm.h"
#include "training/forms/TrainingForms.h"
#include "property_model/PropertyProject.h"

#include "foundation/forms/WindowExtras.h"

#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

namespace {

const char *const kTrainingProject = "Project.xml";
const char *const kTrainingTreeName = "Training";
// What follows the question about the edits that could not be saved.
constexpr char kAskBeforeTraining[] = QELT_TR_NOOP("before training mode starts");

// Speech and sound from the module of foundation/forms/WindowExtras.h, made on first use (so that
// the module and the Qt modules behind it load only when training mode first speaks or plays);
// unavailable where the module is missing.
class TModuleSpeech final : public ISpeech
{
public:
    // Asking is already a first use: Engine() tries to load the module here.
    bool Available() const override { return Engine() && Engine()->Available(); }
    void Say(const QString &aText, std::function<void()> aDone) override
    {
        // Without an engine aDone is called at once, before Say returns, so a caller that waits
        // for the end of the speech still goes on.
        if (Engine())
            Engine()->Say(aText, std::move(aDone));
        else if (aDone)
            aDone();
    }
    void Stop() override
    {
        // Looks at fEngine and not at Engine(), so stopping speech that was never started does not
        // load the module.
        if (fEngine)
            fEngine->Stop();
    }

private:
    IExtraSpeech *Engine() const
    {
        // Set before the attempt, so a missing module is asked for once and later calls return
        // null straight away. The members are mutable because the const Available() comes through
        // here too.
        if (!fTried) {
            fTried = true;
            if (IWindowExtras *extras = WindowExtras())
                fEngine = extras->NewSpeech();
        }
        return fEngine.get();
    }

    mutable bool fTried = false;
    mutable std::unique_ptr<IExtraSpeech> fEngine;
};

// Sound follows the same pattern as speech: one attempt to get the player, aDone called at once
// when there is none, and Stop() leaving an unused player unmade.
class TModuleSoundPlayer final : public ISoundPlayer
{
public:
    bool Available() const override { return Player() && Player()->Available(); }
    void Play(const QString &aFile, std::function<void()> aDone) override
    {
        if (Player())
            Player()->Play(aFile, std::move(aDone));
        else if (aDone)
            aDone();
    }
    void Stop() override
    {
        if (fPlayer)
            fPlayer->Stop();
    }

private:
    IExtraSoundPlayer *Player() const
    {
        if (!fTried) {
            fTried = true;
            if (IWindowExtras *extras = WindowExtras())
                fPlayer = extras->NewSoundPlayer();
        }
        return fPlayer.get();
    }

    mutable bool fTried = false;
    mutable std::unique_ptr<IExtraSoundPlayer> fPlayer;
};

} // namespace

std::unique_ptr<ISpeech> MakeSpeech()
{
    return std::make_unique<TModuleSpeech>();
}

std::unique_ptr<ISoundPlayer> MakeSoundPlayer()
{
    return std::make_unique<TModuleSoundPlayer>();
}

// A speech or sound object given in aEnv is used but not owned; a null one is replaced by an own
// object. Both must be filled in before fMode is made, since the mode's environment takes them by
// dereferencing the pointers.
TTrainingUi::TTrainingUi(TFormQELT &aWindow, TTrainingUiEnv aEnv) : fWindow(aWindow), fEnv(std::move(aEnv))
{
    if (!fEnv.Speech) {
        fOwnSpeech = MakeSpeech();
        fEnv.Speech = fOwnSpeech.get();
    }
    if (!fEnv.Sound) {
        fOwnSound = MakeSoundPlayer();
        fEnv.Sound = fOwnSound.get();
    }
    fMode = std::make_unique<TTrainingMode>(TTrainingModeEnv{fEnv.Files, fEnv.Settings, fEnv.Prompt, *fEnv.Speech,
                                                             *fEnv.Sound, *this, fEnv.InstalledTraining,
                                                             fEnv.ReadingTime});
    // Needs fMode, which the handlers call. The mode is installed in the model last, once the
    // facia is hooked.
    HookFacia();
    InstallTraining(fWindow.Model(), fEnv.Settings, fMode.get());
}

TTrainingUi::~TTrainingUi()
{
    // The model lets go of the mode first, then the forms are deleted, and the mode goes last
    // because the narrator form was made on its Narrator().
    InstallTraining(fWindow.Model(), fEnv.Settings, nullptr);
    delete fEditorForm.data();
    delete fNarratorForm.data();
    delete fPointer.data();
    fMode.reset();
}

// Every facia button and LED records its click while a macro records; the alarm LEDs ding on each
// blink.
void TTrainingUi::HookFacia()
{
    // The facia pages are otherwise built when a panel of their kind first shows: training hooks
    // them all, so all are built first.
    for (TFacia facia : kConvFacias)
        fWindow.FaciaPages().Ensure(facia);
    fWindow.FaciaPages().Ensure(TFacia::QYX);
    QWidget *client = fWindow.ClientArea();
    for (QTabWidget *page : client->findChildren<QTabWidget *>(Qt::FindDirectChildrenOnly)) {
        // The button is the connection's context, so the connection ends with the button. Name and
        // text are read at the click, so a changed caption is passed on as it then stands.
        for (QPushButton *button : page->findChildren<QPushButton *>())
            QObject::connect(button, &QPushButton::clicked, button,
                             [this, button] { fMode->FaciaButtonClicked(button->objectName(), button->text()); });
        for (QWidget *child : page->findChildren<QWidget *>()) {
            auto *led = dynamic_cast<ThhALed *>(child); // no meta-object of its own: no findChildren
            if (!led)
                continue;
            // OnClick holds a single handler, so the one already there is kept and called first;
            // assigning without it would cut off the LED's ordinary reaction.
            ThhALed::TNotifyEvent before = led->OnClick;
            led->OnClick = [this, before](ThhALed *aLed) {
                if (before)
                    before(aLed);
                fMode->FaciaLEDClicked(aLed->objectName(), aLed->Blink());
            };
        }
    }
    for (TFacia facia : kConvFacias) {
        // Indexed by the facia's numeric value, so the order must match TFacia: value 2 takes
        // KROC. A value in kConvFacias above 5 would read past the six entries.
        static constexpr TPanelType kTypes[] = {KROA, KROB, KROC, PLMA, PLMB, PLMC};
        const QString name = FaciaControlName(TFaciaTable::LEDAlarm, kTypes[int(facia)]);
        // A name that finds no LED gives null in the cast, and that facia simply gets no ding.
        if (auto *led = dynamic_cast<ThhALed *>(client->findChild<QWidget *>(name))) {
            ThhALed::TNotifyEvent before = led->OnTimer;
            led->OnTimer = [this, before](ThhALed *aLed) {
                if (before)
                    before(aLed);
                fMode->AlarmLEDTick(aLed->Blink());
            };
        }
    }
}

// ---- The project ----

bool TTrainingUi::OpenTrainingProject(QString &aError)
{
    // Returns false in two ways: with an empty aError when the user stays out, and with the
    // project's own error text when the training project cannot be opened.
    TMainWindowModel &model = fWindow.Model();
    // The user's project is left as Close leaves it: what is typed in the inspector taken in, the
    // project and its open panel saved, and a file that cannot be written asked about (Cancel stays
    // out of training mode, with the edit).
    model.TakeInOpenEdit();
    if (!model.SaveBeforeLeaving(TSaveScope::ProjectAndPanels, TAfterSave::Free,
                                 TranslateText(QString::fromLatin1(kAskBeforeTraining)))) { // QELT_TR_NOOP text
        aError.clear();
        return false;
    }
    // Closed after the saving went through, so a Cancel above leaves the user's project view as it
    // was.
    model.CloseProjectView();
    const QString folder = fEnv.Files.TrainingDir();
    // The file name is appended as it is, so TrainingDir() has to end with a separator.
    if (!fEnv.Project.OpenProject(folder + QLatin1String(kTrainingProject))) {
        aError = fEnv.Project.LastError();
        return false;
    }
    fEnv.Project.SetFolder(folder);
    if (fEnv.SetProjectName)
        fEnv.SetProjectName(QLatin1String(kTrainingTreeName));
    model.BuildProjectTree(QLatin1String(kTrainingTreeName));
    model.ShowProjectView();
    TProjectTreeModel &tree = model.Tree();
    // Starts from the selected node, or from the root when nothing is selected, and moves to its
    // first child as if the user had clicked it. The HasChildren() test guards front(), which must
    // not be called on an empty list.
    TProjectNode *node = tree.Selected() ? tree.Selected() : &tree.Root();
    if (node->HasChildren()) {
        tree.Select(node->Children.front().get());
        model.TreeClick();
    }
    // Comes after TreeClick(), so the inspector ends up hidden whatever the click brought up.
    model.HideInspector();
    if (QLabel *modem = fWindow.FaciaPages().Modem())
        modem->hide();
    return true;
}

void TTrainingUi::CloseProjectView()
{
    TMainWindowModel &model = fWindow.Model();
    if (model.OnHideFaciaPages)
        model.OnHideFaciaPages();
    model.CloseProjectView();
    model.Menus().SetProjectOpen(false); // training over, no project is open: nothing to save
}

void TTrainingUi::ProjectViewClosed()
{
    // The editor and narrator are taken down before the mode hears of the closing.
    CloseMacroEditor();
    // Deleted now, not later: a narrator made again at once (training entered anew) must be the
    // only one bound to the narrator's presenter.
    delete fNarratorForm.data();
    fMode->ProjectViewClosed();
}

// ---- The facia ----

QWidget *TTrainingUi::FindFaciaControl(const QString &aName) const
{
    // An empty name would otherwise match the first widget that has no object name.
    if (aName.isEmpty())
        return nullptr;
    for (QTabWidget *page : fWindow.ClientArea()->findChildren<QTabWidget *>(Qt::FindDirectChildrenOnly)) {
        // Tests whether the page itself is hidden within the window, so a page still counts while
        // the whole window is not on screen. Controls on hidden pages are not found, even if they
        // bear the name.
        if (!page->isVisibleTo(&fWindow))
            continue;
        for (QWidget *control : page->findChildren<QWidget *>())
            if (control->objectName().compare(aName, Qt::CaseInsensitive) == 0)
                return control;
    }
    return nullptr;
}

bool TTrainingUi::HasFaciaControl(const QString &aName) const
{
    return FindFaciaControl(aName) != nullptr;
}

void TTrainingUi::SetLEDBlink(const QString &aName, bool aBlink)
{
    // A blinking lamp is lit; a steady one stays lit.
    if (auto *led = dynamic_cast<ThhALed *>(FindFaciaControl(aName))) {
        led->SetValue(true);
        led->SetBlink(aBlink);
    }
}

void TTrainingUi::SetDisplayLine(int aLine, const QString &aText)
{
    // Other line numbers are ignored.
    if (aLine == 1 || aLine == 2)
        fWindow.Model().Facia().SetLCDText(aLine, aText);
}

void TTrainingUi::KeepFaciaState()
{
    // Takes in the LEDs of hidden pages too, and replaces whatever an earlier call kept.
    fKeptLEDs.clear();
    for (QWidget *child : fWindow.ClientArea()->findChildren<QWidget *>())
        if (auto *led = dynamic_cast<ThhALed *>(child)) // no meta-object of its own: no findChildren
            fKeptLEDs.push_back({child, led->Value(), led->Blink()});
    const TFaciaModel &facia = fWindow.Model().Facia();
    fKeptLines = std::make_pair(facia.LCDText(1), facia.LCDText(2));
}

void TTrainingUi::RestoreFaciaState()
{
    // The exchange empties the store as it reads it, so a second restore without a new keep
    // changes nothing. An LED deleted meanwhile comes back as null and is skipped.
    for (const TKeptLED &kept : std::exchange(fKeptLEDs, {}))
        if (auto *led = dynamic_cast<ThhALed *>(kept.Widget.data())) {
            led->SetBlink(kept.Blink);
            // Set after the blink, so the kept value is what stands in the end.
            led->SetValue(kept.Value);
        }
    if (const auto lines = std::exchange(fKeptLines, std::nullopt)) {
        fWindow.Model().Facia().SetLCDText(1, lines->first);
        fWindow.Model().Facia().SetLCDText(2, lines->second);
    }
}

QPoint TTrainingUi::ControlTarget(const QString &aName) const
{
    QWidget *control = FindFaciaControl(aName);
    // The middle of the control's top edge in screen coordinates: a control 41 wide gives x 20, y
    // 0 before mapping. An unknown name gives the null point.
    return control ? control->mapToGlobal(QPoint(control->width() / 2, 0)) : QPoint();
}

void TTrainingUi::SetButtonPressed(const QString &aName, bool aPressed)
{
    QWidget *control = FindFaciaControl(aName);
    if (!control)
        return;
    if (aPressed) {
        // There is one place for the saved style, so a press must be released before the next one;
        // otherwise the release puts back the wrong style.
        fPressedStyle = control->styleSheet();
        control->setStyleSheet(QStringLiteral("background: rgb(255, 0, 0);"));
    } else {
        control->setStyleSheet(fPressedStyle);
    }
}

// ---- The pointer ----

void TTrainingUi::MakePointer()
{
    if (fPointer)
        return;
    fPointer = new TFormPointer(&fWindow);
    const QWidget *client = fWindow.ClientArea();
    // Starts near the client area's bottom right: in an area of 800 by 600 that is (660, 500),
    // then mapped to the screen.
    fPointer->move(client->mapToGlobal(QPoint(client->width() - 140, client->height() - 100)));
}

void TTrainingUi::FreePointer()
{
    // The guarded pointer turns null with the deletion, so the next ShowPointer() makes a new one.
    delete fPointer.data();
}

void TTrainingUi::ShowPointer()
{
    if (!fPointer)
        MakePointer();
    fPointer->show();
    fPointer->raise();
}

QPoint TTrainingUi::PointerPosition() const
{
    return fPointer ? fPointer->pos() : QPoint();
}

void TTrainingUi::MovePointer(QPoint aTo)
{
    if (fPointer)
        fPointer->move(aTo);
}

// ---- The windows ----

void TTrainingUi::ShowNarrator()
{
    // Placed only when it is made; later calls show it where it was left.
    if (!fNarratorForm) {
        fNarratorForm = new TFormNarrator(fMode->Narrator(), &fWindow);
        const QWidget *client = fWindow.ClientArea();
        // Its left edge goes 220 from the client area's right edge: at a width of 1000 that is x
        // 780, and at 200 it is held at 0. FitOnScreen then adjusts the place to the screen.
        const QPoint at = client->mapToGlobal(QPoint(std::max(0, client->width() - 220), 10));
        fNarratorForm->move(FitOnScreen(QRect(at, fNarratorForm->frameGeometry().size()), AvailableScreen()));
    }
    fNarratorForm->show();
}

void TTrainingUi::ShowNarratorPicture(bool aShow)
{
    fWindow.Model().ShowNarratorPicture(aShow);
}

void TTrainingUi::ShowMacroEditor(TRecordMacroModel &aEditor)
{
    // One editor at a time: the previous form is deleted before one is made for aEditor.
    delete fEditorForm.data();
    fEditorForm = new TFormRecordMacro(aEditor, &fWindow);
    aEditor.OnClose = [this] {
        // The form is put away before the mode is told that the editor has closed.
        CloseMacroEditor();
        fMode->EditorClosed();
    };
    // Must come before place(), which uses fNarratorForm without a test.
    ShowNarrator();
    const auto place = [this] {
        const TTrainingWindowPlaces places =
            PlaceTrainingWindows(FaciaOnScreen(), fEditorForm->frameGeometry().size(),
                                 fNarratorForm->frameGeometry().size(), AvailableScreen());
        fEditorForm->move(places.Editor);
        fNarratorForm->move(places.Narrator);
    };
    place();
    fEditorForm->show();
    place(); // again with the frame the window system gave the editor
}

QRect TTrainingUi::FaciaOnScreen() const
{
    const QWidget *client = fWindow.ClientArea();
    for (QTabWidget *page : client->findChildren<QTabWidget *>(Qt::FindDirectChildrenOnly))
        if (page->isVisibleTo(&fWindow))
            return QRect(page->mapToGlobal(QPoint(0, 0)), page->size());
    // With no page showing, a strip of no width at the client area's left edge, as high as the
    // area, stands in for the facia.
    return QRect(client->mapToGlobal(QPoint(0, 0)), QSize(0, client->height()));
}

QRect TTrainingUi::AvailableScreen() const
{
    return fWindow.screen()->availableGeometry();
}

void TTrainingUi::CloseMacroEditor()
{
    if (fEditorForm) {
        fEditorForm->Detach(); // its presenter may be replaced before the form is deleted
        fEditorForm->hide();
        // Deletion waits for the event loop, as the call may come from the form's own closing. The
        // member is cleared at once, so a new editor can be made meanwhile.
        fEditorForm->deleteLater();
        fEditorForm = nullptr;
    }
}

std::optional<QString> TTrainingUi::AskMacroName()
{
    QInputDialog box(&fWindow);
    box.setObjectName(QStringLiteral("InputBoxNewMacro"));
    box.setWindowTitle(TranslateText(QStringLiteral("New Macro")));
    box.setLabelText(TranslateText(QStringLiteral("Please enter macro name")));
    box.setTextValue(QString());
    // Cancel gives no value, while an empty name that was accepted comes back as an empty string.
    if (DialogRunner().Run(box) != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

QString TTrainingUi::AskLCDMessage()
{
    QInputDialog box(&fWindow);
    box.setObjectName(QStringLiteral("InputBoxLCDMessage"));
    box.setWindowTitle(QString());
    box.setLabelText(TranslateText(QStringLiteral("Please enter a message")));
    box.setTextValue(QString());
    // Here Cancel and an empty message are the same to the caller.
    if (DialogRunner().Run(box) != QDialog::Accepted)
        return QString();
    return box.textValue();
}

std::optional<QString> TTrainingUi::PickFile(const QString &aCaption, const QString &aMask, const QString &aStart)
{
    TFilePickerModel picker;
    picker.SetMask(aMask);
    // Without a start path the picker opens in the sound folder, for macro files as well.
    // Accepting with no file chosen counts as a Cancel.
    picker.SetFilePath(aStart.isEmpty() ? fEnv.Files.SoundFolder() : aStart);
    TFormFilePicker form(picker, &fWindow);
    form.setWindowTitle(aCaption);
    if (DialogRunner().Run(form) != QDialog::Accepted || picker.FilePath().isEmpty())
        return std::nullopt;
    return picker.FilePath();
}

std::optional<QString> TTrainingUi::PickMacroFile(const QString &aFolder)
{
    return PickFile(TranslateText(QStringLiteral("Existing Macro")), QStringLiteral("*.MAC"), aFolder);
}

std::optional<QString> TTrainingUi::PickSoundFile(const QString &aStart)
{
    return PickFile(TranslateText(QStringLiteral("Sound File")), QStringLiteral("*.*"), aStart);
}

std::optional<QString> TTrainingUi::ChooseMacroCommand()
{
    TFormMacroCommand form(&fWindow);
    // Accepting without a command chosen is treated as a Cancel.
    if (DialogRunner().Run(form) != QDialog::Accepted || form.Command().isEmpty())
        return std::nullopt;
    return form.Command();
}

void TTrainingUi::ShowMeHelp(TShowMeHelpModel &aPage)
{
    TFormShowMeHelp form(aPage, &fWindow);
    DialogRunner().Run(form);
}

std::optional<int> TTrainingUi::AskTrainingSpeed(int aSpeed)
{
    TFormTrainingSpeed form(&fWindow);
    // The form opens at the current speed, so accepting it untouched gives that setting back,
    // while Cancel gives no value.
    form.SetSpeed(aSpeed);
    if (DialogRunner().Run(form) != QDialog::Accepted)
        return std::nullopt;
    return form.Speed();
}
