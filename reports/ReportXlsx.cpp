// The pages as a workbook (libxlsxwriter): one sheet named after the report, one row per printed line
// of every page in turn, one cell per text of the line, left to right. libxlsxwriter writes to a file
// of its own in a private temporary folder; its bytes are then handed back for the safe write.
#include "reports/ReportExport.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

// A sheet name: at most 31 characters, none of []:*?/\ and not empty.
QByteArray SheetName(const QString &title)
{
    QString name;
    for (const QChar c : title)
        if (!QStringLiteral("[]:*?/\\").contains(c) && c.unicode() >= 0x20)
            name += c;
    name = name.trimmed().left(31);
    return (name.isEmpty() ? QStringLiteral("Report") : name).toUtf8();
}

// A cell holds at most 32,767 characters.
QByteArray CellText(const QString &text)
{
    return text.left(32767).toUtf8();
}

} // namespace

bool ReportToXlsx(const TReportPages &pages, QByteArray &data, QString &error)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        error = QStringLiteral("Cannot make a temporary folder for the workbook: %1").arg(dir.errorString());
        return false;
    }
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("report.xlsx")));
    lxw_workbook *workbook = workbook_new(path.constData());
    if (!workbook) {
        error = QStringLiteral("Cannot start the workbook");
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, SheetName(pages.Title).constData());
    lxw_row_t row = 0;
    for (const TReportPage &page : pages.Pages)
        for (const std::vector<int> &line : page.TextLines()) {
            lxw_col_t col = 0;
            for (int index : line) {
                const QString &text = page.Texts[std::size_t(index)].Text;
                if (sheet && !text.isEmpty())
                    worksheet_write_string(sheet, row, col, CellText(text).constData(), nullptr);
                ++col;
            }
            ++row;
        }
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        error = QStringLiteral("Cannot write the workbook: %1").arg(QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read the workbook back: %1").arg(file.errorString());
        return false;
    }
    data = file.readAll();
    return true;
}
