#pragma once
// The project manager (TFormProject) over TProjectManagerModel, with its user choice (TFormUser) and
// the dialogs it opens (TFormProjectDialogs, through the dialog runner).
//
// TFormProject: lvProject (column "Project Name"), lvVersion ("Version", "Date"), lblChanges
// "Description of changes" over the read-only MemoProjChanges, lblUser "&User" over lvUser ("User
// Name", "First Name", "Last Name", "User Type"; several rows may be chosen), the buttons of
// TProjectManagerModel::ButtonName at the presenter's places, and the help pane pnlHelp ("Help") with
// its browser wbHelp on the right. Double clicks on either list press "&Open Project"; Delete in the
// project list presses "De&lete Project", in the user list "&Remove Users".
//
// TFormUser: lvUser ("User Name", "First Name", "Last Name"; several rows, Ctrl+A all), btnOK, btnCancel.
#include "users/ProjectManagerModel.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class THelpAddress;
class TFormWebHelp;

class TFormProject final : public QDialog
{
public:
    TFormProject(TProjectManagerModel &aModel, const THelpAddress &aHelp, QWidget *aParent = nullptr);
    ~TFormProject() override;
    void Refresh();

protected:
    void showEvent(QShowEvent *aEvent) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    void End(TDialogEnd aEnd);

    TProjectManagerModel &fModel;
    QTreeWidget *lvProject;
    QTreeWidget *lvVersion;
    QTreeWidget *lvUser;
    QLabel *lblUser;
    QPlainTextEdit *MemoProjChanges;
    QPushButton *fButtons[TProjectManagerModel::bnCount] = {};
    QWidget *pnlHelp;
    TFormWebHelp *wbHelp;
    bool fRendering = false;
    bool fActivated = false;
};

class TFormUser final : public QDialog
{
public:
    explicit TFormUser(TUserChoiceModel &aModel, QWidget *aParent = nullptr);

private:
    TUserChoiceModel &fModel;
    QTreeWidget *lvUser;
};

// The project manager's dialogs run through the dialog runner.
class TFormProjectDialogs final : public IProjectDialogs
{
public:
    bool RunProjectName(TProjectNameModel &aModel) override;
    bool RunUserChoice(TUserChoiceModel &aModel) override;
};
