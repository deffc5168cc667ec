/*
 * Turns a finished comparison of a read-back and an expected panel into one flat table of print
 * lines, each with a kind, a caption and one value per side. DifferenceLines hands the tables to a
 * TLineWriter, whose Run appends the sections in report order. Rows of both sides are paired by
 * position, and a value row is written only where the raw values differ; TRowDef tables name the
 * fields and how their values are worded. Some headers go out before it is known whether rows
 * follow, so the table is cut back when none do.
 */
#include "reports/DifferencePrint.h"

#include "file_formats/KAVConversions.h"
#include "foundation/StringResource.h"
#include "foundation/EnumInfo.h"
#include "panels/KAVPanel.h"
#include "panels/KAVPanelModels.h"
#include "reports/ReportKAVRules.h"
#include "reports/ReportLayout.h"

#include <span>
#include <vector>

namespace diffreport {

namespace {

// The width of one printed value. FirstLine and Continuation both cut here, so their two lines
// together give the whole text; the tests for a second line must use the same number.
constexpr int kLineChars = 30;
// Serves both as the number of zones on each of the two zone lines and as the zone count above
// which a panel gets the second line.
constexpr int kFirstLineZones = 16;
// Also gates the in-suite auto signal silence timer row through wV14. The comparison is >=, so
// version 14 itself counts.
constexpr int kCodesFrom = 14; // correlations and user keys listed
constexpr int kDNSFrom = 21;   // DNS and the SurGard settings
constexpr int kCloudFrom = 22; // cloud connectivity

// ---- One side of a pair of rows ----

struct TSide
{
    // Borrowed pointers into a table of the comparison: the table must outlive the side, and its
    // Rows must not grow or shrink meanwhile, or Row dangles. Both stay null for a side that has
    // no entry at this position.
    const TDataTable *Table = nullptr;
    const TDataRow *Row = nullptr;
    // An absent side passes its two nulls on. The sections read fPanel without checking that it
    // exists, so FieldText and NestedRows have to accept null pointers.
    QString operator[](const char *aField) const { return FieldText(Table, Row, QString::fromLatin1(aField)); }
    const TDataTable *Nested(const char *aField) const
    {
        return NestedRows(Table, Row, QString::fromLatin1(aField));
    }
    bool Exists() const { return Row != nullptr; }
};

struct TPair
{
    TSide A, E; // actual, expected
    // Compares the raw field texts, before any wording or translation. Two values that would print
    // alike can therefore still give a row.
    bool Differs(const char *aField) const { return ValuesDiffer(A[aField], E[aField]); }
    // The entry's own value: the actual side's, else the expected side's.
    QString Key(const char *aField) const { return A.Exists() ? A[aField] : E[aField]; }
};

// The rows of both tables paired by position, as far as the longer goes.
std::vector<TPair> Pairs(const TDataTable *aActual, const TDataTable *aExpected)
{
    // A null table counts as one without rows. With 3 actual and 5 expected rows the result has 5
    // pairs, and the last two have an expected side only.
    const std::size_t na = aActual ? aActual->Rows.size() : 0;
    const std::size_t ne = aExpected ? aExpected->Rows.size() : 0;
    std::vector<TPair> pairs(std::max(na, ne));
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // The vector starts with empty pairs, so the side that has run out of rows simply keeps
        // its null pointers.
        if (i < na)
            pairs[i].A = {aActual, &aActual->Rows[i]};
        if (i < ne)
            pairs[i].E = {aExpected, &aExpected->Rows[i]};
    }
    return pairs;
}

TPair FirstRows(const TTablePair &aTables)
{
    // The panel tables are read as single-row tables: later rows are ignored, and two empty tables
    // give a pair without either side. Returning a copy is fine because the pointers lead into the
    // tables, not into this local vector.
    std::vector<TPair> pairs = Pairs(aTables.Actual.get(), aTables.Expected.get());
    return pairs.empty() ? TPair{} : pairs.front();
}

// ---- How values print ----

enum class TShown {
    sText,
    sTr,        // "_" as blanks, translated
    sIPAccount, // IPAccountText
    sCorrFirst, // correlation list, first line
    sCorrRest,  // correlation list, continuation
    sZoneFirst, // zones 1 to 16
    sZoneRest,  // zones 17 to 32
    sTypeFirst, // device type: translated, first line
    sTypeRest,  // device type: the continuation
    sPrinter,   // the printer group's value text
    sReceiver,  // the IP dialer's receiver text
    sCMSPath,   // the CMS path's value text
};

// Gets the wording of a coded value from a panel's property group by asking for prefix plus value,
// so a printer value V is looked up as "ptV". Without a group, or when the lookup throws, the raw
// value prints, so a code unknown to the group cannot stop the report.
QString GroupText(TPropBase *aGroup, const char *aProperty, const char *aPrefix, const QString &aValue)
{
    if (!aGroup)
        return aValue;
    try {
        const QString text =
            aGroup->DisplayValue(QString::fromLatin1(aProperty), QString::fromLatin1(aPrefix) + aValue);
        return TranslateText(text); // QELT_TR_NOOP: the groups' value texts, registered where they are
    } catch (const std::exception &) {
        return aValue;
    }
}

// aPanel matters only to the last three cases, which need a property group to word the value. It
// may be null; the raw value is then shown.
QString Shown(TShown aShown, const QString &aValue, TKAVPanel *aPanel)
{
    switch (aShown) {
    case TShown::sText: return aValue;
    case TShown::sTr: return OnTranslate(aValue);
    case TShown::sIPAccount: return IPAccountText(aValue);
    case TShown::sCorrFirst: return FirstLine(FormatCorrelationList(aValue));
    case TShown::sCorrRest: return Continuation(FormatCorrelationList(aValue));
    case TShown::sZoneFirst: return FormatZoneList(aValue, false);
    case TShown::sZoneRest: return FormatZoneList(aValue, true);
    // Translation comes before the cut, so that the first line and the continuation are two pieces
    // of the same translated text.
    case TShown::sTypeFirst: return FirstLine(OnTranslate(aValue));
    case TShown::sTypeRest: return Continuation(OnTranslate(aValue));
    case TShown::sPrinter:
        return GroupText(aPanel ? aPanel->GetPropPrinter() : nullptr, "DeviceType", "pt", aValue);
    case TShown::sReceiver:
        // Dialer 1 only supplies the wording of receiver types here. The value itself comes from
        // the row, whichever dialer that row belongs to.
        return GroupText(aPanel ? aPanel->GetPropKAVIPDialers(1) : nullptr, "IP_Receiver", "rt", aValue);
    case TShown::sCMSPath: return GroupText(aPanel ? aPanel->GetPropCMSPath() : nullptr, "CMS_Path", "cp", aValue);
    }
    return aValue;
}

// ---- The tables of rows ----

enum class TWhen { wAlways, wDST, wV14, wV21, wV22 };

// One printable field: its caption (translated on output), its column in the table and its
// wording. When is evaluated only by PanelConfiguration; Rows and AnyDiffers ignore it, so a
// condition set in another table would have no effect.
struct TRowDef
{
    const char *Caption;
    const char *Field;
    TShown Shown = TShown::sText;
    TWhen When = TWhen::wAlways;
};

using S = TShown;
using W = TWhen;

// clang-format off
constexpr TRowDef kPanelRows[] = {
    {QELT_TR_NOOP("Display Line 1"), "BannerLine1"}, {QELT_TR_NOOP("Display Line 2"), "BannerLine2"},
    {QELT_TR_NOOP("Language"), "Language"}, {QELT_TR_NOOP("AC Fail Delay"), "ACFailDelay", S::sTr},
    {QELT_TR_NOOP("Zone Resound"), "ZoneResound", S::sTr}, {QELT_TR_NOOP("Reset Inhibit"), "ResetInhibit", S::sTr},
    {QELT_TR_NOOP("Auto Signal Silence"), "AutoSignalSilence", S::sTr}, {QELT_TR_NOOP("Day Start"), "DayStart", S::sTr},
    {QELT_TR_NOOP("Night Start"), "NightStart", S::sTr}, {QELT_TR_NOOP("Date"), "Date"},
    {QELT_TR_NOOP("Event Notification"), "EventNotification", S::sTr},
    {QELT_TR_NOOP("Number of Loops"), "NumberOfLoop", S::sTr},
    {QELT_TR_NOOP("Annunciator Class"), "AnnunciatorClass", S::sTr}, {QELT_TR_NOOP("Market Place"), "MarketPlace", S::sTr},
    {QELT_TR_NOOP("Aux Reset"), "AuxReset", S::sTr}, {QELT_TR_NOOP("Voltage"), "Voltage", S::sTr},
    {QELT_TR_NOOP("Daylight Savings"), "DaylightSavings", S::sTr},
    {QELT_TR_NOOP("DST Adjustment"), "DSTAdjustment", S::sText, W::wDST},
    {QELT_TR_NOOP("DST Start Month"), "DSTStartMonth", S::sTr, W::wDST},
    {QELT_TR_NOOP("DST End Month"), "DSTEndMonth", S::sTr, W::wDST},
    {QELT_TR_NOOP("DST Start Week"), "DSTStartWeek", S::sTr, W::wDST},
    {QELT_TR_NOOP("DST End Week"), "DSTEndWeek", S::sTr, W::wDST},
    {QELT_TR_NOOP("DST Start Weekday"), "DSTStartDay", S::sTr, W::wDST},
    {QELT_TR_NOOP("DST End Weekday"), "DSTEndDay", S::sTr, W::wDST},
    {QELT_TR_NOOP("DST Start Hour"), "DSTStartHour", S::sText, W::wDST},
    {QELT_TR_NOOP("DST End Hour"), "DSTEndHour", S::sText, W::wDST},
    {QELT_TR_NOOP("In Suite Auto Signal Silence Timer"), "InSuiteAutoSignalSilenceTimer", S::sText, W::wV14},
    {QELT_TR_NOOP("Standalone Mode"), "StandAlone", S::sTr}, {QELT_TR_NOOP("IP Mode"), "IPMode", S::sTr},
    {QELT_TR_NOOP("IP Address"), "Panel_IP"}, {QELT_TR_NOOP("Gateway"), "Gateway"},
    {QELT_TR_NOOP("Subnet Mask"), "SubNetMask"}, {QELT_TR_NOOP("Supervise DHCP"), "Supervised_DHCP", S::sTr},
    {QELT_TR_NOOP("DNS Mode"), "DNSMode", S::sTr, W::wV21},
    {QELT_TR_NOOP("Preferred DNS Server"), "Preferred_DNS_Server", S::sText, W::wV21},
    {QELT_TR_NOOP("Alternate DNS Server"), "Alternate_DNS_Server", S::sText, W::wV21},
    {QELT_TR_NOOP("Supervise DNS"), "Supervised_DNS", S::sTr, W::wV21},
    {QELT_TR_NOOP("Baud"), "BaudRate"}, {QELT_TR_NOOP("Cloud Connectivity"), "Cloud_Connectivity", S::sTr, W::wV22},
};
// The two correlation lists of a NAC are not in this table because they may need a second line;
// NACZones writes them after these rows.
constexpr TRowDef kNACRows[] = {
    {QELT_TR_NOOP("Message Line 1"), "MessageLine1"}, {QELT_TR_NOOP("Message Line 2"), "MessageLine2"},
    {QELT_TR_NOOP("NAC Type"), "NACType", S::sTr}, {QELT_TR_NOOP("NAC Class"), "NACClass", S::sTr},
};
constexpr TRowDef kZoneRows[] = {
    {QELT_TR_NOOP("Message Line 1"), "MessageLine1"}, {QELT_TR_NOOP("Message Line 2"), "MessageLine2"},
    {QELT_TR_NOOP("Zone Type"), "ZoneType", S::sTr},
};
// LCD, 4/2 Active and 4/2 Restore of these notifications are laid out never to print.
constexpr TRowDef kZoneEventRows[] = {
    {QELT_TR_NOOP("Printer"), "Printer", S::sTr}, {QELT_TR_NOOP("Telco Account"), "Account", S::sTr},
    {QELT_TR_NOOP("IP Account"), "IPAccount", S::sIPAccount}, {QELT_TR_NOOP("CID"), "CID"},
};
// Same fields as for zones, but the first caption differs, which is why the tables are separate.
constexpr TRowDef kSystemEventRows[] = {
    {QELT_TR_NOOP("Printer / VQB"), "Printer", S::sTr}, {QELT_TR_NOOP("Telco Account"), "Account", S::sTr},
    {QELT_TR_NOOP("IP Account"), "IPAccount", S::sIPAccount}, {QELT_TR_NOOP("CID"), "CID"},
};
constexpr TRowDef kCorrelationEventRows[] = {
    {QELT_TR_NOOP("LCD"), "LCD", S::sTr}, {QELT_TR_NOOP("Printer"), "Printer", S::sTr},
    {QELT_TR_NOOP("Telco Account"), "Account", S::sTr}, {QELT_TR_NOOP("IP Account"), "IPAccount", S::sIPAccount},
    {QELT_TR_NOOP("CID"), "CID"},
};
// Unlike the other event tables, this one only translates IPAccount and does not put it through
// IPAccountText.
constexpr TRowDef kDeviceEventRows[] = {
    {QELT_TR_NOOP("LCD"), "LCD", S::sTr}, {QELT_TR_NOOP("Printer"), "Printer", S::sTr},
    {QELT_TR_NOOP("Telco Account"), "Account", S::sTr}, {QELT_TR_NOOP("IP Account"), "IPAccount", S::sTr},
    {QELT_TR_NOOP("CID"), "CID"},
};
// The order here is the print order. TelcoDialer walks the table itself instead of calling Rows,
// because one field words its two sides differently.
constexpr TRowDef kDialerRows[] = {
    {QELT_TR_NOOP("Dialer Mode"), "DialerMode", S::sTr},
    {QELT_TR_NOOP("Transmission Test Time"), "DialerTransmissionTestTime"},
    {QELT_TR_NOOP("Transmission Test Frequency"), "DialerTransmissionTestFrequency"},
    {QELT_TR_NOOP("Ring Type"), "DialerRingTypeToAnswer"}, {QELT_TR_NOOP("Rings to Answer"), "DialerAnswerOnRingNumber"},
    {QELT_TR_NOOP("Line 1 Dialing"), "DialerPulseDialing1", S::sTr},
    {QELT_TR_NOOP("Line 2 Dialing"), "DialerPulseDialing2", S::sTr},
    {QELT_TR_NOOP("Ground Fault"), "DialerGroundFault", S::sTr},
    {QELT_TR_NOOP("Blind Call Dial"), "DialerBlindCallDial", S::sTr},
    {QELT_TR_NOOP("Line 1 Cut Duration"), "DialerLineCut1Duration"},
    {QELT_TR_NOOP("Line 2 Cut Duration"), "DialerLineCut2Duration"},
    {QELT_TR_NOOP("CallingPartyDisconnect"), "DialerCallingPartyDisconnect", S::sTr},
    {QELT_TR_NOOP("Dial Tone Time Out"), "DialerDialToneTimeOut"}, // the expected side translated (below)
    {QELT_TR_NOOP("DTMF High Tone Level"), "DialerDTML_Level"},
    {QELT_TR_NOOP("DTMF Twist Ratio"), "DialerDTMT_Level"},
};
constexpr TRowDef kAccountRows[] = {
    {QELT_TR_NOOP("Format"), "Format"}, {QELT_TR_NOOP("Account ID"), "AccountCode"},
    {QELT_TR_NOOP("Primary Phone"), "PrimaryPhone"}, {QELT_TR_NOOP("Secondary Phone"), "SecondaryPhone"},
    {QELT_TR_NOOP("Retry Count"), "RetryCount"}, {QELT_TR_NOOP("Retry Time"), "RetryTime"},
    {QELT_TR_NOOP("Account Restoration"), "AccountRestoration", S::sTr},
    {QELT_TR_NOOP("Account Reporting"), "AccountReporting", S::sTr},
};
constexpr TRowDef kAnnunciatorRows[] = {
    {QELT_TR_NOOP("Annunciator Type"), "AnnunciatorType", S::sTr}, {QELT_TR_NOOP("Expanders"), "Expanders"},
    {QELT_TR_NOOP("Message Line 1"), "LabelLine1"}, {QELT_TR_NOOP("Message Line 2"), "LabelLine2"},
};
constexpr TRowDef kLoopRows[] = {
    {QELT_TR_NOOP("Mapping"), "Mapping", S::sTr}, {QELT_TR_NOOP("Loop Class"), "LoopClass"},
    {QELT_TR_NOOP("Fast Group Range"), "FastGroupRange"},
};
// clang-format on

QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // QELT_TR_NOOP: the captions of the tables above
}

