#pragma once
// The one way a road that saves a panel and goes on tells that the save failed. Every such road (a
// read's end, the difference report, the dialer export, the history read, the loop map's and the
// diagnostics' keepers, a template made of the panel), and the project's own saves (Project > Save,
// Save As, the project saved after a read), says it in the same words: what could not be saved, the
// file and the system's reason (the panel's own error, "Cannot write "<file>": <reason>"), and what
// happens next.
#include "foundation/StringResource.h"

#include <QString>
#include <QStringList>

class TPanelBase;

// "The panel <aPanelName> could not be saved:\n<aErrors, one a line>\n\n<aWhatNext>" (aWhatNext empty:
// without its paragraph).
QString PanelNotSavedText(const QString &aPanelName, const QStringList &aErrors, const QString &aWhatNext);
// The same words for whatever could not be saved: "The project <aProject>", "The panel <aPanel>" or
// "The project <aProject> and the panel <aPanel>" (the one named empty is left out; neither named:
// "These changes"), then the errors and what happens next.
QString NotSavedText(const QString &aProject, const QString &aPanel, const QStringList &aErrors,
                     const QString &aWhatNext);

// Saves aPanel. False with aText = PanelNotSavedText(its name, its last error, aWhatNext) when the save
// fails.
bool SavePanelOrSay(TPanelBase &aPanel, const QString &aWhatNext, QString &aText);

// What happens next, in the words of the roads that go on without the save.
namespace PanelSaveNext {
inline constexpr char KeptInWindow[] =
    QELT_TR_NOOP("The window keeps the changes, and the panel's next save writes them.");
inline constexpr char ReportNotMade[] = QELT_TR_NOOP("The difference report is not made.");
inline constexpr char ExportNotMade[] = QELT_TR_NOOP("The export is not made.");
inline constexpr char TemplateNotMade[] = QELT_TR_NOOP("The template is not made.");
inline constexpr char KeptForNextSave[] =
    QELT_TR_NOOP("The window keeps the changes, and the next save writes them.");
inline constexpr char SaveAsNotMade[] = QELT_TR_NOOP("The new version is not made.");
inline constexpr char LeftUnsaved[] = QELT_TR_NOOP("The changes are left unsaved.");
inline constexpr char ReportFromSaved[] = QELT_TR_NOOP("The report shows what was last saved.");
inline constexpr char ArchiveFromSaved[] = QELT_TR_NOOP("The archive holds what was last saved.");
} // namespace PanelSaveNext
