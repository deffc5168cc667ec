#pragma once
// Key stores of the addressable-panel document: how each property key of the panel's property
// objects maps onto one attribute of one element, and the stored forms on the way.
//
// Keys are compared exactly, letter case counting. A key a table does not hold is "not handled":
// the store functions return false and touch nothing. The panel model wraps these functions; they
// know the document only through a TKAVAttributeAccess, so they can be used on any element binding.
//
// Stored forms:
//  - enumeration prefix: written as the value name less its prefix (that many leading characters
//    are removed); read back with the prefix in front ("saOff" <-> "Off", "isss10" <-> "10").
//  - IPv4 octet: one of the four dot-separated numbers of an address attribute.
//  - enciphered: codes and IP-account keys are stored only as cipher text (installation key).
//  - IP-account list: the property shows "1,3" or "None"; the document holds the mask 0..255,
//    128 = IP account 1 down to 1 = IP account 8.
#include <QString>

#include <functional>
#include <span>
#include <vector>

struct TXMLElementDef;

enum class TKAVKeyForm {
    kfText,          // stored and read unchanged
    kfPrefix,        // enumeration value less Prefix
    kfOctet,         // octet Octet (1..4) of a dotted address in Attribute
    kfEnciphered,    // enciphered on write, deciphered on read
    kfIPAccountList, // account list <-> mask
    kfLineBreaks,    // stored unchanged; read with every LF turned into CR LF
    kfWriteOnly,     // stored; a read answers empty text (the value is read elsewhere)
    kfReadOnly,      // read unchanged; a store writes nothing and is not done
    kfFixed,         // nothing stored; a read answers the text in Attribute
    kfNotStored,     // a known key that the document does not hold
    kfTextRead,      // stored unchanged; read as text whatever the attribute's read form ("" when empty)
    kfZeroIfEmpty,   // stored unchanged; read as text, "0" when missing or empty
};

struct TKAVAttributeAccess;
// A condition on the element: false makes a store write nothing (still done) and a read answer "".
using TKAVKeyGate = bool (*)(const TKAVAttributeAccess &element);

struct TKAVKeyDef
{
    const char *Key;
    const char *Attribute;
    TKAVKeyForm Form = TKAVKeyForm::kfText;
    const char *Prefix = "";
    int Octet = 0;
    const char *ReadFrom = nullptr; // the attribute a read answers from, when not Attribute
    TKAVKeyGate Gate = nullptr;     // none: always stored and read
};

using TKAVKeyTable = std::span<const TKAVKeyDef>;

// What the key stores need of an element: its attribute read (in the attribute's own read form, so a
// value read of a missing attribute raises the conversion error) and its write.
struct TKAVAttributeAccess
{
    std::function<QString(const char *attribute)> Get;
    std::function<void(const char *attribute, const QString &text)> Set;
    // The attribute's text whatever its read form (missing or empty gives ""); when not given, Get.
    std::function<QString(const char *attribute)> GetText = {};
};

// The cipher used for codes and keys. Encipher must never return its input; an empty result for a
// non-empty input is a failure.
struct TKAVKeyCipher
{
    std::function<QString(const QString &)> Encipher;
    std::function<QString(const QString &)> Decipher;
};

// The installation-key cipher pair.
TKAVKeyCipher KAVInstallKeyCipher();

// ---- Pure conversions --------------------------------------------------------------------------

QString StripEnumPrefix(const QString &valueName, int prefixLength);
QString RestoreEnumPrefix(const QString &stored, const QString &prefix);

// Octet n (1..4) of a dotted address: the text between dot n-1 and dot n; empty when the address
// has fewer parts.
QString IPOctet(const QString &address, int n);
// The address with octet n (1..4) replaced; the other octets and the dots stay as they are. An
// address with fewer than four parts is first filled up with "0" parts.
QString ReplaceIPOctet(const QString &address, int n, const QString &octet);

// Mask text -> "1,3" / "None". Raises EQeltError with the conversion error for a text that is not a
// decimal number; only the low eight bits count.
QString IPAccountByteToStr(const QString &maskText);
// "1,3" / "None" / "" -> mask text ("160", "0"). Raises EQeltError for an entry that is not an
// account number 1..8.
QString StrToIPAccountByte(const QString &list);

// LF -> CR LF (an existing CR LF stays one line break).
QString LineBreaksToCRLF(const QString &text);

// ---- Key stores --------------------------------------------------------------------------------