// Blanks and letter case do not matter, so " yes " counts. Any other text, including an empty one,
// means no.
bool IsYes(const QString &aValue)
{
    return aValue.trimmed().toUpper() == QLatin1String("YES");
}

// Writes the whole report once. It keeps a reference to the comparison and plain pointers to the
// panels, so they must outlive it. Run appends to the same table that it returns, so a second call
// would repeat all the sections in it.
class TLineWriter
{
public:
    TLineWriter(const TComparison &aComparison, TKAVPanel *aActual, TKAVPanel *aConfigured)
        : fC(aComparison), fActual(aActual), fConfigured(aConfigured), fLines(std::make_shared<TDataTable>())
    {
        auto defs = std::make_shared<TFieldDefList>();
        // Line fills rows by position, so these columns and the values pushed there must stay in
        // the same order. RowSince also relies on Kind being the first.
        for (const char *f : {"Kind", "Caption", "Panel", "Expected"})
            defs->push_back({QString::fromLatin1(f), TFieldType::ftString, 200, nullptr});
        fLines->Defs = defs;
        // Nearly all sections start from this pair, either for its own fields or for the lists
        // nested in it, so it has to be set before Run.
        fPanel = FirstRows(fC.Panel);
    }

    std::shared_ptr<TDataTable> Run()
    {
        // The calls only append, so this order is the order of the printed report. No section
        // reads lines written by another one.
        PanelConfiguration();
        NACZones();
        Zones();
        TelcoDialer();
        TelcoAccounts();
        OffPremises();
        SystemEvents();
        Printer();
        Annunciators();
        Loops();
        Correlations();
        UserKeys();
        IPDialers();
        IPAccounts();
        CMSPath();
        return fLines;
    }

private:
    // ---- Lines ----
    void Line(const char *aKind, const QString &aCaption = {}, const QString &aPanel = {},
              const QString &aExpected = {})
    {
        fLines->Rows.push_back({QString::fromLatin1(aKind), aCaption, aPanel, aExpected});
    }
    void Title(const char *aTitle) { Line(difflines::Title, Tr(aTitle)); }
    void Heads() { Line(difflines::Heads); }
    void None() { Line(difflines::None, Tr(QELT_TR_NOOP("No differences found"))); }
    void Rule() { Line(difflines::Rule); }
    void Entry(const char *aCaption, const QString &aValue) { Line(difflines::Entry, Tr(aCaption), aValue); }
    // The row when the field differs; true when it printed.
    bool Row(const TPair &aPair, const TRowDef &aRow, bool aWhen = true)
    {
        // A false aWhen hides the row even if the field differs, and the false result lets callers
        // treat it as not printed.
        if (!aWhen || !aPair.Differs(aRow.Field))
            return false;
        // Both sides are worded through the configured panel, the read-back value too, so equal
        // codes cannot get different texts.
        Line(difflines::Row, Tr(aRow.Caption), Shown(aRow.Shown, aPair.A[aRow.Field], fConfigured),
             Shown(aRow.Shown, aPair.E[aRow.Field], fConfigured));
        return true;
    }
    bool Rows(const TPair &aPair, std::span<const TRowDef> aRows)
    {
        bool printed = false;
        // Row must run for each definition. The |= evaluates it each time, whereas "printed ||
        // Row(...)" would stop writing after the first difference.
        for (const TRowDef &r : aRows)
            printed |= Row(aPair, r);
        return printed;
    }
    static bool AnyDiffers(const TPair &aPair, std::span<const TRowDef> aRows)
    {
        // Tests the fields without writing anything, because a section must choose between the "No
        // differences found" line and its column heads before the first row goes out.
        return std::any_of(aRows.begin(), aRows.end(), [&](const TRowDef &r) { return aPair.Differs(r.Field); });
    }
    // A correlation list row and its continuation (when either list runs past one line and aMore).
    void CorrelationRows(const TPair &aPair, const char *aCaption, const char *aField, bool aMore = true)
    {
        // The masks are compared as stored; the readable lists are built only when a row is really
        // needed.
        if (!aPair.Differs(aField))
            return;
        const QString a = FormatCorrelationList(aPair.A[aField]);
        const QString e = FormatCorrelationList(aPair.E[aField]);
        Line(difflines::Row, Tr(aCaption), FirstLine(a), FirstLine(e));
        // One long list is enough for the second line. If a has 34 characters and e has 12, the
        // second row shows the last 4 of a and an empty expected value. Callers passing aMore as
        // false print the first 30 characters only.
        if (aMore && (a.size() > kLineChars || e.size() > kLineChars))
            Line(difflines::Row, QString(), Continuation(a), Continuation(e));
    }
    void CoderRow(const TPair &aPair)
    {
        const char *coders[] = {"Coder1", "Coder2", "Coder3", "Coder4"};
        // The four coders print as one value, so a difference in one of them shows all four on
        // both sides, which keeps the changed position readable.
        if (std::none_of(std::begin(coders), std::end(coders), [&](const char *f) { return aPair.Differs(f); }))
            return;
        const auto side = [&](const TSide &s) {
            QStringList values;
            for (const char *f : coders)
                values << s[f];
            // Joining four empty texts would give three blanks. An absent side returns an empty
            // text instead.
            return s.Exists() ? values.join(QLatin1Char(' ')) : QString();
        };
        Line(difflines::Row, Tr(QELT_TR_NOOP("Coder")), side(aPair.A), side(aPair.E));
    }
    // A notification list: each remaining pair under "Event:" with its rows and a separator;
    // aDropEmpty: a pair none of whose rows prints is left out with its header.
    void Notifications(const TPair &aOwner, std::span<const TRowDef> aRows, bool aExpectedName = false,
                       bool aDropEmpty = false)
    {
        for (const TPair &n : Pairs(aOwner.A.Nested("Event"), aOwner.E.Nested("Event"))) {
            // Remembered before the header is written, so that the resize below removes the event
            // line, the column heads and the separator together.
            const std::size_t start = fLines->Rows.size();
            // Normally the actual side names the event and the expected side steps in when it is
            // absent. With aExpectedName the preference is reversed; Correlations uses that.
            const QString name = aExpectedName && n.E.Exists() ? n.E["Name"] : n.Key("Name");
            Entry(QELT_TR_NOOP("Event:"), OnTranslate(name));
            Heads();
            const bool printed = Rows(n, aRows);
            Rule();
            if (aDropEmpty && !printed)
                fLines->Rows.resize(start);
        }
    }
    // A value row was written since line aStart.
    bool RowSince(std::size_t aStart) const
    {
        // Only the kind in the first column decides. Entry lines, column heads and separators do
        // not count, so a block made of headers alone gives false.
        const QString row = QString::fromLatin1(difflines::Row);
        for (std::size_t i = aStart; i < fLines->Rows.size(); ++i)
            if (!fLines->Rows[i].empty() && std::get_if<QString>(&fLines->Rows[i][0])
                && *std::get_if<QString>(&fLines->Rows[i][0]) == row)
                return true;
        return false;
    }

