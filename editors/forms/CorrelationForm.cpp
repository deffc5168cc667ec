/*
 * Adds the values and the event notifications of the current correlation group to the common
 * relation window. The constructor builds the controls once and connects the value controls to
 * setters of the model; Refresh goes the other way and copies the model's state into the controls.
 * While fRenderingGroup is set, number changes caused by that copying are not written back.
 * ShowGroup refills the notification grid only when the group number changes.
 */
#include "editors/forms/CorrelationForm.h"

#include "editors/EvNotificationMultiSelectModel.h"
#include "editors/NotificationMerge.h"
#include "editors/forms/EventNotificationForm.h"
#include "foundation/Progress.h"
#include "foundation/StringResource.h"
#include "panels/KAVPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString kClassName = QStringLiteral("TFormCorrelation");
constexpr int kBuiltInCommandHeight = 190;

} // namespace

TFormCorrelation::TFormCorrelation(TCorrelationModel &aModel, const TRelationEditorContext &aContext,
                                   QWidget *aParent)
    : TFormBaseRelation(aModel, aContext, aParent), fCorrelationModel(aModel)
{
    setObjectName(QStringLiteral("FormCorrelation"));
    resize(940, 677);

    // The group's values, right of the current group.
    auto *right = findChild<QWidget *>(QStringLiteral("pnlInputRelations"));
    fValues = new QWidget(right);
    fValues->setObjectName(QStringLiteral("pnlCorrelationValues"));
    auto *values = new QHBoxLayout(fValues);
    values->setContentsMargins(0, 0, 0, 0);
    fActivationCount = new QSpinBox(fValues);
    fActivationCount->setObjectName(QStringLiteral("edtActivationCount"));
    // Holds only until the first Refresh, which sets the limits the model gives for the current
    // group.
    fActivationCount->setRange(1, 1);
    fDelay = new QSpinBox(fValues);
    fDelay->setObjectName(QStringLiteral("edtDelay"));
    fDelay->setRange(0, TCorrelationModel::kMaxDelay);
    fInSuite = new QCheckBox(TCorrelationModel::InSuiteCaption(), fValues);
    fInSuite->setObjectName(QStringLiteral("chkISSignalSilence"));
    values->addWidget(new QLabel(TCorrelationModel::ActivationCountCaption(), fValues));
    values->addWidget(fActivationCount);
    values->addSpacing(12);
    values->addWidget(new QLabel(TCorrelationModel::DelayCaption(), fValues));
    values->addWidget(fDelay);
    values->addSpacing(12);
    values->addWidget(fInSuite);
    auto *reset = new QGroupBox(TCorrelationModel::ResetOptionCaption(), right);
    reset->setObjectName(QStringLiteral("grpResetOption"));
    auto *resetLayout = new QHBoxLayout(reset);
    const QStringList options = TCorrelationModel::ResetOptions();
    fActivate = new QRadioButton(options[roActivate], reset);
    fRestore = new QRadioButton(options[roRestore], reset);
    fActivate->setObjectName(QStringLiteral("rbResetActivate"));
    fRestore->setObjectName(QStringLiteral("rbResetRestore"));
    auto *buttons = new QButtonGroup(reset);
    // The button ids are the TResetOption values themselves, so the idClicked handler below can
    // cast an id straight back.
    buttons->addButton(fActivate, roActivate);
    buttons->addButton(fRestore, roRestore);
    resetLayout->addWidget(fActivate);
    resetLayout->addWidget(fRestore);
    resetLayout->addStretch();
    fResetOption = reset;
    // Adding the box to this layout makes it a child of fValues, so it is visible only while
    // fValues is visible too.
    values->addWidget(reset);
    values->addStretch();
    // Index 2 counts the rows the base constructor put into this panel; reordering them there
    // moves this row as well.
    if (auto *rightLayout = qobject_cast<QVBoxLayout *>(right->layout()))
        rightLayout->insertWidget(2, fValues);

    // The event notifications below the lists.
    QWidget *command = CommandPanel();
    command->setMinimumHeight(kBuiltInCommandHeight);
    auto *main = new QWidget(command);
    main->setObjectName(QStringLiteral("pnlEventNotificationsMain"));
    auto *v = new QVBoxLayout(main);
    v->setContentsMargins(5, 5, 5, 5);
    auto *header = new QLabel(TCorrelationModel::NotificationHeader(), main);
    header->setObjectName(QStringLiteral("lblEventNotificationHeader"));
    v->addWidget(header);
    fEventNotification = AddNotificationGrid(main, fNotifications);
    v->addWidget(fNotifications, 1);
    // Inserted at the top with stretch 1, so the notifications take the spare height of the
    // command panel.
    CommandLayout()->insertWidget(0, main, 1);

    // A spin box emits valueChanged for setValue and for a range that clamps its value, not just
    // for typing, hence the test of fRenderingGroup.
    connect(fActivationCount, &QSpinBox::valueChanged, this, [this](int aValue) {
        if (!fRenderingGroup)
            fCorrelationModel.SetActivationCount(aValue);
    });
    connect(fDelay, &QSpinBox::valueChanged, this, [this](int aValue) {
        if (!fRenderingGroup)
            fCorrelationModel.SetDelay(aValue);
    });
    // Needs no such test: clicked, like idClicked below, comes from a user's click and not from
    // setChecked.
    connect(fInSuite, &QCheckBox::clicked, this,
            [this](bool aChecked) { fCorrelationModel.SetInSuite(aChecked); });
    connect(buttons, &QButtonGroup::idClicked, this,
            [this](int aId) { fCorrelationModel.SetResetOption(TResetOption(aId)); });
    WireMultiSelect(TRelationListType::rltCorrelation, *fEventNotification);
    // Comes last, after the default size is set and the panels are filled, so that a stored layout
    // overrides the built-in one.
    KeepLayout(kClassName, kBuiltInCommandHeight);
}

