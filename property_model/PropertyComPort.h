#pragma once
// TPropComPort: the program-wide choice of how the conventional link reaches a panel (serial line or
// modem) and which serial port. Its values live in the settings file "QELT.INI", section
// "Communication", keys "ComPort", "UseComport" and "UseNetwork": every getter reads its key
// afresh and every setter writes it at once. The accessors fire no hook and no event.
//
// "ComPort" holds "COM" + the zero-based port index in decimal, or the no-port text for 0. The
// no-port text is data: the untranslated "No_Active_ComPort" is written; reading accepts it and its
// translation in the current language (a file written under a language module still reads 0).
// A stored number outside 1 to 256 reads as No_Active_ComPort.
#include "foundation/IniFile.h"
#include "property_model/PropertyComponent.h"

inline constexpr char kQELTIniFileName[] = "QELT.INI";
inline constexpr char kComPortSection[] = "Communication";
inline constexpr char kNoActiveComPortText[] = "No_Active_ComPort";

class TPropComPort : public TPropBase
{
    QELT_PROP_CLASS(TPropComPort)
public:
    // aIniFileName: the settings file, fixed for the object's life (DefaultQELTIniFileName at
    // start-up).
    explicit TPropComPort(const QString &aIniFileName, QObject *aOwner = nullptr);

    // Read: "No" in any letter case is No, any other text (the empty one too) Yes; missing: No.
    // Written: "Yes" or "No". Both raise EQeltError when the file cannot be read or written.
    QELT_PUBLISHED_UNHOOKED(TNoYes, UseComPort);
    QELT_PUBLISHED_UNHOOKED(TNoYes, UseNetwork);
    // Read: up to three characters from the fourth on, as a decimal number; a text that is no
    // number raises the conversion error and the field keeps its value. Missing: 0.
    QELT_PUBLISHED_UNHOOKED(TComPort, ComPort);

    const TIniFile &QELTIni() const { return fQELTIni; }

private:
    TNoYes ReadUseComPort();
    void WriteUseComPort(TNoYes aValue);
    TNoYes ReadUseNetwork();
    void WriteUseNetwork(TNoYes aValue);
    TComPort ReadComPort();
    void WriteComPort(TComPort aValue);

    TNoYes ReadNoYes(const char *aKey, TNoYes &aField);
    void WriteNoYes(const char *aKey, TNoYes aValue, TNoYes &aField);

    TIniFile fQELTIni;
    TNoYes fUseComPort = No;
    TNoYes fUseNetwork = No;
    TComPort fComPort = No_Active_ComPort;
};

// "QELT.INI" in the process's current directory, as it is at the call.
QString DefaultQELTIniFileName();

// The program-wide object: made and released by the start-up unit (main/QELTStartup.h) on
// DefaultQELTIniFileName, null outside that.
extern TPropComPort *PropComPort;