    bool When(TWhen aWhen) const
    {
        switch (aWhen) {
        case TWhen::wAlways: return true;
        // The read-back side alone decides. When its daylight saving is not "yes", the DST rows
        // stay hidden whatever the expected side holds.
        case TWhen::wDST: return IsYes(fPanel.A["DaylightSavings"]);
        case TWhen::wV14: return fC.Version >= kCodesFrom;
        case TWhen::wV21: return fC.Version >= kDNSFrom;
        case TWhen::wV22: return fC.Version >= kCloudFrom;
        }
        return true;
    }
    // False only when both panel tables are without rows. TelcoAccounts, OffPremises and Printer
    // then leave out even their titles, while the other panel sections still print theirs.
    bool PanelRowRemains() const { return fPanel.A.Exists() || fPanel.E.Exists(); }
    std::vector<TPair> ListPairs(const char *aList) const
    {
        // The nested tables belong to the panel rows, so these pairs are valid as long as the
        // comparison is. An absent panel side contributes no rows.
        return Pairs(fPanel.A.Nested(aList), fPanel.E.Nested(aList));
    }

    // ---- Sections ----
    void PanelConfiguration()
    {
        Title(QELT_TR_NOOP("Panel Configuration"));
        if (!AnyDiffers(fPanel, kPanelRows)) {
            None();
            return;
        }
        Heads();
        // Each definition is passed with its own condition evaluated, which is why this loop
        // cannot be replaced by Rows.
        for (const TRowDef &r : kPanelRows)
            Row(fPanel, r, When(r.When));
    }

