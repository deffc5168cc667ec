#pragma once
// The in-place property editors as controls: each renders one editor model (editors/PropEditorModel.h,
// editors/PropListEditorModel.h) and forwards keys, focus and clicks to it. No rule lives here.
//
//   TPropBaseEditor      single-line edit: string, serial number, integer, hex, modem phone, name,
//                        password, CID and memo models; the phone model with its input mask
//   TPropEnumEditor      drop-down list (no free text)
//   TPropDateTimePicker  date or time picker
//
// A masked model (a password or key) is drawn with echo "*" while its password character is set,
// and refuses copy, cut, paste and drag, revealed or not.
//
// An editor acts only on the release of a key whose press it took itself: a key pressed on a box
// over the window (Escape or Return closing it) comes up here once the box is gone, and its release
// must not act as the editor's own key (Escape would put back the value the editor started with).
#include "editors/PropListEditorModel.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

#include <functional>
#include <set>

class QKeyEvent;

// The keys pressed in one editor since it took the focus, so that a release is matched to its press.
class TPressedKeys
{
public:
    void Pressed(const QKeyEvent &aEvent);
    // True when aEvent releases a key pressed here (and forgets it); false for another's release.
    bool Released(const QKeyEvent &aEvent);
    void Clear() { fKeys.clear(); }

private:
    std::set<int> fKeys;
};

class TPropBaseEditor final : public QLineEdit
{
public:
    TPropBaseEditor(TPropEditorModel &aModel, QWidget *aParent = nullptr);
    TPropEditorModel &Model() const { return fModel; }
    // Follows the model (what aRequests asks).
    void Refresh(unsigned aRequests = vrText | vrMask);

    // The focus left the editor; without a handler the model's exit step runs.
    std::function<void()> OnLeave;
    std::function<void()> OnDoubleClick;

protected:
    // Tab and Shift+Tab on a name are taken as Return takes them, before the focus moves on.
    bool event(QEvent *aEvent) override;
    void keyPressEvent(QKeyEvent *aEvent) override;
    void keyReleaseEvent(QKeyEvent *aEvent) override;
    void focusInEvent(QFocusEvent *aEvent) override;
    void focusOutEvent(QFocusEvent *aEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *aEvent) override;
    void contextMenuEvent(QContextMenuEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;

private:
    void Edited(const QString &aText);
    bool Refused(QKeyEvent *aEvent) const;
    // A masked value (a key of 32 digits, a password) shows whole, masked or not: the largest font,
    // down from the window's, in which its longest value fits the editor; the window's font otherwise.
    void FitWholeValue();

    TPropEditorModel &fModel;
    TPressedKeys fPressed;
    bool fFontFitted = false; // the font is FitWholeValue's
};

class TPropEnumEditor final : public QComboBox
{
public:
    TPropEnumEditor(TPropEnumEditorModel &aModel, QWidget *aParent = nullptr);
    TPropEnumEditorModel &Model() const { return fModel; }
    void Refresh(unsigned aRequests = vrItems);
    // The list is read again from the model each time it drops down.
    bool ReReadOnDropDown = false;

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *aEvent) override;
    void keyReleaseEvent(QKeyEvent *aEvent) override;
    void focusInEvent(QFocusEvent *aEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *aEvent) override;
    void wheelEvent(QWheelEvent *aEvent) override;

private:
    TPropEnumEditorModel &fModel;
    TPressedKeys fPressed;
};

class TPropDateTimePicker final : public QDateTimeEdit
{
public:
    TPropDateTimePicker(TPropDateTimeEditorModel &aModel, QWidget *aParent = nullptr);
    TPropDateTimeEditorModel &Model() const { return fModel; }
    void Refresh(unsigned aRequests = vrText);

protected:
    void keyPressEvent(QKeyEvent *aEvent) override;

private:
    TPropDateTimeEditorModel &fModel;
    bool fRendering = false;
};
