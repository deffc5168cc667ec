// TConvPanel: opening, saving and renaming the panel's files, its status document and its reports.
#include "panels/ConvPanel.h"
#include "panels/ConvPanelShared.h"

using namespace ConvPanelShared;

// Forwards the panel's file work to shared helpers, handing them the document in fXMLConvPanel
// and, for opening and saving, fError for the failure text. Opening or renaming replaces that
// document, and the saves and NewStatus then work on whichever one is held. The reports read no
// document here; they pass on a name and the KRO report settings.
bool TConvPanel::OpenPanel(const QString &aPanelFilePath)
{
    fPanelDirty = false;
    QString loaderMessage;
    return OpenDocument(aPanelFilePath, &LoadConvPanel, fXMLConvPanel, fError, loaderMessage);
}

bool TConvPanel::SavePanel()
{
    return SaveDocument(fXMLConvPanel.get(), QString(), Now(), fError);
}

bool TConvPanel::SavePanelAs(const QString &FileName)
{
    // A name given here is always written, even when nothing changed; an empty one acts as
    // SavePanel does.
    return SaveDocument(fXMLConvPanel.get(), FileName, Now(), fError);
}

bool TConvPanel::RenamePanel(const QString &OldPanelName, const QString &NewPanelName)
{
    return RenamePanelFiles(OldPanelName, NewPanelName, [this](const QString &aFileName) {
        // Loaded and named in a local first, so a load that throws leaves the panel on its old
        // document.
        IConvPanel::IXMLConvPanel document = LoadConvPanel(aFileName);
        document->OwnerDocument().SetFileName(aFileName);
        fXMLConvPanel = std::move(document);
    });
}

bool TConvPanel::NewStatus(const QString &aFileName)
{
    // Runs first because the names below are copied into fXMLStatus.
    TPanelBase::NewStatus(aFileName);
    if (fXMLConvPanel) {
        if (fXMLConvPanel->HasChildElement("IDCZones"))
            CopyItemNames(*fXMLConvPanel->Get_IDCZones(), *fXMLStatus->Get_StatusIDCs(), "IDCName");
        if (fXMLConvPanel->HasChildElement("NACZones"))
            CopyItemNames(*fXMLConvPanel->Get_NACZones(), *fXMLStatus->Get_StatusNACs(), "NACName");
    }
    fXMLStatus->Resync();
    return true;
}

// ---- Reports ----

bool TConvPanel::ShowPanelReport(const QString &FileName)
{
    return ConvPanelShared::ShowPanelReport(fDeps, KROReports, FileName);
}

bool TConvPanel::ShowStatusReport(const QString &FileName)
{
    return ConvPanelShared::ShowStatusReport(fDeps, KROReports, FileName, GetNumNACZones(), GetNumIDCZones());
}

bool TConvPanel::ShowPanelDiffReport(const QString &PanelName)
{
    return ShowDiffReport(fDeps, KROReports, PanelName);
}
