// TPLMPanel: opening, saving and renaming the panel's files, its status document and its reports.
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/QELTGlobal.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "panels/ConvPanelShared.h"
#include "panels/PLMPanel.h"
#include "panels/PanelReports.h"
#include "panels/PanelTexts.h"

using namespace ConvPanelShared;

bool TPLMPanel::OpenPanel(const QString &aPanelFilePath)
{
    fPanelDirty = false;
    QString loaderMessage;
    if (OpenDocument(aPanelFilePath, &LoadPLMPanel, fXMLPLMPanel, fError, loaderMessage))
        return true;
    fDeps.Prompt.Error(loaderMessage.isEmpty() ? fError : loaderMessage);
    return false;
}

bool TPLMPanel::SavePanel()
{
    if (!fXMLPLMPanel) {
        fError = TranslateText(QString(PanelMsg::NoPanelDocument));
        return false;
    }
    return FalseOnError(fError, [&] {
        return SaveDocument(*fXMLPLMPanel, fXMLPLMPanel->OwnerDocument().FileName(), Now(), fError);
    });
}

bool TPLMPanel::SavePanelAs(const QString &FileName)
{
    if (!fXMLPLMPanel) {
        fError = TranslateText(QString(PanelMsg::NoPanelDocument));
        return false;
    }
    return FalseOnError(fError, [&] { return SaveDocument(*fXMLPLMPanel, FileName, Now(), fError); });
}

bool TPLMPanel::RenamePanel(const QString &OldPanelName, const QString &NewPanelName)
{
    return RenamePanelFiles(OldPanelName, NewPanelName, [this](const QString &aFileName) {
        IPLMPanel::IXMLPLMPanel document = LoadPLMPanel(aFileName);
        document->OwnerDocument().SetFileName(aFileName);
        document->Resync();
        fXMLPLMPanel = std::move(document);
    });
}

bool TPLMPanel::NewStatus(const QString &aFileName)
{
    TPanelBase::NewStatus(aFileName);
    if (fXMLPLMPanel && fXMLPLMPanel->HasChildElement("NACZones"))
        CopyItemNames(*fXMLPLMPanel->Get_NACZones(), *fXMLStatus->Get_StatusNACs(), "NACName");
    fXMLStatus->Resync();
    return true;
}

// ---- Reports: modal previews ----

void TPLMPanel::ShowPanelReport(const QString &FileName)
{
    TReportRequest request;
    request.Form = TReportForm::rfPLMPanel;
    request.ProjectName = fDeps.ProjectName ? fDeps.ProjectName() : QString();
    request.FileName = FileName;
    request.WaitBox = true;
    request.Modal = true;
    fDeps.Reports.ShowReport(request);
}

void TPLMPanel::ShowStatusReport(const QString &FileName)
{
    TReportRequest request;
    request.Form = TReportForm::rfPanelStatus;
    request.ProjectName = CurrentProjectName;
    request.FileName = FileName;
    request.NumNAC = GetNumNACZones();
    request.NumIDC = GetNumIDCZones();
    request.WaitBox = true;
    request.Modal = true;
    fDeps.Reports.ShowReport(request);
}

void TPLMPanel::ShowPanelDiffReport(const QString &PanelName)
{
    TReportRequest request;
    request.Form = TReportForm::rfDiffPLMPanel;
    request.ProjectName = CurrentProjectName;
    request.FileName = PanelName;
    request.PagesFileName = fDeps.Files.GetQuickReportPanelFileName(PanelName);
    request.Modal = true;
    fDeps.Reports.ShowReport(request);
}
