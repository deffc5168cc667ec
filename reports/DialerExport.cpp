/*
 * Turns a panel document into the lines of a dialer-event CSV file. ExportToCSV opens the
 * document, nests its lists into parent and child data sets, and gathers the options of one export
 * in a TRun. BuildFile then walks the loops' devices and the three panel-event lists, and each
 * accepted row is appended to TRun::Out through WriteLine. The target is touched only after the
 * whole content has been built, so an error while reading or building leaves an existing file as
 * it was.
 */
#include "reports/DialerExport.h"

#include "devices/EventNotification.h"
#include "devices/InternalPoints.h"
#include "devices/PropDevice.h"
#include "file_formats/KAVConversions.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"
#include "foundation/SafeWrite.h"
#include "panels/KAVPanel.h"
#include "reports/DialerRules.h"
#include "reports/ReportDataSets.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Written unquoted, so no title may hold a quote, a comma or a semicolon. The order must match the
// nine columns that ExportDevices and ExportPanelEvents pass to WriteLine.
const char *const kHeader[] = {"Contact ID Event Code", "Label",
                               "Description",           "Vorndal State",
                               "Group/Partition ID",    "Group/Partition Label",
                               "Zone/User ID",          "Zone/User Label",
                               "Language Code"};

const QString kRoot = QStringLiteral("Panel");

// The panel-event passes: parent list, its events, the kind word of the label, the parent's name field
// and the field of the zone part.
struct TPanelPass
{
    const char *List;
    const char *Events;
    const char *Kind;
    const char *NameField;
    const char *NumberField; // none: the system event's internal point number
};
// The order here is the order of the passes in the file. The null NumberField is what marks the
// system events, whose zone comes from their ID instead of a number field.
constexpr TPanelPass kPanelPasses[] = {
    {"SystemEvent", "SysEvent", "System Event", "Name", nullptr},
    {"Zone", "ZoneEvent", "Zone", "ZoneName", "Number"},
    {"Correlation", "CorrEvent", "Correlation", "Description", "Number"},
};

// State of a Contact ID code; empty for a code outside the table.
QString StateOfCode(const QString &cid, bool device)
{
    // Text that is no number gives an empty state, as an unlisted code does; the callers turn both
    // into "Trouble" through OrTrouble.
    bool ok = false;
    const int code = cid.trimmed().toInt(&ok);
    if (!ok)
        return {};
    if (code >= 110 && code <= 116)
        return QStringLiteral("Alarm");
    switch (code) {
    case 0: return device ? QString() : QStringLiteral("Trouble");
    // The same code means different things by source: 162 is "Alarm" for a device, but for a panel
    // event it stays empty and ends as "Trouble".
    case 162: return device ? QStringLiteral("Alarm") : QString();
    case 140: return QStringLiteral("Monitor");
    case 200: return QStringLiteral("Supervisory");
    case 373: return QStringLiteral("Trouble");
    default: return {};
    }
}

// The states the event name decides; empty for "Active" and "Active3" (decided by codes).
QString StateOfName(const QString &name)
{
    // The comparison is exact and case-sensitive, so callers pass the trimmed name. A name that is
    // neither listed here nor one of the two active ones counts as "Trouble".
    static const QStringList kMonitor{QStringLiteral("Alarm Verify"), QStringLiteral("Maintenance Alert"),
                                      QStringLiteral("Pre Alarm"), QStringLiteral("Test")};
    if (name == QLatin1String("Active") || name == QLatin1String("Active3"))
        return {};
    return kMonitor.contains(name) ? QStringLiteral("Monitor") : QStringLiteral("Trouble");
}

QString OrTrouble(const QString &state)
{
    return state.isEmpty() ? QStringLiteral("Trouble") : state;
}

} // namespace

// What one export carries through its passes. ExportToCSV fills the options and Points, BuildFile
// fills Facts before the first row, and Out grows line by line.
struct TdmExport::TRun
{
    QString Separator;
    bool AllEvents = false;
    QString Accounts; // the chosen account digits
    dialer::TPanelFacts Facts;
    IXMLInternalPoints Points;
    QByteArray Out;
};

