#pragma once
// The upgrade steps of addressable-panel documents, one class per version step. Each works on the
// document the driver hands it (KAVPanel) and ends by writing its version and saving; work marked
// "panel document only" is done for the ".XML" file alone. They raise EQeltError on a document
// they cannot upgrade (a list too short for a position they use, a text that must be a number),
// and the driver rolls the run back.
#include "panels/DataCompatibility.h"

// 1 -> 2: the correlation layout (three sets instead of one), 199 correlations, event 3028, relay
// follow options, the two user keys and the conversion of the old per-node user-key functions.
class TKAV1ToKAV2 : public TPanelDataCompatibilityItem
{
public:
    void Execute() override;
};

// 2 -> 3: start addresses, the old 4/2 codes removed, IP reporting in eight IP settings, the
// notification IP accounts, and the net-receiver events 6002..6017.
class TKAV2ToKAV3 : public TPanelDataCompatibilityItem
{
public:
    void Execute() override;
};

// 3 -> 4: the alternate settings and the "Active3" row of the devices of the loops in use.
class TKAV3ToKAV4 : public TPanelDataCompatibilityItem
{
public:
    void Execute() override;
};

// up to 5 -> 6: four loops, the loop events of loops 3 and 4 and the firmware events, stand-alone
// mode, Follow CO, complete loop-status items, the dialer test frequency in hours, KAVExtended.
// aPrompt shows the notice of a test frequency set to its default, once per run (while the
// driver's Notices().TestFrequencyDefaulted is set; never without a driver).
class TKAVToKAVExtended : public TPanelDataCompatibilityItem
{
public:
    explicit TKAVToKAVExtended(TUserPrompt &aPrompt) : fPrompt(aPrompt) {}
    void Execute() override;

private:
    TUserPrompt &fPrompt;
};

// 6 -> 7: event 3029 ("Alarm ON") and, in Canada, user key 1 as "AlarmOn" (asked through aPrompt
// when the key has a function).
class TKAV6ToKAV7 : public TPanelDataCompatibilityItem
{
public:
    explicit TKAV6ToKAV7(TUserPrompt &aPrompt) : fPrompt(aPrompt) {}
    void Execute() override;

private:
    TUserPrompt &fPrompt;
};

// 7 -> 8 (panel document only): supervisory and verified-smoke detectors reset, DZQ modules of the
// small models removed. A verified-smoke detector reset raises the smoke-verification notice on
// aNotice (none: not raised).
class TKAV7ToKAV8 : public TPanelDataCompatibilityItem
{
public:
    explicit TKAV7ToKAV8(TDisplayMsg *aNotice) : fNotice(aNotice) {}
    void Execute() override;

private:
    TDisplayMsg *fNotice;
};

// up to 8 -> 9: the codes enciphered with the installation key, the IP-dialer and DNS settings, the
// IP-reporting events 6018..6043, the printer type, pre-alarms and line-cut durations.
class TKAV8ToKAV9 : public TPanelDataCompatibilityItem
{
public:
    void Execute() override;
    int PrevEvntIndx = -1;
};

// up to 9 -> 10: cloud connectivity and the events 15001..15003.
class TKAV9ToKAV10 : public TPanelDataCompatibilityItem
{
public:
    void Execute() override;
    int PrevEvntIndx = -1;
};

// Helpers the steps share (DataCompatibilityShared.cpp).
namespace DataCompat {

// A strict decimal integer; raises naming the attribute aWhat and the text when it is not one.
int ToInt(const QString &aText, const char *aWhat);
// The integer of aText, or aFallback when the text is no number.
int ToIntDef(const QString &aText, int aFallback);
// Appends one notification row: Name, LCD, Printer, Account, IPAccount, CID.
void AddNotification(IKAVPanel::TXMLEventsType &aEvents, const char *aName, const char *aLCD, const char *aPrinter,
                     const char *aAccount, const char *aIPAccount, const char *aCID);
// Writes the system-event defaults on a system event.
void SetSystemEventDefaults(IKAVPanel::TXMLSystemEventType &aEvent);
// Inserts a system event at aPosition (Count appends) with ID, Name and Description, the defaults
// and no rows; returns it.
IKAVPanel::IXMLSystemEvent InsertSystemEvent(IKAVPanel::TXMLKAVPanelType &aRoot, int aPosition, const QString &aID,
                                             const QString &aName, const QString &aDescription);
// The position of the first system event whose ID is exactly aID; -1 when there is none.
int FindSystemEventByID(IKAVPanel::TXMLKAVPanelType &aRoot, const QString &aID);
// A translated format text with "%d" replaced by aNumber.
QString TranslatedFormat(const char *aFormat, int aNumber);

} // namespace DataCompat
