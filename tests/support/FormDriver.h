#pragma once
// Drives a form in a test as a user would: child widgets are found by their objectName (the
// component names each form gives them: "mePassword", "BitBtnOk"), typed into, clicked and read. Events go
// straight to the widget (QTest), so nothing waits and no window needs the focus.
//
//   TFormDriver form(window);
//   form.Type("seMajor", "123");
//   form.Leave("seMajor");
//   EXPECT_EQ(form.Text("seMajor"), "99");
//   form.Click("BitBtnOk");
#include "foundation/Beep.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace qelttest {

class TFormDriver
{
public:
    explicit TFormDriver(QWidget &Form) : fForm(Form) {}

    // The form itself or its child named Name, as a T. A missing one fails the test (and throws, which
    // ends the test).
    template <class T = QWidget>
    T &Find(const QString &Name) const
    {
        QObject *found = fForm.objectName() == Name ? &fForm : fForm.findChild<QObject *>(Name);
        T *typed = dynamic_cast<T *>(found);
        if (!typed) {
            ADD_FAILURE() << "no " << (found ? "suitable " : "") << "child named " << Name.toStdString() << " in "
                          << fForm.objectName().toStdString();
            throw std::runtime_error("child not found");
        }
        return *typed;
    }

    // Selects the widget's whole text (Ctrl+A) and types Text over it, key by key.
    void Type(const QString &Name, const QString &Text) const
    {
        QWidget &w = Find(Name);
        QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&w, Text);
    }
    void Key(const QString &Name, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(&Find(Name), Key, Modifiers);
    }
    // A left click in the middle of the widget, or at At.
    void Click(const QString &Name, QPoint At = QPoint()) const
    {
        QTest::mouseClick(&Find(Name), Qt::LeftButton, Qt::NoModifier, At);
    }
    void Press(const QString &Name) const { QTest::mousePress(&Find(Name), Qt::LeftButton); }
    void Release(const QString &Name) const { QTest::mouseRelease(&Find(Name), Qt::LeftButton); }
    // The keyboard focus enters the widget (its entry steps run), or leaves it (its exit steps run). The
    // widget is told directly: no window needs to be active.
    void Enter(const QString &Name) const
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&Find(Name), &in);
    }
    void Leave(const QString &Name) const
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&Find(Name), &out);
    }
    // One time-out of the form's timer named Name, now.
    void FireTimer(const QString &Name) const { Fire(Find<QTimer>(Name)); }
    static void Fire(QTimer &Timer) { QMetaObject::invokeMethod(&Timer, "timeout", Qt::DirectConnection); }

    // The text a user reads in the widget: an edit's, a label's, a button's, a text pane's.
    QString Text(const QString &Name) const
    {
        QWidget &w = Find(Name);
        if (auto *edit = qobject_cast<QLineEdit *>(&w))
            return edit->text();
        if (auto *label = qobject_cast<QLabel *>(&w))
            return label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(&w))
            return button->text();
        if (auto *pane = qobject_cast<QTextEdit *>(&w))
            return pane->toPlainText();
        return w.property("text").toString();
    }
    bool Enabled(const QString &Name) const { return Find(Name).isEnabled(); }
    // Whether the widget would show with its window (isVisibleTo the form).
    bool Visible(const QString &Name) const
    {
        QWidget &w = Find(Name);
        return &w == &fForm ? fForm.isVisible() : w.isVisibleTo(&fForm);
    }

private:
    QWidget &fForm;
};

// Counts message beeps for one scope.
class TCountedBeeps
{
public:
    TCountedBeeps() : fPrevious(SetBeepSink([this] { ++Count; })) {}
    ~TCountedBeeps() { SetBeepSink(std::move(fPrevious)); }
    TCountedBeeps(const TCountedBeeps &) = delete;
    TCountedBeeps &operator=(const TCountedBeeps &) = delete;

    int Count = 0;

private:
    TBeepSink fPrevious;
};

} // namespace qelttest
