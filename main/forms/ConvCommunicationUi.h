#pragma once
// The conventional link in the running main window: the communication window over the window's
// link, the "&Communication" menu entries and the modem picture's pop-up menu, their commands
// (TConvLinkEvents), the status LEDs of the facia (TStatusFacia, painted onto the facia's control
// tables), the COM-port setting dialog and the "Transfer Firmware" entry with its window.
//
// Made once after the logon (the window's link exists then) and released before the window. What
// it cannot reach itself stays in Events().Hooks() for the caller to fill: the reports
// (ReportPanelDifference, ReportPanelHistory, ReportPanelStatus) and the open panel's numbers
// (PanelNumbers, defaulting to the tree's selection).
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TCommunication;
class TCommunicationModel;
class TConvLinkEvents;
class TFaciaPages;
class TFormCommunication;
class TFormQELT;
class TKAVFiles;
class TPanelBase;
class TPropComPort;
class TRegIniObj;
class TStatus;
class TStatusFacia;
class TSystemSound;
class TUserPrompt;

struct TConvCommunicationUiEnvironment
{
    TPropComPort &ComPort;
    TRegIniObj &Settings;
    TKAVFiles &Files;
    TUserPrompt &Prompt;
    TStatus *Status = nullptr;                 // the status read-out of the conventional panels
    QString DataFolder = {};                   // the program's data folder (the firmware transfer's files)
    std::function<QString()> ProjectName = {}; // the program's project name; none: empty
    TSystemSound *Sound = nullptr;             // the firmware window's sounds; none: silent
    TCommunication *Link = nullptr;            // the conventional link; none: the window's (made at the logon)
};

class TConvCommunicationUi
{
public:
    TConvCommunicationUi(TFormQELT &aWindow, TConvCommunicationUiEnvironment aEnv);
    ~TConvCommunicationUi();
    TConvCommunicationUi(const TConvCommunicationUi &) = delete;
    TConvCommunicationUi &operator=(const TConvCommunicationUi &) = delete;

    // Null when the window has no conventional link (an edition or a logon without it).
    TConvLinkEvents *Events() const { return fEvents.get(); }
    TCommunicationModel *CommModel() const { return fComm.get(); }
    TFormCommunication *CommWindow() const;
    TStatusFacia &Facia() const { return *fFacia; }
    // The communication window takes the open panel (null: none); the panel opening's SetCommPanel.
    void SetCommPanel(TPanelBase *aPanel);
    // The status LEDs painted onto the facia tables.
    void RenderFacia();
    // The firmware transfer window, modal, released afterwards (mnuTransferFirmwareClick).
    void mnuTransferFirmwareClick();
    // Run once the communication window's Exit has hidden it (the session's commands hid the
    // inspector: the selected node is shown again).
    std::function<void()> OnCommWindowExit;

private:
    void BuildMenus();
    void ShowComportDialog();

    TFormQELT &fWindow;
    TConvCommunicationUiEnvironment fEnv;
    std::unique_ptr<TStatusFacia> fFacia;
    std::unique_ptr<TCommunicationModel> fComm;
    QPointer<TFormCommunication> fCommWindow; // a child of the main window
    std::unique_ptr<TConvLinkEvents> fEvents;
};

// Paints aFacia's looks onto the LEDs (on-colour, on or off) and disable buttons (caption colour) of
// aPages' control tables for aFacia's panel type; entries the tables do not hold are skipped.
void RenderStatusFacia(TFaciaPages &aPages, const TStatusFacia &aFacia);
