/*
 * Carries a daylight-saving rule between the edited objects and the dialog's controls, as texts
 * and list indexes. Show reads the first object once and remembers the hours and the adjustment;
 * the setters and Select then change the model's own fields and leave the objects alone.
 * AdjustmentLeft and HourLeft put the remembered texts back when an edit holds no usable number.
 * Ok turns the fields into pairs of name and value and writes them, finding the properties through
 * the same lookup as Read. CompList has to be filled before Show for anything to be loaded.
 */
#include "editors/DaylightSavingModel.h"

#include "foundation/Beep.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "property_model/EnumInfo.h"
#include "property_model/PropertyInfo.h"
#include "property_model/PropRegister.h"

#include <exception>
#include <utility>

QELT_PROP_DEFINE(TConvDaylightSaving);

namespace {

const QString kCaption = QStringLiteral("Daylight Saving Time Settings");
const QString kAdjustmentEmpty = QStringLiteral("Adjustment Time Should not be empty.");
const QString kHourRange = QStringLiteral("Hour must be between 0 and 23");
constexpr char kAdjustmentMax[] = QELT_TR_NOOP("Adjustment value must be from 0 to %d");

const QString kAdjustment = QStringLiteral("DST_ADjustment");
const QString kStartHour = QStringLiteral("DST_Start_Hour");
const QString kEndHour = QStringLiteral("DST_End_Hour");
// The property behind each list, in TList order.
const char *const kListProps[] = {"DST_Start_Month", "DST_End_Month",     "DST_Start_Week",
                                  "DST_End_Week",    "DST_Start_Weekday", "DST_End_Weekday"};

struct TLabel
{
    const char *Component;
    const char *Text;
};
constexpr TLabel kLabels[] = {
    {"lblAdjustment", QELT_TR_NOOP("Adjustment")},
    {"lblMinute", QELT_TR_NOOP("Minute(s)")},
    {"pnlDSTStart", QELT_TR_NOOP("Start")},
    {"Panel1", QELT_TR_NOOP("End")},
    {"pnlDSTMonth", QELT_TR_NOOP("Month")},
    {"pnlDSTWeek", QELT_TR_NOOP("Week")},
    {"pnlDSTDay", QELT_TR_NOOP("Day")},
    {"pnlDSTHour", QELT_TR_NOOP("Hour")},
};

// The scratch object's field by value name; its ordinal.
int IndexOf(const char *aField, const QString &aText)
{
    // The text goes in through the property and comes back out, and the ordinal is looked up for
    // what comes back, not for the raw text.
    TConvDaylightSaving conv;
    conv.SetPropValue(QString::fromLatin1(aField), aText);
    return conv.FindProp(QString::fromLatin1(aField))
        ->Enum()
        ->FindOrdinal(conv.GetPropValue(QString::fromLatin1(aField)));
}

// The reverse of IndexOf: the ordinal picks a name of the field's type, and the result is what the
// property reports after taking that name.
QString NameOf(const char *aField, int aOrdinal)
{
    TConvDaylightSaving conv;
    const TEnumInfo *info = conv.FindProp(QString::fromLatin1(aField))->Enum();
    conv.SetPropValue(QString::fromLatin1(aField), info->Name(aOrdinal));
    return conv.GetPropValue(QString::fromLatin1(aField));
}

// Accepts unsigned whole numbers. toInt alone would also take "+5" and "-5", so a leading sign is
// refused here; aValue then still holds the parsed number, and it is 0 when the text is no number.
bool IsNumber(const QString &aText, int &aValue)
{
    bool ok = false;
    aValue = aText.toInt(&ok);
    return ok && !aText.isEmpty() && !aText.startsWith(u'-') && !aText.startsWith(u'+');
}

} // namespace

TConvDaylightSaving::TConvDaylightSaving(QObject *aOwner) : TPropBase(aOwner) {}