// Stores value under key. Returns false when the table does not store the key (nothing written).
// Raises what the attribute access raises; raises EQeltError when a code cannot be enciphered (the
// attribute then keeps its old text).
bool KAVStoreByKey(TKAVKeyTable table, const TKAVAttributeAccess &element, const QString &key,
                   const QString &value, const TKAVKeyCipher &cipher);
// Reads the value of key into value. Returns false (value emptied) when the table does not hold it.
// Raises what the attribute read raises (the conversion error of a value read).
bool KAVReadByKey(TKAVKeyTable table, const TKAVAttributeAccess &element, const QString &key, QString &value,
                  const TKAVKeyCipher &cipher);

// The row of key in table, compared exactly; nullptr when the table does not hold it.
const TKAVKeyDef *FindKeyDef(TKAVKeyTable table, const QString &key);

// ---- The list of every key table -----------------------------------------------------------------

// A key table with the element whose members its stored keys name.
struct TKAVKeyTableInfo
{
    const char *Name;
    TKAVKeyTable Keys;
    const TXMLElementDef *Element;
};

// Every key table defined with QELT_KAV_KEY_TABLE or QELT_KEY_TABLE (any document), in no particular
// order, so checks over all tables need no list of their own. Filled during start-up.
const std::vector<TKAVKeyTableInfo> &KAVKeyTables();
void RegisterKAVKeyTable(const TKAVKeyTableInfo &info); // the table macros only

struct TKAVKeyTableRegistrar
{
    explicit TKAVKeyTableRegistrar(const TKAVKeyTableInfo &info) { RegisterKAVKeyTable(info); }
};

// Defines the table K<Name> of the rows given, its accessor KAV<Name>Keys() (declared below) and
// its entry in KAVKeyTables(), in one line; Element is the binding class whose members the rows'
// attributes are:
//   QELT_KAV_KEY_TABLE(Modem, IKAVPanel::TXMLModemType, {{"Phone_Number", "PhoneNumber"}, ...})
// The key tables of other documents are defined the same way with QELT_KEY_TABLE, which names the
// accessor and the table's name in the list (unique over every document):
//   QELT_KEY_TABLE(KROAccountKeys, "KRO Account", IConvPanel::TXMLAccountType, {...})
#define QELT_KEY_TABLE(Accessor, Name, Element, ...) \
    namespace { \
    const TKAVKeyDef K##Accessor[] = __VA_ARGS__; \
    const TKAVKeyTableRegistrar kRegister##Accessor{{Name, K##Accessor, &Element::Def}}; \
    } \
    TKAVKeyTable Accessor() \
    { \
        return K##Accessor; \
    }
#define QELT_KAV_KEY_TABLE(Name, Element, ...) QELT_KEY_TABLE(KAV##Name##Keys, #Name, Element, __VA_ARGS__)

// The tables, one per element (or property group) of the document.
TKAVKeyTable KAVPanelKeys();       // root KAVPanel: the 74 names of the panel property object
TKAVKeyTable KAVBannerKeys();      // root KAVPanel: the banner lines
TKAVKeyTable KAVContactKeys();     // Contact
TKAVKeyTable KAVCommentKeys();     // Comment
TKAVKeyTable KAVZoneKeys();        // Zone
TKAVKeyTable KAVNACZoneKeys();     // NACZone
TKAVKeyTable KAVEventKeys();       // Event (a notification row)
TKAVKeyTable KAVDialerKeys();      // Dialer
TKAVKeyTable KAVAccountKeys();     // Account
TKAVKeyTable KAVIPDialerKeys();    // IPDialer
TKAVKeyTable KAVIPAccountKeys();   // IPAccount
TKAVKeyTable KAVOffPremisesKeys(); // OffPremisesDefault
TKAVKeyTable KAVModemKeys();       // Modem
TKAVKeyTable KAVTCPIPKeys();       // TCPIP
TKAVKeyTable KAVComPortKeys();     // ComPort
TKAVKeyTable KAVPrinterKeys();     // Printer
TKAVKeyTable KAVSystemEventKeys(); // SystemEvent
TKAVKeyTable KAVAnnunciatorKeys(); // Annunciator
TKAVKeyTable KAVCorrelationKeys(); // Correlation
TKAVKeyTable KAVLoopKeys();        // Loop
TKAVKeyTable KAVUserKeyKeys();     // UserKey
TKAVKeyTable KAVCMSSettingKeys();  // CMSSetting
TKAVKeyTable KAVDetectorKeys();    // Detector (storage names of a detector object)
TKAVKeyTable KAVModuleKeys();      // Module (storage names of a module object)
