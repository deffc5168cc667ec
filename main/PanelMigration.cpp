/*
 * Changes the open addressable panel into another type and keeps its files, its project entry and
 * the tree in step. PanelMigration reads the stored type and hands it to Do_PanelTypeMigration,
 * which checks it, lets Migrate do the work that can be rolled back, and then updates the menus,
 * the tree node and the diagnostics. Migrate reports failure only by raising; its caller shows the
 * message and reselects the node, so the panel is reopened from disk in both outcomes. The
 * remaining functions forward data upgrades, translate exceptions into text and check new panel
 * names.
 */
#include "main/PanelMigration.h"

#include "comm/KAVCommStatusLog.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/PanelOpening.h"
#include "panels/DataCompatibility.h"
#include "file_formats/KAVConversions.h"
#include "panels/KAVPanel.h"
#include "property_model/PropertyProject.h"

#include <QFileInfo>

namespace {

constexpr char kInvalidPaneltype[] = QELT_TR_NOOP("Invalid Paneltype Cannot able to Migrate!");
constexpr char kMigrationStarted[] = QELT_TR_NOOP("Migration Started...");
constexpr char kMigrationCompleted[] = QELT_TR_NOOP("Migration Completed.");
constexpr char kNameMustBeUnique[] = QELT_TR_NOOP("Panel name must be unique");
constexpr char kPanelTypeField[] = "PANELTYPE";
constexpr char kTypeNotChanged[] =
    QELT_TR_NOOP("Your role may not save: the panel type is not changed, and nothing is written to the project.");

QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // QELT_TR_NOOP texts
}

struct TMigrationRow
{
    TPanelType From;
    TPanelType To;
};
// One-way pairs: QYXE finds QYXF, but QYXF is no From entry, so MigrationTarget gives nullopt for
// a panel already changed and Do_PanelTypeMigration refuses it.
constexpr TMigrationRow kMigrations[] = {{QYXE, QYXF}, {WXLB, WXLC}, {PVNB, PVNC}};

void Collapse(TProjectNode &aNode)
{
    aNode.Expanded = false;
    for (const auto &child : aNode.Children)
        Collapse(*child);
}

} // namespace

QString ExceptionText(const std::exception &e)
{
    // The dynamic_cast sees the real type only while callers catch by reference; a copy caught by
    // value would lose the EQeltError text.
    if (const auto *error = dynamic_cast<const EQeltError *>(&e))
        return error->Message();
    return QString::fromLocal8Bit(e.what());
}

void MigratePanelData(const TKAVFiles &aFiles, const QString &aPanelName, TKAVTemplateCache &aTemplates,
                      TChannel aChannel, TUserPrompt &aPrompt, TDisplayMsg *aNotice)
{
    MigrateKAVPanelData(aFiles, aPanelName, aTemplates, aChannel, aPrompt, aNotice);
}

bool PanelDataIsCurrent(const TKAVFiles &aFiles, const QString &aPanelName)
{
    return TDataCompatibility(aFiles, aPanelName).PanelXmlIsUpdated();
}

std::optional<TPanelType> MigrationTarget(TPanelType aType)
{
    for (const TMigrationRow &row : kMigrations)
        if (row.From == aType)
            return row.To;
    return std::nullopt;
}

TPanelMigration::TPanelMigration(TPanelMigrationEnvironment aEnv, TPanelViewHooks &aHooks)
    : fEnv(aEnv), fHooks(aHooks)
{
    // The session is looked up at each call, so a line reaches whichever session exists then and
    // is dropped when there is none. The lambda holds this, so a copied or moved object would
    // still write through the first one.
    StatusLine = [this](const QString &aLine) {
        if (TMainSession *session = fEnv.Window.Session())
            session->StatusLog().MsgDisplay(aLine);
    };
}

