// Key stores of the addressable-panel document: conversions and the store/read over a key table.
#include "file_formats/IKAVPanelKeys.h"

#include "file_formats/IKAVPanelTexts.h"
#include "file_formats/KAVConversions.h"
#include "foundation/QeltError.h"

#include <QStringList>

namespace {

// Moves values between property keys and document attributes by looking up a table row and
// applying the conversion its form names. KAVStoreByKey and KAVReadByKey both find the row with
// FindKeyDef, test its gate, then switch on the form; a form added to the enumeration needs a case
// in both. The element is reached only through the callbacks passed in. The one shared state is
// the list of registered tables, which the static registrars fill during start-up.
std::vector<TKAVKeyTableInfo> &KeyTableList()
{
    // Being local, the list is built on first use, so a registrar in another source file can add
    // to it whatever the order of static initialisation.
    static std::vector<TKAVKeyTableInfo> list;
    return list;
}

} // namespace

const std::vector<TKAVKeyTableInfo> &KAVKeyTables()
{
    return KeyTableList();
}

void RegisterKAVKeyTable(const TKAVKeyTableInfo &info)
{
    KeyTableList().push_back(info);
}

QString StripEnumPrefix(const QString &valueName, int prefixLength)
{
    // Only the length counts; the leading characters are not compared with the prefix. "saOff"
    // with 2 gives "Off", and a name no longer than the prefix gives empty text.
    return valueName.mid(qMax(0, prefixLength));
}

QString RestoreEnumPrefix(const QString &stored, const QString &prefix)
{
    return prefix + stored;
}

// The dotted parts and the mask are the panel model's conversions; here only the document's own
// checks are added.
QString IPOctet(const QString &address, int n)
{
    return KAVConversions::GetIPOctet(n, address);
}

QString ReplaceIPOctet(const QString &address, int n, const QString &octet)
{
    return KAVConversions::SetIPOctet(n, address, octet);
}

QString IPAccountByteToStr(const QString &maskText)
{
    bool ok = false;
    const qlonglong mask = maskText.trimmed().toLongLong(&ok);
    if (!ok)
        throw EQeltError(XMLMsg::CouldNotConvert(XMLMsg::TypeString, XMLMsg::TypeInteger));
    // Higher bits are dropped before the conversion: "416" is 256 + 160, so it reads as 160 (128 +
    // 32), accounts "1,3".
    return KAVConversions::IPAccountByteToStr(std::uint8_t(mask & 0xFF));
}