    void NACZones()
    {
        Title(QELT_TR_NOOP("NAC Zone Configuration"));
        const std::vector<TPair> zones = ListPairs("NACZone");
        // Only an empty list counts as no differences. The pairs are not compared as a whole
        // first, so each one in the list gets its entry line and heads, even if no row under them
        // prints.
        if (zones.empty())
            None();
        for (const TPair &z : zones) {
            Entry(QELT_TR_NOOP("NAC Number"), z.Key("Number"));
            Heads();
            Rows(z, kNACRows);
            CorrelationRows(z, QELT_TR_NOOP("Correlation IN1"), "CorrelationIN1");
            CorrelationRows(z, QELT_TR_NOOP("Correlation OUT"), "CorrelationOUT");
            Rule();
        }
    }

    void Zones()
    {
        Title(QELT_TR_NOOP("Zone Configuration"));
        const std::vector<TPair> zones = ListPairs("Zone");
        if (zones.empty())
            None();
        for (const TPair &z : zones) {
            Entry(QELT_TR_NOOP("Zone Number"), z.Key("Number"));
            Heads();
            Rows(z, kZoneRows);
            CoderRow(z);
            CorrelationRows(z, QELT_TR_NOOP("Correlation IN1"), "CorrelationIN1");
            Notifications(z, kZoneEventRows);
            Rule();
        }
    }

