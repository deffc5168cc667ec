/*
 * Holds one macro document for editing and plays it as a chain of messages posted to its own
 * dispatcher. ExecuteMacro loads the file and posts the first step; Step runs one command through
 * RunCommand, and AfterCommand advances fIndex and posts the next step or ends in Finish. fHolds
 * counts the holds not yet released and fInCommand marks a command handler still on the stack;
 * together they decide whether Step or a released hold carries the chain on. The accessors that
 * take a command number go through CommandAt, which reports a missing document as an index error.
 */
#include "training/Training.h"

#include "file_formats/IKAVPanelTexts.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/SafeWrite.h"
#include "foundation/StringResource.h"

#include <QFileInfo>

namespace {

// The steps of a playback, posted to the training's own dispatcher.
constexpr int kStepMessage = 1;
constexpr int kAfterCommandMessage = 2;

int MacroInteger(const QString &aText)
{
    bool ok = false;
    // Surrounding blanks are accepted, so " 250 " gives 250; an empty text or "1.5" raises the
    // error, which quotes the text untrimmed.
    const int value = aText.trimmed().toInt(&ok);
    if (!ok)
        throw EQeltError(QString::fromLatin1(KAVNotAnInteger).arg(aText));
    return value;
}

} // namespace

TTraining::TTraining() : fSteps(std::make_unique<TDeferredDispatcher>())
{
    fSteps->SetHandler(kStepMessage, [this] { Step(); });
    fSteps->SetHandler(kAfterCommandMessage, [this] { AfterCommand(); });
}

// Defined here because the header only forward-declares TDeferredDispatcher, and the unique_ptr
// needs the complete type to delete it.
TTraining::~TTraining() = default;

// ---- The document ----

void TTraining::CreateMacro(const QString &aFileName)
{
    if (!QFileInfo::exists(aFileName)) {
        QString error;
        if (!SafeWriteFile(aFileName, EmptyMacroFileText(), error))
            throw EQeltError(error);
    }
    OpenMacro(aFileName);
}

void TTraining::OpenMacro(const QString &aFileName)
{
    fXMLTraining = LoadTraining(aFileName);
}

void TTraining::SaveMacro()
{
    if (!fXMLTraining)
        return;
    fXMLTraining->Resync();
    QString error;
    if (!fXMLTraining->OwnerDocument().Save(error))
        throw EQeltError(error);
}

QString TTraining::MacroFileName() const
{
    return fXMLTraining ? fXMLTraining->OwnerDocument().FileName() : QString();
}

ITraining::TXMLCommandType &TTraining::CommandAt(int aCommandNum) const
{
    if (!fXMLTraining)
        throw EQeltError(XMLMsg::ListIndexOutOfBounds(aCommandNum));
    return *fXMLTraining->Command(aCommandNum);
}

QString TTraining::Command(int aCommandNum) const
{
    return CommandAt(aCommandNum).Get_Name();
}

QString TTraining::ControlName(int aCommandNum) const
{
    return CommandAt(aCommandNum).Get_ControlName();
}

QString TTraining::ParamValue(int aCommandNum, int aParamNum) const
{
    return CommandAt(aCommandNum).Param(aParamNum)->Get_value();
}

QString TTraining::ParamName(int aCommandNum, int aParamNum) const
{
    return CommandAt(aCommandNum).Param(aParamNum)->Get_Name();
}

int TTraining::CommandCount() const
{
    return fXMLTraining ? fXMLTraining->Count() : 0;
}

int TTraining::ParamCount(int aCommandNum) const
{
    return CommandAt(aCommandNum).Count();
}

void TTraining::AddCommand(int aCommandNum, const QString &aCommand, const QString &aControlName)
{
    if (!fXMLTraining)
        throw EQeltError(XMLMsg::ListIndexOutOfBounds(aCommandNum));
    IXMLCommand command = fXMLTraining->Insert(aCommandNum);
    command->Set_Name(aCommand);
    command->Set_ControlName(aControlName);
    fXMLTraining->Resync();
}

void TTraining::AddParam(int aCommandNum, const QString &aParamName, const QString &aParamValue)
{
    IXMLParam param = CommandAt(aCommandNum).Add();
    param->Set_Name(aParamName);
    param->Set_value(aParamValue);
}

void TTraining::SetParamValue(int aCommandNum, int aParamNum, const QString &aParamValue)
{
    CommandAt(aCommandNum).Param(aParamNum)->Set_value(aParamValue);
    SaveMacro();
}

void TTraining::DeleteCommand(int aCommandNum)
{
    // This also raises when no document is open, before the pointer is used below.
    CommandAt(aCommandNum); // range check
    fXMLTraining->Delete(aCommandNum);
}

void TTraining::MoveCommand(int aFromIdx, int aToIdx)
{
    ITraining::TXMLCommandType &source = CommandAt(aFromIdx); // range check before anything changes
    if (aToIdx < 0 || aToIdx > CommandCount())
        throw EQeltError(XMLMsg::ListIndexOutOfBounds(aToIdx));
    // The source's texts are copied out before the insertion changes the list.
    const QString name = source.Get_Name();
    const QString control = source.Get_ControlName();
    IXMLCommand target = fXMLTraining->Insert(aToIdx);
    // An insertion before the source shifts it up by one. Moving 3 to 1 puts the copy at 1 and the
    // source at 4, which is then deleted. Moving 1 to 3 leaves the source at 1, and deleting it
    // brings the copy to 2, just before the command that was at 3. With equal indexes the new
    // element itself sits at aFromIdx, has no parameters to copy and is deleted again, so the list
    // stays as it was.
    if (aToIdx < aFromIdx)
        ++aFromIdx;
    target->Set_Name(name);
    target->Set_ControlName(control);
    IXMLCommand from = fXMLTraining->Command(aFromIdx);
    for (int p = 0; p < from->Count(); ++p) {
        IXMLParam param = target->Add();
        param->Set_Name(from->Param(p)->Get_Name());
        param->Set_value(from->Param(p)->Get_value());
    }
    fXMLTraining->Delete(aFromIdx);
    fXMLTraining->Resync();
}

