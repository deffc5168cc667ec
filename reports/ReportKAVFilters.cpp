/*
 * Keeps the choices of the filter dialogs without widgets and turns them into what a report needs:
 * a translated caption and, unless every row shows, a row test. The setters ignore values out of
 * range or unchanged and otherwise raise OnChange; the OK and Cancel handlers store a result and
 * then raise OnClose. The functions at the end read the finished choices and copy them into the
 * returned filter, so later changes in a dialog do not alter a filter already built. Captions,
 * states and limits come from constant tables whose positions must agree with the option and box
 * indexes.
 */
#include "reports/ReportKAVFilters.h"

#include "file_formats/ClientDataSet.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/StringResource.h"

namespace {

QString Tr(const char *aText)
{
    // The tables hold untranslated source texts, so translation happens on each call rather than
    // once when the constants are set up.
    return TranslateText(QString::fromUtf8(aText)); // the callers' texts are marked QELT_TR_NOOP
}

// This array, kHistoryLabels and kHistoryStates are read with the same FilterType index, so an
// entry added to or moved in one must be added or moved in all three, and in TFilterType.
constexpr const char *kHistoryTypes[] = {QELT_TR_NOOP("All Events"), QELT_TR_NOOP("All Alarms"),
                                         QELT_TR_NOOP("All Troubles")};
// The caption and the state each history filter type asks for.
constexpr const char *kHistoryLabels[] = {QELT_TR_NOOP("All Events"), QELT_TR_NOOP("All Alarm Events"),
                                          QELT_TR_NOOP("All Trouble Events")};
// The empty string stands for "no state asked for"; HistoryRowFilter and HistoryRowAccepted both
// test for it.
constexpr const char *kHistoryStates[] = {"", "Alarm", "Trouble"};
constexpr char kFrom[] = " from ";

constexpr const char *kSensitivityItems[] = {QELT_TR_NOOP("All Devices"), QELT_TR_NOOP("Devices >= 20% Dirty"),
                                             QELT_TR_NOOP("Devices >= 80% Dirty")};
// Runs parallel to kSensitivityItems: index 1 gives 20 and index 2 gives 80. A minimum of 0 means
// no row test at all, which also lets through rows whose Dirty is null.
constexpr int kSensitivityMinimum[] = {0, 20, 80};

// ---- The device-status boxes ----

const QString kState = QStringLiteral("State");
const QString kLoop = QStringLiteral("Loop");
const QString kMessage = QStringLiteral("Message");

// The states the "other conditions" box leaves out, in the order its term names them ("Alarm*" a
// prefix).
constexpr const char *kNamedStates[] = {"Monitor", "Alarm*", "Supervisory", "Trouble", "Disable", "LatchedOut"};

// A trailing '*' is cut off and the rest compared as a prefix, so "Alarm*" matches "Alarm" and any
// longer state beginning with it. Other patterns need the whole state to be equal, and case counts
// in both forms.
bool StateMatches(const QString &aState, const char *aPattern)
{
    const QString pattern = QString::fromLatin1(aPattern);
    return pattern.endsWith(QLatin1Char('*')) ? aState.startsWith(pattern.chopped(1)) : aState == pattern;
}

// One row per check box, in box order. AndTerm and Extra express the same additional condition
// twice, once for the expression text and once for the row test, so they must be changed together.
struct TStatusBox
{
    const char *Caption; // the dialog's check box
    const char *Label;   // its word in the filter caption
    const char *State;   // the state its term asks for (box 6: none, the exclusion)
    const char *AndTerm; // appended right after the state term, without a blank
    // Null when the state alone decides; BoxAccepts checks for that before calling it.
    bool (*Extra)(const TRecordView &Row);
};

// Compares text, not a number: only the exact string "0" counts as zero, so an empty Loop passes.
bool LoopNotZero(const TRecordView &row)
{
    return row.AsString(kLoop) != QLatin1String("0");
}

bool GroupMessage(const TRecordView &row)
{
    return row.AsString(kMessage).contains(QLatin1String("CorrGrp"));
}

// clang-format off
const TStatusBox kStatusBoxes[TDeviceStatusFilterModel::kBoxes] = {
    {QELT_TR_NOOP("Devices in MONITOR condition"), QELT_TR_NOOP("Monitor"), "Monitor", "", nullptr},
    {QELT_TR_NOOP("Devices in ALARM condition"), QELT_TR_NOOP("Alarm"), "Alarm*", "", nullptr},
    {QELT_TR_NOOP("Devices in SUPERVISORY condition"), QELT_TR_NOOP("Supervisory"), "Supervisory", "", nullptr},
    {QELT_TR_NOOP("Devices in TROUBLE condition"), QELT_TR_NOOP("Trouble"), "Trouble", "", nullptr},
    {QELT_TR_NOOP("Devices in DISABLED condition"), QELT_TR_NOOP("Disable"), "Disable", "and Loop <> '0'", LoopNotZero},
    {QELT_TR_NOOP("Devices in conditions other than above"), QELT_TR_NOOP("Other Conditions"), nullptr, "", nullptr},
    {QELT_TR_NOOP("Devices in LATCHED OUTPUTS condition"), QELT_TR_NOOP("Latched"), "LatchedOut", "", nullptr},
    {QELT_TR_NOOP("Groups in DISABLED condition"), QELT_TR_NOOP("Disabled Group"), "Disable",
     "and Message LIKE '%CorrGrp%'", GroupMessage},
};
// clang-format on
constexpr int kOtherBox = 5;

// Accepts any non-empty state that none of kNamedStates matches. Since "Disable" is named there, a
// "Disable" row with Loop "0" and no "CorrGrp" in its Message is accepted by no box, even when all
// are checked.
bool OtherCondition(const QString &aState)
{
    if (aState.isEmpty())
        return false;
    for (const char *named : kNamedStates)
        if (StateMatches(aState, named))
            return false;
    return true;
}

bool BoxAccepts(int aBox, const TRecordView &aRow)
{
    const QString state = aRow.AsString(kState);
    // Must come before the table lookup below, because this box has a null State and is defined by
    // exclusion instead.
    if (aBox == kOtherBox)
        return OtherCondition(state);
    const TStatusBox &box = kStatusBoxes[aBox];
    return StateMatches(state, box.State) && (!box.Extra || box.Extra(aRow));
}

QString ExclusionTerm()
{
    // The leading term drops rows without a state, matching the empty check in OtherCondition.
    QString term = QStringLiteral("State <> ''");
    for (const char *named : kNamedStates)
        term += QStringLiteral(" and State <> '%1'").arg(QString::fromLatin1(named));
    return term;
}

// The date rule of the history and walk-test rows: not before aDate; an unreadable date passes.
bool DateAccepted(const QString &aDateText, const QDate &aDate)
{
    // The chosen day itself is included: with 10 March chosen, a row of 10 March passes and one of
    // 9 March does not.
    QDate date;
    if (!LocalTextToDate(aDateText, date))
        return true;
    return date >= aDate;
}

QString WithDate(QString aLabel, const THistoryFilterModel &aDialog)
{
    if (aDialog.DateChecked())
        aLabel += QLatin1String(kFrom) + LocalShortDateText(aDialog.Date());
    return aLabel;
}

} // namespace

