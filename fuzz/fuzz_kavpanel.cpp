// Feeds arbitrary bytes to the addressable-panel loader and, when they load, binds every root
// attribute, every system event with its rows and the position-bound items, and runs the key stores
// over them. EQeltError is the expected answer to bad input; a crash or sanitizer report is a fault.
#include "file_formats/IKAVPanel.h"

#include <cstddef>
#include <cstdint>

namespace {

const TKAVKeyCipher KCipher{[](const QString &p) { return QStringLiteral("E") + p; },
                            [](const QString &c) { return c.mid(1); }};

template <class T>
void ReadAll(T &node)
{
    for (int i = 0; i < int(std::size(T::Members)); ++i) {
        try {
            node.Get(i);
        } catch (const EQeltError &) {
        }
    }
}

void ReadKeys(TKAVKeyTable table, TXMLNode &node)
{
    QString value;
    for (const TKAVKeyDef &d : table) {
        try {
            KAVReadByKey(table, KAVAccess(node), QString::fromLatin1(d.Key), value, KCipher);
        } catch (const EQeltError &) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace IKAVPanel;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const IXMLKAVPanel root =
            TXMLDocument::LoadFromXML(bytes, QStringLiteral("fuzz.XML"))->GetDocBinding<TXMLKAVPanelType>();
        ReadAll(*root);
        ReadKeys(KAVPanelKeys(), *root);
        const IXMLSystemEvents events = root->Get_SystemEvents();
        for (int k = 0; k < events->Count() && k < 200; ++k) {
            const IXMLSystemEvent e = events->SystemEvent(k);
            ReadAll(*e);
            const IXMLEvents rows = e->Get_Events();
            for (int r = 0; r < rows->Count() && r < 8; ++r) {
                ReadAll(*rows->Event(r));
                ReadKeys(KAVEventKeys(), *rows->Event(r));
            }
        }
        for (int n = 1; n <= 8; ++n) {
            try {
                ReadKeys(KAVIPAccountKeys(), *KAVIPAccount(*root, n));
                ReadKeys(KAVNACZoneKeys(), *KAVNACZone(*root, n));
            } catch (const EQeltError &) {
            }
        }
        KAVSystemEventsMatch(*events, *KAVBuiltInSystemEventsElement());
        root->OwnerDocument().SaveToXML();
    } catch (const EQeltError &) {
    }
    return 0;
}