// ---- Playback ----

bool TTraining::ExecuteMacro(const QString &aFileName, int aInitCommandNum)
{
    if (fPlaying) {
        fErrorText = TranslateText(QStringLiteral("A macro is playing already."));
        return false;
    }
    fErrorText.clear();
    try {
        OpenMacro(aFileName);
    } catch (const EQeltError &e) {
        fErrorText = e.Message();
        if (OnError)
            OnError(fErrorText);
        if (OnExitMacro)
            OnExitMacro(*this);
        return false;
    }
    if (CommandCount() == 0)
        return true;
    fPlaying = true;
    ++fPlayback;
    fHolds = 0;
    fIndex = aInitCommandNum;
    if (OnInitMacro)
        OnInitMacro(*this);
    fStopMacro = false;
    fSteps->Post(kStepMessage);
    return true;
}

void TTraining::Step()
{
    if (!fPlaying)
        return;
    // The start number is not checked by ExecuteMacro: a negative one, or one past the end,
    // finishes here without running a command.
    if (fStopMacro || fIndex < 0 || fIndex >= CommandCount()) {
        Finish();
        return;
    }
    fInCommand = true;
    try {
        RunCommand(fIndex);
    } catch (const EQeltError &e) {
        fInCommand = false;
        Fail(e.Message());
        return;
    }
    fInCommand = false;
    // With no hold left, either because none was taken or because the handler released it before
    // returning, the macro advances from here. Otherwise the last release posts the message that
    // does.
    if (fHolds == 0)
        AfterCommand();
}

void TTraining::RunCommand(int aCommandNum)
{
    ITraining::TXMLCommandType &command = CommandAt(aCommandNum);
    // Parameters are read by position, not by name. A missing one raises EQeltError, which Step
    // turns into a failed playback.
    const auto param = [&command](int aParamNum) { return command.Param(aParamNum)->Get_value(); };
    switch (MacroCommandKind(command.Get_Name())) {
    case TMacroCommandKind::Blink:
        if (OnBlinkCommand)
            OnBlinkCommand(command.Get_ControlName(), MacroBool(param(0)));
        break;
    case TMacroCommandKind::Delay: {
        // Parsed even with no handler attached, so a malformed delay fails the macro either way.
        const int delay = MacroInteger(param(0));
        if (OnDelayCommand)
            OnDelayCommand(delay);
        break;
    }
    case TMacroCommandKind::DisplayLine1:
    case TMacroCommandKind::DisplayLine2:
        if (OnDisplayLineCommand)
            OnDisplayLineCommand(command.Get_Name() == QLatin1String("DisplayLine1") ? 1 : 2, param(0));
        break;
    case TMacroCommandKind::PlaySoundFile:
        if (OnPlaySoundFileCommand)
            OnPlaySoundFileCommand(param(0), MacroBool(param(1)));
        break;
    case TMacroCommandKind::PressButton:
        if (OnPressButtonCommand)
            OnPressButtonCommand(command.Get_ControlName());
        break;
    case TMacroCommandKind::Narrate:
        if (OnNarrateCommand)
            OnNarrateCommand(param(0), MacroBool(param(1)));
        break;
    case TMacroCommandKind::Unknown: break;
    }
}

std::function<void()> TTraining::Hold()
{
    if (!fPlaying)
        return [] {};
    ++fHolds;
    auto done = std::make_shared<bool>(false);
    // The continuation may outlive this object or its playback. The weak pointer is tested before
    // any member is touched, and the playback number keeps a late release from lowering the hold
    // count of a newer macro.
    return [this, life = std::weak_ptr<char>(fLife), playback = fPlayback, done] {
        if (*done || life.expired())
            return;
        *done = true;
        if (!fPlaying || playback != fPlayback)
            return;
        // While the handler is still running, Step sees the zero count itself when it returns;
        // posting here as well would advance the macro twice.
        if (--fHolds == 0 && !fInCommand)
            fSteps->Post(kAfterCommandMessage);
    };
}

void TTraining::AfterCommand()
{
    if (!fPlaying || fHolds != 0)
        return;
    // After the last command the macro finishes at once, without OnNextCommand: with three
    // commands that event reports 1 and 2, never 3.
    ++fIndex;
    if (fIndex >= CommandCount()) {
        Finish();
        return;
    }
    if (OnNextCommand)
        OnNextCommand(fIndex);
    fSteps->Post(kStepMessage);
}

void TTraining::Fail(const QString &aText)
{
    // The error text is filled in last, so a "%1" inside it is not taken for a placeholder. The
    // command number counts from 0.
    fErrorText = TranslateText(QStringLiteral("Macro command %1: %2")).arg(fIndex).arg(aText);
    if (OnError)
        OnError(fErrorText);
    Finish();
}

void TTraining::Finish()
{
    // The state is cleared before the event fires, so an OnExitMacro handler can start another
    // macro. The new playback number makes outstanding holds of this one ineffective.
    fPlaying = false;
    fHolds = 0;
    ++fPlayback;
    if (OnExitMacro)
        OnExitMacro(*this);
}

void TTraining::StopMacro()
{
    // Only sets a flag that Step tests: a command in progress is not interrupted, and a held macro
    // still waits for its holds to be released.
    fStopMacro = true;
    if (OnStopMacro)
        OnStopMacro(*this);
}

void TTraining::CloseMacro()
{
    if (OnCloseMacro)
        OnCloseMacro(*this);
}
