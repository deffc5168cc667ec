/*
 * Edits a clock adjustment and a start and end rule, each made of month, week, day and hour, in a
 * small modal dialog. User input goes straight to the model, which calls OnChange, and Refresh
 * then writes the model's state back into the controls. LayOut sizes the table once, at
 * construction, from the texts the model supplies. An event filter on the number fields screens
 * keys and tells the model when a field loses focus. Execute ties this together for the caller and
 * reports whether the dialog was accepted.
 */
#include "editors/forms/DaylightSavingForm.h"

#include "foundation/StringResource.h"
#include "foundation/forms/DialogRunner.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <array>

namespace {

// aName serves twice, as the key of the label text and as the object name. The table's headers
// pass an empty rectangle because LayOut places them later.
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

// Limits only the length; which characters may be typed is decided in eventFilter.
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
    edDSTAdjustment =
        NumberEdit(this, "edDSTAdjustment", TDaylightSavingModel::AdjustmentMaxLength, {92, 18, 41, 23});
    auto *lblMinute = new QLabel(TDaylightSavingModel::Label(QStringLiteral("lblMinute")), this);
    lblMinute->setObjectName(QStringLiteral("lblMinute"));
    lblMinute->setGeometry(140, 20, 70, 21);

    // The table: row headers, then the columns month, week, day and hour (placed by LayOut).
    fHeaders[0] = HeaderPanel(this, "pnlDSTStart", {});
    fHeaders[1] = HeaderPanel(this, "Panel1", {});
    fHeaders[2] = HeaderPanel(this, "pnlDSTMonth", {});
    fHeaders[3] = HeaderPanel(this, "pnlDSTWeek", {});
    fHeaders[4] = HeaderPanel(this, "pnlDSTDay", {});
    fHeaders[5] = HeaderPanel(this, "pnlDSTHour", {});
    // The order has to match the model's TList, since the loop index is used for both. Start and
    // end alternate, so list / 2 gives the column and list % 2 the row, which LayOut relies on.
    const char *listNames[] = {"cbDSTStartMonth", "cbDSTEndMonth", "cbDSTStartWeek",
                               "cbDSTEndWeek",    "cbDSTStartDay", "cbDSTEndDay"};
    for (int list = 0; list < TDaylightSavingModel::dlCount; ++list) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(listNames[list]));
        // The lambda takes list by value, because the loop variable has changed or gone by the
        // time the user picks an item.
        connect(combo, &QComboBox::activated, this, [this, list](int aIndex) {
            if (!fRendering)
                fModel.Select(TDaylightSavingModel::TList(list), aIndex);
        });
        fLists[list] = combo;
    }
    edDSTStartHour = NumberEdit(this, "edDSTStartHour", TDaylightSavingModel::HourMaxLength, {});
    edDSTEndHour = NumberEdit(this, "edDSTEndHour", TDaylightSavingModel::HourMaxLength, {});

    auto *BitBtnOk = new QPushButton(TranslateText(QStringLiteral("OK")), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setGeometry(72, 190, 75, 27);
    BitBtnOk->setDefault(true);
    auto *BitBtnCancel = new QPushButton(TranslateText(QStringLiteral("Cancel")), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnCancel->setGeometry(166, 190, 75, 27);
    connect(BitBtnOk, &QPushButton::clicked, this, &TFormDaylightSaving::OkClicked);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Just these three fields are watched; eventFilter counts on that when it treats every field
    // but the adjustment as an hour.
    for (QLineEdit *edit : {edDSTAdjustment, edDSTStartHour, edDSTEndHour})
        edit->installEventFilter(this);
    // textEdited is emitted for the user's edits but not for setText, so Refresh does not send its
    // own texts back to the model.
    connect(edDSTAdjustment, &QLineEdit::textEdited, this,
            [this](const QString &aText) { fModel.SetAdjustment(aText); });
    connect(edDSTStartHour, &QLineEdit::textEdited, this,
            [this](const QString &aText) { fModel.SetStartHour(aText); });
    connect(edDSTEndHour, &QLineEdit::textEdited, this,
            [this](const QString &aText) { fModel.SetEndHour(aText); });

    // Set before Show so that a change reported during Show already reaches the controls. LayOut
    // has to follow Show, as it measures the items the model holds by then. The callback captures
    // this and is valid only as long as the dialog lives.
    fModel.OnChange = [this] { Refresh(); };
    fModel.Show();
    Refresh();
    LayOut();
}

void TFormDaylightSaving::LayOut()
{
    // Each column as wide as its widest text needs (a list's every item, with the list's frame and
    // arrow); the font steps down from the program's until the table fits the dialog's fixed width.
    constexpr int kMargin = 4, kGap = 2, kRowHeight = 24;
    const auto widest = [](const QFontMetrics &aMetrics, const QStringList &aTexts) {
        int width = 0;
        for (const QString &text : aTexts)
            width = std::max(width, aMetrics.horizontalAdvance(text));
        return width;
    };
    QFont font = this->font();
    std::array<int, 5> width{};
    // Each pass measures the five columns with the current font and drops it by half a point if
    // they are too wide. A 9 point font is tried at 9, 8.5 and so on down to 6.5, where the loop
    // ends even if the table still does not fit. A font set in pixels reports a point size of -1
    // and so ends the loop on the first pass.
    for (;;) {
        const QFontMetrics metrics(font);
        QStyleOptionComboBox option;
        option.initFrom(fLists[0]);
        option.rect = QRect(0, 0, 200, kRowHeight);
        option.subControls = QStyle::SC_All;
        // The width the style takes for frame and arrow, found on a sample box 200 wide: an edit
        // field of 170 leaves 30.
        const int chrome =
            200
            - style()
                  ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, fLists[0])
                  .width();
        const int panel = 2 * fHeaders[0]->frameWidth() + 6;
        width[0] = widest(metrics, {fHeaders[0]->text(), fHeaders[1]->text()}) + panel;
        // Column 1 reads lists 0 and 1, column 2 lists 2 and 3, column 3 lists 4 and 5. The
        // column's header may be wider than its items and then decides.
        for (int column = 1; column <= 3; ++column)
            width[size_t(column)] =
                std::max(widest(metrics, fModel.Items(TDaylightSavingModel::TList(2 * (column - 1)))
                                             + fModel.Items(TDaylightSavingModel::TList(2 * column - 1)))
                             + chrome,
                         widest(metrics, {fHeaders[size_t(column + 1)]->text()}) + panel);
        width[4] = std::max(widest(metrics, {fHeaders[5]->text()}) + panel,
                            metrics.horizontalAdvance(QStringLiteral("00")) + 12);
        // Two margins of 4 and four gaps of 2 make 16 pixels besides the columns.
        int total = 2 * kMargin + 4 * kGap;
        for (int w : width)
            total += w;
        if (total <= TDaylightSavingModel::Width || font.pointSizeF() <= 6.5)
            break;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    // The controls inherit the dialog's font, so they draw with the size that was measured. This
    // reaches the buttons and the adjustment row as well.
    setFont(font);
    // The spare width goes to the lists.
    int spare = TDaylightSavingModel::Width - 2 * kMargin - 4 * kGap;
    for (int w : width)
        spare -= w;
    // A negative spare, possible at the smallest font, counts as 0. The division drops the
    // remainder: 20 spare pixels give each list 6 and leave 2 unused at the right.
    for (int column = 1; column <= 3; ++column)
        width[size_t(column)] += std::max(0, spare) / 3;
    std::array<int, 5> left{};
    left[0] = kMargin;
    for (size_t column = 1; column < left.size(); ++column)
        left[column] = left[column - 1] + width[column - 1] + kGap;
    constexpr int kHeaderTop = 60, kStartTop = 86, kEndTop = 118;
    fHeaders[0]->setGeometry(left[0], kStartTop, width[0], kRowHeight);
    fHeaders[1]->setGeometry(left[0], kEndTop, width[0], kRowHeight);
    // Headers 0 and 1 belong to the rows, so the header of column 1 is number 2.
    for (size_t column = 1; column < left.size(); ++column)
        fHeaders[column + 1]->setGeometry(left[column], kHeaderTop, width[column], 22);
    // List 3, for example, lands in column 2 on the end row.
    for (int list = 0; list < TDaylightSavingModel::dlCount; ++list)
        fLists[list]->setGeometry(left[size_t(1 + list / 2)], list % 2 ? kEndTop : kStartTop,
                                  width[size_t(1 + list / 2)], kRowHeight);
    edDSTStartHour->setGeometry(left[4], kStartTop, width[4], kRowHeight);
    edDSTEndHour->setGeometry(left[4], kEndTop, width[4], kRowHeight);
}

void TFormDaylightSaving::Refresh()
{
    fRendering = true;
    auto setText = [](QLineEdit *aEdit, const QString &aText) {
        // setText moves the cursor to the end, which would disturb a user typing in the middle of
        // a text; an equal text is therefore left alone.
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
        // The items are rebuilt only when they differ from the model's. The index is set
        // afterwards in either case, because clearing and refilling loses the selection.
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
        // Code 0 means the key is not screened: cursor keys, Tab and Ctrl combinations go on to
        // the field. Backspace and Enter are given as 8 and 13, printable keys as their character.
        char16_t code = 0;
        if (key->key() == Qt::Key_Backspace)
            code = 8;
        else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            code = 13;
        else if (!key->text().isEmpty() && key->text().front().isPrint()
                 && !(key->modifiers() & Qt::ControlModifier))
            code = key->text().front().unicode();
        // Returning true swallows the key, so the field never sees it.
        if (code && !TDaylightSavingModel::KeyAllowed(code))
            return true;
    } else if (aEvent->type() == QEvent::FocusOut && !fRendering) {
        // Both hour fields share one call, which does not say which of them was left. The event is
        // still passed on, so the field handles its loss of focus as usual.
        if (aWatched == edDSTAdjustment)
            fModel.AdjustmentLeft();
        else
            fModel.HourLeft();
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

void TFormDaylightSaving::OkClicked()
{
    // When Enter triggers the default button, the focus stays in the field and HourLeft may not
    // have run; the hours are therefore handed over here as they stand, before Ok.
    fModel.SetStartHour(edDSTStartHour->text());
    fModel.SetEndHour(edDSTEndHour->text());
    fModel.Ok();
    accept();
}

bool TFormDaylightSaving::Execute(const QList<TPropBase *> &aCompList, TUserPrompt &aPrompt, QWidget *aParent)
{
    TDaylightSavingModel model(aPrompt);
    // Must be filled before the dialog is constructed, because the constructor already calls the
    // model's Show.
    model.CompList = aCompList;
    TFormDaylightSaving dialog(model, aParent);
    return DialogRunner().Run(dialog) == QDialog::Accepted;
}
