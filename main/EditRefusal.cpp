/*
 * Words the refusal of an edit and finds the first link that has one to give.
 */
#include "main/EditRefusal.h"

#include "foundation/StringResource.h"

namespace {

// %1 the panel's name.
constexpr char kEditsRefused[] = QELT_TR_NOOP(
    "%1 is communicating with the panel: its values cannot be changed until the operation has ended.");

} // namespace

QString EditsRefusedText(const QString &aPanelName)
{
    return TranslateText(QString::fromLatin1(kEditsRefused)).arg(aPanelName); // QELT_TR_NOOP
}

QString TEditRefusals::operator()() const
{
    // Links are asked in the order they were added; empty functions are skipped, and those after
    // the first reason are not called.
    for (const std::function<QString()> &refusal : fRefusals)
        if (refusal)
            if (QString reason = refusal(); !reason.isEmpty())
                return reason;
    return {};
}
