#pragma once
// The logic of the COM-port setting dialog (TFormComport, "COM Port Setting"), headless. It edits the
// program-wide settings of the conventional link in "QELT.INI" (TPropComPort: UseComPort, UseNetwork,
// ComPort) and the trace switch Debug of the settings registry (TRegIniObj).
//
// The radio group "Comport" offers "COM 1" … "COM 4"; item i is stored as ComPort i, which
// TPropComPort keeps as "No_Active_ComPort" for 0 and "COM" + i otherwise; the link opens the port
// named "COM" + (i + 1) through the COM-port map. A stored port that is none of the four selects no
// item, and stays stored until one is chosen: a port chosen is never replaced by one shown.
//
// Debug is written as soon as its box is clicked (Cancel does not undo it); the other values only by
// OK, in the order UseNetwork, UseComPort, ComPort (ComPort while an item is selected). A value that
// cannot be written leaves the dialog open with the reason in ErrorText.
#include <QString>
#include <QStringList>

#include <functional>

class TPropComPort;
class TRegIniObj;

class TComportModel
{
public:
    static constexpr int PortCount = 4;

    // Both must outlive the model.
    TComportModel(TPropComPort &aComPort, TRegIniObj &aSettings);

    // The radio group's items, "COM 1" … "COM 4" (translated).
    static QStringList PortCaptions();

    // ---- The dialog's handlers ----
    // Reads the values into the boxes; False (ErrorText) when "QELT.INI" cannot be read.
    bool FormShow();
    void cbUseComPortClick(bool aChecked);
    void cbUseNetworkClick(bool aChecked) { fUseNetwork = aChecked; }
    // Writes Debug at once. False (ErrorText, a warning) when it cannot be written and that was not
    // told before in this run (TRegIniObj::WriteOrTell); the box then shows the stored value again.
    bool cbDebugClick(bool aChecked);
    void rgComportClick(int aIndex);
    // Writes UseNetwork, UseComPort and ComPort. False (ErrorText) when one cannot be written.
    bool BitBtnOkClick();

    // ---- What the boxes show ----
    bool UseComPort() const { return fUseComPort; }
    bool UseNetwork() const { return fUseNetwork; }
    bool Debug() const { return fDebug; }
    // The selected item; -1 when the stored port is none of the four.
    int ComPortIndex() const { return fIndex; }
    // rgComport is enabled exactly while "Use COM Port" is ticked.
    bool ComportEnabled() const { return fUseComPort; }
    const QString &ErrorText() const { return fError; }

    std::function<void()> OnChange;

private:
    void Changed();
    // The stored Debug; false when it cannot be read.
    bool StoredDebug() const;

    TPropComPort &fComPort;
    TRegIniObj &fSettings;
    bool fUseComPort = false;
    bool fUseNetwork = false;
    bool fDebug = false;
    int fIndex = 0;
    QString fError;
};
