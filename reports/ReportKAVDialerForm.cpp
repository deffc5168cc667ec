/*
 * Prints, for each telco and IP account of a panel's dialer, the events that are routed to it. The
 * constructor lays out one band for each kind of row; SetFileName opens the panel document as
 * nested data sets and calls BuildRows, which collects what all accounts share in a TBuild and has
 * AddAccount append each account's rows. A row carries the name of its band and up to seven texts,
 * "A" to "G", whose meaning depends on that band. Routing, filtering and Contact ID codes are thus
 * settled before printing, which only walks the finished table. The panel has to be set before the
 * file, because the rows are built while the file is being opened.
 */
#include "reports/ReportKAVDialerForm.h"

#include "devices/InternalPoints.h"
#include "file_formats/KAVConversions.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesCatalog.h"
#include "panels/KAVPanel.h"
#include "reports/DialerRules.h"
#include "reports/ReportKAVRules.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRegistry.h"
#include "reports/ReportRowTable.h"

#include <QDebug>

#include <set>

namespace {

// The document's root record; the other data sets read from the file are nested below it, directly
// or through a parent.
const QString kRoot = QStringLiteral("Panel");
const QString kRows = QStringLiteral("DialerRows");
// Tags the event rows in AddAccount and names both their band and the master of its continuation,
// so all three use this one constant.
const QString kRowBand = QStringLiteral("QRBandEvent");
// On this database version correlation events are neither printed nor counted when deciding
// whether an account has events.
constexpr int kDatabase13 = 13;

// Detectors reporting a second zone.
bool IsCombinationDetector(const QString &model, const QString &type)
{
    // These models count whatever their device type. Those in kTyped count only with a type from
    // kTypes: "QYX_VQ23" does with "Heat_Smoke_Alarm" but not with a type outside the list.
    static const QStringList kModels{"KOVB_VQ33", "KOVB_VQ34", "KOVB_VQ32", "QYX_VQ41", "QYX_VQ42", "QYX_VQ43"};
    static const QStringList kTyped{"QYX_VQ23", "KOVA_VQ12"};
    static const QStringList kTypes{"Heat_Supv_Smoke_Latching", "Heat_Supv_Smoke_Non_Latching",
                                    "Heat_Smoke_Alarm"};
    if (kModels.contains(model, Qt::CaseInsensitive))
        return true;
    return kTyped.contains(model, Qt::CaseInsensitive) && kTypes.contains(type, Qt::CaseInsensitive);
}

// For these models AddAccount looks at SecZone alone to tell whether the device is in no zone.
bool IsCOOnlyDetector(const QString &model)
{
    return model.compare(QLatin1String("KOVB_VQ31"), Qt::CaseInsensitive) == 0
           || model.compare(QLatin1String("QYX_VQ44"), Qt::CaseInsensitive) == 0;
}

// "1,3," for the mask 0xA0 (bit 7 is account 1), "None" without a bit; empty for a mask that is no
// number (the event is then routed to no IP account).
QString IPAccountString(const QString &mask, const QString &where)
{
    // A missing mask is an ordinary case and gives no warning. The empty result contains no
    // account number, so it matches no IP account.
    if (mask.trimmed().isEmpty())
        return {};
    bool ok = false;
    // The mask is read as decimal text: 0xA0 has to arrive as "160", and the text "0xA0" would be
    // refused as no number.
    const uint value = mask.trimmed().toUInt(&ok);
    if (!ok || value > 255) {
        qWarning().noquote() << QStringLiteral("Dialer report: %1 has the IP account mask \"%2\"").arg(where, mask);
        return {};
    }
    QString out;
    // Going from the high bit down lists the accounts in rising order: 160 = 128 + 32 has bits 7
    // and 5, giving 8 - 7 = 1 and 8 - 5 = 3. The comma after each number keeps the digits apart,
    // so accounts 1 and 2 do not read as 12.
    for (int bit = 7; bit >= 0; --bit)
        if (value & (1u << bit))
            out += QString::number(8 - bit) + QLatin1Char(',');
    // "None" holds no digit, so the search for an account number fails on it as it does on the
    // empty text.
    return out.isEmpty() ? QStringLiteral("None") : out;
}

// A caption in the user's language.
QString Tr(const char *text)
{
    // Also used to measure captions, whose printed width depends on the language.
    return TranslateText(QString::fromLatin1(text)); // QELT_TR_NOOP: the captions of this report
}

// Takes the zone field as a decimal bit mask and goes by its lowest set bit, so a device whose
// mask has several bits counts for one zone. Text that is no number is taken as mask 0.
int ZoneOf(const QString &value)
{
    return LowestSetBit(value.trimmed().toUInt());
}

} // namespace

