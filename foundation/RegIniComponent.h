#pragma once
// The per-user settings of the utility (global RegIniObj, made by the start-up unit).
//
// Stored in the settings store of SettingsStore.h: section "Settings" for the program-wide values,
// and a section per edition (UserSettingsSection) for the remembered user. Every value is text:
// Booleans "0"/"1", integers in decimal. Nothing is cached: every read and every write goes to the
// store at that moment, so a value changed by hand takes effect at the next use. A value that cannot
// be written raises EQeltError naming the store's file (WriteSettingsValue: a symbolic link in place
// of the file is never written through); the stored value is then as it was. A window writes through
// WriteOrTell: a refusal is told once and what the user was doing goes on.
//
// Reading converts back: an integer is the decimal value of the text, or the default when the
// value is missing, empty or not a decimal integer; a Boolean is true when that integer is not 0
// ("2" reads true); a text is the stored text, or the default when missing. Start-up keeps a file
// with a value of another type than text (a hand-edited list, say) aside as damaged before anything
// reads it (TextKeys). One that turns so while the program runs reads as its default where it is
// read (a window's refresh, a timer, a reply), never as an error thrown at the reader: the refusal,
// naming the file and the key, goes to OnBadValue once while the value stays so. The built-in pass
// phrase is the exception: a phrase of another type raises EQeltError "Invalid data type for
// '<name>'", so that nothing is enciphered with another phrase than the one stored.
#include "foundation/ComPortMap.h"
#include "foundation/PropertyType.h"

#include <QString>
#include <QStringList>

#include <functional>

inline constexpr char kSettingsSection[] = "Settings";
inline constexpr char kDefaultFirmwarePath[] = "C:\\";
inline constexpr int kDefaultTFTPPort = 69;
// A value of another type than text, read as its default: %1 the value's name, %2 the file, %3 the key.
inline constexpr char kSettingsBadValueText[] =
    "Invalid data type for '%1' in the settings file \"%2\" (key \"%3\"): "
    "its default is used. Correct or remove the value in that file.";

// The edition's section of the remembered user: "Settings\PVNTOLC" for KAV_DRL, "Settings\WXLTOLC"
// for KAV_NRV, "Settings\QYXTOLC" for every other edition (as a store key: "Settings/PVNTOLC").
QString UserSettingsSectionFor(TChannel Channel);

class TRegIniObj
{
public:
    // Channel: the running edition. settingsFile: see OpenSettingsStore (empty: the user's store).
    // lister: the system's serial ports (see TComPortMap). While it lives, the object is the source of
    // the built-in pass phrase of Crypto.h.
    explicit TRegIniObj(TChannel Channel, const QString &settingsFile = {}, TComPortMap::TPortLister lister = {});
    ~TRegIniObj();
    TRegIniObj(const TRegIniObj &) = delete;
    TRegIniObj &operator=(const TRegIniObj &) = delete;

    // "Settings\QYXTOLC" and the like.
    const QString &UserSettingsSection() const { return fUserSettingsSection; }
    // The store this object reads and writes (empty: the user's store), for readers of the same
    // store outside this class (OpenSettingsStore, ReadSettingsTextOr, GetNewKAVPanelXML).
    const QString &SettingsFile() const { return fSettingsFile; }

    // Section "Settings".
    bool Debug() const;
    void SetDebug(bool Value);
    bool Firmware() const;
    void SetFirmware(bool Value);
    QString FirmwarePath() const; // default "C:\"
    // The addressable Communication menu offers "Transfer Firmware" (default off); the training mode
    // is reachable (default off).
    bool TransferFirmware() const;
    void SetTransferFirmware(bool Value);
    bool TrainingMode() const;
    void SetTrainingMode(bool Value);
    // The UDP port the firmware transfer window's TFTP server listens on (default 69; a value
    // outside 1 to 65535 reads as 69).
    int TFTPPort() const;
    void SetTFTPPort(int Value);
    void SetFirmwarePath(const QString &Value);
    bool Diagnostics() const;
    void SetDiagnostics(bool Value);
    bool DisplayPacket() const;
    void SetDisplayPacket(bool Value);
    int LastSelCorr() const;
    void SetLastSelCorr(int Value);
    int LastSelZone() const;
    void SetLastSelZone(int Value);
    int LastSelUserKey() const;
    void SetLastSelUserKey(int Value);
    bool HelpLinks() const;
    void SetHelpLinks(bool Value);
    // The pass phrase of EncryptWithBuiltInPhrase; kDefaultBuiltInPhrase when missing or empty.
    QString BuiltInPhrase() const;
    void SetBuiltInPhrase(const QString &Value);

