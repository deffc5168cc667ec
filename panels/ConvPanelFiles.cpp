// TConvPanel: opening, saving and renaming the panel's files, its status document and its reports.
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/QELTGlobal.h"
#include "foundation/StringResource.h"
#include "panels/ConvPanel.h"
#include "panels/ConvPanelShared.h"
#include "panels/PanelReports.h"
#include "panels/PanelTexts.h"

using namespace ConvPanelShared;

bool TConvPanel::OpenPanel(const QString &aPanelFilePath)
{
    fPanelDirty = false;
    QString loaderMessage;
    return OpenDocument(aPanelFilePath, &LoadConvPanel, fXMLConvPanel, fError, loaderMessage);
}

bool TConvPanel::SavePanel()
{
    if (!fXMLConvPanel) {
        fError = TranslateText(QString(PanelMsg::NoPanelDocument));
        return false;
    }
    return FalseOnError(fError, [&] {
        return SaveDocument(*fXMLConvPanel, fXMLConvPanel->OwnerDocument().FileName(), Now(), fError);
    });
}

bool TConvPanel::SavePanelAs(const QString &FileName)
{
    if (!fXMLConvPanel) {
        fError = TranslateText(QString(PanelMsg::NoPanelDocument));
        return false;
    }
    return FalseOnError(fError, [&] { return SaveDocument(*fXMLConvPanel, FileName, Now(), fError); });
}

bool TConvPanel::RenamePanel(const QString &OldPanelName, const QString &NewPanelName)
{
    return RenamePanelFiles(OldPanelName, NewPanelName, [this](const QString &aFileName) {
        IConvPanel::IXMLConvPanel document = LoadConvPanel(aFileName);
        document->OwnerDocument().SetFileName(aFileName);
        fXMLConvPanel = std::move(document);
    });
}

bool TConvPanel::NewStatus(const QString &aFileName)
{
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

void TConvPanel::ShowPanelReport(const QString &FileName)
{
    TReportRequest request;
    request.Form = TReportForm::rfConvPanel;
    request.ProjectName = fDeps.ProjectName ? fDeps.ProjectName() : QString();
    request.FileName = FileName;
    request.WaitBox = true;
    fDeps.Reports.ShowReport(request);
}

void TConvPanel::ShowStatusReport(const QString &FileName)
{
    TReportRequest request;
    request.Form = TReportForm::rfPanelStatus;
    request.ProjectName = CurrentProjectName;
    request.FileName = FileName;
    request.NumNAC = GetNumNACZones();
    request.NumIDC = GetNumIDCZones();
    fDeps.Reports.ShowReport(request);
}

void TConvPanel::ShowPanelDiffReport(const QString &PanelName)
{
    TReportRequest request;
    request.Form = TReportForm::rfDiffConvPanel;
    request.ProjectName = CurrentProjectName;
    request.FileName = PanelName;
    request.PagesFileName = fDeps.Files.GetQuickReportPanelFileName(PanelName);
    request.WaitBox = true;
    fDeps.Reports.ShowReport(request);
}
