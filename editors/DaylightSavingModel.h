#pragma once
// The daylight-saving dialog's presenter (editors/forms/DaylightSavingForm.h): the start and end rule
// of daylight saving and the adjustment, stored as nine properties of a panel or dialer group
// (names compared without regard to case). The opener hands the objects to edit; the dialog shows
// the first one's rule, loaded once when it is first shown, and OK writes the same nine values into
// every object. Cancel writes nothing.
//
// TConvDaylightSaving and its helpers convert the value names of TMonth, TDSTWeek and TWeekDay.
#include "property_model/PropertyComponent.h"
#include "property_model/PropertyType.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TUserPrompt;

class TConvDaylightSaving : public TPropBase
{
    QELT_PROP_CLASS(TConvDaylightSaving)
public:
    explicit TConvDaylightSaving(QObject *aOwner = nullptr);
    QELT_PUBLISHED(TMonth, Month, January);
    QELT_PUBLISHED(TDSTWeek, Week, First);
    QELT_PUBLISHED(TWeekDay, Day, Sunday);
};

// The ordinal of a value name (letter case ignored); a name that is not one of the type raises.
int MonthIndex(const QString &aText);
int WeekIndex(const QString &aText);
int DayIndex(const QString &aText);
// The value name of an ordinal; an ordinal out of range raises.
QString MonthName(int aOrdinal);
QString WeekName(int aOrdinal);
QString DayName(int aOrdinal);

class TDaylightSavingModel
{
public:
    static constexpr int Width = 314;
    static constexpr int Height = 238;
    static constexpr int AdjustmentMaxLength = 3;
    static constexpr int HourMaxLength = 2;

    // The three drop-down pairs.
    enum TList { dlStartMonth, dlEndMonth, dlStartWeek, dlEndWeek, dlStartDay, dlEndDay, dlCount };

    explicit TDaylightSavingModel(TUserPrompt &aPrompt);

    static QString Caption();
    // The fixed texts of the labels and header panels, by component name.
    static QString Label(const QString &aComponentName);

    // The objects to write; the first one is shown.
    QList<TPropBase *> CompList;
    TPropBase *Prop() const { return fProp; }

    // The dialog is shown: the first time, every control is loaded from the first object.
    void Show();

    // ---- The controls ----
    const QString &Adjustment() const { return fAdjustment; }
    const QString &StartHour() const { return fStartHour; }
    const QString &EndHour() const { return fEndHour; }
    const QStringList &Items(TList aList) const { return fItems[aList]; }
    // −1: no selection.
    int ItemIndex(TList aList) const { return fIndex[aList]; }
    QString OldStartHour, OldEndHour, OldAdjustment;

    // ---- The user's actions ----
    // A key typed into one of the three edits: True when it passes (Backspace, Enter, digits);
    // anything else beeps.
    static bool KeyAllowed(char16_t aKey);
    void SetAdjustment(const QString &aText);
    void SetStartHour(const QString &aText) { fStartHour = aText; }
    void SetEndHour(const QString &aText) { fEndHour = aText; }
    void Select(TList aList, int aIndex);
    // The focus left the adjustment edit or an hour edit.
    void AdjustmentLeft();
    void HourLeft();
    // Writes the nine values into every object of CompList.
    void Ok();

    std::function<void()> OnChange;

private:
    QString PropName(const QString &aName) const;
    QString Read(const QString &aName) const;
    void Load();
    void FillEnumCombo(TList aList, const QString &aPropName);
    void Changed();

    TUserPrompt &fPrompt;
    TPropBase *fProp = nullptr;
    bool fLoaded = false;
    QString fAdjustment = QStringLiteral("60");
    QString fStartHour = QStringLiteral("2");
    QString fEndHour = QStringLiteral("2");
    QStringList fItems[dlCount];
    int fIndex[dlCount] = {};
};
