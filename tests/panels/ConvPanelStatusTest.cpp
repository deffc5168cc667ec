// The status document of both conventional families (made when missing, bound to the status
// object, zone names copied in, saved in place) and the reports they open.
#include "PanelFixture.h"

#include "foundation/QELTGlobal.h"
#include "foundation/XMLTemplates.h"
#include "support/ScopedValue.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>

using qelttest::ReadWholeFile;
using qelttest::WriteWholeFile;

namespace {

QStringList StatusNames(const QByteArray &aXML, const char *aItem, const char *aAttribute, int aCount)
{
    QStringList names;
    for (int i = 1; i <= aCount; ++i) {
        const std::string path =
            std::string("/Status/") + aItem + "s/" + aItem + "[" + std::to_string(i) + "]/@" + aAttribute;
        names << XPathText(aXML, path.c_str());
    }
    return names;
}

} // namespace

// A missing status file is written from the built-in document, then bound; KRO copies its IDC and
// NAC names into it, PLM only its NAC names, each for the items both documents hold.
TEST_F(PanelTest, NewStatusMakesBindsAndNamesTheStatusDocument)
{
    const QByteArray builtIn = GetDefaultStatusXML().toLatin1();
    const QStringList builtInIDCs = StatusNames(builtIn, "StatusIDC", "IDCName", 10);
    for (const TPanelType model : {KROA, PLMB}) {
        SCOPED_TRACE(EnumName(model).toStdString());
        const auto panel = NewPanel(model);
        panel->GetPropNACZone(2)->SetPropValue(u"Description", QStringLiteral("Bells"));
        Group(*panel, QStringLiteral("IDC_Zone_3"))->SetPropValue(u"Description", QStringLiteral("Lobby"));
        const QString statusFile = Project.Files().GetStatusFileName(QStringLiteral("P1"));
        QFile::remove(statusFile);

        ASSERT_TRUE(panel->NewStatus(statusFile));
        ASSERT_TRUE(panel->XMLStatus());
        EXPECT_EQ(StatusObject.XMLStatus(), panel->XMLStatus());
        EXPECT_EQ(ReadWholeFile(statusFile), builtIn); // the names are in memory until SaveStatus
        ASSERT_TRUE(panel->SaveStatus()) << panel->GetLastError().toStdString();

        const QByteArray saved = ReadWholeFile(statusFile);
        EXPECT_EQ(StatusNames(saved, "StatusNAC", "NACName", 2),
                  (QStringList{panel->GetNACZone(1, QStringLiteral("Description")), "Bells"}));
        QStringList idcs = StatusNames(saved, "StatusIDC", "IDCName", 10);
        if (IsKRO(model)) {
            EXPECT_EQ(idcs.mid(0, 3), (QStringList{"IDC Zone 1", "IDC Zone 2", "Lobby"}));
            EXPECT_EQ(idcs.mid(3), builtInIDCs.mid(3)); // zones the panel does not have
        } else {
            EXPECT_EQ(idcs, builtInIDCs);
        }
    }
}

// An existing status file is only bound (its values kept); names go to the items it holds, however
// few; a file that cannot be loaded raises and the earlier binding stays.
TEST_F(PanelTest, NewStatusKeepsExistingFilesAndFailsWhole)
{
    const auto panel = NewPanel(KROC);
    const QString statusFile = Project.Files().GetStatusFileName(QStringLiteral("P1"));
    const QByteArray twoZones = "<Status><StatusPanel Version=\"05.10.00\"/><StatusSystem/><StatusNACs/>"
                                "<StatusIDCs><StatusIDC IDCName=\"a\" Alarm=\"Yes\"/><StatusIDC IDCName=\"b\"/>"
                                "</StatusIDCs></Status>";
    WriteWholeFile(statusFile, twoZones);
    ASSERT_TRUE(panel->NewStatus(statusFile));
    EXPECT_EQ(ReadWholeFile(statusFile), twoZones);
    ASSERT_TRUE(panel->SaveStatus());
    const QByteArray saved = ReadWholeFile(statusFile);
    EXPECT_EQ(StatusNames(saved, "StatusIDC", "IDCName", 3), (QStringList{"IDC Zone 1", "IDC Zone 2", "<none>"}));
    EXPECT_EQ(XPathText(saved, "/Status/StatusIDCs/StatusIDC[1]/@Alarm"), QStringLiteral("Yes"));
    EXPECT_EQ(XPathText(saved, "/Status/StatusPanel/@Version"), QStringLiteral("05.10.00"));

    const IXMLStatus bound = panel->XMLStatus();
    const QString broken = Project.Files().GetStatusFileName(QStringLiteral("Broken"));
    for (const QByteArray &content : {QByteArray("<Status><StatusIDCs>"), QByteArray("<Panel/>")}) {
        WriteWholeFile(broken, content);
        EXPECT_THROW(panel->NewStatus(broken), EQeltError);
        EXPECT_EQ(panel->XMLStatus(), bound);
        EXPECT_EQ(StatusObject.XMLStatus(), bound);
        EXPECT_EQ(ReadWholeFile(broken), content);
    }
}