    // Section UserSettingsSection.
    bool RememberUserName() const;
    void SetRememberUserName(bool Value);
    // Stored through EncryptWithInstallKey; an empty name is stored as an empty text. A text that
    // cannot be deciphered, or that another installation enciphered, reads as empty.
    QString LastUser() const;
    void SetLastUser(const QString &Value);

    // The serial ports present now, as COM names by number (TComPortMap::ActivePorts). The result is
    // the first of them, empty when there are none; when COMPortList is given, every name is
    // appended to it (it is not cleared first).
    QString ActiveCOMPortList(QStringList *COMPortList = nullptr);
    // The same, restricted to names that begin with "COM".
    QString FirstActiveCOMPortList(QStringList *COMPortList = nullptr);

    TComPortMap &ComPorts() { return fComPorts; }

    // Start-up, when the store's file can be neither used nor kept aside (TSettingsCheck::Usable):
    // from here on every value reads its default, and every write is refused with aReason without
    // touching the file. Start-up has told it; WriteOrTell does not tell it again.
    void RefuseStore(const QString &aReason);
    bool StoreRefused() const { return !fRefusedText.isEmpty(); }

    // Told a value of another type than text that was read as its default (BadValueText): once for
    // each key while the value stays so, and again once it was corrected and went bad again. Without
    // it, the text goes to the debug log alone.
    std::function<void(const QString &aText)> OnBadValue;

    // The rule of every settings write a window makes: runs aWrites (setters of this object); a
    // refusal (EQeltError: a damaged, too large or unreadable file, a folder that cannot be written,
    // a full disk) ends them and is given to aTell, the file and the reason, once a run for each
    // text (and never for a store start-up refused). True when every write was done. Nothing of a
    // refusal leaves this call, so the window goes on with what the user was doing.
    bool WriteOrTell(const std::function<void()> &aWrites,
                     const std::function<void(const QString &)> &aTell) const;

    // The store keys of every value above, in every edition's section ("Settings/Debug",
    // "Settings/WXLTOLC/LastUser"): each is read as text, so a value of another type there makes
    // the store file damaged (KeepDamagedSettingsAside).
    static QStringList TextKeys();

    // One stored value: section (empty: UserSettingsSection), value name, default text.
    struct TSetting
    {
        const char *Section;
        const char *Name;
        const char *Default;
    };

private:
    // aStrict: a value of another type raises EQeltError instead of reading as the default.
    QString ReadText(const TSetting &setting, bool aStrict = false) const;
    void TellBadValue(const QString &aFile, const QString &aKey, const TSetting &aSetting) const;
    void WriteText(const TSetting &setting, const QString &value) const;
    int ReadInteger(const TSetting &setting) const;
    bool ReadBoolean(const TSetting &setting) const;
    QString Key(const TSetting &setting) const;
    static QString KeyIn(const QString &section, const TSetting &setting);

    QString fSettingsFile;
    QString fUserSettingsSection;
    QString fRefusedText;
    mutable QStringList fToldRefusals;
    mutable QStringList fBadKeys; // read as their default, told
    TComPortMap fComPorts;
};

// The settings of the running program: made and released by the start-up unit (main/QELTStartup.h),
// null outside that. Model objects take a TRegIniObj & in their constructor instead.
extern TRegIniObj *RegIniObj;
