#pragma once
// The Help menu's training entries: "mnuTrainingSpeed", "mnuRecordMacro" with "mnuNewMacro" and
// "mnuExistingMacro", "mnuShowMeHelp" and "mnuStopMacro", shown while the settings value
// "TrainingMode" is on and hidden otherwise, their commands handled by aMode (null: removed).
class TMainWindowModel;
class TRegIniObj;
class TTrainingMode;

void InstallTraining(TMainWindowModel &aWindow, const TRegIniObj &aSettings, TTrainingMode *aMode);
