// The template cache and the system-event check of the data upgrade.
#include "panels/KAVTemplate.h"

#include "foundation/KAVFiles.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/DataCompatibilityFlags.h"
#include "panels/DataCompatibilityTexts.h"

#include <QFileInfo>

#include <array>

using namespace IKAVPanel;

namespace {

// Keeps the notification rows of a template document in a keyed dictionary and brings a panel
// document's system events into line with them. LoadTemplateSystemEvents writes the template file
// if it is missing, loads it and fills the dictionary, which then stays until Clear.
// TValidateSystemEvents::Execute does its work only after that load: it either replaces the whole
// event list or adjusts single rows, and then saves. Loading and adjusting both build their keys
// with EventKey, so a change to the key form must be made there for the two to keep meeting.
constexpr std::array<const char *, 8> kRowNames = {"Active",       "Trouble",           "Disable", "Pre Alarm",
                                                   "Alarm Verify", "Maintenance Alert", "Test",    "Active3"};

const char *const kDuplicateKey = "The panel template holds two notifications under the key %1";

} // namespace

// Built on the first call, so code that runs during static initialisation can use it too. Every
// caller shares this one object.
TKAVTemplateCache &KAVTemplateCache()
{
    static TKAVTemplateCache cache;
    return cache;
}

bool KAVTemplateEventLCD(const QString &aKey, QString &aLCD)
{
    const IXMLEvent row = KAVTemplateCache().TemplateEvent(aKey);
    // A null row stands for both an empty cache and an unknown key, because the hash returns a
    // default handle in either case.
    if (!row)
        return false;
    aLCD = row->AttributeText("LCD");
    return true;
}

TPanelType TKAVTemplateCache::ReferenceModel(TChannel aChannel)
{
    switch (aChannel) {
    case KAV_QYX: return QYXF;
    case KAV_NRV: return WXLC;
    default: return PVNC;
    }
}

// The position in kRowNames is the index and ends up in the keys, so reordering that table changes
// which rows meet. An unknown name shares 0 with "Active"; a template event holding both would
// give the same key twice and stop the load.
int TKAVTemplateCache::NameIndex(const QString &aName)
{
    for (std::size_t i = 0; i < kRowNames.size(); ++i)
        if (aName == QLatin1String(kRowNames[i]))
            return int(i);
    return 0;
}

QString TKAVTemplateCache::EventKey(const QString &aSystemEventID, const QString &aName)
{
    // With eight names the suffix is one digit, 1 to 8, so the last character is the name part and
    // the rest is the ID. "Test" has index 6, which makes the key "30297" for event 3029.
    return aSystemEventID + QString::number(NameIndex(aName) + 1);
}

void TKAVTemplateCache::Clear()
{
    fTemplateEvents.clear();
    // Both members must go together: IsLoaded looks at the document alone, while the look-ups use
    // the dictionary.
    fTemplateKAVPanel.reset();
}

void TKAVTemplateCache::LoadTemplateSystemEvents(const TKAVFiles &aFiles, TChannel aChannel,
                                                 const QString &aSettingsFile)
{
    // The first successful load wins: a later call with another channel keeps the template already
    // held until Clear is called.
    if (IsLoaded())
        return;
    const QString fileName = aFiles.KAVTemplateFileName();
    const QString panelName = QFileInfo(fileName).fileName().chopped(4); // "KAVPanelTemplate"
    if (!QFileInfo::exists(fileName)) {
        QString error;
        const QString text = GetNewKAVPanelXML(panelName, EnumName(ReferenceModel(aChannel)), aSettingsFile);
        if (!WriteFileIfMissing(fileName, text, error))
            throw EQeltError(error);
    }
    // Built whole before anything is kept: a failure leaves the cache empty.
    const IXMLKAVPanel panel = LoadKAVPanel(fileName);
    QHash<QString, IXMLEvent> events;
    const IXMLSystemEvents systemEvents = panel->Get_SystemEvents();
    for (int k = 0; k < systemEvents.get()->Count(); ++k) {
        const IXMLSystemEvent systemEvent = systemEvents->SystemEvent(k);
        const QString id = systemEvent->AttributeText("ID");
        const IXMLEvents rows = systemEvent->Get_Events();
        for (int m = 0; m < rows->Count(); ++m) {
            const IXMLEvent row = rows->Event(m);
            const QString key = EventKey(id, row->AttributeText("Name"));
            // Tested before the insert, because QHash::insert would silently replace the earlier
            // row.
            if (events.contains(key))
                throw EQeltError(QString::fromLatin1(kDuplicateKey).arg(key));
            events.insert(key, row);
        }
    }
    fTemplateKAVPanel = panel;
    fTemplateEvents = std::move(events);
}

// ---- TValidateSystemEvents ----

void TValidateSystemEvents::Execute()
{
    if (!fCache.IsLoaded() || !fXMLKAVPanel)
        return;
    if (KAVSystemEventsMatch(*fXMLKAVPanel->Get_SystemEvents(), *fCache.TemplateKAVPanel()->Get_SystemEvents()))
        AdjustNotifications();
    else
        ReplaceSystemEvents();
    // Runs after either branch, even when no row was changed.
    Save();
}

void TValidateSystemEvents::ReplaceSystemEvents()
{
    ReplaceKAVSystemEvents(*fXMLKAVPanel, *fCache.TemplateKAVPanel()->Get_SystemEvents());
    // The flag belongs to the owner and is cleared before the prompt opens, so later documents
    // sharing that owner are replaced without a second message. Without an owner no message is
    // shown.
    if (fOwner && fOwner->Notices().SystemEventsNoticePending) {
        fOwner->Notices().SystemEventsNoticePending = false;
        fPrompt.Inform(TranslateText(DataCompatMsg::SystemEventsReset));
    }
}

void TValidateSystemEvents::AdjustNotifications()
{
    const IXMLSystemEvents systemEvents = fXMLKAVPanel->Get_SystemEvents();
    for (int k = 0; k < systemEvents->Count(); ++k) {
        const IXMLSystemEvent systemEvent = systemEvents->SystemEvent(k);
        const QString id = systemEvent->AttributeText("ID");
        const IXMLEvents rows = systemEvent->Get_Events();
        for (int m = 0; m < rows->Count(); ++m) {
            const IXMLEvent row = rows->Event(m);
            const IXMLEvent t = fCache.TemplateEvent(TKAVTemplateCache::EventKey(id, row->AttributeText("Name")));
            if (!t)
                continue;
            const QString lcd = t->AttributeText("LCD");
            // Texts that differ only in letter case count as equal, and such a row is left whole:
            // its CID is not looked at either.
            if (row->AttributeText("LCD").compare(lcd, Qt::CaseInsensitive) == 0)
                continue;
            row->SetByName("LCD", lcd);
            const QString cid = row->AttributeText("CID");
            // Only an unset row takes the template's reporting values: a row with "000" against a
            // template "110" goes on to the copy, while a row with its own "120" keeps all four
            // fields and gets just the new LCD.
            if (cid != QLatin1String("000") || cid == t->AttributeText("CID"))
                continue;
            for (const char *name : {"Printer", "Account", "IPAccount", "CID"})
                row->SetByName(name, t->AttributeText(name));
        }
    }
}
