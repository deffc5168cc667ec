/*
 * Runs one export from the open panel to the closing of its dialog. Run turns the environment's
 * panel into a TKAVPanel or gives up, saves it, fills the one long-lived exporter with the panel
 * and its XML, then builds a model on the stack over that exporter and passes it to RunDialog. The
 * order matters: the exporter needs its panel before the dialog runs and loses it afterwards.
 */
#include "main/DialerExportCommands.h"

#include "foundation/ExportFolder.h"
#include "foundation/KAVFiles.h"
#include "foundation/UserPrompt.h"
#include "main/MainWindowModel.h"
#include "panels/KAVPanel.h"
#include "panels/PanelSaving.h"
#include "property_model/PropertyKAVIP.h"
#include "reports/CSVExportModel.h"
#include "reports/DialerExport.h"

namespace {

// Works on its own copy, so the caller's string is untouched: "North/East\2" gives "North_East_2".
QString SafeName(QString aText)
{
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\')})
        aText.replace(c, QLatin1Char('_'));
    return aText;
}

// An account number without a dialer or an account gives false before either pointer is read.
bool AccountMayBeChosen(TKAVPanel &aPanel, int aNum)
{
    TPropKAVIPDialer *dialer = aPanel.GetPropKAVIPDialers(aNum);
    TPropKAVIPAccount *account = aPanel.GetPropKAVIPAccounts(aNum);
    return dialer && account && dialer->GetIP_Receiver() == rtVorndal && dialer->GetReceiver_Type() == Active
           && account->GetAccount_ID() != QLatin1String("FFFF");
}

} // namespace

TDialerExportCommands::TDialerExportCommands(TDialerExportEnv aEnv) : fEnv(std::move(aEnv)) {}
// Defaulted here because the header only declares TdmExport, and destroying the unique_ptr needs
// the full type.
TDialerExportCommands::~TDialerExportCommands() = default;

TdmExport &TDialerExportCommands::Exporter()
{
    if (!fExporter)
        fExporter = std::make_unique<TdmExport>(fEnv.Files);
    return *fExporter;
}

void TDialerExportCommands::Run(bool aAllSystemEvents)
{
    // An empty Panel hook, no open panel and a panel of another kind all end as null here.
    auto *panel = dynamic_cast<TKAVPanel *>(fEnv.Panel ? fEnv.Panel() : nullptr);
    if (!panel)
        return;
    // Written through a reference, so the flag keeps this value even when the save below ends the
    // export.
    fEnv.ExportAllSystemEvents = aAllSystemEvents;
    if (fEnv.SavePanel && !fEnv.SavePanel(*panel))
        return;
    const QString panelName = panel->GetPanelName();
    TdmExport &exporter = Exporter();
    exporter.SetKAVPanel(panel);
    exporter.FPanelName = fEnv.Files.GetPanelFileName(panelName);
    // What is on show is exported: after a save the same as the file, for a role that may not save
    // what it holds unsaved.
    if (const auto &document = panel->XMLKAVPanel())
        exporter.SetPanelDocument(document->OwnerDocument().SaveToXML());

    TCSVExportModel model({fEnv.Files, fEnv.Prompt, exporter, fEnv.ChooseFile,
                           ExportStartFolder(fEnv.ProgramFolder)},
                          aAllSystemEvents);
    // Accounts count from 1, and the loop stops at the smaller of the panel's count and kAccounts.
    if (!aAllSystemEvents)
        for (int n = 1; n <= panel->NumOfIPAccount() && n <= TCSVExportModel::kAccounts; ++n)
            model.SetIPAccountStatus(n, AccountMayBeChosen(*panel, n));
    model.SetExpCSVFileName(
        SafeName((fEnv.ProjectName ? fEnv.ProjectName() : QString()) + QLatin1Char('_') + panelName));
    model.Show();
    if (fEnv.RunDialog)
        fEnv.RunDialog(model);
    // The exporter lives on after the dialog: it keeps no panel.
    exporter.SetKAVPanel(nullptr);
    exporter.SetPanelDocument({});
}

std::unique_ptr<TDialerExportCommands> InstallDialerExportCommands(TMainWindowModel &aWindow,
                                                                   TDialerExportEnv aEnv)
{
    // Must come before aEnv is moved into the commands object, which keeps this hook.
    if (!aEnv.SavePanel)
        aEnv.SavePanel = [&aWindow](TPanelBase &aPanel) {
            return aWindow.SavePanelOnRoad(aPanel, PanelSaveNext::ExportNotMade);
        };
    auto commands = std::make_unique<TDialerExportCommands>(std::move(aEnv));
    TDialerExportCommands *c = commands.get();
    aWindow.SetCommand(QStringLiteral("mnuExportSysEvents"), [c] { c->Run(false); });
    return commands;
}