int MonthIndex(const QString &aText)
{
    return IndexOf("Month", aText);
}
int WeekIndex(const QString &aText)
{
    return IndexOf("Week", aText);
}
int DayIndex(const QString &aText)
{
    return IndexOf("Day", aText);
}
QString MonthName(int aOrdinal)
{
    return NameOf("Month", aOrdinal);
}
QString WeekName(int aOrdinal)
{
    return NameOf("Week", aOrdinal);
}
QString DayName(int aOrdinal)
{
    return NameOf("Day", aOrdinal);
}

TDaylightSavingModel::TDaylightSavingModel(TUserPrompt &aPrompt) : fPrompt(aPrompt)
{
    // The form's own items and defaults, until the first object is loaded.
    const QStringList months = EnumInfo<TMonth>().Names(), weeks = EnumInfo<TDSTWeek>().Names(),
                      days = EnumInfo<TWeekDay>().Names();
    // List position and ordinal are treated as one: the defaults below store ordinals in fIndex,
    // and Ok hands fIndex on as an ordinal. The items therefore have to stay in the order of the
    // type's names.
    fItems[dlStartMonth] = fItems[dlEndMonth] = months;
    fItems[dlStartWeek] = fItems[dlEndWeek] = weeks;
    fItems[dlStartDay] = fItems[dlEndDay] = days;
    fIndex[dlStartMonth] = int(April);
    fIndex[dlEndMonth] = int(October);
    fIndex[dlStartWeek] = int(First);
    fIndex[dlEndWeek] = int(Last);
    fIndex[dlStartDay] = fIndex[dlEndDay] = int(Sunday);
}

QString TDaylightSavingModel::Caption()
{
    return TranslateText(kCaption);
}

QString TDaylightSavingModel::Label(const QString &aComponentName)
{
    for (const TLabel &label : kLabels)
        if (aComponentName == QLatin1String(label.Component))
            return PropReg::Tr(label.Text);
    return {};
}

