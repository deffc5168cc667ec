#pragma once
// Small pieces the logon and account-security forms share: the password and answer fields, the
// correct/wrong mark, a label that reacts to clicks, the red status bar and setting a line edit's text
// without disturbing the typing in it.
#include "users/BaseSecurityDetailsModel.h"

#include <QLabel>

#include <QLatin1StringView>

#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

// A password field: shows '*', has no context menu, drops Copy, Cut and Paste keys, middle-button
// pastes and drops, so a password never leaves or enters it but by typing.
void MakePasswordField(QLineEdit &aEdit, int aMaxLength);
// An answer field: at most aMaxLength characters, no context menu, and of the keys that type a
// character only those TBaseSecurityDetailsModel::AcceptsAnswerCharacter takes reach it (Backspace,
// Tab, Enter, Escape and the other keys that type none pass).
void MakeAnswerField(QLineEdit &aEdit, int aMaxLength);

// A mark picture: a green tick, a red cross, or nothing (hidden).
QLabel *NewMark(const QString &aName, QWidget *aParent);
void ShowMark(QLabel &aLabel, TMark aMark);

// A status bar whose one panel shows its text in red bold; the panel is the label aName + "Panel".
QStatusBar *NewStatusBar(const QString &aName, QWidget *aParent);
void SetStatusText(QStatusBar &aBar, const QString &aText);

// A push button named aName captioned with the text aCaption (LogonMessages.h), translated.
QPushButton *NewButton(const QString &aName, QLatin1StringView aCaption, QWidget *aParent = nullptr);
// A row of buttons: aLeft (when given) on the left, aRight on the right in their order.
QHBoxLayout *NewButtonRow(std::initializer_list<QWidget *> aRight, QWidget *aLeft = nullptr);

// The edit shows aText; nothing happens when it shows it already (the cursor stays where it is).
void ShowText(QLineEdit &aEdit, const QString &aText);

// Moves the keyboard focus to aForm's child named aName (the presenters' focus requests).
void FocusChild(QWidget &aForm, const QString &aName);

// A label that is clicked (or double-clicked) like a button.
class TClickLabel final : public QLabel
{
public:
    explicit TClickLabel(const QString &aText, QWidget *aParent = nullptr) : QLabel(aText, aParent) {}
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent *aEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *aEvent) override;
};
