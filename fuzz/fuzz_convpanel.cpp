// Feeds arbitrary bytes to the KRO-series panel document: when they load, reads every member of every
// element reached, reads and then writes every key of every group through the key stores (the
// dialer section follows whatever Dialer_Model holds), saves the document and loads the saved text
// again. EQeltError is the expected answer to bad input; a crash, a sanitizer report or a saved
// document that does not load again is a fault.
#include "file_formats/ConvPanelKeys.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

const TKAVKeyCipher KCipher{[](const QString &p) { return QStringLiteral("E") + p; },
                            [](const QString &c) { return c.mid(1); }};

// The groups, how many numbered items the panel model reaches (the largest model's counts and one
// more, so a short list is met too), and the keys to try: the group's table, and for the dialer
// groups the other section's table too.
struct TGroupCase
{
    TKROGroup Group;
    int Count;
    TKAVKeyTable Keys;
    TKAVKeyTable MoreKeys = {};
};

const TGroupCase kGroups[] = {
    {TKROGroup::Panel, 1, KROPanelKeys()},
    {TKROGroup::Banner, 2, KROBannerKeys()},
    {TKROGroup::Contact, 1, KROContactKeys()},
    {TKROGroup::Comment, 1, KROCommentKeys()},
    {TKROGroup::Dialer, 1, KRODialerKeys(), KROPLMDialerKeys()},
    {TKROGroup::DialerConfig, 1, KROAdvancedConfigurationKeys()},
    {TKROGroup::Account, 3, KROAccountKeys()},
    {TKROGroup::PLMDialer, 1, KROPLMDialerKeys(), KRODialerKeys()},
    {TKROGroup::PLMDialerConfig, 1, KROPLMAdvancedConfigurationKeys()},
    {TKROGroup::PLMAccount, 3, KROPLMAccountKeys()},
    {TKROGroup::IDCZone, 11, KROIDCZoneKeys()},
    {TKROGroup::NACZone, 5, KRONACZoneKeys()},
    {TKROGroup::SystemEvent, 22, KROSystemEventKeys()},
    {TKROGroup::IDCEvent, 6, KROIDCEventKeys()},
    {TKROGroup::NACEvent, 2, KRONACEventKeys()},
    {TKROGroup::RestoreEvent, 1, KRORestoreKeys()},
    {TKROGroup::PLMSystemEvent, 23, KROPLMSystemEventKeys(), KROSystemEventKeys()},
    {TKROGroup::PLMIDCEvent, 7, KROPLMIDCEventKeys()},
    {TKROGroup::PLMNACEvent, 3, KROPLMNACEventKeys()},
    {TKROGroup::RemoteModule, 1, KROPeripheralsKeys()},
};

template <class F>
void Guarded(F &&f)
{
    try {
        f();
    } catch (const EQeltError &) {
    }
}

void Exercise(IConvPanel::TXMLPanelType &root, bool write)
{
    for (const TGroupCase &g : kGroups) {
        for (int n = 1; n <= g.Count; ++n) {
            for (TKAVKeyTable table : {g.Keys, g.MoreKeys}) {
                for (const TKAVKeyDef &d : table) {
                    const QString key = QString::fromLatin1(d.Key);
                    QString value;
                    Guarded([&] { KROReadByKey(root, g.Group, n, key, value, KCipher); });
                    // Dialer_Model keeps the input's text, so the dialer groups meet the section it names.
                    if (write && key != QLatin1String("Dialer_Model"))
                        Guarded([&] { KROStoreByKey(root, g.Group, n, key, value + QStringLiteral("1"), KCipher); });
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray saved;
    try {
        const IConvPanel::IXMLConvPanel root =
            TXMLDocument::LoadFromXML(bytes, QStringLiteral("fuzz.XML"))->GetDocBinding<IConvPanel::TXMLPanelType>();
        Exercise(*root, true);
        root->Resync();
        saved = root->OwnerDocument().SaveToXML();
    } catch (const EQeltError &) {
        return 0;
    }
    try {
        const IConvPanel::IXMLConvPanel again =
            TXMLDocument::LoadFromXML(saved, QStringLiteral("saved.XML"))->GetDocBinding<IConvPanel::TXMLPanelType>();
        Exercise(*again, false);
    } catch (const EQeltError &e) {
        std::fprintf(stderr, "a saved panel document does not load again: %s\n", qPrintable(e.Message()));
        __builtin_trap();
    }
    return 0;
}
