#pragma once
// The one way the system writes a file it keeps: the whole content goes to a temporary file beside
// the target, which is then renamed over the target. A crash, a full disk or a refused write never
// leaves a half-written file in place of a good one.
#include <QByteArray>
#include <QString>

// Writes data to fileName. Returns true once the new content is in place. On any failure returns
// false with a readable reason in errorText, and the old file (if any) is left exactly as it was.
bool SafeWriteFile(const QString &fileName, const QByteArray &data, QString &errorText);