// ---- TBaseFilterModel ----

QString TBaseFilterModel::Caption() const
{
    return Tr(fCaption);
}

void TBaseFilterModel::OkButtonClick()
{
    // The result is stored before OnClose runs, so that the handler can already read it through
    // Result().
    fResult = frOK;
    if (OnClose)
        OnClose();
}

void TBaseFilterModel::CancelButtonClick()
{
    fResult = frCancel;
    if (OnClose)
        OnClose();
}

void TBaseFilterModel::Changed()
{
    if (OnChange)
        OnChange();
}

// ---- THistoryFilterModel ----

THistoryFilterModel::THistoryFilterModel(const QDate &aToday, bool aWalkTest)
    : TBaseFilterModel(aWalkTest ? QELT_TR_NOOP("Select Walk Test Filter")
                                 : QELT_TR_NOOP("Select History Filter")),
      fWalkTest(aWalkTest),
      fDate(aToday)
{}

QString THistoryFilterModel::FilterTypeTitle() const
{
    return Tr(QELT_TR_NOOP(" History Filter Types "));
}

QStringList THistoryFilterModel::FilterTypeItems() const
{
    QStringList items;
    for (const char *item : kHistoryTypes)
        items << Tr(item);
    return items;
}

void THistoryFilterModel::SetFilterType(int aIndex)
{
    // Besides skipping needless repaints, this check keeps fFilterType a valid index for the
    // history tables, which are read later without a further check.
    if (aIndex < 0 || aIndex >= int(std::size(kHistoryTypes)) || aIndex == fFilterType)
        return;
    fFilterType = aIndex;
    Changed();
}