// One account as the report prints it.
struct TFormReportKAVDialer::TAccount
{
    // Selects the routing rule as well as the heading and the wording of the notice.
    bool Telco = true;
    QStringList Header; // number, account ID, mode or receiver type
    // "Device" or "Zone"; with another value neither devices nor zones are printed for the
    // account.
    QString Reporting;
    QString Number; // the telco account's number or the IP account's ID, as text
    // A disabled account prints its heading and a notice, and its events are not looked at.
    bool Disabled = false;
    // False for a telco account whose format is not "CID": the last column then loses both its
    // head and its codes. IP accounts keep the default.
    bool ShowCID = true;

    // Whether an event row (its Account and IPAccount) is routed to the account.
    bool Routed(const QString &account, const QString &ipString) const
    {
        // The text comes from IPAccountString, such as "1,3,", in which number "3" is found and
        // "2" is not.
        if (!Telco)
            return ipString.contains(Number);
        // Telco events match the whole text, except that "Account_1_2" goes to a telco account of
        // whatever number.
        return account == QLatin1String("Account_") + Number || account == QLatin1String("Account_1_2");
    }
    // A correlation's account is searched for the number instead of compared as a whole: "2" is
    // found in "Account_2" and in "Account_1_2" alike.
    bool CorrelationRouted(const QString &account, const QString &ipString) const
    {
        return Telco ? account.contains(Number) : ipString.contains(Number);
    }
};

// What the rows are worked out from.
struct TFormReportKAVDialer::TBuild
{
    // Grows through all accounts, in print order, and becomes the data set kRows at the end.
    TReportRowTable Rows{{"A", "B", "C", "D", "E", "F", "G"}};
    dialer::TPanelFacts Facts;
    // Taken from the panel object when there is one, else from the document; 1 when the text is no
    // number.
    int DatabaseVersion = 1;
    int NACs = 0;
    // Stay false for a NAC the document does not list.
    bool NAC1ClassA = false, NAC2ClassA = false;
    TCorrelationBits Used;
    // AddAccount dereferences this, so it has to be loaded before the first account is added.
    IXMLInternalPoints Points;
};

