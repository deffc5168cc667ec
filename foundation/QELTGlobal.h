#pragma once
// The global unit: process-wide globals that many subsystems share (the running edition, the
// program's data folder, the open project's name, the file-naming object), and small free routines.
// The global objects are made and released by the start-up unit (main/QELTStartup.h) only.
// The routines are split by theme: QELTGlobalConvert.h (dates, numbers, panel data),
// QELTGlobalFiles.h (folders and name checks); the file-naming object is KAVFiles.h.
#include "foundation/KAVFiles.h"
#include "foundation/PropertyType.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QELTGlobalFiles.h"

#include <QByteArray>

#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>

// The running edition; start-up sets it first from the program's name (GetChannelFromExeName).
extern TChannel CurrentChannel;
// The program's data folder with a trailing "/": empty until start-up sets it (InitAppFolder);
// tests assign it directly. Base of the help file, the block copies ("Uploaded/", "Downloaded/")
// and the lookup documents of the diagnostics.
extern QString AppFolder;
// Name of the open project (the training folder while a macro plays); report titles use it.
extern QString CurrentProjectName;
// Help sub-folder of the panel family last shown ("KRO_CONV/", "KRO_PLUS/" or "KAV/").
extern QString HelpSubFolder;
// The selected addressable panel is a four-loop model (SetFourLoopPanelFlag).
extern bool IsFourLoopPanel;
// Failed logon attempts of the user being logged on; at 5 the account is locked.
extern int LogonRetryCount;
// True while the CSV export of all system events runs, false for the dialer-event export.
extern bool ExportAllSystemEvents;
// The alternative sensor series is in use: the device catalogue then takes its models from
// "tblModelsHLB.XML". False at start; set from the main window's check box and from the panel
// configuration read from a panel.
extern bool UseHLBSensors;

// Sets AppFolder to the data folder (QStandardPaths AppDataLocation + "/") and creates it with all
// missing levels, each readable by its owner only (MakePrivateFolderPath). Throws EQeltError
// "Cannot create the data folder %1: %2", with the reason, when it cannot be made; AppFolder is then
// unchanged. The second form does the same for another folder. The start-up unit
// (main/QELTStartup.h) calls it.
void InitAppFolder();
void InitAppFolder(const QString &folder);

// The cache of property-name lists of the property model. Keys are class names, or a class name,
// "-" and a property name; they are compared without regard to letter case. An entry, once added,
// is never replaced.
class TBasePropertyList
{
public:
    // Adds ClsNameStr with a copy of PropertyList's entries. False (nothing changed) when
    // PropertyList is absent or the key is already there.
    bool AddPropertyList(const QString &ClsNameStr, const QStringList *PropertyList);
    // The stored list itself (the cache keeps it), or nullptr when the key is absent.
    const QStringList *GetPropertyList(const QString &ClsNameStr) const;
    bool IsPropertyListPresent(const QString &ClsNameStr) const;

private:
    std::unordered_map<QString, std::unique_ptr<QStringList>> fBaseProperty; // key: case-folded
};

// The one-time notice about smoke-verified devices: raised by whatever changed such a device, shown
// once by DisplayInformation however many devices were changed.
class TDisplayMsg
{
public:
    bool ShowVerifiedDeviceInfo() const { return FShowVerifiedDeviceInfo; }
    void SetShowVerifiedDeviceInfo(bool value) { FShowVerifiedDeviceInfo = value; }
    // When the flag is set: shows the notice (an information message; aInformation is not shown),
    // then clears the flag. Otherwise nothing.
    void DisplayInformation(const QString &aInformation);

private:
    bool FShowVerifiedDeviceInfo = false;
};

// The notice DisplayInformation shows (a no-break space between "10th" and "edition").
extern const char *const kSmokeVerifiedNoticeText;

extern TBasePropertyList *BasePropertyList;
extern TDisplayMsg *DisplayMsg;

// ---- Editions and models ----

// The edition from the program file's name: "_" becomes "-", the name without its folder and its
// extension is upper-cased and compared with "QELT", "QNT-TOLC", "QYX-TOLC", "WXL-TOLC", "PVN-TOLC",
// "ZFR-TOLC" (the names the program is installed under); any other name gives ZMB.
TChannel GetChannelFromExeName(const QString &ExePath);
// The device-type name aName as edition aEdition shows it: KAV_DRL shows VQ32, VQ34, VQ33, VQ31 as
// VQ43, VQ41, VQ42, VQ44 (exact comparison); any other name, and every name in another edition,
// comes back unchanged.
QString ChannelDeviceTypeName(TChannel aEdition, const QString &aName);
// IsFourLoopPanel := the model is one of the four-loop models QYXF, WXLC, PVNC.
void SetFourLoopPanelFlag(TPanelType PanelType);

// ---- TNoYes as text ----

// "No" or "Yes".
QString NoYesToStr(TNoYes Value);
// The value of that name (letter case ignored); throws EQeltError for any other text.
TNoYes StrToNoYes(const QString &Text);

// ---- Bit sets as hexadecimal text ----

// HexA and HexB read as bit fields of BitSize bits and combined: 0 = or, 1 = and, any other value
// leaves HexA's bits as they are. The result is hexadecimal text with one digit per four bits
// (leading zeros kept). Invalid hex text or size throws EQeltError (the bit-field messages).
QByteArray LogicizeHexBits(const QByteArray &HexA, const QByteArray &HexB, int LogicOperation, int BitSize);
