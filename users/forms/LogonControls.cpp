/*
 * Makes and updates the small controls the logon dialogs are built from: guarded input fields,
 * tick and cross marks, status bars, buttons and clickable labels. The Make and New functions are
 * called while a form is being built, the Show and Set functions when it renders its model. The
 * guards are event filters owned by the field they watch, so they live exactly as long as it does.
 * Nothing here keeps a form's state, apart from the kind of mark last shown, which is stored on
 * the label itself.
 */
#include "users/forms/LogonControls.h"

#include "users/LogonMessages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStatusBar>

namespace {

// matches follows the platform's key bindings, so a second binding such as Ctrl+Insert for Copy on
// Windows is covered too.
bool IsClipboardKey(const QKeyEvent &aKey)
{
    return aKey.matches(QKeySequence::Copy) || aKey.matches(QKeySequence::Cut)
           || aKey.matches(QKeySequence::Paste);
}

// Keeps the clipboard away from a password field: its keys, the middle-button paste and drops.
class TPasswordGuard final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true swallows the event before the field sees it. Keys are stopped both as
    // ShortcutOverride, which Qt sends ahead of the key press, and as KeyPress; the middle button
    // is stopped on press and on release.
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override
    {
        switch (aEvent->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: return IsClipboardKey(*static_cast<QKeyEvent *>(aEvent));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: return static_cast<QMouseEvent *>(aEvent)->button() == Qt::MiddleButton;
        default: return QObject::eventFilter(aWatched, aEvent);
        }
    }
};

// Lets only the characters an answer takes reach an answer field. The keys that type no character
// (Backspace, Tab, Enter, Escape, the arrows and the other keys that move or edit) pass: they move
// between the fields and close the dialog as everywhere else.
class TAnswerGuard final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override
    {
        if (aEvent->type() == QEvent::KeyPress) {
            const auto &key = *static_cast<QKeyEvent *>(aEvent);
            if (IsClipboardKey(key))
                return true;
            // Arrows have no text and Backspace gives a control character, which isPrint rejects,
            // so both pass. One printable character that the model does not accept drops the whole
            // key press.
            for (const QChar c : key.text())
                if (c.isPrint() && !TBaseSecurityDetailsModel::AcceptsAnswerCharacter(c))
                    return true;
        }
        // Where the platform has a selection clipboard, QLineEdit pastes it when the middle button
        // is released, so stopping the release is enough.
        if (aEvent->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(aEvent)->button() == Qt::MiddleButton)
            return true;
        return QObject::eventFilter(aWatched, aEvent);
    }
};

// Draws a green tick for mkCorrect and a red cross for any other value; ShowMark does not call it
// for mkHidden. The 18 by 18 size matches the label from NewMark.
QPixmap MarkPicture(TMark aMark)
{
    QPixmap picture(18, 18);
    // A new pixmap has undefined content, so it has to be cleared before drawing.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(aMark == TMark::mkCorrect ? QColor(0, 150, 60) : QColor(210, 30, 30), 3, Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    p.setPen(pen);
    if (aMark == TMark::mkCorrect) {
        QPainterPath tick;
        tick.moveTo(3, 10);
        tick.lineTo(7, 14);
        tick.lineTo(15, 4);
        p.drawPath(tick);
    } else {
        p.drawLine(4, 4, 14, 14);
        p.drawLine(14, 4, 4, 14);
    }
    return picture;
}

} // namespace

void MakePasswordField(QLineEdit &aEdit, int aMaxLength)
{
    aEdit.setEchoMode(QLineEdit::Password);
    aEdit.setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // '*'
    aEdit.setMaxLength(aMaxLength);
    aEdit.setContextMenuPolicy(Qt::NoContextMenu);
    aEdit.setAcceptDrops(false);
    aEdit.setDragEnabled(false);
    aEdit.installEventFilter(new TPasswordGuard(&aEdit));
}

