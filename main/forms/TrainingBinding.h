#pragma once
// Training mode in the running main window: the window side of TTrainingMode (the training project,
// the facia on show, the pointing hand, the narrator, the macro editor and the dialogs), speech over
// Qt TextToSpeech (the flite engine) and sound over Qt Multimedia (both from the module of
// foundation/forms/WindowExtras.h, loaded when first used), and the recording hooks on every
// facia button and LED. Made after the logon; the Help menu's training entries follow the settings
// value "TrainingMode".
#include "training/TrainingMode.h"
#include "training/forms/TrainingForms.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TFormQELT;
class TKAVFiles;
class TPropProject;
class TRegIniObj;
class TUserPrompt;
class QWidget;

struct TTrainingUiEnv
{
    TKAVFiles &Files;
    TRegIniObj &Settings;
    TPropProject &Project;
    TUserPrompt &Prompt;
    // The open project's name takes the training project's ("Training").
    std::function<void(const QString &aName)> SetProjectName;
    // Speech and sound; null: the program's (Qt TextToSpeech, Qt Multimedia).
    ISpeech *Speech = nullptr;
    ISoundPlayer *Sound = nullptr;
    // The training set installed beside the program (training/TrainingInstall.h); empty: none.
    QString InstalledTraining = {};
    // How long a narration is held where no voice speaks it.
    TReadingTime ReadingTime = {};
};

class TTrainingUi final : public ITrainingView
{
public:
    TTrainingUi(TFormQELT &aWindow, TTrainingUiEnv aEnv);
    ~TTrainingUi() override;
    TTrainingUi(const TTrainingUi &) = delete;
    TTrainingUi &operator=(const TTrainingUi &) = delete;

    TTrainingMode &Mode() { return *fMode; }
    TFormRecordMacro *EditorForm() const { return fEditorForm; }
    TFormNarrator *NarratorForm() const { return fNarratorForm; }
    TFormPointer *PointerForm() const { return fPointer; }
    // The facia control of that name on the facia on show (letter case ignored, the first match).
    QWidget *FindFaciaControl(const QString &aName) const;

    // The project view closed (the main window's wiring): the narrator window freed and the macro
    // editor closed when they exist; nothing records any more.
    void ProjectViewClosed();

    // ITrainingView
    bool OpenTrainingProject(QString &aError) override;
    void CloseProjectView() override;
    bool HasFaciaControl(const QString &aName) const override;
    void SetLEDBlink(const QString &aName, bool aBlink) override;
    void SetDisplayLine(int aLine, const QString &aText) override;
    QPoint ControlTarget(const QString &aName) const override;
    void SetButtonPressed(const QString &aName, bool aPressed) override;
    void KeepFaciaState() override;
    void RestoreFaciaState() override;
    void MakePointer() override;
    void FreePointer() override;
    void ShowPointer() override;
    QPoint PointerPosition() const override;
    void MovePointer(QPoint aTo) override;
    void ShowNarrator() override;
    void ShowNarratorPicture(bool aShow) override;
    void ShowMacroEditor(TRecordMacroModel &aEditor) override;
    void CloseMacroEditor() override;
    std::optional<QString> AskMacroName() override;
    QString AskLCDMessage() override;
    std::optional<QString> PickMacroFile(const QString &aFolder) override;
    std::optional<QString> PickSoundFile(const QString &aStart) override;
    std::optional<QString> ChooseMacroCommand() override;
    void ShowMeHelp(TShowMeHelpModel &aPage) override;
    std::optional<int> AskTrainingSpeed(int aSpeed) override;

private:
    void HookFacia();
    // The facia page on show, on the screen (the client area's left edge, without width, when
    // none is), and the available area of the screen the main window is on.
    QRect FaciaOnScreen() const;
    QRect AvailableScreen() const;
    std::optional<QString> PickFile(const QString &aCaption, const QString &aMask, const QString &aStart);

    TFormQELT &fWindow;
    TTrainingUiEnv fEnv;
    std::unique_ptr<ISpeech> fOwnSpeech;
    std::unique_ptr<ISoundPlayer> fOwnSound;
    std::unique_ptr<TTrainingMode> fMode;
    QPointer<TFormRecordMacro> fEditorForm;
    QPointer<TFormNarrator> fNarratorForm;
    QPointer<TFormPointer> fPointer;
    QString fPressedStyle; // the pressed button's own style while it shows red
    // The facias' state when a playback began (KeepFaciaState).
    struct TKeptLED
    {
        QPointer<QWidget> Widget;
        bool Value;
        bool Blink;
    };
    std::vector<TKeptLED> fKeptLEDs;
    std::optional<std::pair<QString, QString>> fKeptLines;
};

// The program's speech (Qt TextToSpeech with the flite engine) and sound (Qt Multimedia).
std::unique_ptr<ISpeech> MakeSpeech();
std::unique_ptr<ISoundPlayer> MakeSoundPlayer();
