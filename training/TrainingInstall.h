#pragma once
// The training set shipped with the program (the folder "training" among the program's own files,
// foundation/ProgramFiles.h: the training project "Project.xml" with its panel, the macros of the
// show-me help and, in its "Sound" folder, the sounds of a pressed button and a blinking alarm LED)
// is copied into the user's training and sound folders before training mode first needs them. A
// file the user already has is kept: recorded macros and the training project's edits stay.
#include <QString>

// The installed set's folder for a program file in aProgramFolder: beside it, or in the install's
// data folder.
QString InstalledTrainingFolder(const QString &aProgramFolder);

// Copies every regular file of aInstalled missing from aTrainingDir, and every one of its "Sound"
// folder missing from aSoundFolder (the folders made as needed). A missing aInstalled copies nothing.
// False with aError (naming the file) when a missing file cannot be copied; what was copied stays.
bool InstallTrainingSet(const QString &aInstalled, const QString &aTrainingDir, const QString &aSoundFolder,
                        QString &aError);