QString THistoryFilterModel::DateCaption() const
{
    return Tr(QELT_TR_NOOP("From Date"));
}

void THistoryFilterModel::SetDateChecked(bool aChecked)
{
    if (aChecked == fDateChecked)
        return;
    fDateChecked = aChecked;
    Changed();
}

void THistoryFilterModel::SetDate(const QDate &aDate)
{
    // An invalid date leaves the previous one in place, so clearing the picker cannot replace a
    // usable date.
    if (!aDate.isValid() || aDate == fDate)
        return;
    fDate = aDate;
    Changed();
}

// ---- TSensitivityFilterModel ----

TSensitivityFilterModel::TSensitivityFilterModel() : TBaseFilterModel(QELT_TR_NOOP("Select Device Filter")) {}

QString TSensitivityFilterModel::FilterTitle() const
{
    return Tr(QELT_TR_NOOP(" Sensitivity Filter Types "));
}

QStringList TSensitivityFilterModel::FilterItems() const
{
    QStringList items;
    for (const char *item : kSensitivityItems)
        items << Tr(item);
    return items;
}

void TSensitivityFilterModel::SetFilterIndex(int aIndex)
{
    // Keeps fIndex valid for both sensitivity tables, which SensitivityRowFilter indexes directly.
    if (aIndex < 0 || aIndex >= int(std::size(kSensitivityItems)) || aIndex == fIndex)
        return;
    fIndex = aIndex;
    Changed();
}

// ---- TDeviceStatusFilterModel ----

TDeviceStatusFilterModel::TDeviceStatusFilterModel()
    : TBaseFilterModel(QELT_TR_NOOP("Select Device Status Filters"))
{
    // The array has no initial values of its own, so it must be filled before any box is read.
    fChecked.fill(true);
}

QString TDeviceStatusFilterModel::GroupTitle() const
{
    return Tr(QELT_TR_NOOP(" Status Filter Types "));
}

QString TDeviceStatusFilterModel::BoxCaption(int aBox) const
{
    // Indexes the table directly, so aBox must be 0 to 7.
    return Tr(kStatusBoxes[aBox].Caption);
}

void TDeviceStatusFilterModel::SetChecked(int aBox, bool aChecked)
{
    // The range tests come first because at() throws on an index outside the array.
    if (aBox < 0 || aBox >= kBoxes || fChecked.at(std::size_t(aBox)) == aChecked)
        return;
    fChecked.at(std::size_t(aBox)) = aChecked;
    Changed();
}

QString TDeviceStatusFilterModel::SelectAllHint() const
{
    return Tr(QELT_TR_NOOP("Select ALL"));
}

QString TDeviceStatusFilterModel::SelectNoneHint() const
{
    return Tr(QELT_TR_NOOP("Select NONE"));
}

void TDeviceStatusFilterModel::SelectAllButton2Click()
{
    // Fills the array directly instead of calling SetChecked for each box, so the form is told
    // once rather than up to eight times.
    fChecked.fill(true);
    Changed();
}

void TDeviceStatusFilterModel::SelectNoneButtonClick()
{
    fChecked.fill(false);
    Changed();
}

// ---- The filters ----

bool HistoryRowAccepted(const QString &aState, const QString &aDateText, const QString &aPrevFilter,
                        bool aDateChecked, const QDate &aDate)
{
    // Without a date the comparison is exact even for an empty aPrevFilter, which then accepts
    // only rows with an empty state. With a date, an empty aPrevFilter accepts every state.
    if (!aDateChecked)
        return aState == aPrevFilter;
    if (!DateAccepted(aDateText, aDate))
        return false;
    return aPrevFilter.isEmpty() || aState == aPrevFilter;
}

QString HistoryPrevFilter(const THistoryFilterModel &aDialog)
{
    return QString::fromLatin1(kHistoryStates[aDialog.FilterType()]);
}