TFormReportKAVDialer::TFormReportKAVDialer(TReportContext &aContext) : TBandReport(aContext)
{
    TReportDefinition &def = fDefinition;
    def.Title = QStringLiteral(QELT_TR_NOOP("Dialer Report"));
    def.DataSet = kRows;
    def.StartReport = TStartReport::srEveryPage;
    const double width = def.BodyWidth();

    TReportBand &header = def.AddBand(TBandKind::bkPageHeader, QStringLiteral("QRBandPageHeader"), 84);
    header.Label(0, 0, QStringLiteral(QELT_TR_NOOP("KAV Dialer Report")))
        .Bold()
        .Size(16)
        .Named(QStringLiteral("QRlblTitle"));
    header.Label(width - 260, 6, QStringLiteral(QELT_TR_NOOP("Date :"))).Bold();
    header.System(width - 205, 6, TSystemData::sdDateTime);
    header.Label(0, 34, QStringLiteral(QELT_TR_NOOP("Project :"))).Bold();
    header.Label(75, 34, QString()).Named(QStringLiteral("QRlblProjectName"));
    header.Label(0, 52, QStringLiteral(QELT_TR_NOOP("Panel :"))).Bold();
    // Read from the root record, unlike the fields of the bands below, which come from the row
    // table.
    header.Field(75, 52, QStringLiteral("PanelName"), kRoot);
    header.Line(0, 76, width, 76);

    // Column x positions: group, loop, address, messages (two), event, CID.
    static constexpr double kX[] = {0, 80, 122, 196, 302, 410, 600};
    const auto heads = [](TReportBand &band, double y, bool cidField) {
        const char *captions[] = {QELT_TR_NOOP("Group"), QELT_TR_NOOP("Loop"), QELT_TR_NOOP("Address"),
                                  QELT_TR_NOOP("Messages"), QELT_TR_NOOP("Event")};
        // kX[4] gets no caption, and the event row below skips it too: AddAccount joins both
        // message lines in "D" and leaves "E" empty.
        const double x[] = {kX[0], kX[1], kX[2], kX[3], kX[5]};
        for (int i = 0; i < 5; ++i)
            band.Label(x[i], y, QString::fromLatin1(captions[i])).Bold();
        // The CID head is a field, not a fixed caption, because the same band serves accounts that
        // show codes and accounts that do not.
        if (cidField)
            band.Field(kX[6], y, QStringLiteral("G")).Bold();
    };

    // Captions at fixed places, each value 4 units right of the wider of its two captions.
    TReportFont big;
    // These two fonts have to match the ones accountHeader sets (11 points bold, and bold), or the
    // measured widths would not fit the printed captions.
    big.PointSize = 11;
    big.Bold = true;
    TReportFont bold;
    bold.Bold = true;
    const double kCaptionX[] = {0, 190, 360};
    // The translated captions are measured, in the language in use when the report is constructed.
    // Taking the wider of each pair puts the values of telco and IP accounts at the same x.
    const double kValueX[] = {4
                                  + std::max(big.TextWidth(Tr(QELT_TR_NOOP("Telco Account"))),
                                             big.TextWidth(Tr(QELT_TR_NOOP("IP Account")))),
                              kCaptionX[1] + 4 + bold.TextWidth(Tr(QELT_TR_NOOP("Account ID:"))),
                              kCaptionX[2] + 4
                                  + std::max(bold.TextWidth(Tr(QELT_TR_NOOP("Mode:"))),
                                             bold.TextWidth(Tr(QELT_TR_NOOP("Receiver Type:"))))};
    // Shared by an account's first heading and its continued one, so both keep the same layout.
    const auto accountHeader = [&](TReportBand &band, bool telco) {
        band.Label(kCaptionX[0], 2,
                   QString::fromLatin1(telco ? QELT_TR_NOOP("Telco Account") : QELT_TR_NOOP("IP Account")))
            .Bold()
            .Size(11);
        band.Field(kValueX[0], 2, QStringLiteral("A")).Bold().Size(11);
        band.Label(kCaptionX[1], 2, QStringLiteral(QELT_TR_NOOP("Account ID:"))).Bold();
        band.Field(kValueX[1], 2, QStringLiteral("B"));
        band.Label(kCaptionX[2], 2,
                   QString::fromLatin1(telco ? QELT_TR_NOOP("Mode:") : QELT_TR_NOOP("Receiver Type:")))
            .Bold();
        // The mode or receiver type is a word from the document and is translated; the number and
        // the ID before it are not.
        band.Field(kValueX[2], 2, QStringLiteral("C")).Translated();
        heads(band, 28, true);
        band.Line(0, 46, width, 46);
    };

    // Each account opens a section: a page it goes on to repeats its header with "(continued)" and
    // the column heads.
    for (const char *kind : {"QRBandTelcoAccount", "QRBandIPAccount"}) {
        const bool telco = QLatin1String(kind) == QLatin1String("QRBandTelcoAccount");
        // The band's name is the tag AddAccount puts on the account's first row; change one and
        // the other must follow.
        TReportBand &account = KindBand(def, kRows, QString::fromLatin1(kind), 48);
        account.KeepWithNext = true; // the account's heading and column heads
        // Level 1 is the account and level 2, used by the event rows, is one parent within it.
        account.Section = 1;
        accountHeader(account, telco);
        TReportBand &continued =
            def.AddBand(TBandKind::bkContinued, account.Name + QStringLiteral("Continued"), 48);
        // The account band is still used here after another band was added, so AddBand has to
        // leave earlier references valid.
        continued.Master = account.Name;
        accountHeader(continued, telco);
        continued.Label(kValueX[2] + 110, 2, QStringLiteral(QELT_TR_NOOP("(continued)")));
    }

    TReportBand &notice = KindBand(def, kRows, QStringLiteral("QRBandNotice"), 22);
    notice.Field(20, 3, QStringLiteral("A")).Translated().Colored(Qt::darkRed);
    // A notice is the last row of its account. AddAccount ends an account with either a notice or
    // a "QRBandAccountEnd" row, so the section is closed once.
    notice.EndsSection = 1;

    // An event row; the first of its device, zone, correlation or system event (the one that shows the
    // parent's columns) opens a section, so a page its events go on to repeats that key.
    TReportBand &row = KindBand(def, kRows, kRowBand, 16);
    const char *fields[] = {"A", "B", "C", "D", "E", "F", "G"};
    for (int i : {0, 1, 2, 3, 5, 6}) {
        TReportElement &e = row.Field(kX[i], 0, QString::fromLatin1(fields[i]));
        // Only the group and the event name are translated by the band. The messages in "D" were
        // already translated one by one, and the joined text would no longer match a single entry.
        if (i == 0 || i == 5)
            e.Translated();
        // The width runs to the next column less 6 units: 410 - 196 - 6 = 208 for the messages and
        // 600 - 410 - 6 = 184 for the event.
        if (i == 3 || i == 5)
            e.Wrapped(i == 3 ? kX[5] - kX[3] - 6 : kX[6] - kX[5] - 6);
    }
    row.Section = 2;
    // AddAccount fills "A" only on a parent's first printed row, so an empty "A" means the row
    // continues the same parent. A new kind of parent needs a group text that is not empty.
    row.OpensSection = [](TReportPrintContext &c) {
        return !c.DataSet(kRows).AsString(QStringLiteral("A")).isEmpty();
    };
    TReportBand &parent = def.AddBand(TBandKind::bkContinued, kRowBand + QStringLiteral("Continued"), 16);
    parent.Master = kRowBand;
    for (int i : {0, 1, 2}) {
        TReportElement &e = parent.Field(kX[i], 0, QString::fromLatin1(fields[i]));
        if (i == 0)
            e.Translated();
    }
    // Stands where the messages would be, which are not repeated.
    parent.Label(kX[3], 0, QStringLiteral(QELT_TR_NOOP("(continued)"))).Bold();

    TReportBand &close = KindBand(def, kRows, QStringLiteral("QRBandAccountEnd"), 12);
    close.Line(0, 5, width, 5);
    close.EndsSection = 1;

    TReportBand &footer = def.AddBand(TBandKind::bkPageFooter, QStringLiteral("QRBandPageFooter"), 24);
    footer.Line(0, 2, width, 2);
    footer.Label(width - 80, 6, QStringLiteral(QELT_TR_NOOP("Page:"))).Bold().Named(QStringLiteral("QRLabelPage"));
    footer.System(width - 40, 6, TSystemData::sdPageNumber).Named(QStringLiteral("QRSysDataPage"));
    def.BeforePrint = [width](TReportDefinition &d) {
        // The page number 10 units right of its label, whose width follows its translated text.
        TReportElement *label = d.FindElement(QStringLiteral("QRLabelPage"));
        TReportElement *page = d.FindElement(QStringLiteral("QRSysDataPage"));
        if (label && page)
            page->Rect.moveLeft(label->Rect.left() + label->Font.TextWidth(Tr("Page:")) + 10);
        Q_UNUSED(width);
    };
}

