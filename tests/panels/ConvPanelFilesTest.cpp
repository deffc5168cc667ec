// Opening, saving and renaming the files of both conventional families, on a real disk: bad files,
// the save stamp, the ".ORG" copy, a full disk, and renames that keep unsaved edits and move
// nothing when refused.
#include "PanelFixture.h"

#include "foundation/XMLTemplates.h"
#include "support/ScopedValue.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>

using qelttest::ReadWholeFile;
using qelttest::WriteWholeFile;

namespace {

const QString kMissing = QStringLiteral(" File does not exist!");
const QString kCannotParse = QStringLiteral("Cannot parse data");

} // namespace

// A missing, malformed or wrong-root file: the two texts, False, nothing written, and the document
// open before stays. The PLM series also shows the text, or the loader's message.
TEST_F(PanelTest, BadPanelFilesAreRefusedWithTheirTexts)
{
    struct TRow
    {
        const char *Case;
        QByteArray Content; // empty: no file at all
        QString Error;
    };
    const TRow rows[] = {
        {"missing", {}, kMissing},
        {"malformed", "<Panel Model=\"KROA\"><Contact", kCannotParse},
        {"wrong root", "<Status><StatusPanel/></Status>", kCannotParse},
        {"empty", " ", kCannotParse},
    };
    for (const TPanelType model : {KROA, PLMA}) {
        const auto panel = NewPanel(model, QStringLiteral("Good"));
        const QByteArray open = DocumentBytes(*panel);
        for (const TRow &row : rows) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(EnumName(model), row.Case).toStdString());
            const QString file = PanelFile(QStringLiteral("Bad"));
            QFile::remove(file);
            if (!row.Content.isEmpty())
                WriteWholeFile(file, row.Content);
            Prompt.Errors.clear();

            EXPECT_FALSE(panel->OpenPanel(file));
            EXPECT_EQ(panel->GetLastError(), row.Error);
            EXPECT_EQ(DocumentBytes(*panel), open);
            EXPECT_EQ(QFileInfo::exists(file), !row.Content.isEmpty());
            if (!row.Content.isEmpty()) {
                EXPECT_EQ(ReadWholeFile(file), row.Content);
            }
            if (IsKRO(model)) {
                EXPECT_TRUE(Prompt.Errors.isEmpty());
            } else {
                ASSERT_EQ(Prompt.Errors.size(), 1);
                if (row.Content.isEmpty()) {
                    EXPECT_EQ(Prompt.Errors.front(), kMissing);
                } else {
                    EXPECT_NE(Prompt.Errors.front(), kCannotParse); // the loader's own message
                }
            }
        }
    }
}

// SavePanel stamps LastModified as a day number with "." whatever the locale, under the document's
// own name; SavePanelAs writes another file and the next SavePanel writes the panel file again.
TEST_F(PanelTest, SaveStampsAndSaveAsKeepsTheDocumentsName)
{
    const qelttest::TScopedDefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    for (const TPanelType model : {KROB, PLMB}) {
        SCOPED_TRACE(EnumName(model).toStdString());
        const auto panel = NewPanel(model);
        const QString org = Project.Files().GetOrigPanelFileName(QStringLiteral("P1"));
        panel->PropPanelContact()->SetCity(QStringLiteral("Before read"));
        ASSERT_TRUE(panel->SavePanelAs(org)) << panel->GetLastError().toStdString();
        panel->PropPanelContact()->SetCity(QStringLiteral("After read"));
        ASSERT_TRUE(panel->SavePanel()) << panel->GetLastError().toStdString();

        const QByteArray copy = ReadWholeFile(org);
        const QByteArray saved = ReadWholeFile(PanelFile());
        EXPECT_EQ(XPathText(copy, "/Panel/Contact/@City"), QStringLiteral("Before read"));
        EXPECT_EQ(XPathText(saved, "/Panel/Contact/@City"), QStringLiteral("After read"));
        EXPECT_EQ(XPathText(saved, "/Panel/@LastModified"), DayNumberText(FixedNow()));
        EXPECT_TRUE(XPathText(saved, "/Panel/@LastModified").contains(QLatin1Char('.')));
        EXPECT_EQ(XPathText(saved, "/Panel/@PanelName"), QStringLiteral("description"));
    }
}

// A write the disk refuses: False with the reason, and the panel file as it was.
TEST_F(PanelTest, AFailedSaveReturnsFalseAndKeepsTheOldFile)
{
    for (const TPanelType model : {KROC, PLMC}) {
        SCOPED_TRACE(EnumName(model).toStdString());
        const auto panel = NewPanel(model);
        const QByteArray before = ReadWholeFile(PanelFile());
        panel->PropPanelContact()->SetCity(QStringLiteral("Lost?"));
        {
            const qelttest::TScopedFileSizeLimit full(512);
            ASSERT_TRUE(full.Active());
            EXPECT_FALSE(panel->SavePanel());
            EXPECT_FALSE(panel->GetLastError().isEmpty());
            EXPECT_FALSE(panel->SavePanelAs(Project.Files().GetOrigPanelFileName(QStringLiteral("P1"))));
        }
        EXPECT_EQ(ReadWholeFile(PanelFile()), before);
        EXPECT_FALSE(QFileInfo::exists(Project.Files().GetOrigPanelFileName(QStringLiteral("P1"))));
        EXPECT_TRUE(panel->SavePanel()); // the edit is still there to be saved
        EXPECT_EQ(XPathText(ReadWholeFile(PanelFile()), "/Panel/Contact/@City"), QStringLiteral("Lost?"));
    }
    // Without a document there is nothing to save.
    for (const TPanelType model : {KROA, PLMA}) {
        const auto panel = MakeConvPanel(model, Deps);
        EXPECT_FALSE(panel->SavePanel());
        EXPECT_FALSE(panel->SavePanelAs(PanelFile(QStringLiteral("X"))));
        EXPECT_FALSE(panel->GetLastError().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(PanelFile(QStringLiteral("X"))));
    }
}

