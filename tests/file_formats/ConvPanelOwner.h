/*
 * Connects property objects to a loaded panel document, so that setting a property writes the
 * document and getting one reads it. One template serves both panel kinds; KROOwner and PLMOwner
 * fill in the matching store and read functions. Bind installs two small functions on an object,
 * and each call then goes through them with the group, the row index, the key and the cipher. The
 * owner holds the document by reference and the hooks hold the owner, so both must outlive the use
 * of a bound object.
 */
#pragma once
// Test stand-in for the conventional panel objects: binds property groups to a loaded document
// through the key stores, as the panel model does (set index, bind the group's own pair of
// events, plain pair for the others). Refused keys are recorded.
#include "file_formats/ConvPanelKeys.h"
#include "property_model/PropertyConvItems.h"
#include "property_model/PropertyPLM.h"

#include <functional>

template <class TRoot, class TGroup>
class TConvOwner
{
public:
    using TStore = bool (*)(TRoot &, TGroup, int, const QString &, const QString &, const TKAVKeyCipher &);
    using TRead = bool (*)(TRoot &, TGroup, int, const QString &, QString &, const TKAVKeyCipher &);

    // Keeps a reference to aRoot, so the caller must hold the document for as long as the owner is
    // used.
    TConvOwner(TRoot &aRoot, TStore aStore, TRead aRead, TKAVKeyCipher aCipher = BuiltInPhraseKeyCipher())
        : fRoot(aRoot), fStore(aStore), fRead(aRead), fCipher(std::move(aCipher))
    {}

    // Collects refused keys over all the objects bound to this owner, in call order and with
    // repeats, so a test can check once at the end that it is empty.
    QStringList Refused;

    // Call this before the first set or get that should reach the document. The hooks capture
    // "this", so the owner must stay where it is afterwards: a copy would leave them pointing at
    // the old one.
    void Bind(TPropBase &aObj, TGroup aGroup, int aIndex = 0)
    {
        const auto set = [this, aGroup](int i, const QString &k, const QString &v) {
            const bool stored = fStore(fRoot, aGroup, i, k, v, fCipher);
            if (!stored)
                Refused << k;
            return stored;
        };
        // The answer of the read is dropped, so a refused key comes back as whatever text the
        // store left in v and is not added to Refused.
        const auto get = [this, aGroup](int i, const QString &k) {
            QString v;
            fRead(fRoot, aGroup, i, k, v, fCipher);
            return v;
        };
        // The plain pair has no index of its own and uses the one given here, while the pairs
        // below receive the index from the object on each call.
        aObj.OnSetProperty = [=](TPropBase *, const QString &k, const QString &v) { return set(aIndex, k, v); };
        aObj.OnGetProperty = [=](TPropBase *, const QString &k) { return get(aIndex, k); };
        // Each test is a separate if, not a chain, so an object that matches more than one of
        // these types gets the hooks of each. The row number is set together with them, because
        // the object passes it back as the index.
        if (auto *o = dynamic_cast<TPropAccount *>(&aObj))
            o->AccountNum = aIndex, o->OnSetAccount = set, o->OnGetAccount = get;
        if (auto *o = dynamic_cast<TPropIDCZone *>(&aObj))
            o->ZoneNum = aIndex, o->OnSetIDCZone = set, o->OnGetIDCZone = get;
        if (auto *o = dynamic_cast<TPropPLMIDCZone *>(&aObj))
            o->ZoneNum = aIndex, o->OnSetIDCZone = set, o->OnGetIDCZone = get;
        if (auto *o = dynamic_cast<TPropNACZone *>(&aObj))
            o->ZoneNum = aIndex, o->OnSetNACZone = set, o->OnGetNACZone = get;
        if (auto *o = dynamic_cast<TPropPLMNACZone *>(&aObj))
            o->ZoneNum = aIndex, o->OnSetNACZone = set, o->OnGetNACZone = get;
        if (auto *o = dynamic_cast<TPropIDCEvent *>(&aObj))
            o->EventID = aIndex, o->OnSetIDCEvent = set, o->OnGetIDCEvent = get;
        if (auto *o = dynamic_cast<TPropSystemEvent *>(&aObj))
            o->OnSetSystemEvent = set, o->OnGetSystemEvent = get;
        if (auto *o = dynamic_cast<TPropNACEvent *>(&aObj))
            o->OnSetNACEvent = set, o->OnGetNACEvent = get;
        if (auto *o = dynamic_cast<TPropPLMIDCEvent *>(&aObj))
            o->EventID = aIndex, o->OnSetIDCEvent = set, o->OnGetIDCEvent = get;
        if (auto *o = dynamic_cast<TPropPLMSystemEvent *>(&aObj))
            o->OnSetSystemEvent = set, o->OnGetSystemEvent = get;
        if (auto *o = dynamic_cast<TPropPLMNACEvent *>(&aObj))
            o->OnSetNACEvent = set, o->OnGetNACEvent = get;
        if (auto *o = dynamic_cast<TPropRestoreEvent *>(&aObj))
            o->EventID = aIndex, o->OnSetRestoreEvent = set, o->OnGetRestoreEvent = get;
        if (auto *o = dynamic_cast<TPropBanner *>(&aObj))
            o->OnSetLCD = set, o->OnGetLCD = get;
        if (auto *o = dynamic_cast<TPropRemoteModule *>(&aObj)) {
            // These hooks have the plain signature, so the pair installed above is copied and
            // keeps aIndex; the copy has to come after that assignment.
            o->OnSetRemoteModule = aObj.OnSetProperty;
            o->OnGetRemoteModule = aObj.OnGetProperty;
        }
    }

private:
    TRoot &fRoot;
    TStore fStore;
    TRead fRead;
    TKAVKeyCipher fCipher;
};

using TKROOwner = TConvOwner<IConvPanel::TXMLPanelType, TKROGroup>;
using TPLMOwner = TConvOwner<IPLMPanel::TXMLPanelType, TPLMGroup>;

// The cipher can be replaced, for instance to try one that fails; the store and read functions
// must be of the same panel kind.
inline TKROOwner KROOwner(IConvPanel::TXMLPanelType &aRoot, TKAVKeyCipher aCipher = BuiltInPhraseKeyCipher())
{
    return TKROOwner(aRoot, &KROStoreByKey, &KROReadByKey, std::move(aCipher));
}

inline TPLMOwner PLMOwner(IPLMPanel::TXMLPanelType &aRoot, TKAVKeyCipher aCipher = BuiltInPhraseKeyCipher())
{
    return TPLMOwner(aRoot, &PLMStoreByKey, &PLMReadByKey, std::move(aCipher));
}
