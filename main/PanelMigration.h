#pragma once
// The main window's migration drivers: the data upgrade of an addressable panel's documents before
// they are opened (MigratePanelData), the change of the open middle-size addressable panel into the
// large model of its brand (Do_PanelTypeMigration, started by PanelMigration), the removal of the
// panel's diagnostics after such a change, and the name check of a new panel (IsDuplicatePnl).
//
// Both migrations are all or nothing. The data upgrade is the panel model's own contract
// (MigrateKAVPanelData: a failed step rolls every file back and raises). The type change saves the
// open panels, backs their files up (TDataCompatibility::BackupFiles), migrates the documents, then
// writes the project entry's "PANELTYPE" and saves the project; any failure puts the files back,
// restores the old "PANELTYPE", shows why, reopens the panel from its files and answers False.
#include "main/NodeNumbers.h"
#include "main/PanelViewHooks.h"
#include "property_model/PropertyType.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

class TDisplayMsg;
class TKAVFiles;
class TKAVTemplateCache;
class TMainWindowModel;
class TPanelOpening;
class TPropProject;
class TUserPrompt;

// The message of any exception: EQeltError's text, else what() as local 8-bit text.
QString ExceptionText(const std::exception &e);

// Brings the panel's documents to the current data version (MigrateKAVPanelData); raises
// EQeltError with the failed step's message after the files were put back. aNotice: the
// smoke-verification notice a detector reset raises (none: not raised).
void MigratePanelData(const TKAVFiles &aFiles, const QString &aPanelName, TKAVTemplateCache &aTemplates,
                      TChannel aChannel, TUserPrompt &aPrompt, TDisplayMsg *aNotice);

// Whether the panel's documents are at the current data version already (nothing to upgrade). Raises
// EQeltError when the panel's document cannot be read.
bool PanelDataIsCurrent(const TKAVFiles &aFiles, const QString &aPanelName);

// The large model of a middle-size addressable type (QYXE → QYXF, WXLB → WXLC, PVNB → PVNC); none
// for every other type.
std::optional<TPanelType> MigrationTarget(TPanelType aType);

struct TPanelMigrationEnvironment
{
    TMainWindowModel &Window;
    TPropProject &Project;
    TKAVFiles &Files;
    TUserPrompt &Prompt;
    TPanelOpening &Opening; // the panel on show, the connection, deferred errors
};

class TPanelMigration
{
public:
    TPanelMigration(TPanelMigrationEnvironment aEnv, TPanelViewHooks &aHooks);

    // The open panel of aType becomes the large model of its brand; True on success. Another type:
    // "Invalid Paneltype Cannot able to Migrate!" and False, nothing changed. Any failure: its
    // message, every file and the project entry as before, False.
    bool Do_PanelTypeMigration(TPanelType aType);
    // The type change of the selected panel by its stored "PANELTYPE"; with aShowMessages the
    // communication-status log gets "Migration Started..." and "Migration Completed.". A role that
    // may not save changes nothing (the change writes the project and the panel's files): it is told so.
    void PanelMigration(bool aShowMessages);
    // True, after the deferred "Panel name must be unique", when the panel file of aPanelName is
    // already in the project folder. A name the file names refuse counts as taken.
    bool IsDuplicatePnl(const QString &aPanelName);
    // The panel's six diagnostics files deleted and the diagnostic panel's loops 1 and 2 emptied.
    void DeleteDiagnosticFiles();

    // Runs after the documents were migrated, before the project entry is written (a test's seam
    // for a failure at that point; it raises to fail the run).
    std::function<void()> AfterDocumentsMigrated;
    // A line for the communication-status log (default: the session's log when there is one).
    std::function<void(const QString &aLine)> StatusLine;

private:
    void Migrate(TPanelType aTarget, const QString &aPanelName, const TNodeNumbers &aNumbers);
    void Reselect();

    TPanelMigrationEnvironment fEnv;
    TPanelViewHooks &fHooks;
};
