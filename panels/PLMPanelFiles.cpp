// TPLMPanel: opening, saving and renaming the panel's files, its status document and its reports.
#include "foundation/UserPrompt.h"
#include "panels/ConvPanelShared.h"
#include "panels/PLMPanel.h"

using namespace ConvPanelShared;

// Ties the PLM panel to the shared conventional-panel helpers. fXMLPLMPanel is the one document
// behind these methods: opening fills it, saving passes it on with the current time, and renaming
// replaces it through the callback given to RenamePanelFiles. The report methods pass PLMReports
// to the shared openers.
bool TPLMPanel::OpenPanel(const QString &aPanelFilePath)
{
    fPanelDirty = false;
    QString loaderMessage;
    if (OpenDocument(aPanelFilePath, &LoadPLMPanel, fXMLPLMPanel, fError, loaderMessage))
        return true;
    // The loader's own message is preferred; fError is shown only when the loader left none.
    fDeps.Prompt.Error(loaderMessage.isEmpty() ? fError : loaderMessage);
    return false;
}

bool TPLMPanel::SavePanel()
{
    return SaveDocument(fXMLPLMPanel.get(), QString(), Now(), fError);
}

bool TPLMPanel::SavePanelAs(const QString &FileName)
{
    return SaveDocument(fXMLPLMPanel.get(), FileName, Now(), fError);
}

bool TPLMPanel::RenamePanel(const QString &OldPanelName, const QString &NewPanelName)
{
    return RenamePanelFiles(OldPanelName, NewPanelName, [this](const QString &aFileName) {
        IPLMPanel::IXMLPLMPanel document = LoadPLMPanel(aFileName);
        document->OwnerDocument().SetFileName(aFileName);
        document->Resync();
        // Replaced last: if loading throws, the member still holds the old document, which
        // RenamePanelFiles counts on when it moves the file back.
        fXMLPLMPanel = std::move(document);
    });
}

bool TPLMPanel::NewStatus(const QString &aFileName)
{
    // Returns with fXMLStatus bound or throws, so the lines below can use it unchecked.
    TPanelBase::NewStatus(aFileName);
    if (fXMLPLMPanel && fXMLPLMPanel->HasChildElement("NACZones"))
        CopyItemNames(*fXMLPLMPanel->Get_NACZones(), *fXMLStatus->Get_StatusNACs(), "NACName");
    fXMLStatus->Resync();
    return true;
}

// ---- Reports ----

bool TPLMPanel::ShowPanelReport(const QString &FileName)
{
    return ConvPanelShared::ShowPanelReport(fDeps, PLMReports, FileName);
}

bool TPLMPanel::ShowStatusReport(const QString &FileName)
{
    return ConvPanelShared::ShowStatusReport(fDeps, PLMReports, FileName, GetNumNACZones(), GetNumIDCZones());
}

bool TPLMPanel::ShowPanelDiffReport(const QString &PanelName)
{
    return ShowDiffReport(fDeps, PLMReports, PanelName);
}