void TFormReportKAVDialer::Fill(const TReportRequest &aRequest)
{
    SetProjectName(aRequest.ProjectName);
    // Has to come before SetFileName, which ends in BuildRows; that consults the panel for its
    // facts and database version.
    SetKAVPanel(dynamic_cast<TKAVPanel *>(aRequest.Panel));
    SetFileName(aRequest.FileName);
}

void TFormReportKAVDialer::SetFileName(const QString &aFileName)
{
    BeginDataFile(aFileName);
    fData.Close(kRoot);
    fData.Close(kRows);
    fData.OpenFile(kRoot, fContext.Files.KAVPanelTransformFile(), aFileName);
    // Parents are nested before their children: first the root's lists, then the devices of a
    // loop, then the events of each. The event sets are named after their parent, such as
    // "DetectorEvent" and "SystemEventEvent".
    for (const char *list : {"Account", "IPSetting", "Loop", "Zone", "NACZone", "SystemEvent", "Correlation"})
        fData.Nest(QString::fromLatin1(list), kRoot, QString::fromLatin1(list));
    for (const char *list : {"Detector", "Module"})
        fData.Nest(QString::fromLatin1(list), QStringLiteral("Loop"), QString::fromLatin1(list));
    for (const char *parent : {"Detector", "Module", "Zone", "SystemEvent", "Correlation"})
        fData.Nest(QString::fromLatin1(parent) + QStringLiteral("Event"), QString::fromLatin1(parent),
                   QStringLiteral("Event"));
    BuildRows();
}

