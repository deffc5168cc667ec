/*
 * Holds one process-wide title, empty until set, behind a getter and setter.
 */
#include "foundation/ProgramTitle.h"

namespace {

QString &Title()
{
    static QString title;
    return title;
}

} // namespace

QString ProgramTitle()
{
    return Title();
}

void SetProgramTitle(const QString &aTitle)
{
    Title() = aTitle;
}
