// The list sections of the addressable configuration report: loops, zones, user keys, correlations,
// annunciators, printer and NACs.
#include "reports/ReportKAVPanelForm.h"

#include "foundation/StringResource.h"
#include "reports/ReportConvCommon.h"
#include "reports/ReportKAVCorrelations.h"
#include "reports/ReportKAVPanelBands.h"
#include "reports/ReportLayout.h"

using namespace kavbands;
using namespace kavreport;

namespace {

// The member rows' columns (zone devices and correlation members).
constexpr double kGroupX = 0, kDescriptionX = 100, kMemberLoopX = 260, kMemberAddressX = 310, kTypeX = 380,
                 kMessage1X = 620, kMessage2X = 790;

// Names the loop rows' data set once for the loop heading, the device rows that print their loop's
// number and the zone section's walk, so these cannot drift apart.
const QString kLoop = QStringLiteral("Loop");

// A loop's device list header ("Detectors", "Modules") and closing band around rows.
TReportBand &Header(TReportDefinition &def, const QString &rows, double height, const char *device)
{
    // The name is derived from the rows band, so "QRSubDetailDetector" gets
    // "QRSubDetailDetectorHeader" and Closing adds "Footer" to the same stem. Callers keep using
    // band references after further AddBand calls (loop.Name is read again for the modules), so
    // the definition must leave added bands where they are.
    TReportBand &header = def.AddBand(TBandKind::bkHeader, rows + QStringLiteral("Header"), height);
    header.Master = rows;
    // The set name is turned into a string once and owned by the handler; the emptiness test
    // itself runs at print time, so it sees the devices of the loop being printed.
    header.BeforePrint = [set = Text(device)](TReportPrintContext &c) { return !c.DataSet(set).IsEmpty(); };
    return header;
}

// The counterpart of Header, under the same test, so heading and closing band appear or stay away
// together. The test looks at the data set and not at the rows printed: for a user key it passes
// when there are correlations at all, even if none belongs to that key.
TReportBand &Closing(TReportDefinition &def, const QString &rows, const char *device)
{
    TReportBand &footer = def.AddBand(TBandKind::bkFooter, rows + QStringLiteral("Footer"), 8);
    footer.Master = rows;
    footer.BeforePrint = [set = Text(device)](TReportPrintContext &c) { return !c.DataSet(set).IsEmpty(); };
    return footer;
}

// The member columns of a device row: group caption, model, loop, address, type, messages.
void MemberRow(TReportBand &band, const char *group, const QString &set, const QString &loopSet)
{
    // The model and type fields are named after the band ("...Model", "...Type") because the
    // callers look them up by these names to attach their own value rules. Renaming either here
    // breaks those lookups.
    band.Label(kGroupX, 1, Text(group));
    band.Field(kDescriptionX, 1, QStringLiteral("Model"), set).Named(band.Name + QStringLiteral("Model"));
    // In the zone section the loop is a separate row, so its "Num" is read from there. Correlation
    // members pass their own set twice and carry the loop number in a "Loop" column: set
    // "Detector" with loopSet "Loop" prints Num, while kavcorr::Detectors given twice prints Loop.
    band.Field(kMemberLoopX, 1, loopSet == set ? QStringLiteral("Loop") : QStringLiteral("Num"), loopSet);
    band.Field(kMemberAddressX, 1, QStringLiteral("Address"), set);
    band.Field(kTypeX, 1, QStringLiteral("DeviceType"), set).Named(band.Name + QStringLiteral("Type")).Wrapped(230);
    band.Field(kMessage1X, 1, QStringLiteral("MessageLine1"), set).Wrapped(165);
    band.Field(kMessage2X, 1, QStringLiteral("MessageLine2"), set).Wrapped(165);
}

} // namespace

