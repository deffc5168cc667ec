/*
 * Carries out the difference report command: it decides from the kind of panel, the user's answer
 * and the project entry's status whether to start a read, show the report or do nothing. The click
 * handler is a free function that gets the window and a shared environment from the lambdas
 * registered at the end. Exceptions thrown inside its try block end as a message to the user.
 */
#include "main/DifferenceCommand.h"

#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "main/MainWindowModel.h"
#include "main/NodeNumbers.h"
#include "main/ReportLaunchers.h"
#include "panels/KAVPanel.h"
#include "panels/PanelSaving.h"
#include "property_model/PropertyProject.h"

#include <exception>
#include <memory>

namespace {

constexpr char kReadQuestion[] = QELT_TR_NOOP("Do you want to read data from panel?");

// Calling an empty std::function throws, so the optional hooks go through this check.
void Call(const std::function<void()> &aHook)
{
    if (aHook)
        aHook();
}

void mnuReportDifferenceClick(TMainWindowModel &aWindow, const TDifferenceCommandEnv &aEnv)
{
    TPanelBase *panel = aWindow.Panel();
    if (!panel)
        return;
    try {
        if (!dynamic_cast<TKAVPanel *>(panel)) {
            aEnv.Launchers.ReportPanelDifference();
            return;
        }
        const TPromptAnswer answer =
            aEnv.Prompt.Ask(TranslateText(QString::fromLatin1(kReadQuestion)), false); // QELT_TR_NOOP
        if (answer == TPromptAnswer::paYes) {
            // Only starts the read: the report is not shown from here but through the separately
            // registered ReportPanelDifference command.
            Call(aEnv.ReadForDifference);
            return;
        }
        const TProjectNode *node = aWindow.Tree().Selected();
        if (!node)
            return;
        const TNodeNumbers n = GetNodeNumbers(node);
        if (aEnv.Project.GetPanelInfo(n.Region, n.Site, n.Panel, QStringLiteral("Status"))
            != QLatin1String("Read"))
            return;
        Call(aEnv.HideToolWindows);
        // A session that may not change the project compares what the project holds. A panel that
        // could not be saved: the report would compare a configuration older than the one on show.
        if (!aWindow.SavePanelOnRoad(*panel, PanelSaveNext::ReportNotMade)) {
            // The tool windows are already hidden at this point, so this early way out has to
            // bring them back itself.
            Call(aEnv.RestoreToolWindows);
            return;
        }
        aEnv.Launchers.ReportPanelDifference();
        Call(aEnv.RestoreToolWindows);
        Call(aEnv.HideCommStatus);
    } catch (const std::exception &e) {
        aEnv.Prompt.Inform(QStringLiteral("mnuReportDifferenceClick ") + QString::fromUtf8(e.what()));
    }
}

} // namespace

void InstallDifferenceCommand(TMainWindowModel &aWindow, TDifferenceCommandEnv aEnv)
{
    // Both commands share this one environment through their lambdas, so it lives until the last
    // of them is gone. The window is captured by reference and must outlive its command.
    auto env = std::make_shared<TDifferenceCommandEnv>(std::move(aEnv));
    aWindow.SetCommand(QStringLiteral("mnuReportDifference"),
                       [&aWindow, env] { mnuReportDifferenceClick(aWindow, *env); });
    aWindow.SetCommand(QStringLiteral("ReportPanelDifference"), [env] { env->Launchers.ReportPanelDifference(); });
}