    void TelcoDialer()
    {
        Title(QELT_TR_NOOP("Telco Dialer"));
        if (!AnyDiffers(fPanel, kDialerRows)) {
            None();
            return;
        }
        Heads();
        for (const TRowDef &r : kDialerRows) {
            // r.Field is a plain C string, and comparing it with a literal through == would
            // compare addresses; the string_view compares the characters.
            if (std::string_view(r.Field) == "DialerDialToneTimeOut") {
                // The actual side prints as stored and only the expected side is translated. The
                // continue keeps the general Row call from writing the field a second time.
                if (fPanel.Differs(r.Field))
                    Line(difflines::Row, Tr(r.Caption), fPanel.A[r.Field], OnTranslate(fPanel.E[r.Field]));
                continue;
            }
            Row(fPanel, r);
        }
        Rule();
    }

    void TelcoAccounts()
    {
        if (!PanelRowRemains())
            return;
        Title(QELT_TR_NOOP("Telco Accounts"));
        const std::vector<TPair> accounts = ListPairs("Account");
        if (accounts.empty())
            None();
        for (const TPair &a : accounts) {
            Entry(QELT_TR_NOOP("Account Number"), a.Key("Number"));
            Heads();
            // The separator follows only if a row was written; an account without one ends at its
            // column heads.
            if (Rows(a, kAccountRows))
                Rule();
        }
    }

    void OffPremises()
    {
        if (!PanelRowRemains())
            return;
        Title(QELT_TR_NOOP("Off Premises Defaults"));
        const bool differs = fPanel.Differs("SwingerShutDown");
        if (!differs) {
            None();
        } else {
            Heads();
            Row(fPanel, {QELT_TR_NOOP("Swinger Shutdown"), "SwingerShutDown"});
        }
        // The OPDEvent entries are not listed, but a non-empty list still brings the separator,
        // even after the "No differences found" line.
        if (differs || !ListPairs("OPDEvent").empty())
            Rule();
    }

    void SystemEvents()
    {
        Title(QELT_TR_NOOP("System Events"));
        const std::vector<TPair> events = ListPairs("SystemEvent");
        if (events.empty())
            None();
        for (const TPair &e : events) {
            Entry(QELT_TR_NOOP("System Event:"), OnTranslate(e.Key("Name")));
            // Heads belong to the two correlation rows only. Each notification below writes its
            // own, so without this test an event with equal correlations would show empty heads.
            if (e.Differs("CorrelationIN1") || e.Differs("CorrelationIN2"))
                Heads();
            CorrelationRows(e, QELT_TR_NOOP("Correlation IN1"), "CorrelationIN1", false);
            CorrelationRows(e, QELT_TR_NOOP("Correlation IN2"), "CorrelationIN2", false);
            Notifications(e, kSystemEventRows);
            Rule();
        }
    }

    void Printer()
    {
        if (!PanelRowRemains())
            return;
        Title(QELT_TR_NOOP("Printer / VQB"));
        if (!fPanel.Differs("Device_Type")) {
            None();
            return;
        }
        Heads();
        Row(fPanel, {QELT_TR_NOOP("Device Type"), "Device_Type", S::sPrinter});
        Rule();
    }

    void Annunciators()
    {
        Title(QELT_TR_NOOP("Annunciators"));
        const std::vector<TPair> list = ListPairs("Annunciator");
        if (list.empty())
            None();
        for (const TPair &a : list) {
            Entry(QELT_TR_NOOP("Annunciator"), a.Key("Number"));
            Heads();
            Rows(a, kAnnunciatorRows);
            Rule();
        }
    }

    // The loops printed: the read-back panel's loop count (its row's, else the panel object's).
    int LoopLimit() const
    {
        // The larger count wins: a row saying "2" and a panel object reporting 4 give 4. Text that
        // is not a number, a missing panel and a throwing getter each count as 0, so one usable
        // source is enough.
        bool ok = false;
        const int rowCount = fPanel.A["NumberOfLoop"].trimmed().toInt(&ok);
        int objectCount = 0;
        try {
            objectCount = fActual ? fActual->GetNumOfLoop() : 0;
        } catch (const std::exception &) {
            objectCount = 0;
        }
        return std::max(ok ? rowCount : 0, objectCount);
    }

    void Loops()
    {
        Title(QELT_TR_NOOP("Loop"));
        const std::vector<TPair> loops = Pairs(fC.Loops.Actual.get(), fC.Loops.Expected.get());
        if (loops.empty())
            None();
        const int limit = LoopLimit();
        for (const TPair &l : loops) {
            // With a limit of 2, loop "3" is skipped along with its devices. A number that cannot
            // be read converts to 0 and so is never above the limit.
            if (l.Key("Num").trimmed().toInt() > limit)
                continue;
            Entry(QELT_TR_NOOP("Loop Number"), l.Key("Num"));
            Heads();
            Rows(l, kLoopRows);
            // Devices pair by position, not by address. This works because both device documents
            // are filled over the same grid of loops and addresses.
            for (const TPair &d : Pairs(l.A.Nested("Device"), l.E.Nested("Device")))
                Device(d);
            Rule();
        }
    }

