#pragma once
// TFormEvNotificationMultiSelect: the notification multi-select window over
// TEvNotificationMultiSelectModel. The list lvRelations holds the relations; below a splitter the
// embedded notification grid and the buttons "&Apply" and "&Close" (modal result 1).
#include "editors/EvNotificationMultiSelectModel.h"

#include <QDialog>

class IHelpViewer;
class QPushButton;
class QTreeWidget;
class TFormEventNotification;
class TUserPrompt;

class TFormEvNotificationMultiSelect final : public QDialog
{
public:
    TFormEvNotificationMultiSelect(TKAVPanel &aKAVPanel, TRelationListType aRelationListType, TAuthority aRole,
                                   IHelpViewer &aHelp, TUserPrompt &aPrompt, QWidget *aParent = nullptr);
    ~TFormEvNotificationMultiSelect() override;

    // Makes a fresh window, selects item RelationID (none for −1), runs it through the dialog
    // runner and returns its modal result; the window is released afterwards.
    static int ShowForm(TKAVPanel &aKAVPanel, TRelationListType aRelationListType, int RelationID,
                        TAuthority aRole, IHelpViewer &aHelp, TUserPrompt &aPrompt);

    TEvNotificationMultiSelectModel &Model() { return fModel; }
    TFormEventNotification &EventNotification() const { return *fEventNotification; }
    void SelectItem(int aIndex, bool aSelected = true);
    void Refresh();

private:
    void SelectionChanged();

    TEvNotificationMultiSelectModel fModel;
    QTreeWidget *fList = nullptr;
    TFormEventNotification *fEventNotification = nullptr;
    QPushButton *fApply = nullptr;
    QPushButton *fClose = nullptr;
    QList<int> fSelection;
};
