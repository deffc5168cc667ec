/*
 * Binds four integer editors to four models and applies one rule across them. Leaving a field
 * writes that field through its model and then runs ProcessOnExit, which checks the four shown
 * texts together; typing runs the same check once no field is empty. A failed check reports the
 * error, restores the offending field and moves the focus to it. InvalidIndex is the guard these
 * steps share: while it is not -1 the check does nothing.
 */
#include "editors/forms/PropFrameCoder.h"

#include "editors/CoderDigits.h"
#include "editors/forms/PropEditor.h"
#include "foundation/UserPrompt.h"

#include <QKeyEvent>
#include <QLabel>

TPropFrameCoder::TPropFrameCoder(TUserPrompt &aPrompt, QWidget *aParent) : QWidget(aParent), fPrompt(aPrompt)
{
    setObjectName(QStringLiteral("PropFrameCoder"));
    setFixedSize(123, 21);
    QFont bold = font();
    bold.setBold(true);
    const int dashes[3] = {25, 55, 85};
    int left = 0;
    for (int i = 0; i < 4; ++i) {
        fModels[size_t(i)] = std::make_unique<TPropIntegerEditorModel>(aPrompt);
        auto *edit = new TPropBaseEditor(*fModels[size_t(i)], this);
        edit->setObjectName(i == 0 ? QStringLiteral("edCoders") : QStringLiteral("edCoder%1").arg(i + 1));
        edit->setProperty("Tag", i + 1);
        // Fields are 25 px wide with 5 px for each dash, so they start at 0, 30, 60 and 90, and
        // the last one ends at 115.
        edit->setGeometry(left, 0, 25, height() - 2);
        edit->installEventFilter(this);
        edit->OnLeave = [this, i] {
            fModels[size_t(i)]->Leave(); // the field writes its value first
            ProcessOnExit();
        };
        // textEdited reports the user's typing only, so the setText calls in ProcessOnExit do not
        // start the check again.
        connect(edit, &QLineEdit::textEdited, this, [this] { ProcessOnChange(); });
        fEdits[size_t(i)] = edit;
        if (i < 3) {
            auto *dash = new QLabel(QStringLiteral("-"), this);
            dash->setFont(bold);
            dash->setGeometry(dashes[i], 0, 5, height());
            left = dashes[i] + 5;
        }
    }
}

TPropFrameCoder::~TPropFrameCoder()
{
    // The fields go while their models still live: a focused field loses the focus as it goes, and
    // its exit step then finds a model with nothing bound (no value is written from a closing frame).
    for (size_t i = 0; i < fEdits.size(); ++i) {
        fEdits[i]->removeEventFilter(this);
        fEdits[i]->OnLeave = nullptr;
        fModels[i]->SetPropObject(nullptr);
    }
    // Left to QWidget's destructor, the fields would outlive fModels, which is destroyed earlier,
    // while each still refers to its model.
    for (TPropBaseEditor *&edit : fEdits) {
        delete edit;
        edit = nullptr;
    }
}

void TPropFrameCoder::RenderAll()
{
    for (TPropBaseEditor *edit : fEdits)
        edit->Refresh(vrText);
}

void TPropFrameCoder::SetProp(TPropBase *aProp)
{
    for (int i = 0; i < 4; ++i) {
        if (aProp)
            fModels[size_t(i)]->SetProp(aProp, QStringLiteral("Coder%1").arg(i + 1));
        else
            fModels[size_t(i)]->SetPropObject(nullptr);
    }
    InvalidIndex = -1;
    RenderAll();
}

void TPropFrameCoder::AddProps(const QList<TPropBase *> &aCompList, const QString &)
{
    for (int i = 0; i < 4; ++i)
        fModels[size_t(i)]->AddProps(aCompList, QStringLiteral("Coder%1").arg(i + 1));
    InvalidIndex = -1;
    RenderAll();
}

// Runs the rule on the texts shown, not on the values in the property objects. Check may change
// the array it is given; a text that differs afterwards goes into both the editor and the model,
// so the two stay equal. Offending counts from 1: 3 means fModels[2].
void TPropFrameCoder::ProcessOnExit()
{
    if (InvalidIndex != -1)
        return;
    std::array<QString, 4> fields;
    for (int i = 0; i < 4; ++i)
        fields[size_t(i)] = fEdits[size_t(i)]->text();
    const TCoderCheck check = TCoderDigits::Check(fields);
    for (int i = 0; i < 4; ++i)
        if (fEdits[size_t(i)]->text() != fields[size_t(i)]) {
            fEdits[size_t(i)]->setText(fields[size_t(i)]); // an emptied field shows 0
            fModels[size_t(i)]->SetText(fields[size_t(i)]);
        }
    if (check.Passed)
        return;
    fPrompt.Error(TCoderDigits::ZeroInvalidText());
    TPropIntegerEditorModel &offending = *fModels[size_t(check.Offending - 1)];
    offending.RestoreOldValues();
    fEdits[size_t(check.Offending - 1)]->Refresh(vrText);
    // Activate can take the focus from another field, whose OnLeave calls ProcessOnExit again; the
    // index set here makes that call return at once, so the error is not shown twice. It must go
    // back to -1 afterwards, or later checks would be skipped.
    InvalidIndex = check.InvalidIndex;
    Activate(check.Offending);
    InvalidIndex = -1;
}

void TPropFrameCoder::TakeIn()
{
    for (const auto &model : fModels)
        model->Leave();
    ProcessOnExit();
}

void TPropFrameCoder::ProcessOnChange()
{
    // Without this wait, a field cleared to type a new digit would be checked, and filled in,
    // before the digit arrives.
    for (TPropBaseEditor *edit : fEdits)
        if (edit->text().isEmpty())
            return;
    ProcessOnExit();
}

void TPropFrameCoder::Activate(int aIndex)
{
    fCurrent = aIndex;
    fEdits[size_t(aIndex - 1)]->setFocus();
    fEdits[size_t(aIndex - 1)]->selectAll();
}

bool TPropFrameCoder::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    const int index = aWatched->property("Tag").toInt();
    if (index < 1 || index > 4)
        return QWidget::eventFilter(aWatched, aEvent);
    if (aEvent->type() == QEvent::FocusIn || aEvent->type() == QEvent::MouseButtonPress)
        fCurrent = index;
    if (aEvent->type() != QEvent::KeyPress)
        return QWidget::eventFilter(aWatched, aEvent);
    auto *key = static_cast<QKeyEvent *>(aEvent);
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    // The remainder wraps round: 1 gives 2, and 4 gives 4 % 4 + 1 = 1. Returning true keeps the
    // press from the editor, which therefore does not act on the matching release either.
    case Qt::Key_Enter: Activate(index % 4 + 1); return true;
    case Qt::Key_Backtab: Activate(index == 1 ? 4 : index - 1); return true;
    case Qt::Key_Up:
        if (OnMoveUp)
            OnMoveUp();
        return true;
    case Qt::Key_Down:
        if (OnMoveDown)
            OnMoveDown();
        return true;
    default: return QWidget::eventFilter(aWatched, aEvent);
    }
}
