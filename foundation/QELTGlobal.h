#pragma once
// The global unit: process-wide globals that many subsystems share (the running edition, the
// program's data folder, the open project's name, the file-naming object), and small free routines.
// The routines are split by theme: QELTGlobalConvert.h (dates, numbers, panel data),
// QELTGlobalFiles.h (folders and name checks); the file-naming object is KAVFiles.h.
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QELTGlobalFiles.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>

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

// Sets AppFolder to the data folder (QStandardPaths AppDataLocation + "/") and creates it with all
// missing levels. Throws EQeltError "Cannot create the data folder %s" when it cannot be made.
void InitAppFolder();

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
