#pragma once
// The program's title ("QELT Configuration Utility", translated once the language is known): the
// caption of its notices and the base of the main window's and the logon's captions. The program sets
// it at start; before that it is empty and the notices take the application's name.
//
// It is kept here and not as the application's display name, which the window system would append to
// the caption of every window: a window's caption is its own text and nothing more.
#include <QString>

QString ProgramTitle();
void SetProgramTitle(const QString &aTitle);