TdmExport::TdmExport(TKAVFiles &aFiles) : fFiles(aFiles) {}

QString TdmExport::ColumnSeparator(TLanguage aLanguage)
{
    return aLanguage == EN_US ? QStringLiteral(",") : QStringLiteral(";");
}

bool TdmExport::IsFileInUse(const QString &FileName)
{
    // A file that cannot be opened, such as one that does not exist yet, counts as not in use; the
    // later write then reports any real problem. O_NONBLOCK keeps the open from waiting on a
    // special file such as a pipe.
    const QByteArray path = QFile::encodeName(FileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // The lock is tried without waiting, and failing to get it means held. flock is advisory, so
    // only programs that take such a lock themselves are noticed.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!held)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return held;
}

QString TdmExport::QuoteField(const QString &Text, const QString &Separator)
{
    QString text = Text;
    // Tested before the quotes are doubled and kept for the enclosing step: Pump "A" becomes "Pump
    // ""A""".
    const bool quote = text.contains(QLatin1Char('"'));
    if (quote)
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
    // A comma encloses the field even when the separator is a semicolon.
    if (quote || text.contains(QLatin1Char(',')) || text.contains(Separator))
        return QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

bool TdmExport::ExportToCSV(const QString &FileName, const QString &IPAccounts, bool AllSystemEvents)
{
    // Both results are reset first, so LastError and FailedInUse speak of this call only.
    fError.clear();
    fInUse = false;
    // Errors raised inside, such as the EQeltError of DeviceActiveState, end here as a false
    // result with their text in fError.
    return FalseOnError(fError, [&] {
        TReportData data;
        if (fPanelDocument.isEmpty())
            data.OpenFile(kRoot, fFiles.KAVPanelTransformFile(), FPanelName);
        else
            data.OpenXML(kRoot, fFiles.KAVPanelTransformFile(), fPanelDocument, FPanelName);
        // Parents are nested before their children: the loops first, then the devices in a loop,
        // then the events of a device. The walks below rely on each child set holding just the
        // rows of its parent's current record.
        for (const char *list : {"Loop", "SystemEvent", "Zone", "Correlation"})
            data.Nest(QString::fromLatin1(list), kRoot, QString::fromLatin1(list));
        for (const char *list : {"Detector", "Module"})
            data.Nest(QString::fromLatin1(list), QStringLiteral("Loop"), QString::fromLatin1(list));
        // These sets are named DetectorEvent and ModuleEvent, the names ExportDevices composes
        // from the list name.
        for (const char *parent : {"Detector", "Module"})
            data.Nest(QString::fromLatin1(parent) + QStringLiteral("Event"), QString::fromLatin1(parent),
                      QStringLiteral("Event"));
        for (const TPanelPass &pass : kPanelPasses)
            data.Nest(QString::fromLatin1(pass.Events), QString::fromLatin1(pass.List), QStringLiteral("Event"));

        TRun run;
        // An empty Language function falls back to English and so to the comma.
        run.Separator = ColumnSeparator(Language ? Language() : EN_US);
        run.AllEvents = AllSystemEvents;
        // Commas and spaces are dropped, leaving one character per account: "1, 3" becomes "13".
        // PassesAccounts compares character by character, so an account must be a single digit.
        for (const QChar c : IPAccounts)
            if (c != QLatin1Char(',') && c != QLatin1Char(' '))
                run.Accounts += c;
        run.Points = LoadInternalPoints(fFiles.InternalPoints_LookupFile());
        // Built completely before the target is checked or written.
        const QByteArray content = BuildFile(data, run);

        if (IsFileInUse(FileName)) {
            fInUse = true;
            fError = QStringLiteral("%1 is in use").arg(FileName);
            return false;
        }
        return SafeWriteFile(FileName, content, fError);
    });
}

QByteArray TdmExport::BuildFile(TReportData &aData, TRun &aRun)
{
    // FKAVPanel may be null here; the model then comes from the document. A panel is required only
    // once DeviceActiveState is reached.
    aRun.Facts = dialer::ReadPanelFacts(aData.Get(kRoot), FKAVPanel);

    QStringList header;
    for (const char *h : kHeader)
        header << QString::fromLatin1(h);
    WriteLine(aRun, header);

    // Only the loops the panel has, and only those the document holds.
    TClientDataSet &loops = aData.Get(QStringLiteral("Loop"));
    // Counts records, not their Num: with two loops in the facts and four in the document, the
    // first two records are exported.
    int loop = 0;
    for (loops.First(); !loops.Eof() && loop < aRun.Facts.Loops; loops.Next(), ++loop) {
        const QString num = loops.AsString(QStringLiteral("Num"));
        ExportDevices(aData, aRun, num, true);
        ExportDevices(aData, aRun, num, false);
    }
    for (int kind = 0; kind < int(std::size(kPanelPasses)); ++kind)
        ExportPanelEvents(aData, aRun, kind);
    return aRun.Out;
}

void TdmExport::WriteLine(TRun &aRun, const QStringList &aColumns)
{
    // Columns are joined as they stand, so a text that may hold the separator must have passed
    // QuoteField before.
    aRun.Out += aColumns.join(aRun.Separator).toLatin1();
    aRun.Out += "\r\n";
}

bool TdmExport::PassesAccounts(TRun &aRun, const QString &aIPAccount, const QString &aWhere) const
{
    // Decided before the mask is read, so in this mode a row with an unreadable mask is still
    // written.
    if (aRun.AllEvents)
        return true;
    bool ok = false;
    // The mask must fit one byte, 0 to 255, for the cast below. Anything else, empty text
    // included, costs only this row and leaves a warning.
    const uint mask = aIPAccount.trimmed().toUInt(&ok);
    if (!ok || mask > 255) {
        qWarning().noquote() << QStringLiteral("Dialer export: %1 has the IP account mask \"%2\"; row left out")
                                    .arg(aWhere, aIPAccount);
        return false;
    }
    const QString accounts = KAVConversions::IPAccountByteToStr(std::uint8_t(mask));
    // One shared account is enough: with "13" chosen, a row routed to account 3 passes. With no
    // account chosen no row passes.
    for (const QChar c : aRun.Accounts)
        if (accounts.contains(c))
            return true;
    return false;
}

QString TdmExport::DeviceActiveState(TRun &, int aLoop, int aAddress, bool aActive3)
{
    if (!FKAVPanel)
        throw EQeltError(QStringLiteral("The dialer export has no panel"));
    TPropDevice *device = FKAVPanel->GetDeviceByAddr(aLoop, aAddress);
    if (!device)
        throw EQeltError(
            QStringLiteral("The panel has no device at loop %1, address %2").arg(aLoop).arg(aAddress));
    // The state follows the type of the device in the open panel, not the CID stored in the row;
    // the row's own CID goes only into the code column.
    const TDeviceTypes type = device->GetDevice_Type();
    const QString cid = aActive3 ? GetDeviceTypeActive3CID(type) : GetDeviceTypeEventNotification(type).CID;
    return OrTrouble(StateOfCode(cid, true));
}

void TdmExport::ExportDevices(TReportData &aData, TRun &aRun, const QString &aLoop, bool aDetectors)
{
    const QString list = aDetectors ? QStringLiteral("Detector") : QStringLiteral("Module");
    const QString word = list;
    TClientDataSet &devices = aData.Get(list);
    TClientDataSet &events = aData.Get(list + QStringLiteral("Event"));
    const QString group = PadLeft(aLoop, 2, QLatin1Char('0'));
    // Relies on the caller's Loop set standing on the loop named by aLoop, since the device set
    // follows it.
    for (devices.First(); !devices.Eof(); devices.Next()) {
        const QString address = devices.AsString(QStringLiteral("Address"));
        const QString zone = PadLeft(address, 3, QLatin1Char('0'));
        for (events.First(); !events.Eof(); events.Next()) {
            const QString where = QStringLiteral("%1 %2.%3").arg(word, aLoop, address);
            if (!PassesAccounts(aRun, events.AsString(QStringLiteral("IPAccount")), where))
                continue;
            // The raw name goes into the label; the trimmed one is used only for comparing.
            const QString rawName = events.AsString(QStringLiteral("Name"));
            const QString name = rawName.trimmed();
            QString state = StateOfName(name);
            // Reached only for "Active" and "Active3", so an export without such rows needs no
            // open panel.
            if (state.isEmpty())
                state = DeviceActiveState(aRun, aLoop.toInt(), address.toInt(), name == QLatin1String("Active3"));
            const QString label = QStringList{word, zone, devices.AsString(QStringLiteral("MessageLine1")),
                                              devices.AsString(QStringLiteral("MessageLine2")), rawName}
                                      .join(QLatin1Char(' '));
            // With loop 1, address 5 and CID 110 the group is "01", the zone "005" and the code
            // "111001005".
            WriteLine(aRun, {dialer::ContactIDCode(events.AsString(QStringLiteral("CID")), group, zone),
                             QuoteField(label, aRun.Separator), QStringLiteral(" "), state, group,
                             QStringLiteral("Group"), zone, QStringLiteral(" "), QStringLiteral("en-US")});
        }
    }
}

void TdmExport::ExportPanelEvents(TReportData &aData, TRun &aRun, int aKind)
{
    // aKind is an index into kPanelPasses and must lie within it; an index is passed because
    // TPanelPass is local to this source and the header cannot name it.
    const TPanelPass &pass = kPanelPasses[aKind];
    const QString kind = QString::fromLatin1(pass.Kind);
    TClientDataSet &parents = aData.Get(QString::fromLatin1(pass.List));
    TClientDataSet &events = aData.Get(QString::fromLatin1(pass.Events));
    for (parents.First(); !parents.Eof(); parents.Next()) {
        const QString parentName = parents.AsString(QString::fromLatin1(pass.NameField));
        QString zone;
        int id = 0;
        if (pass.NumberField) {
            zone = PadLeft(parents.AsString(QString::fromLatin1(pass.NumberField)), 3, QLatin1Char('0'));
        } else {
            const QString idText = parents.AsString(QStringLiteral("ID"));
            bool ok = false;
            // A system event needs a numeric ID, for both the presence rules and the zone; one
            // without it is skipped with all its events, and the export goes on.
            id = idText.trimmed().toInt(&ok);
            if (!ok) {
                qWarning().noquote()
                    << QStringLiteral("Dialer export: system event ID \"%1\" is no number; left out").arg(idText);
                continue;
            }
            if (!dialer::SystemEventPresent(aRun.Facts, id, dialer::TEventTable::etExport))
                continue;
            zone = dialer::SystemEventZone(&*aRun.Points, id);
        }
        // Avoids doubling the kind word: a zone named "Zone 5" stays as it is, while "Lobby"
        // becomes "Zone Lobby".
        const QString labelHead = parentName.startsWith(kind) ? parentName : kind + QLatin1Char(' ') + parentName;
        for (events.First(); !events.Eof(); events.Next()) {
            if (!PassesAccounts(aRun, events.AsString(QStringLiteral("IPAccount")),
                                kind + QLatin1Char(' ') + parentName))
                continue;
            const QString rawName = events.AsString(QStringLiteral("Name"));
            const QString name = rawName.trimmed();
            const QString cid = events.AsString(QStringLiteral("CID"));
            QString state = StateOfName(name);
            // Here the row's own CID decides, unlike for devices: 140 gives "Monitor", an unlisted
            // code "Trouble".
            if (name == QLatin1String("Active"))
                state = OrTrouble(StateOfCode(cid, false));
            else if (state.isEmpty()) // Active3 of a panel event
                state = QStringLiteral("Trouble");
            WriteLine(aRun, {dialer::ContactIDCode(cid, QStringLiteral("00"), zone),
                             QuoteField(labelHead + QLatin1Char(' ') + rawName, aRun.Separator),
                             QStringLiteral(" "), state, QStringLiteral("00"), QStringLiteral("Group"), zone,
                             QStringLiteral(" "), QStringLiteral("en-US")});
        }
    }
}
