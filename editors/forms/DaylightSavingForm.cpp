#include "editors/forms/DaylightSavingForm.h"

#include "foundation/StringResource.h"
#include "foundation/forms/DialogRunner.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLabel *HeaderPanel(QWidget *aParent, const char *aName, QRect aGeometry)
{
    auto *panel = new QLabel(TDaylightSavingModel::Label(QString::fromLatin1(aName)), aParent);
    panel->setObjectName(QString::fromLatin1(aName));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    panel->setGeometry(aGeometry);
    return panel;
}

QLineEdit *NumberEdit(QWidget *aParent, const char *aName, int aMaxLength, QRect aGeometry)
{
    auto *edit = new QLineEdit(aParent);
    edit->setObjectName(QString::fromLatin1(aName));
    edit->setMaxLength(aMaxLength);
    edit->setGeometry(aGeometry);
    return edit;
}

} // namespace

TFormDaylightSaving::TFormDaylightSaving(TDaylightSavingModel &aModel, QWidget *aParent)
    : QDialog(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormDaylightSaving"));
    setWindowTitle(TDaylightSavingModel::Caption());
    setFixedSize(TDaylightSavingModel::Width, TDaylightSavingModel::Height);

    auto *lblAdjustment = new QLabel(TDaylightSavingModel::Label(QStringLiteral("lblAdjustment")), this);
    lblAdjustment->setObjectName(QStringLiteral("lblAdjustment"));
    lblAdjustment->setGeometry(16, 20, 70, 21);
    edDSTAdjustment = NumberEdit(this, "edDSTAdjustment", TDaylightSavingModel::AdjustmentMaxLength, {92, 18, 41, 23});
    auto *lblMinute = new QLabel(TDaylightSavingModel::Label(QStringLiteral("lblMinute")), this);
    lblMinute->setObjectName(QStringLiteral("lblMinute"));
    lblMinute->setGeometry(140, 20, 70, 21);

    // Columns: row header, month, week, day, hour.
    const int left[] = {4, 40, 126, 198, 282}, width[] = {34, 84, 70, 82, 28};
    HeaderPanel(this, "pnlDSTMonth", {left[1], 60, width[1], 22});
    HeaderPanel(this, "pnlDSTWeek", {left[2], 60, width[2], 22});
    HeaderPanel(this, "pnlDSTDay", {left[3], 60, width[3], 22});
    HeaderPanel(this, "pnlDSTHour", {left[4], 60, width[4], 22});
    HeaderPanel(this, "pnlDSTStart", {left[0], 86, width[0], 24});
    HeaderPanel(this, "Panel1", {left[0], 118, width[0], 24});
    const char *listNames[] = {"cbDSTStartMonth", "cbDSTEndMonth", "cbDSTStartWeek",
                               "cbDSTEndWeek",    "cbDSTStartDay", "cbDSTEndDay"};
    for (int list = 0; list < TDaylightSavingModel::dlCount; ++list) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(listNames[list]));
        combo->setGeometry(left[1 + list / 2], list % 2 ? 118 : 86, width[1 + list / 2], 24);
        connect(combo, &QComboBox::activated, this, [this, list](int aIndex) {
            if (!fRendering)
                fModel.Select(TDaylightSavingModel::TList(list), aIndex);
        });
        fLists[list] = combo;
    }
    edDSTStartHour = NumberEdit(this, "edDSTStartHour", TDaylightSavingModel::HourMaxLength, {left[4], 86, width[4], 24});
    edDSTEndHour = NumberEdit(this, "edDSTEndHour", TDaylightSavingModel::HourMaxLength, {left[4], 118, width[4], 24});

    auto *BitBtnOk = new QPushButton(TranslateText(QStringLiteral("OK")), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setGeometry(72, 190, 75, 27);
    BitBtnOk->setDefault(true);
    auto *BitBtnCancel = new QPushButton(TranslateText(QStringLiteral("Cancel")), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnCancel->setGeometry(166, 190, 75, 27);
    connect(BitBtnOk, &QPushButton::clicked, this, &TFormDaylightSaving::OkClicked);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    for (QLineEdit *edit : {edDSTAdjustment, edDSTStartHour, edDSTEndHour})
        edit->installEventFilter(this);
    connect(edDSTAdjustment, &QLineEdit::textEdited, this, [this](const QString &aText) { fModel.SetAdjustment(aText); });
    connect(edDSTStartHour, &QLineEdit::textEdited, this, [this](const QString &aText) { fModel.SetStartHour(aText); });
    connect(edDSTEndHour, &QLineEdit::textEdited, this, [this](const QString &aText) { fModel.SetEndHour(aText); });

    fModel.OnChange = [this] { Refresh(); };
    fModel.Show();
    Refresh();
}

void TFormDaylightSaving::Refresh()
{
    fRendering = true;
    auto setText = [](QLineEdit *aEdit, const QString &aText) {
        if (aEdit->text() != aText)
            aEdit->setText(aText);
    };
    setText(edDSTAdjustment, fModel.Adjustment());
    setText(edDSTStartHour, fModel.StartHour());
    setText(edDSTEndHour, fModel.EndHour());
    for (int list = 0; list < TDaylightSavingModel::dlCount; ++list) {
        QComboBox *combo = fLists[list];
        const QStringList &items = fModel.Items(TDaylightSavingModel::TList(list));
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        if (shown != items) {
            combo->clear();
            combo->addItems(items);
        }
        combo->setCurrentIndex(fModel.ItemIndex(TDaylightSavingModel::TList(list)));
    }
    fRendering = false;
}

bool TFormDaylightSaving::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(aEvent);
        char16_t code = 0;
        if (key->key() == Qt::Key_Backspace)
            code = 8;
        else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            code = 13;
        else if (!key->text().isEmpty() && key->text().front().isPrint() && !(key->modifiers() & Qt::ControlModifier))
            code = key->text().front().unicode();
        if (code && !TDaylightSavingModel::KeyAllowed(code))
            return true;
    } else if (aEvent->type() == QEvent::FocusOut && !fRendering) {
        if (aWatched == edDSTAdjustment)
            fModel.AdjustmentLeft();
        else
            fModel.HourLeft();
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

void TFormDaylightSaving::OkClicked()
{
    fModel.SetStartHour(edDSTStartHour->text());
    fModel.SetEndHour(edDSTEndHour->text());
    fModel.Ok();
    accept();
}

bool TFormDaylightSaving::Execute(const QList<TPropBase *> &aCompList, TUserPrompt &aPrompt, QWidget *aParent)
{
    TDaylightSavingModel model(aPrompt);
    model.CompList = aCompList;
    TFormDaylightSaving dialog(model, aParent);
    return DialogRunner().Run(dialog) == QDialog::Accepted;
}
