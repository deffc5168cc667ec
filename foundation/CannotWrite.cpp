/*
 * Fills both places of one fixed text in a single arg call, so a "%2" within the file name stays
 * as written.
 */
#include "foundation/CannotWrite.h"

namespace {

const char *const kCannotWriteText = "Cannot write \"%1\": %2";

} // namespace

QString CannotWriteText(const QString &fileName, const QString &reason)
{
    return QString::fromLatin1(kCannotWriteText).arg(fileName, reason);
}