TReportRowFilter HistoryRowFilter(const THistoryFilterModel &aDialog)
{
    const int type = aDialog.FilterType();
    TReportRowFilter filter;
    filter.Label = WithDate(Tr(kHistoryLabels[type]), aDialog);
    const QString prevFilter = HistoryPrevFilter(aDialog);
    const bool dateChecked = aDialog.DateChecked();
    // Leaving Accept empty is what shows every row here; passing these values to
    // HistoryRowAccepted would keep only rows with an empty state.
    if (prevFilter.isEmpty() && !dateChecked)
        return filter; // every row
    const QDate date = aDialog.Date();
    // Captures copies and not aDialog, because the filter may be used after the dialog model is
    // gone.
    filter.Accept = [prevFilter, dateChecked, date](const TRecordView &row) {
        return HistoryRowAccepted(row.AsString(kState), row.AsString(QStringLiteral("Date")), prevFilter,
                                  dateChecked, date);
    };
    return filter;
}

TReportRowFilter WalkTestRowFilter(const THistoryFilterModel &aDialog)
{
    TReportRowFilter filter;
    // Entry 0 is used whatever FilterType holds, since the walk-test dialog offers no types.
    filter.Label = WithDate(Tr(kHistoryLabels[0]), aDialog);
    if (!aDialog.DateChecked())
        return filter;
    const QDate date = aDialog.Date();
    filter.Accept = [date](const TRecordView &row) {
        return DateAccepted(row.AsString(QStringLiteral("Date")), date);
    };
    return filter;
}

TReportRowFilter SensitivityRowFilter(const TSensitivityFilterModel &aDialog)
{
    const int index = aDialog.FilterIndex();
    TReportRowFilter filter;
    filter.Label = Tr(kSensitivityItems[index]);
    const int minimum = kSensitivityMinimum[index];
    if (minimum == 0)
        return filter;
    filter.Expression = QStringLiteral("Dirty >= %1").arg(minimum);
    filter.Accept = [minimum](const TRecordView &row) {
        // A null Dirty is rejected explicitly, so a missing reading is not judged as a number.
        // With minimum 20, a value of 20 passes and 19 does not.
        return !row.IsNull(QStringLiteral("Dirty")) && row.AsInteger(QStringLiteral("Dirty")) >= minimum;
    };
    return filter;
}

// Builds the caption, the expression and the row test in one pass over the boxes. With only boxes
// 0 and 5 checked, the label becomes "Monitor, Other Conditions" and the expression "(State =
// 'Monitor') or (State <> '' and ...)".
bool DeviceStatusRowFilter(const std::array<bool, TDeviceStatusFilterModel::kBoxes> &aBoxes,
                           TReportRowFilter &aFilter)
{
    // Clears whatever the caller's filter held, so that no old expression or row test survives,
    // even when the function returns false.
    aFilter = {};
    aFilter.Label = Tr(QELT_TR_NOOP("All Conditions"));
    std::vector<int> chosen;
    for (int box = 0; box < TDeviceStatusFilterModel::kBoxes; ++box) {
        if (!aBoxes.at(std::size_t(box)))
            continue;
        const TStatusBox &b = kStatusBoxes[box];
        const QString label = Tr(b.Label);
        if (chosen.empty()) {
            aFilter.Label = label;
            aFilter.Expression = box == kOtherBox
                                     ? ExclusionTerm()
                                     : QStringLiteral("State = '%1'").arg(QString::fromLatin1(b.State))
                                           + QString::fromLatin1(b.AndTerm);
        } else {
            aFilter.Label += QStringLiteral(", ") + label;
            // The exclusion is a chain of "and" terms, so it and everything gathered before it are
            // bracketed to keep the two alternatives apart.
            if (box == kOtherBox)
                aFilter.Expression = QStringLiteral("(") + aFilter.Expression + QStringLiteral(") or (")
                                     + ExclusionTerm() + QLatin1Char(')');
            else
                aFilter.Expression += QStringLiteral("or State = '") + QString::fromLatin1(b.State)
                                      + QLatin1Char('\'') + QString::fromLatin1(b.AndTerm);
        }
        chosen.push_back(box);
    }
    // Accept is still empty here, which elsewhere means every row shows, so the caller has to go
    // by the return value and not by the filter.
    if (chosen.empty())
        return false;
    // A row shows as soon as one checked box accepts it. The list of box numbers is copied into
    // the test, so the caller's array need not outlive this call.
    aFilter.Accept = [chosen](const TRecordView &row) {
        for (int box : chosen)
            if (BoxAccepts(box, row))
                return true;
        return false;
    };
    return true;
}

QString NoDeviceStatusOptionText()
{
    return Tr(QELT_TR_NOOP("None of the option is selected"));
}