void TFormReportKAVDialer::BuildRows()
{
    TBuild b;
    TClientDataSet &panel = fData.Get(kRoot);
    b.Facts = dialer::ReadPanelFacts(panel, fKAVPanel);
    // The panel object wins over the document when both are there.
    const QString version = fKAVPanel ? fKAVPanel->Database_Version() : b.Facts.DatabaseVersion;
    bool ok = false;
    b.DatabaseVersion = version.trimmed().toInt(&ok);
    if (!ok)
        b.DatabaseVersion = 1;

    // NAC 3 and NAC 4 faults: only with more than two NACs whose partner is not of class A.
    TClientDataSet &nacs = fData.Get(QStringLiteral("NACZone"));
    b.NACs = nacs.RecordCount();
    for (nacs.First(); !nacs.Eof(); nacs.Next()) {
        const bool classA = nacs.AsString(QStringLiteral("NACClass")) == QLatin1String("A");
        const int number = nacs.AsString(QStringLiteral("Number")).toInt();
        // NAC 1 decides about system event 7003 and NAC 2 about 7004 in AddAccount.
        if (number == 1)
            b.NAC1ClassA = classA;
        else if (number == 2)
            b.NAC2ClassA = classA;
    }

    // The correlations something uses.
    const auto orSets = [&b](TClientDataSet &set, const QString &what) {
        // A correlation counts as used when its bit is set in either field of some record; all
        // sets are joined into one.
        for (set.First(); !set.Eof(); set.Next())
            b.Used |= CorrelationBits(set.AsString(QStringLiteral("CorrelationIN1")), what)
                      | CorrelationBits(set.AsString(QStringLiteral("CorrelationOUT")), what);
    };
    TClientDataSet &loops = fData.Get(QStringLiteral("Loop"));
    // The device sets follow the current loop, so they are gone through again for each one. All
    // loops of the document count here, while AddAccount stops at the number in Facts.Loops.
    for (loops.First(); !loops.Eof(); loops.Next())
        for (const char *list : {"Detector", "Module"})
            orSets(fData.Get(QString::fromLatin1(list)), QString::fromLatin1(list));
    for (const char *list : {"Zone", "NACZone", "SystemEvent"})
        orSets(fData.Get(QString::fromLatin1(list)), QString::fromLatin1(list));

    // The internal-point lookup.
    QString error;
    // A failed write is logged and the report goes on to load the lookup.
    if (!WriteFileIfMissing(fContext.Files.InternalPointsFile(), GetInternalPointsXML(), error))
        qWarning().noquote() << error;
    b.Points = LoadInternalPoints(fContext.Files.InternalPoints_LookupFile());

    // The telco accounts, then the IP accounts.
    const QString dialerMode = panel.AsString(QStringLiteral("DialerMode"));
    // Either mode turns off all telco accounts at once; IP accounts do not depend on it.
    const bool dialerOff = dialerMode == QLatin1String("None") || dialerMode == QLatin1String("Modem");
    TClientDataSet &accounts = fData.Get(QStringLiteral("Account"));
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        TAccount a;
        // Going through an int drops leading zeros, so "01" becomes "1" and matches "Account_1".
        // The heading below still shows the text as the document has it.
        a.Number = QString::number(accounts.AsString(QStringLiteral("Number")).toInt());
        const QString code = accounts.AsString(QStringLiteral("AccountCode"));
        a.Header = {accounts.AsString(QStringLiteral("Number")), code, dialerMode};
        a.Reporting = accounts.AsString(QStringLiteral("AccountReporting"));
        // The code "FFFF" marks an account as disabled even while the dialer itself is on.
        a.Disabled = code == QLatin1String("FFFF") || dialerOff;
        a.ShowCID = accounts.AsString(QStringLiteral("Format")) == QLatin1String("CID");
        AddAccount(b, a);
    }
    TClientDataSet &ips = fData.Get(QStringLiteral("IPSetting"));
    // An IP account is known by its place in the list, counted from 1, since the bits of the event
    // masks refer to that place. The second record is "2", which is bit 6 (8 - 6 = 2); its Number
    // field is only printed as the account ID.
    int id = 0;
    for (ips.First(); !ips.Eof(); ips.Next()) {
        TAccount a;
        a.Telco = false;
        a.Number = QString::number(++id);
        const QString number = ips.AsString(QStringLiteral("Number"));
        const QString receiver = ips.AsString(QStringLiteral("ReceiverType"));
        a.Header = {a.Number, number, receiver};
        a.Reporting = ips.AsString(QStringLiteral("AccountReporting"));
        // A receiver type other than "Active" disables the account, an empty one included.
        a.Disabled = number == QLatin1String("FFFF") || receiver != QLatin1String("Active");
        AddAccount(b, a);
    }
    // Adding the accounts leaves the loop cursor wherever the last walk stopped; this puts it back
    // on the first record.
    loops.First();
    fData.Open(kRows, b.Rows.Table());
}

