#pragma once
// TPropFrameIPAccounts: the IP-account selector (239 × 45, hidden until used): the IP_Account text
// of one or several notifications in a text editor, a check button, and eight toggles "1" … "8"
// kept in step with the text by the rules of TIPAccountText. Enter and the check button end the
// edit, Escape puts back the text shown when it opened; each calls OnCustomExit, in which the owner
// hides the frame. The text editor writes IP_Account of every bound object on each key release and
// when it loses the focus.
#include "editors/PropEditorModel.h"

#include <QWidget>

#include <array>
#include <functional>

class QToolButton;
class TPropBaseEditor;

class TPropFrameIPAccounts final : public QWidget
{
public:
    explicit TPropFrameIPAccounts(QWidget *aParent = nullptr);
    ~TPropFrameIPAccounts() override;

    void SetProp(TPropBase *aProp);
    void AddProps(const QList<TPropBase *> &aCompList, const QString &aPropName = {});
    std::function<void()> OnCustomExit;

    TPropBaseEditor &TextEditor() const { return *fEditor; }
    TPropEditorModel &TextModel() { return fModel; }
    QToolButton &Toggle(int aNum) const { return *fSBIPAddress[size_t(aNum - 1)]; } // 1 … 8
    QString oldIPAddress;
    bool isSpeedButtonClicked = false;

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    void ToggleClicked(int aNum);
    void TextChanged();
    void ValidateClick();
    void SetText(const QString &aText);
    void Exit();

    TPropStringEditorModel fModel;
    TPropBaseEditor *fEditor = nullptr;
    std::array<QToolButton *, 8> fSBIPAddress{};
};
