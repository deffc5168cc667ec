#include "foundation/SafeWrite.h"

#include <QSaveFile>

bool SafeWriteFile(const QString &fileName, const QByteArray &data, QString &errorText)
{
    QSaveFile file(fileName);
    // Never fall back to writing in place: if a temporary file cannot be made beside the target,
    // the write fails instead of risking the old content.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        errorText = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    if (file.write(data) != data.size()) {
        errorText = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        errorText = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    errorText.clear();
    return true;
}