void MakeAnswerField(QLineEdit &aEdit, int aMaxLength)
{
    aEdit.setMaxLength(aMaxLength);
    aEdit.setContextMenuPolicy(Qt::NoContextMenu);
    aEdit.setAcceptDrops(false);
    aEdit.installEventFilter(new TAnswerGuard(&aEdit));
}

QLabel *NewMark(const QString &aName, QWidget *aParent)
{
    auto *mark = new QLabel(aParent);
    mark->setObjectName(aName);
    mark->setFixedSize(18, 18);
    // Hidden explicitly, or the label would appear together with its parent before there is a mark
    // to show.
    mark->setVisible(false);
    return mark;
}

// The kind last shown is kept in the "mark" property, so a repeated tick is not drawn again.
// Hiding stores its own kind as well, so a tick, then hidden, then a tick draws the picture anew.
void ShowMark(QLabel &aLabel, TMark aMark)
{
    const int kind = int(aMark);
    if (aLabel.property("mark").toInt() != kind || aMark == TMark::mkHidden) {
        aLabel.setProperty("mark", kind);
        if (aMark != TMark::mkHidden)
            aLabel.setPixmap(MarkPicture(aMark));
    }
    aLabel.setVisible(aMark != TMark::mkHidden);
}

QStatusBar *NewStatusBar(const QString &aName, QWidget *aParent)
{
    auto *bar = new QStatusBar(aParent);
    bar->setObjectName(aName);
    bar->setSizeGripEnabled(false);
    auto *panel = new QLabel(bar);
    // SetStatusText finds the label by this name, the bar's name plus "Panel"
    // (sbValidationError_UD gives sbValidationError_UDPanel). Renaming the bar later would break
    // the link, and messages would silently stop showing.
    panel->setObjectName(aName + QStringLiteral("Panel"));
    QPalette palette = panel->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    panel->setPalette(palette);
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    bar->addWidget(panel, 1);
    return bar;
}

void SetStatusText(QStatusBar &aBar, const QString &aText)
{
    if (auto *panel = aBar.findChild<QLabel *>(aBar.objectName() + QStringLiteral("Panel")))
        panel->setText(aText);
}

QPushButton *NewButton(const QString &aName, QLatin1StringView aCaption, QWidget *aParent)
{
    auto *button = new QPushButton(LogonMsg::Text(aCaption), aParent);
    button->setObjectName(aName);
    return button;
}

// The stretch pushes the aRight buttons to the right edge in the order given; without aLeft the
// row simply begins with the stretch. The row has no parent until the caller adds it to a layout.
QHBoxLayout *NewButtonRow(std::initializer_list<QWidget *> aRight, QWidget *aLeft)
{
    auto *row = new QHBoxLayout;
    if (aLeft)
        row->addWidget(aLeft);
    row->addStretch();
    for (QWidget *button : aRight)
        row->addWidget(button);
    return row;
}

// setText moves the cursor to the end. When the model hands back what was just typed in the middle
// of a field, skipping equal text keeps the cursor in place.
void ShowText(QLineEdit &aEdit, const QString &aText)
{
    if (aEdit.text() != aText)
        aEdit.setText(aText);
}

// The search covers nested children, so a field inside a tab page is found by its object name; an
// unknown name does nothing.
void FocusChild(QWidget &aForm, const QString &aName)
{
    if (auto *child = aForm.findChild<QWidget *>(aName))
        child->setFocus(Qt::OtherFocusReason);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent *aEvent)
{
    QLabel::mouseReleaseEvent(aEvent);
    // Counts as a click when the left button is released inside the label, so dragging off it
    // before letting go cancels. A label without a handler ignores the click.
    if (aEvent->button() == Qt::LeftButton && rect().contains(aEvent->position().toPoint()) && OnClick)
        OnClick();
}

void TClickLabel::mouseDoubleClickEvent(QMouseEvent *aEvent)
{
    QLabel::mouseDoubleClickEvent(aEvent);
    if (aEvent->button() == Qt::LeftButton && OnClick)
        OnClick();
}