    void Device(const TPair &d)
    {
        // A row of kind "None" stands for an address without a device, so it counts as absent
        // although the row exists.
        const auto has = [](const TSide &s) { return s.Exists() && s["Kind"] != QLatin1String("None"); };
        // Three degrees follow from these flags: no device on either side prints nothing, one side
        // only prints the general rows, and both sides add correlations, zones and notifications.
        // For the detector rows it is enough that one side is a detector.
        const bool any = has(d.A) || has(d.E);
        const bool both = has(d.A) && has(d.E);
        const bool detector = d.A["Kind"] == QLatin1String("Detector") || d.E["Kind"] == QLatin1String("Detector");
        if (!any)
            return;
        // Taken before the address line, so that the resize at the end removes the complete entry.
        const std::size_t start = fLines->Rows.size();
        Entry(QELT_TR_NOOP("Address"), d.Key("Address"));
        Heads();
        Row(d, {QELT_TR_NOOP("Model"), "Model", S::sTr});
        if (d.Differs("DeviceType")) {
            Row(d, {QELT_TR_NOOP("Device Type"), "DeviceType", S::sTypeFirst});
            if (d.A["DeviceType"].size() > kLineChars || d.E["DeviceType"].size() > kLineChars)
                Row(d, {"", "DeviceType", S::sTypeRest});
        }
        // The type of the read-back panel object decides whether serial numbers are listed. A null
        // fActual makes both casts null, and the row is left out.
        Row(d, {QELT_TR_NOOP("Serial Number"), "SerialNumber"},
            dynamic_cast<TPanelNRV *>(fActual) || dynamic_cast<TPanelDRL *>(fActual));
        Row(d, {QELT_TR_NOOP("Message Line 1"), "MessageLine1"});
        Row(d, {QELT_TR_NOOP("Message Line 2"), "MessageLine2"});
        CoderRow(d);
        Row(d, {QELT_TR_NOOP("Verification"), "Verification", S::sTr});
        Row(d, {QELT_TR_NOOP("Alt Verification"), "AltVerification", S::sTr});
        constexpr TRowDef kDetectorRows[] = {{QELT_TR_NOOP("Sensitivity"), "Sensitivity", S::sTr},
                                             {QELT_TR_NOOP("Alt Sensitivity"), "AltSensitivity", S::sTr},
                                             {QELT_TR_NOOP("Pre Alarm"), "PreAlarm", S::sTr},
                                             {QELT_TR_NOOP("Alt Pre Alarm"), "AltPreAlarm", S::sTr},
                                             {QELT_TR_NOOP("Base Type"), "BaseType", S::sTr},
                                             {QELT_TR_NOOP("Follow Option"), "FollowOption", S::sTr},
                                             {QELT_TR_NOOP("Latched"), "Latched", S::sTr}};
        if (detector)
            Rows(d, kDetectorRows);
        if (both) {
            CorrelationRows(d, QELT_TR_NOOP("Correlation IN1"), "CorrelationIN1");
            CorrelationRows(d, QELT_TR_NOOP("Correlation IN2"), "CorrelationIN2");
            CorrelationRows(d, QELT_TR_NOOP("Correlation OUT"), "CorrelationOUT");
            // Taken from the read-back panel: with 16 zones or fewer, or without a panel object,
            // the second zone line is never written.
            const bool moreZones = fActual && fActual->GetNumZones() > kFirstLineZones;
            for (auto [caption, field] :
                 {std::pair{QELT_TR_NOOP("Zone"), "Zone"}, std::pair{QELT_TR_NOOP("SecZone"), "SecZone"}}) {
                if (!d.Differs(field))
                    continue;
                Row(d, {caption, field, S::sZoneFirst});
                // Follows whenever the field differs, even if the difference lies within the first
                // 16 zones, so the complete zone lists of both sides can be read.
                if (moreZones)
                    Line(difflines::Row, QString(), FormatZoneList(d.A[field], true),
                         FormatZoneList(d.E[field], true));
            }
        }
        const auto heat = [](const QString &m) {
            // Prefix, outer blanks and letter case are removed before the comparison, so
            // differently written forms of the two models are recognised.
            const QString s = RemoveModelPrefixes(m.trimmed()).toUpper();
            return s == QLatin1String("VQ12") || s == QLatin1String("VQ23");
        };
        if (detector && (heat(d.A["Model"]) || heat(d.E["Model"]))) {
            Row(d, {QELT_TR_NOOP("Operation"), "Operation", S::sTr});
            Row(d, {QELT_TR_NOOP("Alt Operation"), "AltOperation", S::sTr});
        }
        // Kept out of kDetectorRows so that it prints after the two operation rows.
        if (detector)
            Row(d, {QELT_TR_NOOP("Follow CO"), "Follow_CO", S::sTr});
        // Dropping empty notifications keeps bare event headers out of a device that is printed
        // for other reasons.
        if (both)
            Notifications(d, kDeviceEventRows, false, true);
        Rule();
        // A device on both sides whose differences have no printed row (a serial number where the
        // family does not list it, say) is left out with its header; one on one side only stays.
        if (both && !RowSince(start))
            fLines->Rows.resize(start);
    }

    void Correlations()
    {
        Title(QELT_TR_NOOP("Correlation Configuration"));
        // Below version 14 the title stands alone. UserKeys makes the same test before its title
        // and prints nothing at all.
        if (fC.Version < kCodesFrom)
            return;
        const std::vector<TPair> list = ListPairs("Correlation");
        if (list.empty())
            None();
        for (const TPair &c : list) {
            Entry(QELT_TR_NOOP("Number"), c.Key("Number"));
            Heads();
            Row(c, {QELT_TR_NOOP("Activation Count"), "ActivationCount"});
            Row(c, {QELT_TR_NOOP("Delay"), "Delay"});
            Row(c, {QELT_TR_NOOP("In Suite Signal Silence"), "InSuiteSignalSilence", S::sTr});
            Notifications(c, kCorrelationEventRows, true);
            Rule();
        }
    }

    void UserKeys()
    {
        if (fC.Version < kCodesFrom)
            return;
        Title(QELT_TR_NOOP("User Key Configuration"));
        const std::vector<TPair> keys = Pairs(fC.UserKeys.Actual.get(), fC.UserKeys.Expected.get());
        if (keys.empty())
            None();
        for (const TPair &k : keys) {
            Entry(QELT_TR_NOOP("Number"), k.Key("Id"));
            Heads();
            const bool function = Row(k, {QELT_TR_NOOP("Function"), "UserKeyFunction"});
            // Both sides list the same numbers in ascending order, since AddMissingCorrelations
            // fills the gaps with exist "0" and the rows are sorted. Pairing by position therefore
            // pairs equal numbers.
            const std::vector<TPair> list = Pairs(k.A.Nested("correlation"), k.E.Nested("correlation"));
            if (!list.empty()) {
                Entry(QELT_TR_NOOP("Correlations"), QString());
                Heads();
            }
            // One disabled side is enough. The option texts are shown only for such keys; for
            // others the marks are used.
            const bool disabled = k.A["UserKeyFunction"].trimmed() == QLatin1String("Disable")
                                  || k.E["UserKeyFunction"].trimmed() == QLatin1String("Disable");
            for (const TPair &c : list) {
                if (c.A["exist"] == c.E["exist"] && c.A["option"] == c.E["option"])
                    continue;
                const QString number = c.Key("number");
                // For number 5 with options "1" and "3" the row reads "5 Option", "Members",
                // "Members + Group".
                if (c.A["option"] != c.E["option"] && disabled) {
                    Line(difflines::Row, number + QLatin1Char(' ') + Tr(QELT_TR_NOOP("Option")),
                         UserKeyOptionText(c.A["option"]), UserKeyOptionText(c.E["option"]));
                } else {
                    const auto mark = [](const TSide &s) {
                        // A number that only the expected key has carries exist "0" on the actual
                        // side and "1" on the other, so the row shows an empty text and an X.
                        return s["exist"] == QLatin1String("1") ? QStringLiteral("X") : QString();
                    };
                    Line(difflines::Row, number, mark(c.A), mark(c.E));
                }
            }
            if (function || !list.empty())
                Rule();
        }
    }

