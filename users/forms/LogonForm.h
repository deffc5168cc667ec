#pragma once
// The logon dialogs: TFormKAVLogon (addressable editions) over TKAVLogonModel, TFormLogon (the other
// editions) over TLogonModel. Both are frameless windows with a task-bar entry of their own, centred
// on the screen, whose face and shape are the edition's picture (yellow is see-through); the controls
// sit on the picture's pale field:
//   lblUserID "&User Name" / meUserID, lblPassword "&Password" / mePassword (a password field),
//   BitBtnOk "&OK" (default button), BitBtnCancel "&Cancel";
// the addressable one also cbRememberUserName with lblRememberUserName ("Remember User Name"; a click
// on it toggles the box) and lblForgotPassword ("Forgot Password?", red, bold, underlined, hand
// cursor). Every rule is the presenter's; the form renders it in Refresh and forwards each action.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TClickLabel;
class TKAVLogonModel;
class TLogonModel;
class TLogonModelBase;
enum class TDialogEnd;

class TLogonFormBase : public QDialog
{
public:
    // Renders the presenter.
    virtual void Refresh();

protected:
    TLogonFormBase(TLogonModelBase &aModel, QWidget *aParent);
    ~TLogonFormBase() override;
    // Places the common controls; aButtonsTop: the top of the two buttons.
    void PlaceControls(int aButtonsTop);
    // Closes the dialog as the presenter decided.
    void Finish(TDialogEnd aEnd);

    void showEvent(QShowEvent *aEvent) override;
    void paintEvent(QPaintEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;

    QLabel *lblUserID;
    QLineEdit *meUserID;
    QLabel *lblPassword;
    QLineEdit *mePassword;
    QPushButton *BitBtnOk;
    QPushButton *BitBtnCancel;

private:
    void ApplyShape();

    TLogonModelBase &fModel;
};

class TFormKAVLogon final : public TLogonFormBase
{
public:
    explicit TFormKAVLogon(TKAVLogonModel &aModel, QWidget *aParent = nullptr);
    void Refresh() override;

private:
    TKAVLogonModel &fModel;
    QCheckBox *cbRememberUserName;
    TClickLabel *lblRememberUserName;
    TClickLabel *lblForgotPassword;
};

class TFormLogon final : public TLogonFormBase
{
public:
    explicit TFormLogon(TLogonModel &aModel, QWidget *aParent = nullptr);
};