// Renaming saves first (an unsaved edit survives), moves the ".XML" and ".HST" files, reloads the
// document and writes the new name into it, with the PANEL group's update handler detached.
TEST_F(PanelTest, RenameKeepsUnsavedEditsAndMovesPanelAndHistory)
{
    for (const TPanelType model : {KROA, PLMA}) {
        SCOPED_TRACE(EnumName(model).toStdString());
        const QString oldName = QStringLiteral("Old%1").arg(EnumName(model));
        const QString newName = QStringLiteral("New%1").arg(EnumName(model));
        const auto panel = NewPanel(model, oldName);
        const QString oldHistory = Project.Files().GetPanelHistoryFileName(oldName);
        WriteWholeFile(oldHistory, "<EventHistories/>");
        int panelUpdates = 0;
        Group(*panel, QStringLiteral("PANEL"))->OnUpdate = [&](TPropBase *, const QString &) {
            return ++panelUpdates, true;
        };
        panel->PropPanelContact()->SetCity(QStringLiteral("Unsaved"));

        ASSERT_TRUE(panel->RenamePanel(oldName, newName)) << panel->GetLastError().toStdString();
        EXPECT_FALSE(QFileInfo::exists(PanelFile(oldName)));
        EXPECT_FALSE(QFileInfo::exists(oldHistory));
        EXPECT_EQ(ReadWholeFile(Project.Files().GetPanelHistoryFileName(newName)),
                  QByteArray("<EventHistories/>"));
        EXPECT_EQ(XPathText(ReadWholeFile(PanelFile(newName)), "/Panel/Contact/@City"), QStringLiteral("Unsaved"));
        EXPECT_EQ(panel->PanelName(), newName);
        EXPECT_EQ(XPathText(DocumentBytes(*panel), "/Panel/@PanelName"), newName);
        EXPECT_EQ(panelUpdates, 0);
        EXPECT_TRUE(ShownErrors.isEmpty());

        // The panel goes on with the moved file.
        ASSERT_TRUE(panel->SavePanel());
        EXPECT_EQ(XPathText(ReadWholeFile(PanelFile(newName)), "/Panel/@PanelName"), newName);
        EXPECT_FALSE(QFileInfo::exists(PanelFile(oldName)));
        Group(*panel, QStringLiteral("PANEL"))->SetPropValue(u"Version", QStringLiteral("9"));
        EXPECT_EQ(panelUpdates, 1);
    }
}

// A taken name, a name that is no panel name, or a save that fails: False, and nothing moved.
TEST_F(PanelTest, RefusedRenamesMoveNothing)
{
    struct TRow
    {
        const char *Case;
        QString NewName;
        QString Shown; // the text through ShowError; empty: none
        bool DiskFull;
    };
    const TRow rows[] = {
        {"taken", QStringLiteral("Taken"), QStringLiteral("Panel name must be unique"), false},
        {"path", QStringLiteral("../Escape"), QStringLiteral("?"), false},
        {"save fails", QStringLiteral("Free"), QString(), true},
    };
    for (const TPanelType model : {KROB, PLMB}) {
        WriteNewPanel(model, QStringLiteral("Taken"));
        for (const TRow &row : rows) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(EnumName(model), row.Case).toStdString());
            const auto panel = NewPanel(model, QStringLiteral("P1"));
            WriteWholeFile(Project.Files().GetPanelHistoryFileName(QStringLiteral("P1")), "history");
            const QByteArray takenBefore = ReadWholeFile(PanelFile(QStringLiteral("Taken")));
            const QByteArray before = ReadWholeFile(PanelFile());
            panel->PropPanelContact()->SetCity(QStringLiteral("Edited"));
            ShownErrors.clear();
            {
                std::unique_ptr<qelttest::TScopedFileSizeLimit> full;
                if (row.DiskFull)
                    full = std::make_unique<qelttest::TScopedFileSizeLimit>(512);
                EXPECT_FALSE(panel->RenamePanel(QStringLiteral("P1"), row.NewName));
            }
            EXPECT_EQ(ReadWholeFile(PanelFile()), before);
            EXPECT_EQ(ReadWholeFile(Project.Files().GetPanelHistoryFileName(QStringLiteral("P1"))),
                      QByteArray("history"));
            EXPECT_EQ(ReadWholeFile(PanelFile(QStringLiteral("Taken"))), takenBefore);
            EXPECT_FALSE(QFileInfo::exists(Project.Folder() + QStringLiteral("Free.XML")));
            EXPECT_FALSE(QFileInfo::exists(Project.DataPath() + QStringLiteral("/Projects/Alpha/Escape.XML")));
            if (row.Shown.isEmpty()) {
                EXPECT_TRUE(ShownErrors.isEmpty());
            } else {
                ASSERT_EQ(ShownErrors.size(), 1);
                if (row.Shown != QStringLiteral("?")) {
                    EXPECT_EQ(ShownErrors.front(), row.Shown);
                }
                EXPECT_EQ(panel->GetLastError(), ShownErrors.front());
            }
            EXPECT_EQ(panel->PanelName(), QStringLiteral("description"));
        }
    }
}