// Builds a tree of bands once: the loop heading, with the detector and module lists as two
// separate details under it. Nothing is read from the panel here; the handlers fetch the current
// row's values while printing, through the captured form where they need the panel object or the
// edition.
void TFormReportKAVPanel::AddLoopSections()
{
    TReportDefinition &def = fDefinition;
    // The loop heading: only for loops within the panel's count that have detectors.
    TReportBand &loop = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailLoop"), 3 * kLine + 24);
    loop.DataSet = kLoop;
    // toInt gives 0 for empty or unreadable text, so a panel without a usable NumberOfLoop prints
    // no heading for loops numbered from 1. With a count of 2, loop 3 fails the first test and its
    // detectors are not looked at.
    loop.BeforePrint = [](TReportPrintContext &c) {
        return Value(c, "Loop", "Num").toInt() <= Value(c, "Panel", "NumberOfLoop").toInt()
               && !Set(c, "Detector").IsEmpty();
    };
    loop.Label(0, 8, QStringLiteral(QELT_TR_NOOP("Loop"))).Bold().Size(12);
    // The number is placed by measuring the translated caption, so it follows the word in any
    // language. The measuring font must stay equal to the label's (bold, size 12), and the
    // language must be chosen before the bands are built.
    loop.Field(TReportFont{QStringLiteral("Arial"), 12, true}.TextWidth(TranslateText(QStringLiteral("Loop")))
                   + 15,
               8, QStringLiteral("Num"))
        .Bold()
        .Size(12);
    static constexpr TConvCaptionField kLoopRows[] = {{QELT_TR_NOOP("Wiring Class"), "LoopClass"},
                                                      {QELT_TR_NOOP("Mapping Enabled"), "Mapping", cvTr},
                                                      {QELT_TR_NOOP("Fast Group Range"), "FastGroupRange", cvTr}};
    double y = 30;
    for (const TConvCaptionField &row : kLoopRows) {
        // Caption and value get names made from the field, for example QRLabelMapping and
        // QRDBTextMapping, which lets the pair be found and taken out later. Changing a field in
        // the table changes both names.
        loop.Label(8, y, Text(row.Caption)).Named(QStringLiteral("QRLabel") + Text(row.Field));
        SetShown(loop.Field(160, y, Text(row.Field)).Named(QStringLiteral("QRDBText") + Text(row.Field)),
                 row.Shown);
        y += kLine;
    }

    // Detectors: heading, three lines a detector, closing band.
    const QString detectors = QStringLiteral("QRSubDetailDetector");
    // The height follows from the contents: three heading lines start at 26, the rule lies at 27 +
    // 3 * kLine, and 3 units stay free below it. The module header uses the same sum with one
    // line.
    TReportBand &dHead = Header(def, detectors, 3 * kLine + 30, "Detector");
    dHead.Label(0, 6, QStringLiteral(QELT_TR_NOOP("Detectors"))).Bold().Size(11);
    DetectorHeads(dHead, 26, "");
    dHead.Line(0, 26 + 3 * kLine + 1, kWidth, 26 + 3 * kLine + 1);

    TReportBand &d = def.AddBand(TBandKind::bkSubDetail, detectors, 3 * kLine + 4);
    d.DataSet = QStringLiteral("Detector");
    d.Master = loop.Name;
    // Makes a print handler that replaces a stored value by the device property's text. The
    // handler keeps the bare pointers until printing, so prefix and name must be string literals.
    const auto property = [this](const char *prefix, const char *name) {
        return [this, prefix, name](TReportPrintContext &c, QString &v) {
            v = DevicePropertyText(c, QStringLiteral("Detector"), prefix, name, v);
        };
    };
    // The incoming text is dropped: the type is worked out from the whole device row by
    // DeviceTypeText and then translated.
    const auto deviceType = [this](const char *set) {
        return [this, set](TReportPrintContext &c, QString &v) { v = OnTranslate(DeviceTypeText(c, Text(set))); };
    };
    // Serves both operation columns. The first prints the translated device type instead of the
    // stored Operation; the alternate one prints its stored value without the word "altoperation".
    // Either reads "N/A" unless the model and device type together have a heat operation, so a
    // "KOVA_VQ12" typed "Heat_Smoke_Alarm" shows "N/A" twice.
    const auto operation = [this](bool alternate) {
        return [this, alternate](TReportPrintContext &c, QString &v) {
            const QString text = alternate ? OnTranslate(WithoutWord(v, "altoperation"))
                                           : OnTranslate(DeviceTypeText(c, QStringLiteral("Detector")));
            v = HasHeatOperation(Value(c, "Detector", "Model"), Value(c, "Detector", "DeviceType"))
                    ? text
                    : QStringLiteral("N/A");
        };
    };
    // The edition is read through the form at print time and not copied here, so the edition taken
    // over with the data file applies even if the bands were built earlier.
    const auto model = [this](TReportPrintContext &, QString &v) { v = ReportModelText(v, fEdition); };
    // The loop number belongs to the enclosing loop row; the columns without a set name come from
    // the band's own detector row.
    d.Field(kLoopX, 1, QStringLiteral("Num"), kLoop);
    d.Field(kAddressX, 1, QStringLiteral("Address"));
    d.Field(kModelX, 1, QStringLiteral("Model")).Named(QStringLiteral("QRDBTextModel")).Printed(model);
    d.Field(kSecondX, 1, QStringLiteral("BaseType")).Translated();
    d.Field(kMessagesX, 1, QStringLiteral("MessageLine1")).Wrapped(145);
    d.Field(kSensX, 1, QStringLiteral("Sensitivity")).Translated().Printed(property("sg", "Sensitivity"));
    d.Field(kVerifyX, 1, QStringLiteral("Verification")).Translated().Printed(property("", "Verification"));
    d.Field(kPreX, 1, QStringLiteral("PreAlarm")).Translated().Printed(property("pa", "Pre_Alarm"));
    // Underscores become blanks before the word is cut out and the rest trimmed, so "Follow_Zone"
    // prints as "Zone" under a heading that already speaks of following.
    d.Field(kFollowsX, 1, QStringLiteral("FollowOption"))
        .Translated()
        .Wrapped(105)
        .Printed([](TReportPrintContext &, QString &v) { v = WithoutWord(v, "Follow"); });
    d.Field(kOperationX, 1, QStringLiteral("Operation"))
        .Named(QStringLiteral("QRDBTextOperation"))
        .Wrapped(115)
        .Printed(operation(false));
    // The second line holds the alternate values below their normal counterparts, in the same
    // columns. A third line, at 1 + 2 * kLine, carries only Follow_CO.
    const double y2 = 1 + kLine;
    d.Field(kModelX, y2, QStringLiteral("DeviceType"))
        .Named(QStringLiteral("QRDBTextDeviceType"))
        .Wrapped(145)
        .Printed(deviceType("Detector"));
    d.Field(kSecondX, y2, QStringLiteral("SerialNumber")).Named(QStringLiteral("QRDBTextSerialNumber"));
    d.Field(kMessagesX, y2, QStringLiteral("MessageLine2")).Wrapped(145);
    // Two spellings are needed: the data column is "AltSensitivity", while the property rule is
    // asked for "Alt_Sensitivity". The other alternate values follow the same pattern.
    d.Field(kSensX, y2, QStringLiteral("AltSensitivity")).Translated().Printed(property("sg", "Alt_Sensitivity"));
    d.Field(kVerifyX, y2, QStringLiteral("AltVerification")).Translated().Printed(property("", "Alt_Verification"));
    d.Field(kPreX, y2, QStringLiteral("AltPreAlarm")).Translated().Printed(property("pa", "Alt_Pre_Alarm"));
    d.Field(kFollowsX, y2, QStringLiteral("Latched")).Translated().Printed(property("", "Latched"));
    d.Field(kOperationX, y2, QStringLiteral("AltOperation"))
        .Named(QStringLiteral("QRDBTextAltOperation"))
        .Wrapped(115)
        .Printed(operation(true));
    d.Field(kFollowsX, 1 + 2 * kLine, QStringLiteral("Follow_CO"));
    d.Line(0, 3 * kLine + 3, kWidth, 3 * kLine + 3).Colored(Qt::lightGray);
    Closing(def, detectors, "Detector");

    // Modules.
    const QString modules = QStringLiteral("QRSubDetailModule");
    TReportBand &mHead = Header(def, modules, kLine + 30, "Module");
    mHead.Label(0, 6, QStringLiteral(QELT_TR_NOOP("Modules"))).Bold().Size(11);
    HeadRow(mHead, 26, kModuleHeads, "Module");
    mHead.Line(0, 26 + kLine + 1, kWidth, 26 + kLine + 1);
    TReportBand &m = def.AddBand(TBandKind::bkSubDetail, modules, kLine + 2);
    m.DataSet = QStringLiteral("Module");
    // The master is the loop and not the detector band, so the modules are listed once for the
    // loop and not once for each detector.
    m.Master = loop.Name;
    m.Field(kLoopX, 1, QStringLiteral("Num"), kLoop);
    m.Field(kAddressX, 1, QStringLiteral("Address"));
    m.Field(kModelX, 1, QStringLiteral("Model")).Named(QStringLiteral("QRDBTextModuleModel")).Printed(model);
    m.Field(kModuleTypeX, 1, QStringLiteral("DeviceType")).Wrapped(195).Printed(deviceType("Module"));
    m.Field(kModuleSerialX, 1, QStringLiteral("SerialNumber"));
    m.Field(kModuleMessagesX, 1, QStringLiteral("MessageLine1")).Wrapped(145);
    m.Field(kModuleMessage2X, 1, QStringLiteral("MessageLine2")).Wrapped(145);
    // One name serves both uses: "Alt_Verification" goes to the property rule as it stands and,
    // with the underscore removed, gives the column "AltVerification". The name is copied
    // explicitly in the capture because C++17 does not let a lambda capture a structured binding
    // directly.
    for (const auto &[x, name] :
         {std::pair{kModuleVerifyX, "Verification"}, std::pair{kModuleAltX, "Alt_Verification"}})
        m.Field(x, 1, QString::fromLatin1(name).remove(QLatin1Char('_')))
            .Printed([this, name = name](TReportPrintContext &c, QString &v) {
                v = DevicePropertyText(c, QStringLiteral("Module"), "", name, v);
            });
    Closing(def, modules, "Module");
}