QString StrToIPAccountByte(const QString &list)
{
    const QString text = list.trimmed();
    if (text.isEmpty() || text.compare(QLatin1String(KAVNoIPAccount), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    // Every entry must be an account number; the conversion then reads the checked list.
    QStringList accounts;
    // Empty entries are skipped, so "1,,3" is accepted like "1,3".
    for (const QString &entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int account = entry.trimmed().toInt(&ok);
        // One bad entry rejects the whole list, before anything is converted.
        if (!ok || account < 1 || account > 8)
            throw EQeltError(QString::fromLatin1(KAVInvalidIPAccountList).arg(list));
        // Rewriting the parsed number removes blanks and leading zeros, so " 03" goes on as "3".
        accounts << QString::number(account);
    }
    return QString::number(KAVConversions::StrToIPAccountByte(accounts.join(QLatin1Char(','))));
}

QString LineBreaksToCRLF(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Testing i == 0 first keeps at(i - 1) inside the text when it begins with a line feed.
        if (text.at(i) == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r')))
            out += QLatin1Char('\r');
        out += text.at(i);
    }
    return out;
}

const TKAVKeyDef *FindKeyDef(TKAVKeyTable table, const QString &key)
{
    // The first matching row wins if a key occurs twice.
    for (const TKAVKeyDef &d : table)
        if (key == QLatin1String(d.Key))
            return &d;
    return nullptr;
}

namespace {

QString TextOf(const TKAVAttributeAccess &element, const char *attribute)
{
    return element.GetText ? element.GetText(attribute) : element.Get(attribute);
}

} // namespace

bool KAVStoreByKey(TKAVKeyTable table, const TKAVAttributeAccess &element, const QString &key,
                   const QString &value, const TKAVKeyCipher &cipher)
{
    const TKAVKeyDef *d = FindKeyDef(table, key);
    if (!d)
        return false;
    // A closed gate still returns true, so the caller takes the key as handled although nothing
    // was written.
    if (d->Gate && !d->Gate(element))
        return true;
    switch (d->Form) {
    case TKAVKeyForm::kfText:
    case TKAVKeyForm::kfLineBreaks:
    case TKAVKeyForm::kfWriteOnly:
    case TKAVKeyForm::kfTextRead:
    case TKAVKeyForm::kfZeroIfEmpty: element.Set(d->Attribute, value); return true;
    case TKAVKeyForm::kfPrefix:
        element.Set(d->Attribute, StripEnumPrefix(value, int(qstrlen(d->Prefix))));
        return true;
    case TKAVKeyForm::kfOctet:
        element.Set(d->Attribute, ReplaceIPOctet(element.Get(d->Attribute), d->Octet, value));
        return true;
    case TKAVKeyForm::kfEnciphered: {
        // A code or key never reaches the document in clear: a cipher failure stores nothing.
        const QString stored = value.isEmpty() ? QString() : cipher.Encipher(value);
        // Cipher text equal to the input also counts as failure. Throwing before Set keeps the old
        // text, while an empty value skips the check and clears the attribute.
        if (!value.isEmpty() && (stored.isEmpty() || stored == value))
            throw EQeltError(QString::fromLatin1(KAVCannotEncipher).arg(key));
        element.Set(d->Attribute, stored);
        return true;
    }
    case TKAVKeyForm::kfIPAccountList: element.Set(d->Attribute, StrToIPAccountByte(value)); return true;
    case TKAVKeyForm::kfReadOnly:
    case TKAVKeyForm::kfFixed:
    case TKAVKeyForm::kfNotStored: return false;
    }
    return false;
}

bool KAVReadByKey(TKAVKeyTable table, const TKAVAttributeAccess &element, const QString &key, QString &value,
                  const TKAVKeyCipher &cipher)
{
    value.clear();
    const TKAVKeyDef *d = FindKeyDef(table, key);
    if (!d)
        return false;
    if (d->Gate && !d->Gate(element))
        return true;
    // ReadFrom applies only to the forms below that use source; octets, enciphered values and
    // account lists are read from Attribute.
    const char *source = d->ReadFrom ? d->ReadFrom : d->Attribute;
    switch (d->Form) {
    case TKAVKeyForm::kfText:
    case TKAVKeyForm::kfReadOnly: value = element.Get(source); return true;
    case TKAVKeyForm::kfTextRead: value = TextOf(element, source); return true;
    case TKAVKeyForm::kfZeroIfEmpty:
        value = TextOf(element, source);
        if (value.isEmpty())
            value = QStringLiteral("0");
        return true;
    case TKAVKeyForm::kfLineBreaks: value = LineBreaksToCRLF(element.Get(source)); return true;
    case TKAVKeyForm::kfPrefix:
        // Empty stored text comes back as the bare prefix.
        value = RestoreEnumPrefix(element.Get(source), QString::fromLatin1(d->Prefix));
        return true;
    case TKAVKeyForm::kfOctet: value = IPOctet(element.Get(d->Attribute), d->Octet); return true;
    case TKAVKeyForm::kfEnciphered: {
        const QString stored = element.Get(d->Attribute);
        value = stored.isEmpty() ? QString() : cipher.Decipher(stored);
        return true;
    }
    case TKAVKeyForm::kfIPAccountList: value = IPAccountByteToStr(element.Get(d->Attribute)); return true;
    // The value was already emptied at the top, so the key counts as held but shows nothing.
    case TKAVKeyForm::kfWriteOnly: return true;
    case TKAVKeyForm::kfFixed: value = QString::fromLatin1(d->Attribute); return true;
    case TKAVKeyForm::kfNotStored: return false;
    }
    return false;
}