void TPanelMigration::PanelMigration(bool aShowMessages)
{
    if (!fEnv.Window.MaySave()) {
        fEnv.Prompt.Inform(Tr(kTypeNotChanged));
        return;
    }
    if (aShowMessages && StatusLine)
        StatusLine(Tr(kMigrationStarted));
    try {
        const TNodeNumbers numbers = GetNodeNumbers(fEnv.Window.Tree().Selected());
        // The type comes from the project entry, not from the open document. Reading and
        // converting it stay inside the try, so an exception from either is shown to the user
        // instead of leaving this method.
        const QString stored =
            fEnv.Project.GetPanelInfo(numbers.Region, numbers.Site, numbers.Panel, QLatin1String(kPanelTypeField));
        Do_PanelTypeMigration(StrToPanelType(stored));
    } catch (const std::exception &e) {
        fEnv.Prompt.Inform(ExceptionText(e));
    }
    if (aShowMessages && StatusLine)
        StatusLine(Tr(kMigrationCompleted));
}

bool TPanelMigration::Do_PanelTypeMigration(TPanelType aType)
{
    // Both callbacks are optional. The connection is closed before any document or file is
    // touched.
    if (fEnv.Opening.IsConnected && fEnv.Opening.IsConnected() && fEnv.Opening.Disconnect)
        fEnv.Opening.Disconnect();
    const std::optional<TPanelType> target = MigrationTarget(aType);
    auto *panel = dynamic_cast<TKAVPanel *>(fEnv.Window.Panel());
    if (!target || !panel) {
        fEnv.Prompt.Inform(Tr(kInvalidPaneltype));
        return false;
    }
    // The selection may be a sub-node, so the panel node is found first; its image and expansion
    // are what change below. Without one the numbers are all 0 and the tree update is skipped.
    TProjectNode *node = TProjectTreeModel::FindPanelNode(fEnv.Window.Tree().Selected());
    const TNodeNumbers numbers = GetNodeNumbers(node);
    const QString panelName = fEnv.Opening.PanelName();
    try {
        Migrate(*target, panelName, numbers);
    } catch (const std::exception &e) {
        fEnv.Prompt.Inform(ExceptionText(e));
        Reselect();
        return false;
    }
    // aType is still the type before the change, so this applies to a panel that has just left
    // QYXE.
    if (aType == QYXE)
        fEnv.Window.Menus().HideReleasingReport();
    if (node) {
        node->ImageIndex = TProjectTreeModel::PanelImageIndex(*target);
        Collapse(*node);
        if (fEnv.Window.Tree().OnStructureChange)
            fEnv.Window.Tree().OnStructureChange();
    }
    // Must come before Reselect: the diagnostic panel emptied here is the one still open, and
    // reselecting saves and frees it.
    DeleteDiagnosticFiles();
    Reselect();
    return true;
}