// SaveStatus: True without writing once the file is gone; False with the reason when the write
// fails or no document is bound.
TEST_F(PanelTest, SaveStatusWritesOnlyAnExistingFile)
{
    const auto panel = NewPanel(PLMA);
    EXPECT_FALSE(panel->SaveStatus());
    EXPECT_FALSE(panel->GetLastError().isEmpty());

    const QString statusFile = Project.Files().GetStatusFileName(QStringLiteral("P1"));
    ASSERT_TRUE(panel->NewStatus(statusFile));
    StatusObject.GetStatusNAC(1)->SetPropValue(u"Trouble", QStringLiteral("Yes"));
    const QByteArray before = ReadWholeFile(statusFile);
    {
        const qelttest::TScopedFileSizeLimit full(64);
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(panel->SaveStatus());
        EXPECT_FALSE(panel->GetLastError().isEmpty());
    }
    EXPECT_EQ(ReadWholeFile(statusFile), before);
    ASSERT_TRUE(panel->SaveStatus());
    EXPECT_EQ(XPathText(ReadWholeFile(statusFile), "/Status/StatusNACs/StatusNAC[1]/@Trouble"),
              QStringLiteral("Yes"));

    ASSERT_TRUE(QFile::remove(statusFile));
    EXPECT_TRUE(panel->SaveStatus());
    EXPECT_FALSE(QFileInfo::exists(statusFile));
}

// Each report opener passes its form and the values the family sets; the history report only when
// its file exists.
TEST_F(PanelTest, ReportOpenersPassTheirFormAndValues)
{
    Deps.ProgramProjectName = [] { return QStringLiteral("Current"); };
    struct TExpect
    {
        TReportForm Form;
        QString ProjectName;
        QString FileName;
        bool WaitBox;
        bool Modal;
    };
    for (const TPanelType model : {KROB, PLMC}) {
        SCOPED_TRACE(EnumName(model).toStdString());
        const bool kro = IsKRO(model);
        const auto panel = NewPanel(model);
        Group(*panel, QStringLiteral("PANEL"))->SetPropValue(u"Version", QStringLiteral("4.2"));
        const QString history = Project.Files().GetPanelHistoryFileName(QStringLiteral("P1"));
        QFile::remove(history);
        Reports.Requests.clear();

        panel->ShowHistoryReport(history); // no file: nothing
        WriteWholeFile(history, "<EventHistories/>");
        panel->ShowHistoryReport(history);
        panel->ShowPanelReport(PanelFile());
        panel->ShowStatusReport(QStringLiteral("status.STA"));
        panel->ShowPanelDiffReport(QStringLiteral("P1"));
        panel->ShowRELReport(PanelFile()); // the base's: nothing for these families
        panel->ShowDialerReport(PanelFile());

        const TExpect expected[] = {
            {TReportForm::rfConvHistory, "Current", history, true, false},
            {kro ? TReportForm::rfConvPanel : TReportForm::rfPLMPanel, "Alpha Project", PanelFile(), true, !kro},
            {TReportForm::rfPanelStatus, "Current", "status.STA", !kro, !kro},
            {kro ? TReportForm::rfDiffConvPanel : TReportForm::rfDiffPLMPanel, "Current", "P1", kro, !kro},
        };
        ASSERT_EQ(Reports.Requests.size(), qsizetype(std::size(expected)));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            const TReportRequest &r = Reports.Requests[qsizetype(i)];
            SCOPED_TRACE(i);
            EXPECT_EQ(r.Form, expected[i].Form);
            EXPECT_EQ(r.ProjectName, expected[i].ProjectName);
            EXPECT_EQ(r.FileName, expected[i].FileName);
            EXPECT_EQ(r.WaitBox, expected[i].WaitBox);
            EXPECT_EQ(r.Modal, expected[i].Modal);
        }
        EXPECT_EQ(Reports.Requests[0].PanelVersion, QStringLiteral("4.2"));
        EXPECT_EQ(Reports.Requests[2].NumNAC, kro ? 2 : 4);
        EXPECT_EQ(Reports.Requests[2].NumIDC, kro ? 5 : 10);
        EXPECT_EQ(Reports.Requests[3].PagesFileName,
                  Project.Files().GetQuickReportPanelFileName(QStringLiteral("P1")));
    }
}

// ShowError reaches the attached receiver, with the panel as sender; without one it shows nothing.
TEST_F(PanelTest, ShowErrorGoesToItsReceiverOnly)
{
    const auto panel = MakeConvPanel(KROA, Deps);
    panel->ShowError(QStringLiteral("nobody listens"));
    TPanelBase *sender = nullptr;
    panel->SetOnShowError([&](TPanelBase *s, const QString &t) { sender = s, ShownErrors << t; });
    panel->ShowError(QStringLiteral("shown"));
    EXPECT_EQ(sender, panel.get());
    EXPECT_EQ(ShownErrors, QStringList{"shown"});
}