    // ---- IP settings ----
    bool SameReceiver(const TPair &s) const { return s.A["IPReceiver"] == s.E["IPReceiver"]; }
    static bool SurGard(const TPair &s)
    {
        // The receiver of the read-back side decides. The first two characters of the enumerator's
        // name, its "rt", are cut off and letter case is ignored.
        return s.A["IPReceiver"].toUpper() == EnumName(rtSurGard).mid(2).toUpper();
    }
    static QStringList DialerFields(const TPair &s)
    {
        // These are the fields whose difference makes IPDialers print an entry. Keep the list in
        // step with the rows there: a field missing here prints only when another one also
        // differs.
        if (!SurGard(s))
            return {"ReceiverType", "ReceiverNumber", "LineNumber", "HelloTime", "TimeOut"};
        QStringList f{"ReceiverType", "HelloTime", "TimeOut", "Protocol", "DNIS"};
        if (IsYes(s.A["DNIS"]))
            f << "DNISNum";
        f << "MaximumAttempts"
          << "TestMode";
        if (IsYes(s.A["TestMode"]))
            f << "NormalMessage"
              << "AbnormalMessage"
              << "TransmissionTestFrequency"
              << "TransmissionTestTime"
              << "MaskOutEvents";
        return f;
    }
    QStringList AccountFields(const TPair &s) const
    {
        // Plays the same part for IPAccounts and must match its rows. The version and the actual
        // side's receiver decide which fields take part, so a hidden field cannot bring up an
        // empty entry.
        QStringList f{"Number", "IP", "TCPIPPort", "AccountRestoration", "AccountReporting", "SecondaryReceiver"};
        const bool v21 = fC.Version >= kDNSFrom;
        if (v21 && SurGard(s))
            f << "ResponseTime"
              << "ReceiverAccountCode"
              << "SecureCommunication";
        if (v21 && IsYes(s.A["SecondaryReceiver"])) {
            f << "SecIP"
              << "SecTCPIPPort";
            if (SurGard(s))
                f << "SecResponseTime"
                  << "SecReceiverAccountCode"
                  << "SecSecureCommunication";
        }
        return f;
    }
    static bool AnyField(const TPair &s, const QStringList &aFields)
    {
        for (const QString &f : aFields) {
            const QByteArray name = f.toLatin1();
            // The account number compares exactly.
            if (f == QLatin1String("Number") ? s.A["Number"] != s.E["Number"] : s.Differs(name.constData()))
                return true;
        }
        return false;
    }

    void IPDialers()
    {
        Title(QELT_TR_NOOP("IP Dialer Configuration"));
        const std::vector<TPair> settings = ListPairs("IPSetting");
        bool any = false;
        for (const TPair &s : settings) {
            const bool same = SameReceiver(s);
            // Entries are skipped only when the receivers match and no relevant field differs.
            // Different receivers are a difference in themselves, so their fields are not even
            // compared.
            if (same && !AnyField(s, DialerFields(s)))
                continue;
            any = true;
            const bool sur = SurGard(s);
            const bool v21 = fC.Version >= kDNSFrom;
            const bool testMode = IsYes(s.A["TestMode"]);
            Entry(QELT_TR_NOOP("Dialer Number"), s.Key("ID"));
            Heads();
            Row(s, {QELT_TR_NOOP("Receiver Type"), "ReceiverType", S::sTr}, same);
            // The one row not tied to same: when the receivers differ, it is all that prints under
            // the entry.
            Row(s, {QELT_TR_NOOP("IP Receiver"), "IPReceiver", S::sReceiver});
            Row(s, {QELT_TR_NOOP("Receiver Number"), "ReceiverNumber"}, same && !sur);
            Row(s, {QELT_TR_NOOP("Line Number"), "LineNumber"}, same && !sur);
            Row(s, {QELT_TR_NOOP("Protocol"), "Protocol"}, same && v21 && sur);
            Row(s, {QELT_TR_NOOP("DNIS"), "DNIS", S::sTr}, same && v21 && sur);
            Row(s, {QELT_TR_NOOP("DNIS Number"), "DNISNum"}, same && v21 && sur && IsYes(s.A["DNIS"]));
            Row(s, {QELT_TR_NOOP("Maximum Attempts"), "MaximumAttempts"}, same && v21 && sur);
            Row(s, {QELT_TR_NOOP("Hello Time"), "HelloTime"}, same);
            Row(s, {QELT_TR_NOOP("Time Out"), "TimeOut"}, same);
            Row(s, {QELT_TR_NOOP("Test Message"), "TestMode", S::sTr}, same && v21 && sur);
            // The test message rows need a matching SurGard receiver, version 21 or later and the
            // actual side's test mode on.
            const bool test = same && v21 && sur && testMode;
            Row(s, {QELT_TR_NOOP("Normal Message"), "NormalMessage"}, test);
            Row(s, {QELT_TR_NOOP("Abnormal Message"), "AbnormalMessage"}, test);
            Row(s, {QELT_TR_NOOP("Transmission Test Frequency"), "TransmissionTestFrequency"}, test);
            Row(s, {QELT_TR_NOOP("Transmission Test Time"), "TransmissionTestTime"}, test);
            Row(s, {QELT_TR_NOOP("Mask Out Monitor Events"), "MaskOutEvents", S::sTr}, test);
            Rule();
        }
        if (!any)
            None();
    }

