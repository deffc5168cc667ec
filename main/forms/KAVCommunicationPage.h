#pragma once
// The addressable panel's Communication page (tsKAVCommunication, caption "Communication"): Connect,
// Read from panel, Write to panel, the "Connection Method" radio group with its three pictures, and
// the two hint labels. A thin view of TConnectionControl (state and method) and TReadWriteCommands
// (the read and write buttons): Refresh renders the controls' state, each action is one call. Its
// controls scroll where the facia's tab is smaller than they need (facia/forms/FaciaSheet.h).
#include <QWidget>

#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class TConnectionControl;
class TReadWriteCommands;

class TKAVCommunicationPage final : public QWidget
{
public:
    TKAVCommunicationPage(TConnectionControl &aControl, TReadWriteCommands &aCommands, QWidget *aParent = nullptr);
    ~TKAVCommunicationPage() override;

    void Refresh();

    // The "Help" button (BitBtnHelp); nothing while unset.
    std::function<void()> OnHelp;

protected:
    void showEvent(QShowEvent *aEvent) override;
    void mouseMoveEvent(QMouseEvent *aEvent) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    QWidget *Picture(int aIndex, const char *aName, const char *aHint, int aX);

    TConnectionControl &fControl;
    TReadWriteCommands &fCommands;
    QWidget *fContent; // the scrolling content the controls stand on
    bool fRendering = false;
    std::function<void()> fPrevious;
    QPushButton *btnConnect, *btnReadFromPanel, *btnWriteToPanel, *BitBtnHelp;
    QGroupBox *rgKAVConnectionMethod;
    QButtonGroup *fMethods;
    QLabel *lblKAVCommPassword, *lblKAVCommRS232Enable;
    QWidget *fPictures[3] = {};
};
