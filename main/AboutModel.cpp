/*
 * Prepares the texts of the about box and keeps whether its compatibility table is unfolded. The
 * constructor builds the version and program name once; captions are translated anew at each call.
 * Fold and Toggle change the state first and then call OnChange, so a listener that reads
 * ButtonCaption or Height gets the new values.
 */
#include "main/AboutModel.h"

#include "foundation/StringResource.h"

#include <QFileInfo>

namespace {

constexpr int kVersionFields = 3;
constexpr int kMaxField = 99;

// clang-format off
constexpr const char *kTable[TAboutModel::Rows][TAboutModel::Columns] = {
    {"", "3.0", "1.2"},
    {"4.4x", "4.4x", " 4.3x, 4.2x, 4.1x, 4.0x"},
    {"4.3x", "4.3x", " 4.2x, 4.1x, 4.0x"},
    {"4.2x", "4.2x", " 4.1x, 4.0x, 2.3x, 2.2, 2.1, 2.0"},
    {"4.1x", "4.1x", " 4.0x, 2.3x, 2.2, 2.1, 2.0"},
    {"4.0", "4.0x", " 2.3x, 2.2, 2.1, 2.0"},
    {"3.5", "2.3x", " 2.2, 2.1, 2.0, 1.2"},
    {"3.4", "2.2", " 2.1, 2.0, 1.2"},
    {"3.32", "2.1", " 2.0, 1.2"},
    {"3.31", "2.1", " 2.0, 1.2"},
    {"3.2", "2.0", " 1.2"},
    {"3.1", "1.2", " --"},
};
// clang-format on

QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // every text here is marked QELT_TR_NOOP
}

} // namespace

TAboutModel::TAboutModel(const QString &aFileVersion, const QString &aProgramFile)
{
    fVersion = aFileVersion.isEmpty() ? QStringLiteral("Version 1.0.0.0")
                                      : Tr(QELT_TR_NOOP("Version: ")) + VersionNumber(aFileVersion);
    QString name = QFileInfo(aProgramFile).fileName();
    // The first ".exe" is cut wherever it stands in the name, in any letter case.
    const int exe = name.indexOf(QStringLiteral(".exe"), 0, Qt::CaseInsensitive);
    if (exe >= 0)
        name.remove(exe, 4);
    fProgramName = Tr(QELT_TR_NOOP("Program Name: ")) + name;
}

QString TAboutModel::VersionNumber(const QString &aFileVersion)
{
    const QStringList fields = aFileVersion.split(QLatin1Char('.'));
    QString text;
    for (int i = 0; i < kVersionFields; ++i) {
        // The bounds keep each field at two digits, so text is 8 characters long here and the
        // fixed positions below hold.
        const int value = i < fields.size() ? qBound(0, fields[i].trimmed().toInt(), kMaxField) : 0;
        if (i > 0)
            text += QLatin1Char('.');
        text += QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }
    // Character positions count from 1: "0.00" at 5 leaves 4 characters, ".00" at 6 leaves 5.
    if (text.indexOf(QStringLiteral("0.00")) == 4)
        text.truncate(4);
    if (text.indexOf(QStringLiteral(".00")) == 5)
        text.truncate(5);
    if (text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    return text;
}

QString TAboutModel::Caption()
{
    return Tr(QELT_TR_NOOP("About"));
}

QString TAboutModel::ProductTitle()
{
    return Tr(QELT_TR_NOOP("QELT Configuration Utility"));
}

QString TAboutModel::Cell(int aRow, int aColumn)
{
    // Rows count from 1, so row 0 and anything outside the table give an empty string.
    if (aRow < 1 || aRow > Rows || aColumn < 0 || aColumn >= Columns)
        return {};
    return QString::fromLatin1(kTable[aRow - 1][aColumn]);
}

QString TAboutModel::HeaderTOLCVersions()
{
    return Tr(QELT_TR_NOOP("TOLC Versions"));
}

QString TAboutModel::HeaderCompatibleFirmware()
{
    return Tr(QELT_TR_NOOP("Compatible Firmware Versions"));
}

QString TAboutModel::WidestFirmwareText()
{
    // Repeats the last column of the "4.2x" row; a longer text added to kTable must be copied here
    // too.
    return QStringLiteral(" 4.1x, 4.0x, 2.3x, 2.2, 2.1, 2.0");
}

QString TAboutModel::ButtonCaption() const
{
    return fExpanded ? Tr(QELT_TR_NOOP("Hide Product Compatibility"))
                     : Tr(QELT_TR_NOOP("Show Product Compatibility"));
}

void TAboutModel::Changed()
{
    if (OnChange)
        OnChange();
}

void TAboutModel::Fold()
{
    // Listeners are told even when the box was folded already.
    fExpanded = false;
    Changed();
}

void TAboutModel::Toggle()
{
    fExpanded = !fExpanded;
    Changed();
}
