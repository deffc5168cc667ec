// The dialer-event export dialog: its presenter over a real panel and the export engine, and the form
// driven by keys and clicks under the scripted prompt.
#include "KAVReportFixtures.h"
#include "comm/FakeOneShotTimer.h"
#include "reports/CSVExportModel.h"
#include "reports/DialerExport.h"
#include "reports/forms/CSVExportForm.h"
#include "support/FormDriver.h"
#include "support/ScriptedPrompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace reporttest;
using qelttest::TFormDriver;

namespace {

class CSVExportDialogTest : public KAVReportTest
{
protected:
    void SetUp() override
    {
        KAVReportTest::SetUp();
        fPanel = NewPanel(WXLC, 1);
        ASSERT_TRUE(fPanel);
        ASSERT_TRUE(fPanel->SavePanel());
        fExporter = std::make_unique<TdmExport>(fWorld->Files());
        fExporter->SetKAVPanel(fPanel.get());
        fExporter->FPanelName = PanelFile();
    }
    // The dialog as the command opens it: accounts 1, 3 and 5 may be chosen.
    std::unique_ptr<TCSVExportModel> Model(bool all = false)
    {
        auto m = std::make_unique<TCSVExportModel>(
            TCSVExportModelDeps{fWorld->Files(), fPrompt, *fExporter, {}, fDir.path()}, all);
        for (int n : {1, 3, 5})
            m->SetIPAccountStatus(n, true);
        m->SetExpCSVFileName("Alpha_P1");
        m->Show();
        return m;
    }

    TScriptedPrompt fPrompt;
    QTemporaryDir fDir;
    std::unique_ptr<TKAVPanel> fPanel;
    std::unique_ptr<TdmExport> fExporter;
};

} // namespace