// The devices are nested under loops and not under zones, so each zone heading starts a walk
// through the loops and their devices and prints those that match. Two levels of unprinted bands
// do the walking; the visible rows hang below them.
void TFormReportKAVPanel::AddZoneSection()
{
    TReportDefinition &def = fDefinition;
    TReportBand &zone = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailZone"), 2 * kLine + 30);
    zone.DataSet = QStringLiteral("Zone");
    // fZonesWithDevices has to be filled before the run starts, because the heading prints ahead
    // of the device walk and cannot wait for its outcome. The closing band repeats this test so
    // that a skipped zone leaves no stray line.
    zone.BeforePrint = [this](TReportPrintContext &c) { return fZonesWithDevices.contains(ZoneBit(c)); };
    zone.Label(0, 8, QStringLiteral(QELT_TR_NOOP("Zone"))).Bold().Size(12);
    zone.Field(60, 8, QStringLiteral("Number")).Bold().Size(12);
    zone.Label(110, 10, QStringLiteral(QELT_TR_NOOP("Type:"))).Bold();
    zone.Field(160, 10, QStringLiteral("ZoneType")).Translated();
    zone.Field(400, 10, QStringLiteral("MessageLine1"));
    zone.Field(560, 10, QStringLiteral("MessageLine2"));
    zone.Label(720, 10, QStringLiteral(QELT_TR_NOOP("Coder:"))).Bold();
    // The four coder values follow their caption in steps of 50: Coder1 at 770, Coder4 at 920.
    for (int i = 1; i <= 4; ++i)
        zone.Field(720 + 50 * i, 10, QStringLiteral("Coder%1").arg(i));
    HeadRow(zone, 10 + kLine + 6, kMemberHeads, "ZoneSection");

    // The devices of the zone: an invisible walk of the loops and their devices, each row printed
    // when the device is in the zone (a detector's second zone gives its own row).
    TReportBand &loops = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailZoneLoops"), 0);
    loops.DataSet = kLoop;
    loops.Master = zone.Name;
    loops.BeforePrint = [](TReportPrintContext &) { return false; };
    // One visible device row: Set is walked, Field is the column compared with the current zone,
    // and Reading selects which sensor's suffix the model gets. Detector is false for modules,
    // whose model has no sensor reading.
    struct TZoneRow
    {
        const char *Band;
        const char *Set;
        const char *Field;
        const char *Group;
        TSensorReading Reading;
        bool Detector;
    };
    // Entries with the same Set must stay next to each other, since they share one walk band. A
    // "KOVA_VQ34" detector with Zone 5 and SecZone 7 appears under zone 5 with "-HEAT" and under
    // zone 7 with "-CO".
    static constexpr TZoneRow kRows[] = {
        {"QRSubDetailZoneDetector", "Detector", "Zone", QELT_TR_NOOP("Detector"), TSensorReading::srFirst, true},
        {"QRSubDetailZoneSecDetector", "Detector", "SecZone", QELT_TR_NOOP("Detector"), TSensorReading::srSecond,
         true},
        {"QRSubDetailZoneModule", "Module", "Zone", QELT_TR_NOOP("Module"), TSensorReading::srFirst, false},
    };
    QString walk;
    for (const TZoneRow &r : kRows) {
        // A new walk band is added only when the set changes: after "QRSubDetailZoneWalkDetector"
        // the second detector entry reuses it, and the module entry starts its own. The comparison
        // is by ending, so a set whose name ends the previous one's would be taken for the same.
        if (walk.isEmpty() || !walk.endsWith(Text(r.Set))) {
            walk = QStringLiteral("QRSubDetailZoneWalk") + Text(r.Set);
            TReportBand &w = def.AddBand(TBandKind::bkSubDetail, walk, 0);
            w.DataSet = Text(r.Set);
            w.Master = loops.Name;
            w.BeforePrint = [](TReportPrintContext &) { return false; };
        }
        TReportBand &row = def.AddBand(TBandKind::bkSubDetail, Text(r.Band), kLine + 2);
        row.Master = walk;
        // The row has no data set of its own; it is tested against the device its walk band stands
        // on. The entry is captured by value because the handler outlives this loop.
        row.BeforePrint = [r](TReportPrintContext &c) { return InZone(c, r.Set, r.Field); };
        MemberRow(row, r.Group, Text(r.Set), kLoop);
        // The lookup relies on the name MemberRow gave the field. ZoneModelText returns a model
        // without a known prefix unchanged and modules bypass it, so the prefixes are removed
        // last, for both.
        row.Find(row.Name + QStringLiteral("Model"))->Printed([this, r](TReportPrintContext &c, QString &v) {
            v = RemoveModelPrefixes(
                r.Detector ? ZoneModelText(v, r.Reading, Value(c, r.Set, "DeviceType"), fEdition) : v);
        });
        row.Find(row.Name + QStringLiteral("Type"))->Printed([this, r](TReportPrintContext &c, QString &v) {
            v = OnTranslate(DeviceTypeText(c, Text(r.Set)));
        });
    }
    TReportBand &closing = def.AddBand(TBandKind::bkFooter, QStringLiteral("QRBandZoneFooter"), 8);
    closing.Master = loops.Name;
    closing.BeforePrint = [this](TReportPrintContext &c) { return fZonesWithDevices.contains(ZoneBit(c)); };
    closing.Line(0, 4, kWidth, 4);
}

