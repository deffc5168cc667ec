#pragma once
// The panel template of the running program and the check of a panel's system events against it.
//
// The template is the built-in new-panel document of the edition's reference model, written once to
// "KAVPanelTemplate.XML" in the program's folder when that file is missing (a file already there is
// used as it stands) and loaded once per program run through the hardened loader. Its notification
// rows are kept in a dictionary for one lookup per row: the key of a row is its system event's ID
// followed by the digit of its name index + 1 ("30292": the "Trouble" row of event 3029). The block
// decoder uses the same dictionary (TemplateEvent).
#include "file_formats/IKAVPanel.h"
#include "panels/DataCompatibility.h"
#include "property_model/PropertyType.h"

#include <QHash>
#include <QString>

class TKAVFiles;

class TKAVTemplateCache
{
public:
    // Loads the template when none is loaded; otherwise does nothing. Raises EQeltError, leaving the
    // cache empty, when the file cannot be written or loaded, the codes of the new document cannot be
    // enciphered, or two rows of the template share a key. aSettingsFile: where the default panel
    // codes are read (empty: the user's settings store).
    void LoadTemplateSystemEvents(const TKAVFiles &aFiles, TChannel aChannel, const QString &aSettingsFile = {});
    bool IsLoaded() const { return bool(fTemplateKAVPanel); }
    // Forgets the template (the program's end; tests).
    void Clear();

    // The cached template document; null until loaded.
    const IKAVPanel::IXMLKAVPanel &TemplateKAVPanel() const { return fTemplateKAVPanel; }
    // The template row under aKey; null when there is none.
    IKAVPanel::IXMLEvent TemplateEvent(const QString &aKey) const { return fTemplateEvents.value(aKey); }
    int TemplateEventCount() const { return int(fTemplateEvents.size()); }

    // The reference model of an edition: QYXF for KAV_QYX, WXLC for KAV_NRV, PVNC for every other.
    static TPanelType ReferenceModel(TChannel aChannel);
    // The name index of a row name: "Active" 0, "Trouble" 1, "Disable" 2, "Pre Alarm" 3,
    // "Alarm Verify" 4, "Maintenance Alert" 5, "Test" 6, "Active3" 7, compared exactly; any other
    // name 0.
    static int NameIndex(const QString &aName);
    // The key of a row: the system event's ID followed by the digit of NameIndex(aName) + 1.
    static QString EventKey(const QString &aSystemEventID, const QString &aName);

private:
    IKAVPanel::IXMLKAVPanel fTemplateKAVPanel;
    QHash<QString, IKAVPanel::IXMLEvent> fTemplateEvents;
};

// The template of the running program (TemplateKAVPanel and TemplateEvents).
TKAVTemplateCache &KAVTemplateCache();

// The LCD text of the running program's template row under key; false (aLCD untouched) while no
// template is loaded or no row has that key. The form the block decoders' template look-up takes.
bool KAVTemplateEventLCD(const QString &aKey, QString &aLCD);

// The last step of every upgrade run, over each of the four documents: a document whose system events
// differ from the template's in number or in the ID at any position gets the template's whole list
// (ReplaceSystemEvents, with its notice once per step run); otherwise each row whose LCD differs from
// the template's row of the same key takes the template's LCD, and, when its CID is "000" while the
// template's is not, also its Printer, Account, IPAccount and CID. Then the document is saved, with
// no version written. Does nothing while the template is not loaded. aPrompt shows the notice.
class TValidateSystemEvents : public TPanelDataCompatibilityItem
{
public:
    TValidateSystemEvents(const TKAVTemplateCache &aCache, TUserPrompt &aPrompt) : fCache(aCache), fPrompt(aPrompt)
    {}
    void Execute() override;
    void ReplaceSystemEvents();

private:
    void AdjustNotifications();
    const TKAVTemplateCache &fCache;
    TUserPrompt &fPrompt;
};