// Gives the object's own spelling of the name. Empty stands for both "no object" and "no such
// property", and the callers treat the two alike.
QString TDaylightSavingModel::PropName(const QString &aName) const
{
    if (!fProp)
        return {};
    for (const QString &name : fProp->AllPropNames())
        if (name.compare(aName, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

QString TDaylightSavingModel::Read(const QString &aName) const
{
    const QString name = PropName(aName);
    if (name.isEmpty())
        return {};
    // A failed read shows as an empty text, so the other controls are still loaded.
    try {
        return fProp->GetPropValue(name);
    } catch (const std::exception &) {
        return {};
    }
}

void TDaylightSavingModel::Show()
{
    // With an empty CompList fLoaded stays false, so the defaults remain and a later Show can
    // still load.
    if (!fLoaded && !CompList.isEmpty()) {
        fLoaded = true;
        fProp = CompList.first();
        Load();
    }
    // Taken after the load: AdjustmentLeft and HourLeft return to the values at the time of
    // showing, not to the last valid ones typed.
    OldStartHour = fStartHour;
    OldEndHour = fEndHour;
    OldAdjustment = fAdjustment;
    Changed();
}

void TDaylightSavingModel::FillEnumCombo(TList aList, const QString &aPropName)
{
    // Cleared first, so a property that is missing or is no enumeration leaves an empty list with
    // index -1, which Ok skips.
    fItems[aList].clear();
    fIndex[aList] = -1;
    const QString name = PropName(aPropName);
    const TPropInfo *info = name.isEmpty() ? nullptr : fProp->FindProp(name);
    if (!info || !info->Enum())
        return;
    // The items are display texts while Ok writes value names; the position in the list links the
    // two.
    for (const QString &value : info->Enum()->Names())
        fItems[aList] << fProp->DisplayValue(name, value);
    // A stored name not of the type leaves the list without a selection.
    fIndex[aList] = info->Enum()->FindOrdinal(Read(name));
}

void TDaylightSavingModel::Load()
{
    for (int list = 0; list < dlCount; ++list)
        FillEnumCombo(TList(list), QString::fromLatin1(kListProps[list]));
    fAdjustment = Read(kAdjustment);
    fStartHour = Read(kStartHour);
    fEndHour = Read(kEndHour);
}

bool TDaylightSavingModel::KeyAllowed(char16_t aKey)
{
    if (aKey == 8 || aKey == 13 || (aKey >= u'0' && aKey <= u'9'))
        return true;
    SystemBeep();
    return false;
}

// Text that is empty or no number is kept here and left to AdjustmentLeft. A number above the
// maximum is refused at once: with a maximum of 120, "121" brings the message, and the value
// stored in the object returns, not the text typed before.
void TDaylightSavingModel::SetAdjustment(const QString &aText)
{
    fAdjustment = aText;
    int value = 0;
    const QString name = PropName(kAdjustment);
    // Without a registered maximum there is no limit to test.
    if (aText.isEmpty() || name.isEmpty() || !IsNumber(aText, value) || !fProp->CheckMinMax(name))
        return;
    const int max = fProp->MaxValue(name);
    if (value > max) {
        fPrompt.Error(PropReg::FormatInts(PropReg::Tr(kAdjustmentMax), {max}));
        fAdjustment = Read(kAdjustment);
        Changed();
    }
}

void TDaylightSavingModel::AdjustmentLeft()
{
    int value = 0;
    if (IsNumber(fAdjustment, value))
        return;
    fPrompt.Inform(TranslateText(kAdjustmentEmpty));
    fAdjustment = OldAdjustment;
    Changed();
}

// The hours are tested and put back as a pair: with "24" as start and "3" as end, both return to
// their remembered texts, the valid end too.
void TDaylightSavingModel::HourLeft()
{
    int start = 0, end = 0;
    if (IsNumber(fStartHour, start) && IsNumber(fEndHour, end) && start <= 23 && end <= 23)
        return;
    fPrompt.Error(TranslateText(kHourRange));
    fStartHour = OldStartHour;
    fEndHour = OldEndHour;
    Changed();
}

void TDaylightSavingModel::Select(TList aList, int aIndex)
{
    // An index outside the list becomes -1, so Ok does not ask for the name of an ordinal beyond
    // the items.
    fIndex[aList] = aIndex >= 0 && aIndex < fItems[aList].size() ? aIndex : -1;
    Changed();
}

void TDaylightSavingModel::Ok()
{
    using TNameOf = QString (*)(int);
    // Indexed by TList like kListProps, so the enumeration and both tables have to change
    // together.
    const TNameOf names[] = {MonthName, MonthName, WeekName, WeekName, DayName, DayName};
    QList<std::pair<QString, QString>> values = {{kAdjustment, fAdjustment}};
    for (int list = 0; list < dlCount; ++list)
        if (fIndex[list] >= 0) // a list without a selection writes nothing
            values.append({QString::fromLatin1(kListProps[list]), names[list](fIndex[list])});
    values.append({kStartHour, fStartHour});
    values.append({kEndHour, fEndHour});
    // PropName searches fProp, so fProp is pointed at each object in turn and put back afterwards;
    // otherwise Prop and Read would go on with the last object.
    TPropBase *shown = fProp;
    for (TPropBase *object : CompList) {
        fProp = object;
        for (const auto &[wanted, value] : values) {
            const QString name = PropName(wanted);
            if (name.isEmpty())
                continue; // a property the object lacks is never written
            // Caught per property: a refused value is reported, and the remaining properties and
            // objects are still written.
            try {
                object->SetPropValue(name, value);
            } catch (const std::exception &e) {
                fPrompt.Error(QString::fromUtf8(e.what()));
            }
        }
    }
    fProp = shown;
}

void TDaylightSavingModel::Changed()
{
    if (OnChange)
        OnChange();
}