// Correlations are not nested in a user key, so the whole correlation list is run for each key and
// filtered by the key's two sets. The key's heading decodes the sets, its rows only test them.
void TFormReportKAVPanel::AddUserKeySection()
{
    TReportDefinition &def = fDefinition;
    TReportBand &key = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailUserKey"), 2 * kLine + 34);
    key.DataSet = QStringLiteral("UserKey");
    // Used as a hook for each key as well as a condition: it loads fKeyGroups and fKeyDevices
    // before the detail rows ask for them, and always lets the heading print. The text "user key
    // 3", say, tells in a warning which key holds an unreadable set.
    key.BeforePrint = [this](TReportPrintContext &c) {
        const QString what = QStringLiteral("user key ") + Value(c, "UserKey", "Id");
        fKeyGroups = CorrelationBits(Value(c, "UserKey", "CorrelationGroups"), what);
        fKeyDevices = CorrelationBits(Value(c, "UserKey", "CorrelationDevices"), what);
        return true;
    };
    key.Label(0, 8, QStringLiteral(QELT_TR_NOOP("User Key"))).Bold().Size(12);
    key.Field(TReportFont{QStringLiteral("Arial"), 12, true}.TextWidth(TranslateText(QStringLiteral("User Key")))
                  + 15,
              8, QStringLiteral("Id"))
        .Bold()
        .Size(12);
    key.Label(0, 30, QStringLiteral(QELT_TR_NOOP("Operation"))).Bold();
    key.Label(100, 30, QStringLiteral(QELT_TR_NOOP("Function"))).Bold();
    key.Field(180, 30, QStringLiteral("UserKeyFunction")).Translated();
    Heads(key, 30 + kLine + 4,
          {{QELT_TR_NOOP("Correlation"), 0}, {QELT_TR_NOOP("Description"), 100}, {QELT_TR_NOOP("Type"), 500}},
          "UserKey");

    TReportBand &rows =
        def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailUserKeyCorrelation"), kLine + 1);
    rows.DataSet = QStringLiteral("Correlation");
    rows.Master = key.Name;
    // A correlation is listed when it is in either set. A missing or unreadable number becomes 0,
    // which is in no set, so such a row is left out.
    rows.BeforePrint = [this](TReportPrintContext &c) {
        const int n = Value(c, "Correlation", "Number").toInt();
        return InCorrelationSet(fKeyGroups, n) || InCorrelationSet(fKeyDevices, n);
    };
    rows.Field(0, 1, QStringLiteral("Number"));
    rows.Field(100, 1, QStringLiteral("Description")).Translated();
    // The label starts empty and gets its text at print time. The last choice needs no test of its
    // own: the row prints only if at least one set holds the number, so a correlation that is not
    // in the groups must be in the devices.
    rows.Label(500, 1, QString())
        .Named(QStringLiteral("QRLabelUserKeyType"))
        .Printed([this](TReportPrintContext &c, QString &v) {
            const int n = Value(c, "Correlation", "Number").toInt();
            const bool group = InCorrelationSet(fKeyGroups, n);
            const bool devices = InCorrelationSet(fKeyDevices, n);
            const char *type = group && devices ? QELT_TR_NOOP("Members + Group")
                               : group          ? QELT_TR_NOOP("Group")
                                                : QELT_TR_NOOP("Members");
            v = TranslateText(Text(type)); // QELT_TR_NOOP
        });
    Closing(def, rows.Name, "Correlation");
}