// Collects devices, zones, correlations and system events in separate sections and adds them to
// the table only when something is configured. Whether a routed event exists is tracked apart from
// whether its row prints, because under zone reporting a device's events count even though the
// device itself may not be listed.
void TFormReportKAVDialer::AddAccount(TBuild &aBuild, const TAccount &aAccount)
{
    TReportRowTable &rows = aBuild.Rows;
    const QString cidHead = aAccount.ShowCID ? QStringLiteral("CID") : QString();
    // QStringList::value gives an empty text for a missing entry, so a short header cannot fail
    // here.
    rows.Add(aAccount.Telco ? QStringLiteral("QRBandTelcoAccount") : QStringLiteral("QRBandIPAccount"),
             {aAccount.Header.value(0), aAccount.Header.value(1), aAccount.Header.value(2), {}, {}, {}, cidHead});
    if (aAccount.Disabled) {
        rows.Add(QStringLiteral("QRBandNotice"),
                 {aAccount.Telco ? QStringLiteral(QELT_TR_NOOP("This Telco Account is disabled."))
                                 : QStringLiteral(QELT_TR_NOOP("This IP Account is disabled"))});
        return;
    }

    // One section's rows; the parent's columns on its first printed row only.
    struct TSection
    {
        TReportRowTable Rows{{"A", "B", "C", "D", "E", "F", "G"}};
        int Count = 0;
    };
    // Goes through the events of the parent's current record, adds a row for each one routed to
    // this account and returns whether there was one. The caller has to stand on the right parent,
    // and can pass a throwaway section to get only the answer.
    const auto eventRows = [&aAccount](TSection &out, TClientDataSet &events, const QStringList &parent,
                                       const QString &group, const QString &zone, bool correlation,
                                       const QString &where) {
        bool first = true;
        bool any = false;
        for (events.First(); !events.Eof(); events.Next()) {
            const QString account = events.AsString(QStringLiteral("Account"));
            const QString ip = IPAccountString(events.AsString(QStringLiteral("IPAccount")), where);
            if (!(correlation ? aAccount.CorrelationRouted(account, ip) : aAccount.Routed(account, ip)))
                continue;
            any = true;
            const QString code = aAccount.ShowCID
                                     ? dialer::ContactIDCode(events.AsString(QStringLiteral("CID")), group, zone)
                                     : QString();
            // Set on the first routed event, not the first event: events skipped above do not use
            // up the parent's columns.
            const QStringList p = first ? parent : QStringList{{}, {}, {}, {}, {}};
            // The two message lines (or the name) in one column, each translated on its own.
            QStringList messages;
            // Empty lines are left out, so a single message gets no stray space.
            for (const QString &m : {p.value(3), p.value(4)})
                if (!m.isEmpty())
                    messages << OnTranslate(m);
            out.Rows.Add(kRowBand, {p.value(0),
                                    p.value(1),
                                    p.value(2),
                                    messages.join(QLatin1Char(' ')),
                                    {},
                                    events.AsString(QStringLiteral("Name")),
                                    code});
            ++out.Count;
            first = false;
        }
        return any;
    };

    const bool deviceReporting = aAccount.Reporting == QLatin1String("Device");
    const bool zoneReporting = aAccount.Reporting == QLatin1String("Zone");
    // Filled during the device pass and read by the zone pass, so the devices must come first.
    // Zones are noted for each device visited, whether or not its events go to this account.
    std::set<int> reportedZones;

    // Devices, loop by loop (the loops the panel has).
    TSection devices;
    bool deviceEvents = false;
    TClientDataSet &loops = fData.Get(QStringLiteral("Loop"));
    int loop = 0;
    // Stops at whichever comes first: the end of the document's loops or the number of loops in
    // the panel facts.
    for (loops.First(); !loops.Eof() && loop < aBuild.Facts.Loops; loops.Next(), ++loop) {
        const QString num = loops.AsString(QStringLiteral("Num"));
        for (const char *list : {"Detector", "Module"}) {
            const bool detector = QLatin1String(list) == QLatin1String("Detector");
            TClientDataSet &set = fData.Get(QString::fromLatin1(list));
            TClientDataSet &events = fData.Get(QString::fromLatin1(list) + QStringLiteral("Event"));
            for (set.First(); !set.Eof(); set.Next()) {
                const QString model = set.AsString(QStringLiteral("Model"));
                const QString zone = set.AsString(QStringLiteral("Zone"));
                // The second zone is read for detectors only; modules go on with an empty text.
                const QString secZone = detector ? set.AsString(QStringLiteral("SecZone")) : QString();
                const bool combination =
                    detector && IsCombinationDetector(model, set.AsString(QStringLiteral("DeviceType")));
                if (const int z = ZoneOf(zone))
                    reportedZones.insert(z);
                if (combination)
                    if (const int z = ZoneOf(secZone))
                        reportedZones.insert(z);
                // Only the text "0" means no zone; an empty field does not count as that.
                const auto none = [](const QString &v) { return v.trimmed() == QLatin1String("0"); };
                // A plain device goes by Zone, a CO-only detector by SecZone, and a combination
                // detector counts as soon as either is "0". With zone "4" and second zone "0", a
                // combination detector is in no zone while a plain one is not.
                bool inNoZone = none(zone);
                if (detector && IsCOOnlyDetector(model))
                    inNoZone = none(secZone);
                else if (combination)
                    inNoZone = none(zone) || none(secZone);
                const QString address = PadLeft(set.AsString(QStringLiteral("Address")), 3, QLatin1Char('0'));
                // Under zone reporting a device in no zone is listed by itself, since no zone row
                // would stand for it.
                const bool print = deviceReporting || (zoneReporting && inNoZone);
                TSection scratch;
                // Devices that are not printed still run through eventRows with a section that is
                // thrown away, so that deviceEvents learns of their routed events.
                TSection &out = print ? devices : scratch;
                // The loop number and the padded address serve twice: as columns of the row and as
                // group and zone of the Contact ID code.
                deviceEvents |= eventRows(out, events,
                                          {QString::fromLatin1(list), num, address,
                                           set.AsString(QStringLiteral("MessageLine1")),
                                           set.AsString(QStringLiteral("MessageLine2"))},
                                          num, address, false,
                                          QStringLiteral("%1 %2.%3").arg(QLatin1String(list), num, address));
            }
        }
    }

    // Zones: under zone reporting, those the devices are in.
    TSection zones;
    if (zoneReporting) {
        TClientDataSet &set = fData.Get(QStringLiteral("Zone"));
        TClientDataSet &events = fData.Get(QStringLiteral("ZoneEvent"));
        for (set.First(); !set.Eof(); set.Next()) {
            const QString number = set.AsString(QStringLiteral("Number"));
            // A zone without a noted device is skipped, even if it has events routed to this
            // account.
            if (!reportedZones.count(number.toInt()))
                continue;
            const QString zone = PadLeft(number, 3, QLatin1Char('0'));
            // The answer is not used: below, an account under zone reporting is judged by its
            // devices' events. Zones have no loop, so the group is "00".
            eventRows(zones, events,
                      {QStringLiteral("Zone"),
                       {},
                       zone,
                       set.AsString(QStringLiteral("MessageLine1")),
                       set.AsString(QStringLiteral("MessageLine2"))},
                      QStringLiteral("00"), zone, false, QStringLiteral("zone ") + number);
        }
    }

    // Correlations in use (none on database 13).
    TSection correlations;
    bool correlationEvents = false;
    {
        TClientDataSet &set = fData.Get(QStringLiteral("Correlation"));
        TClientDataSet &events = fData.Get(QStringLiteral("CorrelationEvent"));
        for (set.First(); !set.Eof(); set.Next()) {
            const QString number = set.AsString(QStringLiteral("Number"));
            // The set was built once from the whole document, so the same correlations are
            // candidates for each account.
            if (!InCorrelationSet(aBuild.Used, number.toInt()))
                continue;
            TSection scratch;
            const bool print = aBuild.DatabaseVersion != kDatabase13;
            // The flag true selects CorrelationRouted. A correlation has neither loop nor zone,
            // hence "00" and "000" for the code.
            correlationEvents |= eventRows(print ? correlations : scratch, events,
                                           {QStringLiteral("Correlation"),
                                            {},
                                            PadLeft(number, 3, QLatin1Char('0')),
                                            set.AsString(QStringLiteral("Description")),
                                            {}},
                                           QStringLiteral("00"), QStringLiteral("000"), true,
                                           QStringLiteral("correlation ") + number);
        }
    }

    // System events the panel has.
    TSection systemEvents;
    bool systemEventEvents = false;
    {
        TClientDataSet &set = fData.Get(QStringLiteral("SystemEvent"));
        TClientDataSet &events = fData.Get(QStringLiteral("SystemEventEvent"));
        for (set.First(); !set.Eof(); set.Next()) {
            const QString idText = set.AsString(QStringLiteral("ID"));
            bool ok = false;
            const int id = idText.trimmed().toInt(&ok);
            // An ID that is no number skips this test, and as 0 it also passes the two below; it
            // then prints as it stands, with zone "000".
            if (ok && !dialer::SystemEventPresent(aBuild.Facts, id, dialer::TEventTable::etReport))
                continue;
            // With four NACs and NAC 1 of class A, event 7003 is left out while 7004 depends on
            // NAC 2. With two NACs or fewer both are left out.
            if (id == 7003 && (aBuild.NACs <= 2 || aBuild.NAC1ClassA))
                continue;
            if (id == 7004 && (aBuild.NACs <= 2 || aBuild.NAC2ClassA))
                continue;
            const QString point = ok ? InternalPointNumberText(*aBuild.Points, id) : idText;
            systemEventEvents |=
                eventRows(systemEvents, events,
                          {QStringLiteral("Events"), {}, point, set.AsString(QStringLiteral("Name")), {}},
                          QStringLiteral("00"),
                          ok ? dialer::SystemEventZone(&*aBuild.Points, id) : QStringLiteral("000"), false,
                          QStringLiteral("system event ") + idText);
        }
    }

    // Each kind counts only where it can print: correlations not on database 13, devices only
    // under device or zone reporting. An account with neither reporting and with nothing but
    // device events therefore gets the notice.
    const bool configured = systemEventEvents || (correlationEvents && aBuild.DatabaseVersion != kDatabase13)
                            || ((deviceReporting || zoneReporting) && deviceEvents);
    if (!configured) {
        rows.Add(QStringLiteral("QRBandNotice"),
                 {QStringLiteral(QELT_TR_NOOP("No events configured for this account."))});
        return;
    }
    // Only now do the sections reach the shared table, so the early return above leaves just the
    // heading and the notice. The order of this list is the order on paper.
    for (TSection *s : {&devices, &zones, &correlations, &systemEvents})
        for (const TDataRow &r : s->Rows.Table()->Rows)
            rows.Table()->Rows.push_back(r);
    // Carries no texts; its band draws the closing line and ends the account's section.
    rows.Add(QStringLiteral("QRBandAccountEnd"));
}