TFormCorrelation::~TFormCorrelation() = default;

void TFormCorrelation::Start()
{
    ShowProgress(TRelationModel::InitializingText(), false, [this] { fCorrelationModel.ShowCorrelations(); });
    Refresh();
}

void TFormCorrelation::ShowGroup()
{
    const int number = fCorrelationModel.RelationNum();
    // Refresh runs after many small changes, and the grid is not rebuilt while the group stays the
    // same. Going from group 3 to 5 refills it; a second Refresh on 5 returns here.
    if (number == fShownGroup)
        return;
    fShownGroup = number;
    fEventNotification->Clear();
    // Without a current group the grid just stays cleared.
    if (TPropKAVCorrelation *group = fCorrelationModel.CurrentCorrelation())
        fEventNotification->AddProps(NotificationRows(*group));
    fEventNotification->Refresh();
}

void TFormCorrelation::Refresh()
{
    TFormBaseRelation::Refresh();
    // A Refresh that arrives while the values are being rendered ends after the base part.
    if (fRenderingGroup)
        return;
    fRenderingGroup = true;
    const TCorrelationModel &m = fCorrelationModel;
    const bool editable = !m.ReadOnly();
    // The range must be set before the value: under the constructor's range of 1 to 1, a count of
    // 4 would be cut to 1. The maximum is raised to the minimum when it lies below it, so limits
    // of 1 and 0 give 1 to 1.
    fActivationCount->setRange(m.ActivationMin(), std::max(m.ActivationMin(), m.ActivationMax()));
    fActivationCount->setValue(m.ActivationCount());
    fActivationCount->setReadOnly(!editable);
    fDelay->setValue(m.Delay());
    fDelay->setReadOnly(!editable);
    fInSuite->setChecked(m.InSuite());
    fInSuite->setEnabled(m.InSuiteEnabled());
    fValues->setVisible(m.ValueControlsShown());
    fResetOption->setVisible(m.ResetOptionShown());
    fResetOption->setEnabled(editable);
    for (QRadioButton *b : {fActivate, fRestore})
        b->setAutoExclusive(false);
    fActivate->setChecked(m.ResetOption() == roActivate);
    fRestore->setChecked(m.ResetOption() == roRestore);
    for (QRadioButton *b : {fActivate, fRestore})
        b->setAutoExclusive(true);
    fNotifications->setEnabled(editable);
    fEventNotification->setVisible(m.NotificationsShown());
    ShowGroup();
    // Cleared only after ShowGroup, so that filling the grid still counts as rendering.
    fRenderingGroup = false;
}

// The template declares the model before the form, so the form, which keeps a reference to the
// model, is destroyed first.
int ShowCorrelationEditor(const TRelationEditorContext &aContext)
{
    return RunRelationEditor<TCorrelationModel, TFormCorrelation>(aContext);
}
