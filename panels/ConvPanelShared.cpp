// Shared steps of the two conventional families.
#include "panels/ConvPanelShared.h"

#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/XMLTemplates.h"
#include "panels/PanelBase.h"
#include "panels/PanelTexts.h"

#include <QFileInfo>

#include <algorithm>

namespace ConvPanelShared {

// Holds the steps both conventional families share: fitting a zone group to its model, checking
// and saving documents, copying item names, and filling report requests. The functions keep no
// state; what differs between families arrives as a model row or a TConvReports row. Failures of
// the document functions come back as false with a text in aError.
void DecorateIDCZone(TPropBase &aZone, const TConvPanelModel &aModel, int aNum)
{
    if (aModel.FixedIDCClass)
        aZone.PermanentDisable(QStringLiteral("IDC_Class"));
    if (aModel.HideNAC3And4) {
        aZone.Hidden(QStringLiteral("NAC_Zone_3"));
        aZone.Hidden(QStringLiteral("NAC_Zone_4"));
    }
    // A 0 in the model means no zone, which holds only while zones are numbered from 1. For
    // PLMBModel, zone 5 meets both tests: its IDC_Class is disabled and its Zone_Type loses
    // ppCross_Zone_Alarm.
    if (aNum == aModel.IDCClassDisabledZone)
        aZone.Disable(QStringLiteral("IDC_Class"));
    if (aNum == aModel.CrossZoneHiddenZone)
        aZone.HideEnum(QStringLiteral("Zone_Type"), QStringLiteral("ppCross_Zone_Alarm"));
}

bool PanelFileExists(const QString &aPath, QString &aError)
{
    if (QFileInfo::exists(aPath))
        return true;
    aError = TranslateText(QString(PanelMsg::FileDoesNotExist));
    return false;
}

QString CannotParseDataText()
{
    return TranslateText(QString(PanelMsg::CannotParseData));
}

bool SaveDocument(TXMLNode *aRoot, const QString &aFileName, const QDateTime &aNow, QString &aError)
{
    if (!aRoot) {
        aError = TranslateText(QString(PanelMsg::NoPanelDocument));
        return false;
    }
    // An EQeltError raised while stamping or writing becomes a false result with its text in
    // aError.
    return FalseOnError(aError, [&] {
        const TXMLDocument &document = aRoot->OwnerDocument();
        // Saved in place with nothing changed since its file was read or written: the file stays as
        // it is, its time of change included (Exit saves every open panel).
        if (aFileName.isEmpty() && document.HoldsItsFile())
            return true;
        // Stamped before the write so that the file carries the new time. It has to come after the
        // test above, since changing the root first would make an unchanged document differ from
        // its file.
        aRoot->SetByName("LastModified", DayNumberText(aNow));
        return document.SaveToFile(aFileName.isEmpty() ? document.FileName() : aFileName, aError);
    });
}

void CopyItemNames(TXMLNodeCollection &aFrom, TXMLNodeCollection &aTo, const char *aName)
{
    // The shorter list sets the limit: with 10 zones and 5 status items, items 0 to 4 are named
    // and the other zones are passed over.
    const int count = std::min(aFrom.Count(), aTo.Count());
    for (int i = 0; i < count; ++i) {
        const TXMLRef<TXMLNode> from = aFrom.ItemNode(i);
        // The empty name is written too, so a name left in the status item from before does not
        // survive.
        aTo.ItemNode(i)->SetByName(aName, from->HasAttribute(aName) ? from->GetTextByName(aName) : QString());
    }
}

QString BannerKey(int aLCDNum)
{
    switch (aLCDNum) {
    case 1: return QStringLiteral("Line_1");
    case 2: return QStringLiteral("Line_2");
    // An empty key tells the caller there is no such line, as for 0 or 3.
    default: return {};
    }
}

bool ShowPanelReport(const TPanelDeps &aDeps, const TConvReports &aForms, const QString &aFileName)
{
    TReportRequest request;
    request.Form = aForms.PanelForm;
    request.ProjectName = ProjectName(aDeps);
    request.FileName = aFileName;
    request.WaitBox = true;
    request.Modal = aForms.PanelModal;
    return aDeps.Reports.ShowReport(request);
}

bool ShowStatusReport(const TPanelDeps &aDeps, const TConvReports &aForms, const QString &aFileName, int aNumNAC,
                      int aNumIDC)
{
    TReportRequest request;
    request.Form = TReportForm::rfPanelStatus;
    request.ProjectName = ProgramProjectName(aDeps);
    request.FileName = aFileName;
    // The counts come from the caller, as the request otherwise holds only the file's name and no
    // panel.
    request.NumNAC = aNumNAC;
    request.NumIDC = aNumIDC;
    request.WaitBox = aForms.StatusWaitBox;
    request.Modal = aForms.StatusModal;
    return aDeps.Reports.ShowReport(request);
}

bool ShowDiffReport(const TPanelDeps &aDeps, const TConvReports &aForms, const QString &aPanelName)
{
    TReportRequest request;
    request.Form = aForms.DiffForm;
    request.ProjectName = ProgramProjectName(aDeps);
    request.FileName = aPanelName;
    // FileName carries the panel's name here, not a path; the path for the pages is derived from
    // the same name, and a bad name raises before the report is shown.
    request.PagesFileName = aDeps.Files.GetQuickReportPanelFileName(aPanelName);
    request.WaitBox = aForms.DiffWaitBox;
    request.Modal = aForms.DiffModal;
    return aDeps.Reports.ShowReport(request);
}

} // namespace ConvPanelShared
