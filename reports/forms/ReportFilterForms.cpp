/*
 * Builds the modal filter dialogs of the data reports and keeps their controls in step with a
 * model. User actions go from a control into the model; the model's OnChange leads back to
 * Refresh, which copies the model's state to the controls, so the forms keep no choice of their
 * own. Each derived form lays out Body, sets OnChange and then calls Finish, in that order.
 * RunForm frames one run: it resets the model, builds the form over it, runs it, unhooks the
 * callbacks and turns the outcome into a bool.
 */
#include "reports/forms/ReportFilterForms.h"

#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/forms/DialogRunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QPushButton *Button(QWidget *aParent, const char *aName, const QString &aText)
{
    auto *button = new QPushButton(aText, aParent);
    button->setObjectName(QString::fromLatin1(aName));
    // In a QDialog, Enter presses an auto-default button that has the focus. With this off, Enter
    // stays with the button marked by setDefault, which is OK.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// ---- TFormBaseFilter ----

TFormBaseFilter::TFormBaseFilter(TBaseFilterModel &aModel, const QString &aName, QWidget *aParent)
    : QDialog(aParent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), fModel(aModel)
{
    setObjectName(aName);
    Body = new QWidget(this);
    Body->setObjectName(QStringLiteral("Panel1"));
    // The two buttons are created here but placed by Finish, once the derived form has filled
    // Body.
    OkButton = Button(this, "OkButton", TranslateText(QStringLiteral("OK")));
    OkButton->setDefault(true);
    CancelButton = Button(this, "CancelButton", TranslateText(QStringLiteral("Cancel")));
    // A click only tells the model. The window closes when the model calls OnClose, which maps
    // frOK to Accepted and any other result to Rejected.
    connect(OkButton, &QPushButton::clicked, this, [this] { fModel.OkButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { fModel.CancelButtonClick(); });
    fModel.OnClose = [this] { done(fModel.Result() == TBaseFilterModel::frOK ? Accepted : Rejected); };
}

// Must come last in a derived constructor: Refresh is virtual and reaches that class's override,
// which uses controls and a model reference that have to exist by then.
void TFormBaseFilter::Finish()
{
    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Panel2"));
    auto *buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(Body);
    layout->addWidget(bottom);
    Refresh();
    // The size must be settled before the move, which uses width and height. With the owner's
    // centre at (960, 540) and a dialog of 300 by 200, the top-left corner goes to (810, 440).
    // Without an owner no position is set.
    adjustSize();
    if (QWidget *owner = parentWidget()) {
        // Centred on the main window.
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
}

void TFormBaseFilter::Refresh()
{
    setWindowTitle(fModel.Caption());
}

// ---- TFormHistoryFilter ----

TFormHistoryFilter::TFormHistoryFilter(THistoryFilterModel &aModel, QWidget *aParent)
    : TFormBaseFilter(aModel,
                      aModel.WalkTest() ? QStringLiteral("FormWalkTestFilter")
                                        : QStringLiteral("FormHistoryFilter"),
                      aParent),
      fModel(aModel)
{
    FilterType = new QGroupBox(fModel.FilterTypeTitle(), Body);
    FilterType->setObjectName(QStringLiteral("FilterType"));
    auto *types = new QVBoxLayout(FilterType);
    const QStringList items = fModel.FilterTypeItems();
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items[i], FilterType);
        radio->setObjectName(QStringLiteral("FilterType%1").arg(i));
        // QRadioButton emits clicked for the user's clicks and not for setChecked, so Refresh can
        // set the radios without writing back to the model. The check box and date signals below
        // also fire on changes made by code, hence the blockers in Refresh.
        connect(radio, &QRadioButton::clicked, this, [this, i] { fModel.SetFilterType(i); });
        types->addWidget(radio);
        fTypes.push_back(radio);
    }
    DateCB = new QCheckBox(fModel.DateCaption(), Body);
    DateCB->setObjectName(QStringLiteral("DateCB"));
    connect(DateCB, &QCheckBox::toggled, this, [this](bool on) { fModel.SetDateChecked(on); });
    DateEdit = new QDateEdit(Body);
    DateEdit->setObjectName(QStringLiteral("DateEdit"));
    DateEdit->setCalendarPopup(true);
    connect(DateEdit, &QDateEdit::dateChanged, this, [this](const QDate &d) { fModel.SetDate(d); });
    auto *date = new QHBoxLayout;
    date->addWidget(DateCB);
    date->addWidget(DateEdit);
    auto *layout = new QVBoxLayout(Body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FilterType);
    layout->addLayout(date);
    fModel.OnChange = [this] { Refresh(); };
    Finish();
}

void TFormHistoryFilter::Refresh()
{
    TFormBaseFilter::Refresh();
    FilterType->setVisible(fModel.FilterTypeVisible());
    // The checked radio of an exclusive group ignores setChecked(false) and goes off when another
    // is set. Going from 0 to 2, the pass at i = 0 changes nothing, and the pass at i = 2 checks
    // the third radio, which clears the first.
    for (int i = 0; i < int(fTypes.size()); ++i)
        fTypes[std::size_t(i)]->setChecked(i == fModel.FilterType());
    // Both blockers last until the function returns, so the values set here do not come back
    // through toggled and dateChanged as if the user had entered them.
    const QSignalBlocker blockCheck(DateCB);
    DateCB->setChecked(fModel.DateChecked());
    const QSignalBlocker blockDate(DateEdit);
    DateEdit->setDate(fModel.Date());
}

// Adds a type and nothing else: the base class takes the object name and the visibility of
// FilterType from the model.
TFormWalkTestFilter::TFormWalkTestFilter(THistoryFilterModel &aModel, QWidget *aParent)
    : TFormHistoryFilter(aModel, aParent)
{}

// ---- TFormSensitivityFilter ----

TFormSensitivityFilter::TFormSensitivityFilter(TSensitivityFilterModel &aModel, QWidget *aParent)
    : TFormBaseFilter(aModel, QStringLiteral("FormSensitivityFilter"), aParent), fModel(aModel)
{
    auto *group = new QGroupBox(fModel.FilterTitle(), Body);
    group->setObjectName(QStringLiteral("SensitivityFilter"));
    auto *items = new QVBoxLayout(group);
    const QStringList texts = fModel.FilterItems();
    // The position of a text in FilterItems is the index handed to the model, and Refresh compares
    // the same index, so fItems must keep that order.
    for (int i = 0; i < texts.size(); ++i) {
        auto *radio = new QRadioButton(texts[i], group);
        radio->setObjectName(QStringLiteral("SensitivityFilter%1").arg(i));
        connect(radio, &QRadioButton::clicked, this, [this, i] { fModel.SetFilterIndex(i); });
        items->addWidget(radio);
        fItems.push_back(radio);
    }
    auto *layout = new QVBoxLayout(Body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
    fModel.OnChange = [this] { Refresh(); };
    Finish();
}

void TFormSensitivityFilter::Refresh()
{
    TFormBaseFilter::Refresh();
    for (int i = 0; i < int(fItems.size()); ++i)
        fItems[std::size_t(i)]->setChecked(i == fModel.FilterIndex());
}

// ---- TFormDeviceStatusFilter ----

TFormDeviceStatusFilter::TFormDeviceStatusFilter(TDeviceStatusFilterModel &aModel, QWidget *aParent)
    : TFormBaseFilter(aModel, QStringLiteral("FormDeviceStatusFilter"), aParent), fModel(aModel)
{
    auto *group = new QGroupBox(fModel.GroupTitle(), Body);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *boxes = new QVBoxLayout(group);
    // Box i of the model is the control numbered i + 1, so index 0 is CheckBox1. Refresh uses the
    // same i on fBoxes, which relies on the boxes being added in model order.
    for (int i = 0; i < TDeviceStatusFilterModel::kBoxes; ++i) {
        auto *box = new QCheckBox(fModel.BoxCaption(i), group);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { fModel.SetChecked(i, on); });
        boxes->addWidget(box);
        fBoxes.push_back(box);
    }
    // Both buttons change the model and not the boxes, which follow when OnChange runs Refresh.
    auto *all = Button(Body, "SelectAllButton", TranslateText(QStringLiteral("Select ALL")));
    all->setToolTip(fModel.SelectAllHint());
    connect(all, &QPushButton::clicked, this, [this] { fModel.SelectAllButton2Click(); });
    auto *none = Button(Body, "SelectNoneButton", TranslateText(QStringLiteral("Select NONE")));
    none->setToolTip(fModel.SelectNoneHint());
    connect(none, &QPushButton::clicked, this, [this] { fModel.SelectNoneButtonClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(Body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
    layout->addLayout(buttons);
    fModel.OnChange = [this] { Refresh(); };
    Finish();
}

void TFormDeviceStatusFilter::Refresh()
{
    TFormBaseFilter::Refresh();
    for (int i = 0; i < int(fBoxes.size()); ++i) {
        // Without the blocker, setChecked would fire toggled and call the model's SetChecked in
        // the middle of this loop, while later boxes still show their old state.
        const QSignalBlocker block(fBoxes[std::size_t(i)]);
        fBoxes[std::size_t(i)]->setChecked(fModel.Checked(i));
    }
}

// ---- TReportFilterDialogsUi ----

QWidget *TReportFilterDialogsUi::Parent() const
{
    // This can still be null when no window of the program is active; the form then has no owner
    // and Finish does not centre it.
    return fParent ? fParent : QApplication::activeWindow();
}

namespace {

template <class TForm, class TModel>
bool RunForm(TModel &aModel, QWidget *aParent)
{
    // Reset comes before the form is built, because the form's constructor already reads the model
    // into its controls.
    aModel.Reset();
    TForm form(aModel, aParent);
    const int result = DialogRunner().Run(form);
    // The callbacks capture the form, which ends with this function while the model lives on, so
    // they are dropped here.
    aModel.OnChange = nullptr;
    aModel.OnClose = nullptr;
    // Escape ends a QDialog as Rejected without passing through the model's buttons, so the
    // dialog's own code is tested along with the model's result.
    return result == QDialog::Accepted && aModel.Result() != TBaseFilterModel::frCancel;
}

} // namespace

bool TReportFilterDialogsUi::Run(THistoryFilterModel &aModel)
{
    return aModel.WalkTest() ? RunForm<TFormWalkTestFilter>(aModel, Parent())
                             : RunForm<TFormHistoryFilter>(aModel, Parent());
}

bool TReportFilterDialogsUi::Run(TSensitivityFilterModel &aModel)
{
    return RunForm<TFormSensitivityFilter>(aModel, Parent());
}

bool TReportFilterDialogsUi::Run(TDeviceStatusFilterModel &aModel)
{
    return RunForm<TFormDeviceStatusFilter>(aModel, Parent());
}

void TReportFilterDialogsUi::Inform(const QString &aText)
{
    UserPrompt().Inform(aText);
}
