#pragma once
// The body of the two conventional-panel fuzz targets: load the input as the document, read and then
// write every key of every group through the key stores, save, and load the saved text again.
// EQeltError is the expected answer to bad input; a saved document that does not load again is a
// fault (the user's panel would be lost).
#include "file_formats/ConvPanelKeys.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

namespace convfuzz {

inline const TKAVKeyCipher KCipher{[](const QString &p) { return QStringLiteral("E") + p; },
                                   [](const QString &c) { return c.mid(1); }};

// One group, how many numbered items to try (the largest model's count and one more, so a short list
// is met too), and the keys to try: the group's table, and another one where the group can switch.
template <class TGroup>
struct TGroupCase
{
    TGroup Group;
    int Count;
    TKAVKeyTable Keys;
    TKAVKeyTable MoreKeys = {};
};

template <class F>
void Guarded(F &&f)
{
    try {
        f();
    } catch (const EQeltError &) {
    }
}

// aFixedKey: a key whose text is kept as the input had it (so later groups meet it), or null.
template <class TRoot, class TGroup, class TRead, class TStore>
void Exercise(TRoot &aRoot, std::span<const TGroupCase<TGroup>> aGroups, TRead aRead, TStore aStore, bool aWrite,
              const char *aFixedKey)
{
    for (const TGroupCase<TGroup> &g : aGroups) {
        for (int n = 1; n <= g.Count; ++n) {
            for (TKAVKeyTable table : {g.Keys, g.MoreKeys}) {
                for (const TKAVKeyDef &d : table) {
                    const QString key = QString::fromLatin1(d.Key);
                    QString value;
                    Guarded([&] { aRead(aRoot, g.Group, n, key, value, KCipher); });
                    if (aWrite && (!aFixedKey || key != QLatin1String(aFixedKey)))
                        Guarded([&] { aStore(aRoot, g.Group, n, key, value + QStringLiteral("1"), KCipher); });
                }
            }
        }
    }
}

template <class TRoot, class TGroup, class TRead, class TStore>
int Run(const std::uint8_t *aData, std::size_t aSize, std::span<const TGroupCase<TGroup>> aGroups, TRead aRead,
        TStore aStore, const char *aFixedKey = nullptr)
{
    const QByteArray bytes(reinterpret_cast<const char *>(aData), qsizetype(aSize));
    QByteArray saved;
    try {
        const TXMLRef<TRoot> root =
            TXMLDocument::LoadFromXML(bytes, QStringLiteral("fuzz.XML"))->GetDocBinding<TRoot>();
        Exercise(*root, aGroups, aRead, aStore, true, aFixedKey);
        root->Resync();
        saved = root->OwnerDocument().SaveToXML();
    } catch (const EQeltError &) {
        return 0;
    }
    try {
        const TXMLRef<TRoot> again =
            TXMLDocument::LoadFromXML(saved, QStringLiteral("saved.XML"))->GetDocBinding<TRoot>();
        Exercise(*again, aGroups, aRead, aStore, false, aFixedKey);
    } catch (const EQeltError &e) {
        std::fprintf(stderr, "a saved panel document does not load again: %s\n", qPrintable(e.Message()));
        __builtin_trap();
    }
    return 0;
}

} // namespace convfuzz
