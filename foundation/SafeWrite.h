#pragma once
// The one way the system writes a file it keeps: the whole content goes to a temporary file beside
// the target, which is then renamed over the target. A crash, a full disk or a refused write never
// leaves a half-written file in place of a good one.
//
// A process killed between the two steps can leave the complete temporary file behind, named
// target + "." + six letters or digits ("Project.XML.eHMSAA"). Such a leftover is never a file of
// the store: IsSafeWriteLeftover recognises it so that copies and listings pass it over, and the
// next successful write of the same target removes the leftovers of that target.
#include <QByteArray>
#include <QString>

// Writes data to fileName. Returns true once the new content is in place. On any failure returns
// false with a readable reason in errorText, and the old file (if any) is left exactly as it was.
// A target that is a symbolic link (dangling or not) is refused: the write would land wherever the
// link points, outside the folder the caller checked.
bool SafeWriteFile(const QString &fileName, const QByteArray &data, QString &errorText);

// True for a file name (without folder) that a write of SafeWriteFile leaves behind when it is cut
// short: a name that has an extension, then "." and six ASCII letters or digits. Every file the store
// keeps ends in an extension of three characters, so none of them looks like this.
bool IsSafeWriteLeftover(const QString &fileName);
