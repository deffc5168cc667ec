// Feeds arbitrary bytes to the PLM-series panel document: when they load, reads and then writes every
// key of every group through the key stores, saves the document and loads the saved text again. EQeltError is the expected answer to bad input; a crash, a sanitizer report or a saved
// document that does not load again is a fault.
#include "file_formats/ConvPanelKeys.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

const TKAVKeyCipher KCipher{[](const QString &p) { return QStringLiteral("E") + p; },
                            [](const QString &c) { return c.mid(1); }};

// The groups, how many numbered items the panel model reaches (the largest model's counts and one
// more, so a short list is met too), and the group's keys.
struct TGroupCase
{
    TPLMGroup Group;
    int Count;
    TKAVKeyTable Keys;
};

const TGroupCase kGroups[] = {
    {TPLMGroup::Panel, 1, PLMPanelKeys()},
    {TPLMGroup::Banner, 2, PLMBannerKeys()},
    {TPLMGroup::Contact, 1, PLMContactKeys()},
    {TPLMGroup::Comment, 1, PLMCommentKeys()},
    {TPLMGroup::Dialer, 1, PLMDialerKeys()},
    {TPLMGroup::DialerConfig, 1, PLMAdvancedConfigurationKeys()},
    {TPLMGroup::Account, 3, PLMAccountKeys()},
    {TPLMGroup::IDCZone, 11, PLMIDCZoneKeys()},
    {TPLMGroup::NACZone, 5, PLMNACZoneKeys()},
    {TPLMGroup::SystemEvent, 23, PLMSystemEventKeys()},
    {TPLMGroup::IDCEvent, 7, PLMIDCEventKeys()},
    {TPLMGroup::NACEvent, 3, PLMNACEventKeys()},
    {TPLMGroup::RemoteModule, 1, PLMPeripheralsKeys()},
};

template <class F>
void Guarded(F &&f)
{
    try {
        f();
    } catch (const EQeltError &) {
    }
}

void Exercise(IPLMPanel::TXMLPanelType &root, bool write)
{
    for (const TGroupCase &g : kGroups) {
        for (int n = 1; n <= g.Count; ++n) {
            for (const TKAVKeyDef &d : g.Keys) {
                const QString key = QString::fromLatin1(d.Key);
                QString value;
                Guarded([&] { PLMReadByKey(root, g.Group, n, key, value, KCipher); });
                if (write)
                    Guarded([&] { PLMStoreByKey(root, g.Group, n, key, value + QStringLiteral("1"), KCipher); });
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
        const IPLMPanel::IXMLPLMPanel root =
            TXMLDocument::LoadFromXML(bytes, QStringLiteral("fuzz.XML"))->GetDocBinding<IPLMPanel::TXMLPanelType>();
        Exercise(*root, true);
        root->Resync();
        saved = root->OwnerDocument().SaveToXML();
    } catch (const EQeltError &) {
        return 0;
    }
    try {
        const IPLMPanel::IXMLPLMPanel again =
            TXMLDocument::LoadFromXML(saved, QStringLiteral("saved.XML"))->GetDocBinding<IPLMPanel::TXMLPanelType>();
        Exercise(*again, false);
    } catch (const EQeltError &e) {
        std::fprintf(stderr, "a saved panel document does not load again: %s\n", qPrintable(e.Message()));
        __builtin_trap();
    }
    return 0;
}