TEST_F(CSVExportDialogTest, ButtonsAndKeysMakeTheAccountListAndTheName)
{
    auto model = Model();
    TFormCSVExport form(*model);
    form.show();
    TFormDriver d(form);
    auto &edit = d.Find<QLineEdit>("edIPaccounts");
    auto &name = d.Find<QLabel>("lblExportFileName");
    EXPECT_EQ(name.text(), "Alpha_P1.CSV");
    EXPECT_FALSE(d.Find<QToolButton>("tbtn2").isEnabled());
    EXPECT_EQ(form.windowTitle(), "Export Dialer Events (CSV file)");
    EXPECT_EQ(form.height(), 364);

    d.Click("tbtn1");
    d.Click("tbtn3");
    EXPECT_EQ(edit.text(), "1,3");
    EXPECT_EQ(name.text(), "Alpha_P1_13.CSV");
    d.Key("edIPaccounts", Qt::Key_End);
    for (Qt::Key k : {Qt::Key_2, Qt::Key_3, Qt::Key_A, Qt::Key_Comma, Qt::Key_5}) // 2 not offered, 3 there already
        d.Key("edIPaccounts", k);
    EXPECT_EQ(edit.text(), "1,3,5");
    EXPECT_EQ(name.text(), "Alpha_P1_135.CSV");
    EXPECT_TRUE(d.Find<QToolButton>("tbtn5").isChecked());
    d.Key("edIPaccounts", Qt::Key_Backspace); // "1,3," left: the buttons follow the text
    EXPECT_EQ(edit.text(), "1,3");
    EXPECT_FALSE(d.Find<QToolButton>("tbtn5").isChecked());
    d.Click("tbtn1");
    d.Click("tbtn3");
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(name.text(), "Alpha_P1_.CSV");
    d.Key("edIPaccounts", Qt::Key_Comma); // no comma in an empty edit
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(edit.contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(CSVExportDialogTest, ChecksQuestionsAndResultsOfTheExport)
{
    auto model = Model();
    // No account, then no folder.
    EXPECT_FALSE(model->Export());
    model->ToggleAccount(3, true);
    model->SetFolder("   ");
    EXPECT_FALSE(model->Export());
    EXPECT_EQ(fPrompt.Errors, (QStringList{"Please select Vorndal IP account.", "Please enter valid file path."}));

    // A missing folder: No stops (nothing made), Yes makes it and exports.
    const QString folder = fDir.filePath("out");
    model->SetFolder(folder);
    fPrompt.Answers.push_back(TPromptAnswer::paNo);
    EXPECT_FALSE(model->Export());
    EXPECT_FALSE(QFileInfo::exists(folder));
    fPrompt.Answers.push_back(TPromptAnswer::paYes);
    EXPECT_TRUE(model->Export());
    EXPECT_EQ(fPrompt.Asked.value(0), "Directory does not exists!  Create directory?");
    EXPECT_EQ(fPrompt.Informed.value(0), "Alpha_P1_3.CSV Dialer events exported!");
    const QString file = folder + "/Alpha_P1_3.CSV";
    EXPECT_TRUE(QFileInfo(file).size() > 0);

    // An existing file: No leaves it alone.
    QFile::resize(file, 3);
    fPrompt.Answers.push_back(TPromptAnswer::paNo);
    EXPECT_FALSE(model->Export());
    EXPECT_EQ(fPrompt.Asked.last(), "Overwrite existing export file Alpha_P1_3.CSV?");
    EXPECT_EQ(QFileInfo(file).size(), 3);

    // Held by another program: the in-use message, the dialog stays open.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    fPrompt.Answers.push_back(TPromptAnswer::paYes);
    EXPECT_FALSE(model->Export());
    ::close(fd);
    EXPECT_EQ(fPrompt.Errors.last(), file + " file is already in use.\r\nPlease close and try again.");
    EXPECT_EQ(QFileInfo(file).size(), 3);
}

TEST_F(CSVExportDialogTest, PathsOf260CharactersAreRefused)
{
    auto model = Model(true);
    EXPECT_EQ(model->FileName(), "Alpha_P1_All_System_Events.CSV");
    EXPECT_EQ(model->Caption(), "Export All System Events (CSV file)");
    EXPECT_EQ(model->Height(), 265);
    EXPECT_FALSE(model->AccountPanelVisible());
    EXPECT_TRUE(model->ExportEnabled()); // whatever accounts were flagged
    // The IP mode without an account that may be chosen: nothing to export.
    TCSVExportModel none({fWorld->Files(), fPrompt, *fExporter, {}, fDir.path()}, false);
    none.Show();
    EXPECT_FALSE(none.ExportEnabled());
    EXPECT_FALSE(none.AccountEditEnabled());
    for (const int length : {260, 259}) {
        SCOPED_TRACE(length);
        // folder + "/" + the name is length characters long.
        const int fill = length - int(fDir.path().size()) - 2 - int(model->FileName().size());
        const QString folder = fDir.filePath(QString(fill, QLatin1Char(length == 260 ? 'a' : 'b')));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ((folder + "/" + model->FileName()).size(), length);
        model->SetFolder(folder);
        const qsizetype notices = fPrompt.Informed.size();
        EXPECT_EQ(model->Export(), length == 259);
        EXPECT_EQ(QFileInfo::exists(folder + "/" + model->FileName()), length == 259);
        if (length == 260) {
            EXPECT_EQ(fPrompt.Informed.value(notices),
                      "You have exceeded the Maximum Path Length Limitation of 260.");
        }
    }
}

// A successful export shows 50, and only after the pause 100, the notice and the end; a pause taken
// away while it runs (the dialog closing) ends at once, so the notice of a written file still shows.
TEST_F(CSVExportDialogTest, ProgressStopsAt50ForThePauseBeforeItsNoticeAndEnd)
{
    const QString notice = "Alpha_P1_All_System_Events.CSV All System Events exported!";
    for (const bool takenAway : {false, true}) {
        SCOPED_TRACE(takenAway);
        fPrompt.Informed.clear();
        auto model = Model(true);
        model->SetFolder(fDir.path());
        TFakeOneShotTimer pause;
        model->SetPause(&pause);
        QList<int> steps;
        int finished = 0;
        model->OnChange = [&] { steps << model->Progress(); };
        model->OnFinished = [&] { ++finished; };
        if (takenAway)
            fPrompt.Answers.push_back(TPromptAnswer::paYes); // the file of the round before is overwritten
        ASSERT_TRUE(model->Export());
        EXPECT_EQ(model->Progress(), 50);
        EXPECT_EQ(pause.LastInterval(), TCSVExportModel::kProgressPause);
        pause.Advance(TCSVExportModel::kProgressPause - 1);
        EXPECT_TRUE(fPrompt.Informed.isEmpty());
        EXPECT_EQ(finished, 0);
        if (takenAway)
            model->SetPause(nullptr);
        else
            pause.Advance(1);
        EXPECT_EQ(steps, (QList<int>{50, 100}));
        EXPECT_EQ(fPrompt.Informed, QStringList{notice});
        EXPECT_EQ(finished, 1);
        pause.Advance(1000);
        EXPECT_EQ(finished, 1) << "the pause ends once";
    }
}

TEST_F(CSVExportDialogTest, TheDialogClosesWhenTheProgressHasReached100)
{
    auto model = Model(true);
    model->SetFolder(fDir.path());
    TFormCSVExport form(*model);
    form.show();
    TFormDriver d(form);
    QSignalSpy accepted(&form, &QDialog::accepted);
    d.Click("BitBtnExport");
    EXPECT_EQ(d.Find<QProgressBar>("ProgressBar").value(), 50);
    EXPECT_TRUE(form.isVisible());
    ASSERT_TRUE(accepted.wait(5000));
    EXPECT_EQ(d.Find<QProgressBar>("ProgressBar").value(), 100);
    EXPECT_EQ(fPrompt.Informed, QStringList{"Alpha_P1_All_System_Events.CSV All System Events exported!"});
}