// Prints from the correlation document, not from the panel's own lists: correlation, then its
// member types, then the members of that type. The document must therefore have been built before
// the run.
void TFormReportKAVPanel::AddCorrelationSection()
{
    TReportDefinition &def = fDefinition;
    TReportBand &corr = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailCorrelation"), kLine + 16);
    corr.DataSet = kavcorr::Correlations;
    corr.Field(0, 8, QStringLiteral("Description")).Bold().Size(11);
    // Gives the untranslated option or null when the correlation is in neither reset set; a number
    // in both counts as "Activate". Caption and value share it, so they cannot disagree.
    const auto reset = [this](TReportPrintContext &c) {
        const int n = c.DataSet(kavcorr::Correlations).AsString(QStringLiteral("Number")).toInt();
        return InCorrelationSet(fResetActivate, n)  ? QELT_TR_NOOP("Activate")
               : InCorrelationSet(fResetRestore, n) ? QELT_TR_NOOP("Restore")
                                                    : nullptr;
    };
    // Each value right of its caption as the caption measures.
    const TReportFont bold{QStringLiteral("Arial"), 10, true};
    // x moves along the line as the captions are placed. With a first caption 110 wide, its value
    // stands at 300 + 110 + 4 = 414 and the next caption at 464; the 50 is the room kept for a
    // value.
    double x = 300;
    for (const auto &[caption, field] :
         {std::pair{QELT_TR_NOOP("Activation Count: "), "ActivationCount"},
          std::pair{QELT_TR_NOOP("Delay: "), "Delay"},
          std::pair{QELT_TR_NOOP("InSuiteSignalSilence: "), "InSuiteSignalSilence"}}) {
        corr.Label(x, 10, Text(caption)).Bold();
        x += bold.TextWidth(TranslateText(Text(caption))) + 4; // QELT_TR_NOOP
        corr.Field(x, 10, Text(field));
        x += 50;
    }
    // x now stands behind the last value. The caption is cleared when there is no reset option, so
    // it never prints without a value beside it.
    corr.Label(x, 10, QStringLiteral(QELT_TR_NOOP("Reset Option:")))
        .Bold()
        .Named(QStringLiteral("QRLabelResetOption"))
        .Printed([reset](TReportPrintContext &c, QString &v) {
            if (!reset(c))
                v.clear();
        });
    corr.Label(x + bold.TextWidth(TranslateText(QStringLiteral("Reset Option:"))) + 6, 10, QString())
        .Named(QStringLiteral("QRLabelResetOptionValue"))
        .Printed([reset](TReportPrintContext &c, QString &v) {
            const char *option = reset(c);
            v = option ? TranslateText(Text(option)) : QString(); // QELT_TR_NOOP
        });

    // Each row of this level is one member type with its own column heads; the five member lists
    // below are all details of it.
    TReportBand &group = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailCorrMembers"), kLine + 24);
    group.DataSet = kavcorr::Members;
    group.Master = corr.Name;
    TReportElement &type = group.Field(8, 2, QStringLiteral("MemberType")).Translated().Bold();
    type.Font.Underline = true;
    HeadRow(group, 4 + kLine, kMemberHeads, "Members");

    // Unlike the zone section, no sensor suffix is added here: a multi-sensor detector keeps its
    // plain model name.
    const auto model = [this](TReportPrintContext &, QString &v) { v = ReportModelText(v, fEdition); };
    QString last;
    for (const auto &[band, set, caption] :
         {std::tuple{"QRSubDetailCorrDetector", kavcorr::Detectors, QELT_TR_NOOP("Detector")},
          std::tuple{"QRSubDetailCorrModule", kavcorr::Modules, QELT_TR_NOOP("Module")}}) {
        TReportBand &row = def.AddBand(TBandKind::bkSubDetail, Text(band), kLine + 2);
        row.DataSet = set;
        row.Master = group.Name;
        MemberRow(row, caption, set, set);
        row.Find(row.Name + QStringLiteral("Model"))->Printed(model);
        // The stored device type is only translated; the panel-based type rule of the loop and
        // zone sections is not applied to these rows.
        row.Find(row.Name + QStringLiteral("Type"))->Translated();
    }
    // Zones have no model, loop or address, so the number takes the model column's place and the
    // loop and address columns stay blank. The type column differs: "ZoneType" for zones,
    // "NacType" for NAC zones.
    for (const auto &[band, set, caption, typeField] :
         {std::tuple{"QRSubDetailCorrZone", kavcorr::Zones, QELT_TR_NOOP("Zone"), "ZoneType"},
          std::tuple{"QRSubDetailCorrNACZone", kavcorr::NACZones, QELT_TR_NOOP("NAC Zone"), "NacType"}}) {
        TReportBand &row = def.AddBand(TBandKind::bkSubDetail, Text(band), kLine + 2);
        row.DataSet = set;
        row.Master = group.Name;
        row.Label(kGroupX, 1, Text(caption));
        row.Field(kDescriptionX, 1, QStringLiteral("Number"));
        row.Field(kTypeX, 1, Text(typeField)).Translated().Wrapped(230);
        row.Field(kMessage1X, 1, QStringLiteral("MessageLine1")).Wrapped(165);
        row.Field(kMessage2X, 1, QStringLiteral("MessageLine2")).Wrapped(165);
    }
    TReportBand &events =
        def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailCorrSystemEvent"), kLine + 2);
    events.DataSet = kavcorr::SystemEvents;
    events.Master = group.Name;
    events.Label(kGroupX, 1, QStringLiteral(QELT_TR_NOOP("Events")));
    events.Field(kDescriptionX, 1, QStringLiteral("Name")).Translated();
    def.AddBand(TBandKind::bkFooter, QStringLiteral("QRBandCorrMembersFooter"), 6).Master = events.Name;
}

