#include "panels/PanelSaving.h"

#include "foundation/StringResource.h"
#include "panels/PanelBase.h"

namespace {

const char *const kPanelNotSaved = QELT_TR_NOOP("The panel %1 could not be saved:\n%2");

} // namespace

QString PanelNotSavedText(const QString &aPanelName, const QStringList &aErrors, const QString &aWhatNext)
{
    const QString errors = aErrors.join(QLatin1Char('\n'));
    QString text = TranslateText(QString::fromLatin1(kPanelNotSaved)).arg(aPanelName, errors); // QELT_TR_NOOP texts
    if (!aWhatNext.isEmpty())
        text += QStringLiteral("\n\n") + TranslateText(aWhatNext); // QELT_TR_NOOP texts (PanelSaveNext)
    return text;
}

bool SavePanelOrSay(TPanelBase &aPanel, const QString &aWhatNext, QString &aText)
{
    if (aPanel.SavePanel()) {
        aText.clear();
        return true;
    }
    aText = PanelNotSavedText(aPanel.PanelName(), {aPanel.GetLastError()}, aWhatNext);
    return false;
}