    void IPAccounts()
    {
        Title(QELT_TR_NOOP("IP Account Configuration"));
        const std::vector<TPair> settings = ListPairs("IPSetting");
        bool any = false;
        for (const TPair &s : settings) {
            const bool same = SameReceiver(s);
            if (same && !AnyField(s, AccountFields(s)))
                continue;
            any = true;
            const bool sur = SurGard(s);
            const bool v21 = fC.Version >= kDNSFrom;
            const bool secondary = same && v21 && IsYes(s.A["SecondaryReceiver"]);
            Entry(QELT_TR_NOOP("Account Number"), s.Key("ID"));
            Heads();
            // Compares exactly, as AnyField does for this field. Row would ask ValuesDiffer
            // instead, and the two tests could then disagree on whether there is a difference.
            if (same && s.A["Number"] != s.E["Number"])
                Line(difflines::Row, Tr(QELT_TR_NOOP("Account ID")), s.A["Number"], s.E["Number"]);
            Row(s, {QELT_TR_NOOP("Account Restoration"), "AccountRestoration", S::sTr}, same);
            Row(s, {QELT_TR_NOOP("Account Reporting"), "AccountReporting", S::sTr}, same);
            Row(s, {QELT_TR_NOOP("Primary IP"), "IP"}, same);
            Row(s, {QELT_TR_NOOP("Primary Port"), "TCPIPPort"}, same);
            Row(s, {QELT_TR_NOOP("Primary Response Time"), "ResponseTime"}, same && v21 && sur);
            Row(s, {QELT_TR_NOOP("Primary Account Code"), "ReceiverAccountCode"}, same && v21 && sur);
            Row(s, {QELT_TR_NOOP("Primary Secure Communication"), "SecureCommunication", S::sTr},
                same && v21 && sur);
            Row(s, {QELT_TR_NOOP("Secondary Receiver"), "SecondaryReceiver", S::sTr}, same);
            Row(s, {QELT_TR_NOOP("Secondary IP"), "SecIP"}, secondary);
            Row(s, {QELT_TR_NOOP("Secondary Port"), "SecTCPIPPort"}, secondary);
            Row(s, {QELT_TR_NOOP("Secondary Response Time"), "SecResponseTime"}, secondary && sur);
            Row(s, {QELT_TR_NOOP("Secondary Account Code"), "SecReceiverAccountCode"}, secondary && sur);
            Row(s, {QELT_TR_NOOP("Secondary Secure Communication"), "SecSecureCommunication", S::sTr},
                secondary && sur);
            // With different receivers the conditions above suppress each value row, so this note
            // is what explains the entry.
            if (!same)
                Line(difflines::Note,
                     Tr(QELT_TR_NOOP("TOLC and Panel IP Receiver Type for this account does not match")));
            Rule();
        }
        if (!any)
            None();
    }

    void CMSPath()
    {
        Title(QELT_TR_NOOP("CMS Path Configuration"));
        if (!fPanel.Differs("CMSPath")) {
            None();
            return;
        }
        Heads();
        Row(fPanel, {QELT_TR_NOOP("CMS Path"), "CMSPath", S::sCMSPath});
        Rule();
    }

    const TComparison &fC;
    // The read-back panel, asked for its loop count, zone count and type. It may be null, and the
    // cases that use it check for that.
    TKAVPanel *fActual;
    // Used only to word coded values, for both sides. It may be null too.
    TKAVPanel *fConfigured;
    std::shared_ptr<TDataTable> fLines;
    TPair fPanel;
};

} // namespace

QString FormatCorrelationList(const QString &aHex)
{
    const TCorrelationBits bits = CorrelationBits(aHex, QStringLiteral("difference report"));
    QStringList parts;
    int n = 1;
    // Collapses runs of neighbouring numbers. With 1, 2, 3 and 7 set, n = 1 extends last to 3 and
    // adds "1-3", the scan goes on at 4, and 7 is added alone, giving "1-3,7".
    while (n <= kReportCorrelations) {
        if (!InCorrelationSet(bits, n)) {
            ++n;
            continue;
        }
        int last = n;
        // The bound is tested first, so the set is never asked for a number above
        // kReportCorrelations.
        while (last + 1 <= kReportCorrelations && InCorrelationSet(bits, last + 1))
            ++last;
        parts << (last > n ? QStringLiteral("%1-%2").arg(n).arg(last) : QString::number(n));
        n = last + 1;
    }
    return parts.join(QLatin1Char(','));
}

QString FirstLine(const QString &aText)
{
    return aText.left(kLineChars);
}

QString Continuation(const QString &aText)
{
    // Text of 30 characters or fewer gives an empty result, which matches the "longer than
    // kLineChars" tests made by the callers.
    return aText.mid(kLineChars);
}

QString FormatZoneList(const QString &aValue, bool aContinuation)
{
    bool ok = false;
    // The value is a decimal number whose bit n - 1 stands for zone n: "5" gives "1,3", and
    // "65536" gives nothing on the first line and "17" on the continuation.
    const quint32 bits = aValue.trimmed().toUInt(&ok);
    QStringList zones;
    const int from = aContinuation ? kFirstLineZones + 1 : 1;
    // ok is part of the loop condition, so unreadable text yields an empty list. The highest shift
    // is 31, for zone 32, which still fits the unsigned 32-bit value.
    for (int n = from; ok && n < from + kFirstLineZones; ++n)
        if (bits & (quint32(1) << (n - 1)))
            zones << QString::number(n);
    return zones.join(QLatin1Char(','));
}

QString IPAccountText(const QString &aValue)
{
    const QString text = OnTranslate(aValue);
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    // Only 0 to 255 fits the byte passed below; without this test the cast would turn 256 into 0
    // and show the wrong accounts. Other text is returned translated.
    if (!ok || number < 0 || number >= 256)
        return text;
    const QString list = KAVConversions::IPAccountByteToStr(std::uint8_t(number));
    return list == QLatin1String("None") ? list : OnTranslate(list);
}

QString UserKeyOptionText(const QString &aOption)
{
    const QString o = aOption.trimmed();
    if (o == QLatin1String("1"))
        return Tr(QELT_TR_NOOP("Members"));
    if (o == QLatin1String("2"))
        return Tr(QELT_TR_NOOP("Group"));
    if (o == QLatin1String("3"))
        return Tr(QELT_TR_NOOP("Members + Group"));
    // Other values pass through trimmed, including the empty option of a side that lacks the
    // number.
    return o;
}

// Either panel may be null. Without aActual the loop limit rests on the panel row alone, and
// serial numbers and the second zone line are left out; without aConfigured the printer, receiver
// and CMS path values print as stored. The lines hold their own texts, so the comparison is needed
// only during the call.
std::shared_ptr<TDataTable> DifferenceLines(const TComparison &aComparison, TKAVPanel *aActual,
                                            TKAVPanel *aConfigured)
{
    return TLineWriter(aComparison, aActual, aConfigured).Run();
}

} // namespace diffreport
