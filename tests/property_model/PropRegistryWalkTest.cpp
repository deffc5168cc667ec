// Every registered property class and every key table, walked: each published name resolves, each
// stored key names a member of its element, and no owner is reached under two spellings of one
// key. A new class or table is covered here by its declaration alone.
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

} // namespace
