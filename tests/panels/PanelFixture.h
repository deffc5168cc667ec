#pragma once
// The common ground of the panel tests: a project folder on a real disk, the status object, a
// scripted prompt and a report recorder handed to the panels, new panel files of every
// conventional model, and XPath access to what a panel's document holds. It names the panel base
// only: a test includes the header of the panel family it makes.
#include "property_model/StatusComponent.h"
#include "panels/PanelBase.h"
#include "panels/PanelReports.h"
#include "support/ScriptedPrompt.h"
#include "support/TestProjectFolder.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

// Records every report request instead of opening a window.
class TReportRecorder final : public TReportHost
{
public:
    bool ShowReport(const TReportRequest &aRequest) override
    {
        Requests << aRequest;
        return true;
    }
    QList<TReportRequest> Requests;
};

// The panel object of a conventional model, as the main window makes it.
std::unique_ptr<TPanelBase> MakeConvPanel(TPanelType aModel, const TPanelDeps &aDeps);

// The built-in document of a new panel of that model (access code "4960327" for KRO, "7581" for
// PLM), as Latin-1 bytes.
QByteArray NewPanelBytes(TPanelType aModel);

// aXML with the attribute an XPath expression selects set to aText; a test failure when there is
// no such attribute.
QByteArray WithAttribute(const QByteArray &aXML, const char *aXPath, const char *aText);

// The text of the first node an XPath expression selects in the document ("<none>" when it
// selects nothing), and whether it selects any node.
QString XPathText(const QByteArray &aXML, const char *aXPath);
// The document's bytes as they would be saved.
QByteArray DocumentBytes(TPanelBase &aPanel);
// The names of the panel's groups (its QObject children), in creation order.
QStringList GroupNames(const TPanelBase &aPanel);
// The group of that name; a missing one fails the test and gives null.
TPropBase *Group(const TPanelBase &aPanel, const QString &aName);

class PanelTest : public ::testing::Test
{
protected:
    static QDateTime FixedNow() { return QDateTime(QDate(2024, 3, 5), QTime(6, 0)); }

    void SetUp() override { ASSERT_TRUE(Project.IsValid()); }

    // The panel file of that name.
    QString PanelFile(const QString &aName = QStringLiteral("P1"))
    {
        return Project.Files().GetPanelFileName(aName);
    }
    // Writes the new document of the model as panel aName.
    void WriteNewPanel(TPanelType aModel, const QString &aName = QStringLiteral("P1"));
    // Makes the panel of the model, opens panel aName and initialises it; its ShowError texts go
    // to ShownErrors. A failed opening fails the test.
    std::unique_ptr<TPanelBase> OpenPanel(TPanelType aModel, const QString &aName = QStringLiteral("P1"));
    // WriteNewPanel, then OpenPanel.
    std::unique_ptr<TPanelBase> NewPanel(TPanelType aModel, const QString &aName = QStringLiteral("P1"));

    TTestProjectFolder Project;
    TScriptedPrompt Prompt;
    TStatus StatusObject;
    TReportRecorder Reports;
    TPanelDeps Deps{
        Project.Files(),          Prompt, StatusObject, Reports, [] { return QStringLiteral("Alpha Project"); },
        [] { return FixedNow(); }};
    QStringList ShownErrors;
};

// The six conventional models, for tables over both families.
inline constexpr TPanelType kConvModels[] = {KROA, KROB, KROC, PLMA, PLMB, PLMC};
inline bool IsKRO(TPanelType aModel)
{
    return aModel == KROA || aModel == KROB || aModel == KROC;
}
