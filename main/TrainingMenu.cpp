/*
 * Ties the visibility and the commands of the training entries to one flag, so that an entry
 * hidden here is left without a command, and a repeated call replaces what the last one set.
 */
#include "main/TrainingMenu.h"

#include "foundation/RegIniComponent.h"
#include "main/MainWindowModel.h"
#include "training/TrainingMode.h"

#include <utility>

void InstallTraining(TMainWindowModel &aWindow, const TRegIniObj &aSettings, TTrainingMode *aMode)
{
    // aMode is tested first: with null the setting is not read.
    const bool shown = aMode && aSettings.TrainingMode();
    for (const char *item : {"mnuTrainingSpeed", "mnuRecordMacro", "mnuNewMacro", "mnuExistingMacro",
                             "mnuShowMeHelp", "mnuStopMacro"})
        aWindow.Menus().SetItemVisible(QLatin1String(item), shown);
    const std::pair<const char *, void (*)(TTrainingMode &)> commands[] = {
        {"mnuTrainingSpeed", [](TTrainingMode &m) { m.TrainingSpeed(); }},
        {"mnuNewMacro", [](TTrainingMode &m) { m.NewMacro(); }},
        {"mnuExistingMacro", [](TTrainingMode &m) { m.ExistingMacro(); }},
        {"mnuShowMeHelp", [](TTrainingMode &m) { m.ShowMeHelp(); }},
        {"mnuStopMacro", [](TTrainingMode &m) { m.StopMacro(); }}};
    // The command keeps the plain aMode pointer, so the mode object must outlive it, or a call
    // with null must replace the commands first.
    for (const auto &[item, handler] : commands)
        aWindow.SetCommand(QLatin1String(item),
                           shown ? std::function<void()>([aMode, handler = handler] { handler(*aMode); })
                                 : nullptr);
    if (aWindow.OnChange)
        aWindow.OnChange();
}
