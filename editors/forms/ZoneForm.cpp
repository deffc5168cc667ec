/*
 * Fills the base window's command panel with the controls of one zone (two message lines, type,
 * coder) and the event-notification grid beside them. What the user enters goes from the controls
 * straight into TZoneModel, and Refresh carries the model's values back to the controls. ShowZone,
 * called by Refresh, rebuilds the grid only when the zone number differs from fShownZone, so code
 * that changes the rows of the same zone has to reset that member first. Start loads the zones
 * before the first Refresh.
 */
#include "editors/forms/ZoneForm.h"

#include "editors/EvNotificationMultiSelectModel.h"
#include "editors/forms/EventNotificationForm.h"
#include "editors/forms/PropFrameCoder.h"
#include "foundation/Progress.h"
#include "foundation/StringResource.h"
#include "panels/KAVPanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString kClassName = QStringLiteral("TFormZone");
// Serves both as the command panel's minimum height and as the height given to KeepLayout, so the
// two stay equal.
constexpr int kBuiltInCommandHeight = 161;

} // namespace

TFormZone::TFormZone(TZoneModel &aModel, const TZoneEditorContext &aContext, QWidget *aParent)
    : TFormBaseRelation(aModel, aContext, aParent), fZoneModel(aModel)
{
    setObjectName(QStringLiteral("FormZone"));
    resize(814, 582);
    // Both panels are looked up by object name, so the base constructor must have created them
    // under exactly these names.
    findChild<QWidget *>(QStringLiteral("pnlBottomLeft"))->setEnabled(false);
    findChild<QWidget *>(QStringLiteral("pnlBottomRight"))->setEnabled(false);

    QWidget *command = CommandPanel();
    command->setMinimumHeight(kBuiltInCommandHeight);
    auto *notification = new QWidget(command);
    notification->setObjectName(QStringLiteral("pnlNotification"));
    auto *v = new QVBoxLayout(notification);
    v->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    auto *headerLabel = new QLabel(TZoneModel::NotificationHeader(), notification);
    headerLabel->setObjectName(QStringLiteral("lblEventNotificationHeader"));
    fZoneValue = new QLabel(notification);
    fZoneValue->setObjectName(QStringLiteral("lblZoneValue"));
    header->addWidget(headerLabel);
    header->addSpacing(20);
    header->addWidget(fZoneValue);
    header->addStretch();
    v->addLayout(header);
    auto *body = new QHBoxLayout;
    auto *properties = new QWidget(notification);
    properties->setObjectName(QStringLiteral("pnlProperties"));
    auto *form = new QFormLayout(properties);
    form->setContentsMargins(0, 0, 0, 0);
    form->setVerticalSpacing(2);
    fLine1 = new QLineEdit(properties);
    fLine1->setObjectName(QStringLiteral("edtMessageLine1"));
    fLine1->setMaxLength(TZoneModel::kMessageLineLength);
    fLine2 = new QLineEdit(properties);
    fLine2->setObjectName(QStringLiteral("edtMessageLine2"));
    fLine2->setMaxLength(TZoneModel::kMessageLineLength);
    fZoneType = new QComboBox(properties);
    fZoneType->setObjectName(QStringLiteral("cbxZoneType"));
    fZoneType->addItems(TZoneModel::ZoneTypes());
    fCoder = new TPropFrameCoder(aContext.Prompt, properties);
    fCoder->setObjectName(QStringLiteral("fCoder"));
    form->addRow(TranslateText(QStringLiteral("Message line 1")), fLine1);
    form->addRow(TranslateText(QStringLiteral("Message line 2")), fLine2);
    form->addRow(TranslateText(QStringLiteral("Type")), fZoneType);
    form->addRow(TranslateText(QStringLiteral("Coder")), fCoder);
    body->addWidget(properties);
    // Has to run before the next line: fNotifications is null until this call supplies the widget
    // that goes into the layout.
    fEventNotification = AddNotificationGrid(notification, fNotifications);
    body->addWidget(fNotifications, 1);
    v->addLayout(body, 1);
    // Index 0 puts the zone's area ahead of whatever the command layout already holds.
    CommandLayout()->insertWidget(0, notification, 1);

    // textEdited fires for typing only, not for setText, so the texts Refresh writes do not come
    // back into the model as edits.
    connect(fLine1, &QLineEdit::textEdited, this, [this](const QString &t) { fZoneModel.SetMessageLine(1, t); });
    connect(fLine2, &QLineEdit::textEdited, this, [this](const QString &t) { fZoneModel.SetMessageLine(2, t); });
    // activated likewise fires only for a user's choice; setCurrentIndex in Refresh does not set
    // the zone type again. The zone number is unchanged here, so without the reset to -1 ShowZone
    // would return early and leave the old rows.
    connect(fZoneType, &QComboBox::activated, this, [this](int aIndex) {
        fZoneModel.SetZoneType(aIndex);
        fShownZone = -1; // the grid shows the new defaults
        ShowZone();
    });
    WireMultiSelect(TRelationListType::rltZone, *fEventNotification);
    KeepLayout(kClassName, kBuiltInCommandHeight);
}

TFormZone::~TFormZone() = default;

void TFormZone::Start()
{
    ShowProgress(TRelationModel::InitializingText(), false, [this] { fZoneModel.ShowZones(); });
    Refresh();
}

// Refills the grid for the current zone, or just empties it when there is none. An unchanged
// number returns at once, which spares the grid a rebuild on each Refresh.
void TFormZone::ShowZone()
{
    TPropKAVZone *zone = fZoneModel.CurrentZone();
    const int number = fZoneModel.RelationNum();
    if (number == fShownZone)
        return;
    fShownZone = number;
    fEventNotification->Clear();
    if (zone) {
        fEventNotification->AddProps(NotificationRows(*zone));
        fCoder->SetProp(zone);
    }
    fEventNotification->Refresh();
}

void TFormZone::Refresh()
{
    TFormBaseRelation::Refresh();
    // A Refresh that arrives while this one is still setting controls runs the base part only,
    // which stops the two from nesting.
    if (fRenderingZone)
        return;
    fRenderingZone = true;
    fZoneValue->setText(fZoneModel.ZoneLabel());
    const QString line1 = fZoneModel.MessageLine(1), line2 = fZoneModel.MessageLine(2);
    // setText moves the cursor to the end and drops the selection, so it is skipped for equal
    // text; otherwise typing in the middle of a line would throw the cursor to its end.
    if (fLine1->text() != line1)
        fLine1->setText(line1);
    if (fLine2->text() != line2)
        fLine2->setText(line2);
    fZoneType->setCurrentIndex(fZoneModel.ZoneTypeIndex());
    const bool editable = !fZoneModel.ReadOnly();
    for (QWidget *w : {static_cast<QWidget *>(fLine1), static_cast<QWidget *>(fLine2),
                       static_cast<QWidget *>(fZoneType), fNotifications, static_cast<QWidget *>(fCoder)})
        w->setEnabled(editable);
    fEventNotification->setVisible(fZoneModel.NotificationsShown());
    ShowZone();
    fRenderingZone = false;
}

int ShowZoneEditor(const TZoneEditorContext &aContext)
{
    return RunRelationEditor<TZoneModel, TFormZone>(aContext);
}
