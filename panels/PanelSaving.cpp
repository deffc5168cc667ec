/*
 * Builds the message for a failed save and offers a save that fills it in. SavePanelOrSay calls
 * PanelNotSavedText, which passes an empty project name to NotSavedText, where the wording is
 * chosen and translated.
 */
#include "panels/PanelSaving.h"

#include "foundation/StringResource.h"
#include "panels/PanelBase.h"

namespace {

const char *const kPanelNotSaved = QELT_TR_NOOP("The panel %1 could not be saved:\n%2");
const char *const kProjectNotSaved = QELT_TR_NOOP("The project %1 could not be saved:\n%2");
const char *const kProjectAndPanelNotSaved =
    QELT_TR_NOOP("The project %1 and the panel %2 could not be saved:\n%3");
const char *const kChangesNotSaved = QELT_TR_NOOP("These changes could not be saved:\n%1");

// The texts must stay within Latin-1, as fromLatin1 reads each byte as one character.
QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // QELT_TR_NOOP texts
}

} // namespace

QString NotSavedText(const QString &aProject, const QString &aPanel, const QStringList &aErrors,
                     const QString &aWhatNext)
{
    const QString errors = aErrors.join(QLatin1Char('\n'));
    QString text;
    // Names and errors go into one arg call, which fills the places in a single pass, so a "%1"
    // inside a name or an error stays as it is.
    if (!aProject.isEmpty() && !aPanel.isEmpty())
        text = Tr(kProjectAndPanelNotSaved).arg(aProject, aPanel, errors);
    else if (!aProject.isEmpty())
        text = Tr(kProjectNotSaved).arg(aProject, errors);
    else if (!aPanel.isEmpty())
        text = Tr(kPanelNotSaved).arg(aPanel, errors);
    else
        text = Tr(kChangesNotSaved).arg(errors);
    if (!aWhatNext.isEmpty())
        text += QStringLiteral("\n\n") + TranslateText(aWhatNext); // QELT_TR_NOOP texts (PanelSaveNext)
    return text;
}

QString PanelNotSavedText(const QString &aPanelName, const QStringList &aErrors, const QString &aWhatNext)
{
    return NotSavedText(QString(), aPanelName, aErrors, aWhatNext);
}

bool SavePanelOrSay(TPanelBase &aPanel, const QString &aWhatNext, QString &aText)
{
    if (aPanel.SavePanel()) {
        // A caller that reuses aText for several saves is not left with an earlier failure's
        // message.
        aText.clear();
        return true;
    }
    aText = PanelNotSavedText(aPanel.PanelName(), {aPanel.GetLastError()}, aWhatNext);
    return false;
}
