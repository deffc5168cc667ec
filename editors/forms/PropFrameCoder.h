#pragma once
// TPropFrameCoder: the four coder digits Coder1 … Coder4 of one or several property objects as four
// small number fields separated by dashes (123 × 21). Each field is an integer editor bound to its
// own property; the frame adds the coder rule (TCoderDigits) on exit and once all four hold text,
// and its keys: Tab / Shift+Tab move round the four, Enter to the next, Up / Down to the owner.
#include "editors/PropEditorModel.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class TPropBaseEditor;
class TUserPrompt;

class TPropFrameCoder final : public QWidget
{
public:
    TPropFrameCoder(TUserPrompt &aPrompt, QWidget *aParent = nullptr);
    ~TPropFrameCoder() override;

    void SetProp(TPropBase *aProp);
    void AddProps(const QList<TPropBase *> &aCompList, const QString &aPropName = {});
    int InvalidIndex = -1;
    std::function<void()> OnMoveUp, OnMoveDown;

    TPropBaseEditor &Field(int aIndex) const { return *fEdits[size_t(aIndex - 1)]; }        // 1 … 4
    TPropEditorModel &FieldModel(int aIndex) const { return *fModels[size_t(aIndex - 1)]; } // 1 … 4
    // Every field's exit step, then the coder rule (what the focus leaving the frame does).
    void TakeIn();
    void ProcessOnExit();
    void ProcessOnChange();

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    void Activate(int aIndex);
    void RenderAll();

    TUserPrompt &fPrompt;
    std::array<std::unique_ptr<TPropIntegerEditorModel>, 4> fModels;
    std::array<TPropBaseEditor *, 4> fEdits{};
    int fCurrent = 1;
};
