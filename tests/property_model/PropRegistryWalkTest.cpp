// Every registered property class and every key table, walked: each published name resolves, each
// stored key names a member of its element, no owner is reached under two spellings of one key,
// and each class is paired with the key tables its documents keep it in, so a key a class hands
// over has a row there. A new class or table is covered by its declaration and its line in the
// pairing below (the walk fails until it has one).
#include "TestPropClasses.h"

#include "file_formats/IKAVPanelKeys.h"
#include "file_formats/XMLBinding.h"
#include "foundation/QeltError.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

#include <map>

namespace {

// The pairs of texts in aTexts that are equal but for letter case (one owner would receive both),
// as "A/a, B/b"; empty when there is none.
std::string SpellingClashes(const QStringList &aTexts)
{
    QStringList clashes;
    QHash<QString, QString> byFolded;
    for (const QString &text : aTexts) {
        const QString folded = text.toCaseFolded();
        const auto it = byFolded.constFind(folded);
        if (it == byFolded.constEnd())
            byFolded.insert(folded, text);
        else if (*it != text)
            clashes << QStringLiteral("%1/%2").arg(*it, text);
    }
    return clashes.join(QStringLiteral(", ")).toStdString();
}

bool StoresInElement(TKAVKeyForm aForm)
{
    return aForm != TKAVKeyForm::kfFixed && aForm != TKAVKeyForm::kfNotStored;
}

// --- Property classes and the key tables of their documents ---

// One class in one document: the tables its keys are stored through (by name in KAVKeyTables()), and
// the keys it publishes that the document does not hold (they must have no row there): those
// listed, and every key of the base OutsideBase when given (the relations of a part whose element
// keeps none).
struct TKeyPairing
{
    const char *Class;
    QStringList Tables;
    QStringList Outside;
    const char *OutsideBase = nullptr;
};

const TKeyPairing kKeyPairings[] = {
    // The addressable panel's document.
    {"TPropKAVPanel", {"Panel"}, {"DST"}},
    {"TPropPanelContact", {"Contact", "Comment"}, {}},
    {"TPropKAVZone", {"Zone"}, {"Zone", "SecZone", "Byte_Pool"}},
    {"TPropKAVNACZone", {"NACZone"}, {"SecZone"}},
    {"TPropKAVEvent", {"SystemEvent"}, {"SecZone", "User_Key_Type"}},
    {"TPropNotification", {"Event"}, {"Coder1", "Coder2", "Coder3", "Coder4"}},
    {"TPropKAVDialer", {"Dialer"}, {}},
    {"TPropKAVAccount", {"Account"}, {}},
    {"TPropKAVIPDialer", {"IPDialer"}, {}},
    {"TPropKAVIPAccount", {"IPAccount"}, {"Account_Index"}},
    {"TPropKAVOffPremiseDefaults", {"OffPremises"}, {"Zone", "SecZone"}},
    {"TPropKAVTOLCDialer", {"Modem"}, {}},
    {"TPropTCPIP", {"TCPIP"}, {}},
    {"TPropKAVComPort", {"ComPort"}, {}},
    {"TPropKAVPrinter", {"Printer"}, {}, "TPropRelation"},
    {"TPropKAVAnnunciator", {"Annunciator"}, {}, "TPropRelation"},
    {"TPropKAVCorrelation", {"Correlation"}, {}, "TPropRelation"},
    {"TPropKAVLoop", {"Loop"}, {}},
    {"TPropUserKey", {"UserKey"}, {}},
    {"TPropKAVCMSPath", {"CMSSetting"}, {}},
    {"TPropBanner", {"Banner"}, {}},
    {"TPropDetector", {"Detector"}, {}},
    {"TPropModule", {"Module"}, {}},
    // The KRO panel's document.
    {"TPropPanel", {"KRO Panel"}, {}},
    {"TPropBanner", {"KRO Banner"}, {}},
    {"TPropPanelContact", {"KRO Contact", "KRO Comment"}, {}},
    {"TPropDialer", {"KRO Dialer"}, {"Addr_AC_Fail_Delay", "Addr_Transmission_Test_Frequency"}},
    {"TPropConvPLMDialer", {"KRO PLMDialer"}, {"AC_Fail_Delay", "Daylight_Saving_Time"}},
    {"TPropDialerConfig", {"KRO AdvancedConfiguration"}, {}},
    {"TPropConvPLMDialerConfig", {"KRO PLMAdvancedConfiguration"}, {}},
    {"TPropAccount", {"KRO Account"}, {}},
    {"TPropConvPLMDialerAccount", {"KRO PLMAccount"}, {}},
    {"TPropIDCZone", {"KRO IDCZone"}, {}},
    {"TPropNACZone", {"KRO NACZone"}, {}},
    {"TPropNAC3Zone", {"KRO NACZone"}, {}},
    {"TPropSystemEvent", {"KRO SystemEvent"}, {}},
    {"TPropIDCEvent", {"KRO IDCEvent"}, {}},
    {"TPropNACEvent", {"KRO NACEvent"}, {}},
    {"TPropRestoreEvent", {"KRO Restore"}, {}},
    {"TPropPLMSystemEvent", {"KRO PLMSystemEvent"}, {}},
    {"TPropPLMIDCEvent", {"KRO PLMIDCEvent"}, {}},
    {"TPropPLMNACEvent", {"KRO PLMNACEvent"}, {}},
    {"TPropRemoteModule", {"KRO Peripherals"}, {}},
    // The PLM panel's document.
    {"TPropPLMPanel", {"PLM Panel"}, {}},
    {"TPropPLMBanner", {"PLM Banner"}, {}},
    {"TPropPanelContact", {"PLM Contact", "PLM Comment"}, {}},
    {"TPropPLMDialer", {"PLM Dialer"}, {"Daylight_Saving_Time"}},
    {"TPropPLMDialerConfig", {"PLM AdvancedConfiguration"}, {}},
    {"TPropPLMAccount", {"PLM Account"}, {}},
    {"TPropPLMIDCZone", {"PLM IDCZone"}, {}},
    {"TPropPLMNACZone", {"PLM NACZone"}, {}},
    {"TPropPLMSystemEvent", {"PLM SystemEvent"}, {}},
    {"TPropPLMIDCEvent", {"PLM IDCEvent"}, {}},
    {"TPropPLMNACEvent", {"PLM NACEvent"}, {}},
    {"TPropRemoteModule", {"PLM Peripherals"}, {}},
};

// Classes no document keeps through a key table: the project, users, status and history objects
// store themselves, the rest are bases of paired classes or the tests' own.
const char *const kKeylessClasses[] = {
    "TPropStorageItem",    "TPropProject",        "TPropRegion",        "TPropSite",
    "TPropUser",           "TPropUserProj",       "TPropUserPasswords", "TPropUserSecurityDetail",
    "TPropComPort",        "TPropHistory",        "TPropStatusPanel",   "TPropStatusSystem",
    "TPropStatusNAC",      "TPropStatusIDC",      "TPropRelation",      "TPropKAVNotifications",
    "TPropDevice",         "TPropTestBase",       "TPropTestChild",     "TPropTestForms",
    "TPropTestFormsChild", "TConvDaylightSaving",
};

// Every registered class by name (each registered once, as the walk above checks).
QHash<QString, const TPropClassInfo *> ClassesByName()
{
    QHash<QString, const TPropClassInfo *> classes;
    for (const TPropClassEntry &entry : RegisteredPropClasses())
        classes.insert(entry.Info().ClassName(), &entry.Info());
    return classes;
}

QHash<QString, TKAVKeyTable> TablesByName()
{
    QHash<QString, TKAVKeyTable> tables;
    for (const TKAVKeyTableInfo &table : KAVKeyTables())
        tables.insert(QLatin1String(table.Name), table.Keys);
    return tables;
}

// The keys a class hands its owner: one per published property, ancestors' included.
QStringList PublishedKeys(const TPropClassInfo &aInfo)
{
    QStringList keys;
    for (int i = 0; i < aInfo.Count(); ++i)
        keys << aInfo.At(i).Key();
    keys.removeDuplicates();
    return keys;
}

TEST(PropClassWalk, RegistryHoldsTheCoreAndTestClassesOnce)
{
    QSet<QString> names;
    QSet<const TPropClassInfo *> infos;
    for (const TPropClassEntry &entry : RegisteredPropClasses()) {
        try {
            const TPropClassInfo &info = entry.Info();
            EXPECT_FALSE(infos.contains(&info)) << info.ClassName().toStdString() << " registered twice";
            infos.insert(&info);
            names.insert(info.ClassName());
        } catch (const EQeltError &e) {
            ADD_FAILURE() << e.Message().toStdString();
        }
    }
    for (const char *name :
         {"TPropStorageItem", "TPropProject", "TPropRegion", "TPropSite", "TPropTestBase", "TPropTestChild"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
}

TEST(PropClassWalk, EveryPublishedNameAndKeyResolves)
{
    for (const TPropClassEntry &entry : RegisteredPropClasses()) {
        const TPropClassInfo *info = nullptr;
        try {
            info = &entry.Info();
        } catch (const EQeltError &e) {
            ADD_FAILURE() << e.Message().toStdString();
            continue;
        }
        const std::string cls = info->ClassName().toStdString();
        SCOPED_TRACE(cls);
        ASSERT_NE(info->Parent(), nullptr);
        EXPECT_TRUE(info->InheritsFrom(TPropBase::StaticPropClass()));
        // Ancestors' properties first, each in its ancestor's place.
        EXPECT_EQ(info->Names().mid(0, info->Parent()->Count()), info->Parent()->Names());

        QStringList keys;
        for (int i = 0; i < info->Count(); ++i) {
            const TPropInfo &prop = info->At(i);
            const std::string name = prop.Name().toStdString();
            EXPECT_EQ(info->Find(prop.Name()), &prop) << name;
            EXPECT_EQ(info->Find(prop.Name().toUpper()), &prop) << name;
            // The base reads a value back by the key the hooks got, so the key must name a property.
            EXPECT_FALSE(prop.Key().isEmpty()) << name;
            EXPECT_NE(info->Find(prop.Key()), nullptr) << name << " has key " << prop.Key().toStdString();
            keys << prop.Key();
        }
        EXPECT_EQ(SpellingClashes(keys), "") << "keys of one object differ only in letter case";

        if (!entry.Create)
            continue;
        const std::unique_ptr<TPropBase> obj = entry.Create();
        if (!obj) // a class that takes its dependencies in its constructor: its table is walked
            continue;
        EXPECT_EQ(&obj->PropClass(), info);
        const TPropBase &made = *obj;
        EXPECT_TRUE(typeid(made) == info->Type());
        for (const QString &name : info->Names())
            EXPECT_NO_THROW(obj->GetPropValue(name)) << name.toStdString();
    }
}

TEST(KeyTableWalk, EveryStoredKeyNamesAMemberOfItsElement)
{
    ASSERT_FALSE(KAVKeyTables().empty());
    QSet<QString> tableNames;
    for (const TKAVKeyTableInfo &table : KAVKeyTables()) {
        SCOPED_TRACE(table.Name);
        EXPECT_FALSE(tableNames.contains(QLatin1String(table.Name))) << "two tables of one name";
        tableNames.insert(QLatin1String(table.Name));
        ASSERT_NE(table.Element, nullptr);
        EXPECT_FALSE(table.Keys.empty());
        for (const TKAVKeyDef &row : table.Keys) {
            if (StoresInElement(row.Form)) {
                EXPECT_GE(table.Element->MemberIndex(row.Attribute), 0)
                    << row.Key << " -> " << table.Element->Tag << " has no member " << row.Attribute;
            }
        }
    }
    for (const char *name : {"Panel", "Banner", "Zone", "NACZone", "Event", "IPAccount", "CMSSetting", "KRO Panel",
                             "KRO PLMDialer", "PLM Dialer", "PLM SystemEvent"})
        EXPECT_TRUE(tableNames.contains(QLatin1String(name))) << name;
}

TEST(KeyTableWalk, NoElementIsReachedUnderTwoSpellingsOfOneKey)
{
    // Several tables can store into one element (the panel's own keys and its banner lines both
    // go to the root): their keys are checked together.
    std::map<const TXMLElementDef *, QStringList> keysByElement;
    for (const TKAVKeyTableInfo &table : KAVKeyTables()) {
        QStringList own;
        for (const TKAVKeyDef &row : table.Keys)
            own << QString::fromLatin1(row.Key);
        EXPECT_EQ(own.size(), QSet<QString>(own.begin(), own.end()).size()) << table.Name << " holds a key twice";
        keysByElement[table.Element] << own;
    }
    for (const auto &[element, keys] : keysByElement)
        EXPECT_EQ(SpellingClashes(keys), "") << element->Tag;
}

TEST(PropClassKeyTables, EveryClassIsPairedAndEveryTableIsUsed)
{
    const QHash<QString, const TPropClassInfo *> classes = ClassesByName();
    const QHash<QString, TKAVKeyTable> tables = TablesByName();
    QSet<QString> paired, used;
    for (const TKeyPairing &pairing : kKeyPairings) {
        EXPECT_TRUE(classes.contains(QLatin1String(pairing.Class))) << pairing.Class << " is no registered class";
        paired.insert(QLatin1String(pairing.Class));
        for (const QString &table : pairing.Tables) {
            EXPECT_TRUE(tables.contains(table)) << table.toStdString() << " is no key table";
            used.insert(table);
        }
    }
    QSet<QString> keyless;
    for (const char *name : kKeylessClasses) {
        EXPECT_TRUE(classes.contains(QLatin1String(name))) << name << " is no registered class";
        EXPECT_FALSE(paired.contains(QLatin1String(name))) << name << " is paired and listed as keyless";
        keyless.insert(QLatin1String(name));
    }
    for (const QString &name : classes.keys())
        EXPECT_TRUE(paired.contains(name) || keyless.contains(name))
            << name.toStdString() << " is paired with no key table and not listed as keyless";
    for (const QString &table : tables.keys())
        EXPECT_TRUE(used.contains(table)) << table.toStdString() << " stores no class's keys";
}

// A key a class hands over that lost its row in the document's tables would be a setting silently
// lost: the store refuses a key it does not hold. (A row spelled otherwise is a lost row too.)
TEST(PropClassKeyTables, EveryKeyAClassHandsOverHasARowInItsDocument)
{
    const QHash<QString, const TPropClassInfo *> classes = ClassesByName();
    const QHash<QString, TKAVKeyTable> tables = TablesByName();
    for (const TKeyPairing &pairing : kKeyPairings) {
        const TPropClassInfo *info = classes.value(QLatin1String(pairing.Class));
        if (!info)
            continue; // reported by the pairing check
        SCOPED_TRACE(std::string(pairing.Class) + " in " + pairing.Tables.join('+').toStdString());
        const QStringList keys = PublishedKeys(*info);
        QStringList outside = pairing.Outside;
        if (pairing.OutsideBase) {
            const TPropClassInfo *base = classes.value(QLatin1String(pairing.OutsideBase));
            ASSERT_TRUE(base && info->InheritsFrom(*base)) << pairing.OutsideBase;
            outside << PublishedKeys(*base);
        }
        for (const QString &key : keys) {
            bool hasRow = false;
            for (const QString &table : pairing.Tables) {
                hasRow = hasRow || FindKeyDef(tables.value(table), key);
            }
            if (outside.contains(key))
                EXPECT_FALSE(hasRow) << key.toStdString() << " is listed as outside the document but has a row";
            else
                EXPECT_TRUE(hasRow) << key.toStdString() << " has no row in the document's tables";
        }
        for (const QString &key : pairing.Outside)
            EXPECT_TRUE(keys.contains(key)) << key.toStdString() << " is listed but published by no property";
    }
}

} // namespace