void TPanelMigration::Migrate(TPanelType aTarget, const QString &aPanelName, const TNodeNumbers &aNumbers)
{
    TMainWindowModel &window = fEnv.Window;
    const QString field = QLatin1String(kPanelTypeField);
    const QString oldType = fEnv.Project.GetPanelInfo(aNumbers.Region, aNumbers.Site, aNumbers.Panel, field);
    const QString model = KAVConversions::PanelTypeToStr(aTarget);
    // What the user edited is on disk before the backup, so a rollback keeps it; nothing is migrated
    // while it is not.
    if (const QStringList failures = window.SaveOpenPanels(TAfterSave::KeepOpen); !failures.isEmpty())
        throw EQeltError(failures.join(QLatin1Char('\n')));
    TDataCompatibility files(fEnv.Files, aPanelName);
    files.BackupFiles();
    try {
        // Relies on Do_PanelTypeMigration having checked this panel with dynamic_cast, and on the
        // save above keeping the panels open. The module addresses are handled before the loop
        // below gives the documents their new type.
        auto *panel = static_cast<TKAVPanel *>(window.Panel());
        if (panel->Panel_Type() == QYXE)
            panel->Migrate_QYXModuleAddress();
        for (TPanelBase *object :
             {window.Panel(), window.ActualPanel(), window.DiagnosticPanel(), window.ActualMapPanel()}) {
            // An object that is absent or not addressable casts to null and is skipped; the first
            // document that refuses the new type ends the run through the catch below.
            auto *document = dynamic_cast<TKAVPanel *>(object);
            if (document && !document->MigrateToNewPaneltype(model))
                throw EQeltError(document->GetLastError());
        }
        if (AfterDocumentsMigrated)
            AfterDocumentsMigrated();
        // The project entry is written last, so a document failure never reaches it. If
        // SetPanelInfo fails, the project is not saved; either failure raises and starts the
        // rollback.
        if (!fEnv.Project.SetPanelInfo(aNumbers.Region, aNumbers.Site, aNumbers.Panel, field, model)
            || !fEnv.Project.SaveProject())
            throw EQeltError(fEnv.Project.LastError());
    } catch (const std::exception &e) {
        QString message = ExceptionText(e);
        // The objects in memory hold the half-changed documents: they go unsaved, the files come back.
        window.FreeAllPanels();
        const QStringList failed = files.Rollback();
        if (!failed.isEmpty())
            message += QStringLiteral("\r\n") + failed.join(QStringLiteral("\r\n"));
        try {
            // Only a changed entry is put back: when a document failed, the field still equals
            // oldType and the project is not saved again.
            if (fEnv.Project.GetPanelInfo(aNumbers.Region, aNumbers.Site, aNumbers.Panel, field) != oldType) {
                fEnv.Project.SetPanelInfo(aNumbers.Region, aNumbers.Site, aNumbers.Panel, field, oldType);
                fEnv.Project.SaveProject();
            }
        } catch (const std::exception &) {
            // The entry is put back in memory at least; the message below is what the user needs.
        }
        // Raised only after files and entry have been dealt with, because the caller's Reselect
        // reopens the panel from what is then on disk. The text also carries any files Rollback
        // could not restore.
        throw EQeltError(message);
    }
}

void TPanelMigration::DeleteDiagnosticFiles()
{
    const QString name = fEnv.Opening.PanelName();
    try {
        const TKAVFiles &files = fEnv.Files;
        for (const QString &file :
             {files.GetDiagLoopStatusFileName(name), files.GetDiagLoopProgressFileName(name),
              files.GetDiagAnalogStatusFileName(name), files.GetDiagMessageCountersFileName(name),
              files.GetDiagMappingErrorsFileName(name), files.GetDiagDeviceStatusHistory(name)})
            RemoveStoreFile(file);
    } catch (const EQeltError &e) {
        // The first failing file ends the loop, leaving the later ones in place. The error is
        // deferred and the migration still counts as done; the loops in memory are emptied
        // regardless.
        fEnv.Opening.ShowErrorDeferred(e.Message());
    }
    if (auto *diagnostic = dynamic_cast<TKAVPanel *>(fEnv.Window.DiagnosticPanel())) {
        diagnostic->DeleteLoopDevices(1);
        diagnostic->DeleteLoopDevices(2);
    }
}

void TPanelMigration::Reselect()
{
    // Through the project's root, so the panel is saved, freed and opened again as its new type.
    TProjectTreeModel &tree = fEnv.Window.Tree();
    TProjectNode *node = tree.Selected();
    // After a failed migration the panels may already be freed; with nothing selected there is no
    // node to open them from again.
    if (!node)
        return;
    tree.Select(&tree.Root());
    tree.Select(node);
}

bool TPanelMigration::IsDuplicatePnl(const QString &aPanelName)
{
    // Starts as taken, so a name for which no file name can be built is refused with the same
    // message as a real duplicate.
    bool taken = true;
    try {
        taken = QFileInfo::exists(fEnv.Files.GetPanelFileName(aPanelName));
    } catch (const EQeltError &) {
        taken = true;
    }
    if (taken)
        fEnv.Opening.ShowErrorDeferred(Tr(kNameMustBeUnique));
    return taken;
}