// Adds the flat sections at the end of the report. The two tables come from a shared table builder
// and are then adjusted: the annunciators get separately drawn heads, the NACs a row filter.
void TFormReportKAVPanel::AddClosingSections()
{
    TReportDefinition &def = fDefinition;
    // clang-format off
    static constexpr TConvColumn kAnnunciatorColumns[] = {
        {"", "Number", kAnnunciatorHeads[0].X, 50}, {"", "AnnunciatorType", kAnnunciatorHeads[1].X, 190, cvTr},
        {"", "Expanders", kAnnunciatorHeads[2].X, 100}, {"", "LabelLine1", kAnnunciatorHeads[3].X, 210, cvTr},
        {"", "LabelLine2", kAnnunciatorHeads[4].X, 210},
    };
    // These columns carry their captions themselves. The annunciator columns leave theirs empty
    // because HeadRow draws them from kAnnunciatorHeads, which also supplies their positions.
    static constexpr TConvColumn kNACColumns[] = {
        {QELT_TR_NOOP("No"), "Number", 0, 50}, {QELT_TR_NOOP("Type"), "NACType", 60, 300, cvTr},
        {QELT_TR_NOOP("Class"), "NACClass", 380, 60}, {QELT_TR_NOOP("Message Line 1"), "MessageLine1", 460, 200},
        {QELT_TR_NOOP("Message Line 2"), "MessageLine2", 680, 200},
    };
    static constexpr const char *kAnnunciators[] = {QELT_TR_NOOP("Annunciators")};
    static constexpr const char *kNAC[] = {QELT_TR_NOOP("NAC")};
    // clang-format on
    TReportBand &annunciators = AddConvTable(def, QStringLiteral("QRSubDetailAnnunciator"),
                                             QStringLiteral("Annunciator"), kAnnunciators, kAnnunciatorColumns);
    // Relies on the table builder naming its header band after the rows band plus "Header". The
    // heads are then set one line and 4 units above the header's lower edge, so they stay at the
    // bottom if the title part grows.
    TReportBand &aHead = *def.FindBand(annunciators.Name + QStringLiteral("Header"));
    HeadRow(aHead, aHead.Height - kLine - 4, kAnnunciatorHeads);
    def.AddBand(TBandKind::bkFooter, QStringLiteral("QRBandAnnunciatorFooter"), 8).Master = annunciators.Name;

    TReportBand &printer = Once(def, "QRSubDetailPrinter", 2 * kLine + 24);
    printer.Label(0, 8, QStringLiteral(QELT_TR_NOOP("Printer / VQB"))).Bold().Size(12);
    printer.Label(8, 32, QStringLiteral(QELT_TR_NOOP("Device Type:")));
    // The position is the caption's own indent of 8, its translated width in the default font, and
    // a gap of 15. Making the caption bold would require measuring in bold too.
    printer
        .Field(TReportFont{}.TextWidth(TranslateText(QStringLiteral("Device Type:"))) + 8 + 15, 32,
               QStringLiteral("Device_Type"))
        .Named(QStringLiteral("QRDBTextPrinterType"))
        .Printed([this](TReportPrintContext &, QString &v) { v = PrinterTypeText(v); });

    TReportBand &nacs =
        AddConvTable(def, QStringLiteral("QRSubDetailNAC"), QStringLiteral("NACZone"), kNAC, kNACColumns);
    // Both flags are set before the run, so the filter does not depend on the order of the rows.
    // With NAC 1 of class "A" and NAC 2 of another class, number 3 is dropped and number 4 still
    // prints.
    nacs.BeforePrint = [this](TReportPrintContext &c) {
        const int n = Value(c, "NACZone", "Number").toInt();
        return !(n == 3 && fNAC1ClassA) && !(n == 4 && fNAC2ClassA);
    };
    def.AddBand(TBandKind::bkFooter, QStringLiteral("QRBandNACFooter"), 8).Master = nacs.Name;
}
