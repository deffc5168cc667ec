#pragma once
// What the block codecs reach of an addressable panel: its property groups, counts and the objects
// of its internal points. The addressable panel object provides it (KAVBlockPanelAdapter.h); tests
// hand in their own. Every value goes through the groups, so the codecs see and change exactly what
// the panel document holds.
//
// TKAVBlockContext gathers what one call uses besides the panel: the block copies, the settings
// store the annunciator fallback code is read from, the edition, the notices owed to the user, and
// the notes of the call.
#include "foundation/QELTGlobal.h"
#include "property_model/PropertyType.h"

#include <QString>
#include <QStringList>

#include <functional>

class TBlockCopies;
struct TDataUpgradeNotices;
class TPropBanner;
class TPropKAVAccount;
class TPropKAVAnnunciator;
class TPropKAVCMSPath;
class TPropKAVCorrelation;
class TPropKAVDialer;
class TPropKAVEvent;
class TPropKAVIPAccount;
class TPropKAVIPDialer;
class TPropKAVLoop;
class TPropKAVNACZone;
class TPropKAVOffPremiseDefaults;
class TPropKAVPanel;
class TPropKAVPrinter;
class TPropKAVTOLCDialer;
class TPropKAVZone;
class TPropTCPIP;
class TPropUserKey;
struct TUserKeyObjectLists;

class IKAVBlockPanel
{
public:
    virtual ~IKAVBlockPanel() = default;

    // ---- Panel block ----
    virtual TPropKAVPanel &PanelGroup() = 0;
    virtual TPropBanner &BannerGroup() = 0;
    virtual TPropTCPIP &TCPIPGroup() = 0;
    // The loop count (1 to 4) and loop n (1 to 4); null for a loop the object lacks.
    virtual int NumOfLoop() = 0;
    virtual TPropKAVLoop *LoopGroup(int aLoop) = 0;
    // NAC zones 1 … NumNACZones.
    virtual int NumNACZones() = 0;
    virtual TPropKAVNACZone *NACZoneGroup(int aZoneNum) = 0;

    // ---- Dialer, off-premises and receiver blocks ----
    virtual TPropKAVDialer &DialerGroup() = 0;
    // Accounts 1 … NumAccounts (2).
    virtual int NumAccounts() = 0;
    virtual TPropKAVAccount *AccountGroup(int aNum) = 0;
    virtual TPropKAVTOLCDialer &ModemGroup() = 0;
    virtual TPropKAVOffPremiseDefaults &OffPremisesGroup() = 0;
    virtual TPropKAVCMSPath &CMSPathGroup() = 0;
    // IP dialer and IP account n, 1 … 8.
    virtual TPropKAVIPDialer *IPDialerGroup(int aNum) = 0;
    virtual TPropKAVIPAccount *IPAccountGroup(int aNum) = 0;

    // ---- Internal points ----
    // The system event whose ID text is aID; null when there is none.
    virtual TPropKAVEvent *EventByID(int aID) = 0;
    virtual TPropKAVPrinter &PrinterGroup() = 0;
    virtual int NumAnnunciators() = 0;
    virtual TPropKAVAnnunciator *AnnunciatorGroup(int aNum) = 0;
    virtual int NumZones() = 0;
    virtual TPropKAVZone *ZoneGroup(int aZoneNum) = 0;
    // Correlations 0 … NumCorrelation − 1 (199), and the bits of a correlation set.
    virtual int NumCorrelation() = 0;
    virtual TPropKAVCorrelation *CorrelationGroup(int aIdx) = 0;
    // User keys 0 and 1.
    virtual int NumUserKey() = 0;
    virtual TPropUserKey *UserKey(int aIdx) = 0;
    virtual TUserKeyObjectLists &UserKeyLists() = 0;
    // The name of correlation aIdx in the extension document; False when no extension is loaded.
    virtual bool ExtensionCorrelationName(int aIdx, QString &aName) = 0;
    // The LCD text of the template event row aKey (event ID followed by the row number); False when
    // the template has no such row.
    virtual bool TemplateEventLCD(const QString &aKey, QString &aLCD) = 0;
};

struct TKAVBlockContext
{
    TKAVBlockContext(IKAVBlockPanel &aPanel, TBlockCopies &aCopies) : Panel(aPanel), Copies(aCopies) {}

    IKAVBlockPanel &Panel;
    TBlockCopies &Copies;
    // The settings store of the annunciator fallback code (empty: the user's store).
    QString SettingsFile;
    // The running edition.
    TChannel Channel = ZMB;
    // The program's alternative-sensor (HLB) choice: the program block encodes it and a decoded one
    // hands the read panel's choice over to it. Off, and nothing handed over, when null.
    bool *UseHLBSensors = nullptr;
    // Where a decoder records a notice the user is owed (the dialer block's defaulted test
    // frequency); not recorded when null.
    TDataUpgradeNotices *Notices = nullptr;
    // What the last call could not take from the panel's bytes; each note also goes to the debug
    // log (OnLog when assigned).
    QStringList Notes;
    std::function<void(const QString &)> OnLog;

    void Note(const QString &aText);
    void AddNotes(const QStringList &aTexts)
    {
        for (const QString &t : aTexts)
            Note(t);
    }
};

// ---- Shared steps of the codecs ----

class QIODevice;
enum class TBlockCopyFolder;

// The panel's database version: strictly (text that is no number raises the conversion error) or
// with 0 for such text.
int StrictBlockVersion(IKAVBlockPanel &aPanel);
int LenientBlockVersion(IKAVBlockPanel &aPanel);

// A byte range of a copy that is written as zeros: codes and keys stay in the stream only.
struct TCopyBlank
{
    int Offset;
    int Width;
};
// Writes the copy aFileName of aBytes into aFolder, with the aBlanks ranges zeroed; raises the copy
// error when it cannot be written.
void WriteBlockCopy(TKAVBlockContext &aContext, TBlockCopyFolder aFolder, const QString &aFileName,
                    const QByteArray &aBytes, std::initializer_list<TCopyBlank> aBlanks = {});
// Writes aBytes at the stream's current position; raises when the stream takes fewer.
void WriteToStream(QIODevice &aStream, const QByteArray &aBytes);
