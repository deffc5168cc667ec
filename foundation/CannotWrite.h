#pragma once
// The one wording of a file the system keeps that could not be written: the file named, then why.
// The safe write (SafeWrite.h) says it for a write that fails, the projects' gate
// (ProjectWriteGate.h) for a change it refuses; both take it from here, and neither needs the other
// for it.
#include <QString>

// "Cannot write "<fileName>": <reason>": the error text of a refused or failed write of a kept file.
QString CannotWriteText(const QString &fileName, const QString &reason);
