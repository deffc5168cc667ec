#pragma once
// TFormEventNotification: the notification grid "Event Notification" (client 668 × 172, single
// border, stay on top), a thin window over TEventNotificationModel. The grid sgEventNotification
// fills the window; the editor of the selected cell lies over it. The main window docks one
// instance; the relation editors and the multi-select window embed their own.
#include "editors/EventNotificationModel.h"

#include <QStringList>
#include <QWidget>

class IHelpViewer;
class TNRVColorStringGrid;
class TPropBaseEditor;
class TPropEnumEditor;
class TPropFrameCoder;
class TPropFrameIPAccounts;
class TUserPrompt;

class TFormEventNotification final : public QWidget
{
public:
    TFormEventNotification(IHelpViewer &aHelp, TUserPrompt &aPrompt, QWidget *aParent = nullptr);
    ~TFormEventNotification() override;

    TEventNotificationModel &Model() { return fModel; }
    // The owner's protocol (the model's, with the window following).
    void Clear();
    void AddProps(const TNotificationList &aNotifications);
    // Renders the model.
    void Refresh();
    // Embedded: no border, the grid fills the parent.
    void Embed(QWidget *aParent);
    TNRVColorStringGrid &Grid() const { return *fGrid; }

protected:
    void changeEvent(QEvent *aEvent) override;
    void moveEvent(QMoveEvent *aEvent) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    void PlaceEditor();
    // The columns from the grid's width (the first a little wider).
    void SizeColumns();
    void RefreshCells();

    TEventNotificationModel fModel;
    TNRVColorStringGrid *fGrid = nullptr;
    TPropBaseEditor *fString = nullptr;
    TPropBaseEditor *fInteger = nullptr;
    TPropBaseEditor *fHex = nullptr;
    TPropBaseEditor *fCID = nullptr;
    TPropEnumEditor *fEnum = nullptr;
    TPropFrameCoder *fCoder = nullptr;
    TPropFrameIPAccounts *fIPSelector = nullptr;
    bool fRendering = false;
    bool fBuiltColumns = false;
    QStringList fSizedFor; // the events the columns were last sized for
};
