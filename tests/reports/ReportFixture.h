#pragma once
// The report tests' fixture: a data folder of the test's own with its installation key and the report
// transforms written as start-up writes them, the report host with the system reports registered over
// windows that record what they are asked, a fixed clock, and the external readers of the exports
// (pdfinfo, pdftotext, pdftoppm from poppler-utils; python3 with openpyxl).
#include "file_formats/ClientDataSet.h"
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/XMLTemplates.h"
#include "reports/ReportRegistry.h"
#include "support/WaitFor.h"
#include "reports/ReportForms.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace reporttest {

// Records the window side's calls in order: "box TITLE", "close" (only when a box was there),
// "hourglass on", "hourglass off", "preview", "refused TEXT".
class TRecordingWindows final : public TReportWindows
{
public:
    void ShowWaitingBox(const QString &Title) override
    {
        Events << QStringLiteral("box ") + Title;
        fBox = true;
    }
    void CloseWaitingBox() override
    {
        if (fBox)
            Events << QStringLiteral("close");
        fBox = false;
    }
    bool WaitingBoxExists() const override { return fBox; }
    void SetHourglass(bool On) override
    {
        Events << (On ? QStringLiteral("hourglass on") : QStringLiteral("hourglass off"));
    }
    void Preview(const TReportPages &Pages) override
    {
        Events << QStringLiteral("preview");
        Previewed.push_back(Pages);
    }
    void ShowRefusal(const QString &Text) override { Events << QStringLiteral("refused ") + Text; }

    QStringList Events;
    std::vector<TReportPages> Previewed;

private:
    bool fBox = false;
};

inline QDateTime FixedNow()
{
    return QDateTime(QDate(2024, 3, 1), QTime(9, 30));
}

// The system's python, which the Debian package python3-openpyxl serves (not one a user put first).
inline QString Python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

inline bool HaveTool(const char *name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// The standard output of a program run to its end; a failure to run or a non-zero exit fails the test.
inline QByteArray RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

inline int PdfPageCount(const QString &pdf)
{
    const QByteArray info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    for (const QByteArray &line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

inline QString PdfText(const QString &pdf)
{
    return QString::fromUtf8(
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

// The cells of the workbook's first sheet, row by row, cells joined by TAB.
inline QStringList XlsxRows(const QString &xlsx)
{
    const QString script = QStringLiteral("import openpyxl,sys\n"
                                          "wb=openpyxl.load_workbook(sys.argv[1])\n"
                                          "print(len(wb.worksheets))\n"
                                          "for r in wb.worksheets[0].iter_rows(values_only=True):\n"
                                          "    print('\\t'.join('' if c is None else str(c) for c in r))\n");
    const QString out = QString::fromUtf8(RunTool(Python(), {QStringLiteral("-c"), script, xlsx}));
    QStringList rows = out.split(QLatin1Char('\n'));
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    // openpyxl pads every row with empty cells to the sheet's widest row.
    for (QString &row : rows)
        while (row.endsWith(QLatin1Char('\t')))
            row.chop(1);
    return rows;
}

inline bool HaveOpenpyxl()
{
    QProcess p;
    p.start(Python(), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    return p.waitForFinished(kGuardMs) && p.exitCode() == 0;
}

class ReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        InitCrypto(fDir.path());
        QString error;
        ASSERT_TRUE(WriteTransformFiles(fFiles, DateTimeToDosDateTime(QDateTime::currentDateTime()), error))
            << error.toStdString();
        RegisterReportForms(fRegistry);
    }
    void TearDown() override { FreeCrypto(); }

    QString Path(const QString &name) const { return fDir.filePath(name); }

    QTemporaryDir fDir;
    TKAVFiles fFiles{fDir.path()};
    TRecordingWindows fWindows;
    TReportRegistry fRegistry{fWindows, TReportContext{fFiles, nullptr, [] { return FixedNow(); }}};
};

} // namespace reporttest
