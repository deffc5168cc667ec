// The rules the built-in catalogue and internal-points tables keep, checked on the files start-up
// writes, read back through their bindings. Each failure names its rule.
#include "CatalogFixture.h"

#include "devices/DeviceCatalog.h"
#include "devices/DeviceTypes.h"
#include "devices/ICatalogModels.h"
#include "devices/ICatalogTypes.h"
#include "devices/IInternalPoints.h"
#include "foundation/XMLTemplatesKAV.h"

#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// The tables that start-up writes are read once into plain row structs, and a list of named rules
// then runs over those copies. TBuiltInFolder writes the files, Read loads them through their
// bindings into one Tables value, and Rules returns pairs of a name and a check. A check gives an
// empty string when its rule holds and a short detail when it does not, so the test goes on past a
// broken rule and can report several in one run. The rules only read the shared Tables value, so
// none depends on what another left behind.
struct Model
{
    // The field order must match the brace list in ReadModels. Several neighbours are plain ints,
    // so two swapped fields would still compile and only show up as failing rules.
    int ModelID, PanelModelID, SlideSwitch, Brand;
    QString Name;
    int Detector, NumberAddresses, FamilyType, HardwareType;
    QString ModelName;
    // Compares member by member. The placeholder rule and the HLB rule rely on it to notice a
    // difference in a field they do not name, so a new field joins both checks at once.
    bool operator==(const Model &) const = default;
};
struct Address
{
    // List holds the row's DevTypeListID, Dependent its DependentAddress and DefaultType its
    // DefaultDeviceTypeID.
    int ModelID, Address, List, Dependent, DefaultType;
};
struct Property
{
    // Type is a device type ID here and List a property list ID. In PropList and PropValue, Type
    // is a property type ID instead, so the two must not be compared.
    int PanelModelID, Type, List, OutputInput, TroubleType;
};
struct DevType
{
    // Key is what Get_DeviceType returns, such as devZoneAlarm, and Text is what
    // Get_UserDeviceType returns, such as Zone Alarm.
    int ID;
    QString Key, Text;
};
struct ListRow
{
    // MatchKey is either 0 or the ID of another list, the one that serves the second address once
    // this type is chosen. PanelModelID is the variant the type leads to, which can differ from
    // the list's own number: list 65 gives 67 for some types.
    int List, Type, Market, MatchKey, PanelModelID;
};
struct PropList
{
    // Set together with Type picks the group of PropValue rows on offer. Default comes from
    // Get_DefaultIndex.
    int List, Type, Set, Default;
};
struct PropValue
{
    // Type and Set name the group a value belongs to, and Index orders the values within it.
    int Type, Set, Index;
    QString Name;
    int Value;
};
struct Point
{
    int TolcID, PanelID;
};

// One vector per table, with rows in file order. Many rules check that order, so the vectors must
// not be sorted or filtered after reading.
struct Tables
{
    std::vector<Model> Models, ModelsHLB;
    std::vector<Address> Addresses;
    std::vector<Property> Properties;
    std::vector<DevType> DeviceTypes;
    std::vector<ListRow> Lists;
    std::vector<std::pair<int, QString>> PropertyTypes;
    std::vector<PropList> PropertyLists;
    std::vector<PropValue> PropertyValues;
    std::vector<Point> Points, LookupPoints;
};

// Serves both models files, since they share one binding. An empty table gives an empty vector,
// and an error thrown by the loader passes straight to the caller.
std::vector<Model> ReadModels(const QString &file)
{
    std::vector<Model> rows;
    const IXMLModels t = LoadModels(file);
    for (int i = 0; i < t->Count(); ++i) {
        const auto r = t->Model(i);
        rows.push_back({r->Get_ModelID(), r->Get_PanelModelID(), r->Get_SlideSwitch(), r->Get_Brand(),
                        r->Get_Name(), r->Get_Detector(), r->Get_NumberAddresses(), r->Get_FamilyType(),
                        r->Get_HardwareType(), r->Get_ModelName()});
    }
    return rows;
}

// Used for the internal points and for their lookup copy, so that a rule can compare the two row
// by row.
std::vector<Point> ReadPoints(const QString &file)
{
    std::vector<Point> rows;
    const IXMLInternalPoints t = LoadInternalPoints(file);
    for (int i = 0; i < t->Count(); ++i)
        rows.push_back({t->InternalPoint(i)->Get_TOLC_ID(), t->InternalPoint(i)->Get_PANEL_ID()});
    return rows;
}

// Loads the files one after another and copies the values out, so the rules work without the XML
// documents. An exception from a loader is not caught here and ends the test before a rule has
// run.
Tables Read(const TKAVFiles &f)
{
    Tables t;
    t.Models = ReadModels(f.ModelsFile());
    t.ModelsHLB = ReadModels(f.ModelsFileHLB());
    const IXMLModelAddress a = LoadModelAddress(f.ModelAddressFile());
    for (int i = 0; i < a->Count(); ++i) {
        const auto r = a->Model(i);
        // Filled by position: the order of the getters has to follow the order of the fields in
        // Address.
        t.Addresses.push_back({r->Get_ModelID(), r->Get_Address(), r->Get_DevTypeListID(),
                               r->Get_DependentAddress(), r->Get_DefaultDeviceTypeID()});
    }
    const IXMLModelProperties p = LoadModelProperties(f.ModelPropertiesFile());
    for (int i = 0; i < p->Count(); ++i) {
        const auto r = p->ModelProperty(i);
        t.Properties.push_back({r->Get_PanelModelID(), r->Get_DeviceTypeID(), r->Get_PropertyListID(),
                                r->Get_OutputInput(), r->Get_TroubleType()});
    }
    const IXMLDeviceTypes d = LoadDeviceTypes(f.DeviceTypesFile());
    for (int i = 0; i < d->Count(); ++i) {
        const auto r = d->DeviceType(i);
        t.DeviceTypes.push_back({r->Get_DeviceTypeID(), r->Get_DeviceType(), r->Get_UserDeviceType()});
    }
    const IXMLDevTypeLists l = LoadDevTypeLists(f.DevTypeListsFile());
    for (int i = 0; i < l->Count(); ++i) {
        const auto r = l->DevTypeList(i);
        t.Lists.push_back({r->Get_DevTypeListID(), r->Get_DeviceTypeID(), r->Get_Market(), r->Get_MatchKeyID(),
                           r->Get_PanelModelID()});
    }
    const IXMLPropertyTypes pt = LoadPropertyTypes(f.PropertyTypesFile());
    for (int i = 0; i < pt->Count(); ++i)
        t.PropertyTypes.push_back({pt->PropertyType(i)->Get_PropertyTypeID(), pt->PropertyType(i)->Get_Name()});
    const IXMLPropertyLists pl = LoadPropertyLists(f.PropertyListsFile());
    for (int i = 0; i < pl->Count(); ++i) {
        const auto r = pl->PropertyList(i);
        t.PropertyLists.push_back(
            {r->Get_PropertyListID(), r->Get_PropertyTypeID(), r->Get_PropertySetID(), r->Get_DefaultIndex()});
    }
    const IXMLPropertyValues pv = LoadPropertyValues(f.PropertyValuesFile());
    for (int i = 0; i < pv->Count(); ++i) {
        const auto r = pv->PropertyValue(i);
        t.PropertyValues.push_back(
            {r->Get_PropertyTypeID(), r->Get_PropertySetID(), r->Get_Index(), r->Get_Name(), r->Get_Value()});
    }
    t.Points = ReadPoints(f.InternalPointsFile());
    t.LookupPoints = ReadPoints(f.InternalPoints_LookupFile());
    return t;
}

// Works on the vectors in Tables as well as on a local result such as Catalogue's. The count is
// cast to int so that it can be passed to Counted beside a plain number.
template <class C, class P>
int Count(const C &rows, P pred)
{
    return int(std::count_if(rows.begin(), rows.end(), pred));
}

// Turns a condition into the result form of a rule: empty for kept, the detail for broken. The
// detail must therefore not be empty, or the failure would go unseen.
QString Expect(bool ok, const QString &detail)
{
    return ok ? QString() : detail;
}
// Like Expect, for counts, with both numbers in the detail. Counted("rows", 83, 84) gives "rows:
// 83, expected 84", and 84 against 84 gives an empty string.
QString Counted(const QString &what, int got, int want)
{
    return got == want ? QString() : QStringLiteral("%1: %2, expected %3").arg(what).arg(got).arg(want);
}
// The first failure of several checks.
QString All(std::initializer_list<QString> checks)
{
    // The checks were already evaluated when the list was built, so an earlier failure does not
    // shield a later one. A check that could read through a null pointer needs its own test inside
    // its argument, as the one for model 7 has.
    for (const QString &c : checks)
        if (!c.isEmpty())
            return c;
    return {};
}

// A plain linear search, enough for the handful of numbers written out at the call.
bool In(int v, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), v) != set.end();
}

// Returns the first row with this PanelModelID, or null if there is none. The pointer leads into
// t.Models and is good only as long as that vector lives unchanged. PanelModelID is strictly
// ascending by its own rule, so the first match is the only one.
const Model *ModelOf(const Tables &t, int pm)
{
    for (const Model &m : t.Models)
        if (m.PanelModelID == pm)
            return &m;
    return nullptr;
}

// The catalogue models: real rows (not the placeholder, not brand 0) that are their model's first variant.
std::vector<Model> Catalogue(const Tables &t)
{
    std::vector<Model> c;
    // The last condition drops second and third variants: 73 has ModelID 73 and stays, while 74
    // also has ModelID 73 and is left out.
    for (const Model &m : t.Models)
        if (m.PanelModelID != 0 && m.Brand != 0 && m.ModelID == m.PanelModelID)
            c.push_back(m);
    return c;
}

// Groups the rows by list ID, keeping file order within a list. The map is built anew at each call
// and returned by value, so a reference into it must not outlive the expression unless the map is
// kept in a variable. Rules use at() on it, which throws for a missing list, and the test turns
// that into a failure of the rule.
std::map<int, std::vector<ListRow>> ListsById(const Tables &t)
{
    std::map<int, std::vector<ListRow>> lists;
    for (const ListRow &r : t.Lists)
        lists[r.List].push_back(r);
    return lists;
}

// Lists that serve the second address of a model. Six are 1000 plus the model's number, as 1022
// for model 22, while model 41 has two, 1041 and 2041, and the type chosen for its first address
// decides between them.
const std::set<int> SecondAddressLists{1022, 1023, 1024, 1041, 1042, 1065, 1068, 2041};

using Rule = std::pair<const char *, std::function<QString(const Tables &)>>;

// Built on the first call and kept for later ones. The name of a pair is printed when its check
// fails, so it states the rule in full, numbers included, and has to be changed together with the
// check.
const std::vector<Rule> &Rules()
{
    static const std::vector<Rule> rules{
        // ---- tblModels ----
        {"tblModels: 84 rows, the placeholder first",
         [](const Tables &t) {
             // FamilyType and HardwareType are taken from the row under test, which leaves these
             // two out of the comparison. The other eight fields must match exactly.
             const Model placeholder{0,
                                     0,
                                     0,
                                     4,
                                     "Illegal Model",
                                     0,
                                     0,
                                     t.Models[0].FamilyType,
                                     t.Models[0].HardwareType,
                                     "ILLEGAL_MODEL"};
             return All({Counted("rows", int(t.Models.size()), 84), Expect(t.Models[0] == placeholder, "row 0")});
         }},
        {"tblModels: PanelModelID ascending from 0 to 92",
         [](const Tables &t) {
             // Starts at 1 because a row is compared with the one before it. Equal neighbours fail
             // too, so this also proves that no PanelModelID occurs twice. With 84 rows between 0
             // and 92, nine numbers are unused.
             for (std::size_t i = 1; i < t.Models.size(); ++i)
                 if (t.Models[i].PanelModelID <= t.Models[i - 1].PanelModelID)
                     return QStringLiteral("row %1").arg(i);
             return Expect(t.Models.back().PanelModelID == 92, "last is not 92");
         }},
        {"tblModels: brands 33 x 1, 48 x 2, 2 x 0, the placeholder alone 4",
         [](const Tables &t) {
             // The four counts add up to 84, the number of rows, so a row with some other brand
             // would leave one of them short.
             return All({Counted("brand 1", Count(t.Models, [](auto &m) { return m.Brand == 1; }), 33),
                         Counted("brand 2", Count(t.Models, [](auto &m) { return m.Brand == 2; }), 48),
                         Counted("brand 0", Count(t.Models, [](auto &m) { return m.Brand == 0; }), 2),
                         Counted("brand 4", Count(t.Models, [](auto &m) { return m.Brand == 4; }), 1)});
         }},
        {"tblModels: names and brands follow TDeviceModel",
         [](const Tables &t) {
             // The prefix is dropped from the enumerator's name to give the row's Name.
             static const QRegularExpression family(QStringLiteral("^(KOVA_|KOVB_|QYX_)"));
             // Names made only of a family, an M and two digits, such as QYX_M12. Only these may
             // carry brand 0 in place of their family's brand.
             static const QRegularExpression unnamed(QStringLiteral("^(KOVA|QYX)_M\\d\\d$"));
             for (const Model &m : t.Models) {
                 // The placeholder has brand 4 and a ModelName of its own, so the naming scheme
                 // does not apply to it.
                 if (m.PanelModelID == 0)
                     continue;
                 // The order of these steps matters, because name.remove(family) below changes
                 // name in place. ModelName and brand need the prefix, so they are taken first. An
                 // enumerator QYX_M12 would give ModelName QYX_M12_MODEL, brand 1 and Name M12.
                 QString name = EnumName(TDeviceModel(m.PanelModelID));
                 const QString modelName = name + QStringLiteral("_MODEL");
                 const int brand = name.startsWith(QStringLiteral("QYX_")) ? 1 : 2;
                 if (m.ModelName != modelName || m.Name != name.remove(family))
                     return QStringLiteral("names of %1").arg(m.PanelModelID);
                 // chopped(6) takes the six characters of _MODEL off again, which gives back the
                 // full name that the line above has shortened.
                 if (m.Brand != brand && !(m.Brand == 0 && unnamed.match(modelName.chopped(6)).hasMatch()))
                     return QStringLiteral("brand of %1").arg(m.PanelModelID);
             }
             return QString();
         }},
        {"tblModels: 22 detectors; the named detectors and modules",
         [](const Tables &t) {
             // Fifteen of the 22 detectors are checked by number and the other seven only through
             // the total. A missing row is reported like a wrong one, since the null test comes
             // first.
             for (int pm : {1, 2, 3, 8, 49, 50, 51, 80, 82, 83, 84, 88, 89, 90, 91})
                 if (!ModelOf(t, pm) || ModelOf(t, pm)->Detector != 1)
                     return QStringLiteral("detector %1").arg(pm);
             for (int pm : {29, 30, 41, 43, 57, 58, 73, 74, 75, 76, 77, 78, 79, 81, 85, 86, 92})
                 if (!ModelOf(t, pm) || ModelOf(t, pm)->Detector != 0)
                     return QStringLiteral("module %1").arg(pm);
             return All({Counted("detectors", Count(t.Models, [](auto &m) { return m.Detector == 1; }), 22),
                         Counted("not 0 or 1", Count(t.Models, [](auto &m) { return m.Detector > 1; }), 0)});
         }},
        {"tblModels: NumberAddresses 56 x 1, 22 x 2, 4 x 16 (76, 77, 85, 86), 1 x 6 (43), 1 x 0",
         [](const Tables &t) {
             // Counts the rows with a given number of addresses. The five totals below add up to
             // 84, so together they account for the whole table.
             auto n = [&](int a) { return Count(t.Models, [a](auto &m) { return m.NumberAddresses == a; }); };
             for (int pm : {22, 23, 24, 41, 42, 65, 67, 68, 73, 74, 78, 79})
                 if (ModelOf(t, pm)->NumberAddresses != 2)
                     return QStringLiteral("model %1 not two addresses").arg(pm);
             for (int pm : {76, 77, 85, 86})
                 if (ModelOf(t, pm)->NumberAddresses != 16)
                     return QStringLiteral("model %1 not 16 addresses").arg(pm);
             return All({Counted("1", n(1), 56), Counted("2", n(2), 22), Counted("16", n(16), 4),
                         Counted("6", n(6), 1), Counted("0", n(0), 1),
                         Expect(ModelOf(t, 43)->NumberAddresses == 6, "43")});
         }},
        {"tblModels: variants: 3 models x 3, 6 x 2, first variant's PanelModelID = ModelID, slide switches",
         [](const Tables &t) {
             // Rows keep their file order within a group. As PanelModelID ascends through the
             // file, the front row is the variant with the lowest number, and that number must be
             // the ModelID.
             std::map<int, std::vector<Model>> groups;
             for (const Model &m : t.Models)
                 groups[m.ModelID].push_back(m);
             int threes = 0, twos = 0, sharing = 0;
             for (const auto &[id, rows] : groups) {
                 if (rows.front().PanelModelID != id)
                     return QStringLiteral("model %1 without its first variant first").arg(id);
                 std::vector<int> slides;
                 for (const Model &m : rows) {
                     slides.push_back(m.SlideSwitch);
                     // Variants of one model may differ in name and slide switch, but not in being
                     // a detector or in how many addresses they take.
                     if (m.Detector != rows[0].Detector || m.NumberAddresses != rows[0].NumberAddresses)
                         return QStringLiteral("variant %1 unlike its model").arg(m.PanelModelID);
                 }
                 // Positions are compared in row order. A single variant has position 0, two have
                 // 0 and 1 or else 1 and 2, and three have 0, 1 and 2.
                 const bool ok = rows.size() == 1 ? slides == std::vector<int>{0}
                                 : rows.size() == 2
                                     ? (slides == std::vector<int>{0, 1} || slides == std::vector<int>{1, 2})
                                     : slides == std::vector<int>{0, 1, 2};
                 if (!ok || rows.size() > 3)
                     return QStringLiteral("slide switches of model %1").arg(id);
                 threes += rows.size() == 3;
                 twos += rows.size() == 2;
                 // Counts the rows beyond the first of a model. Three models of three and six of
                 // two give 3 x 2 + 6 x 1 = 12, which leaves 84 - 12 = 72 distinct models.
                 sharing += int(rows.size()) - 1;
             }
             return All({Counted("three variants", threes, 3), Counted("two variants", twos, 6),
                         Counted("rows sharing a model", sharing, 12)});
         }},
        {"tblModels: variant pairs 73/74, 76/77, 78/79, 85/86, 65/67",
         [](const Tables &t) {
             // The first entry is written as std::pair so that the type of the list can be
             // deduced, and the others convert to it. The count of exactly 2 also rules out a
             // third variant. The partner of 65 is 67, not 66.
             for (auto [first, second] : {std::pair{73, 74}, {76, 77}, {78, 79}, {85, 86}, {65, 67}})
                 if (ModelOf(t, second)->ModelID != first || ModelOf(t, first)->ModelID != first
                     || Count(t.Models, [first](auto &m) { return m.ModelID == first; }) != 2)
                     return QStringLiteral("%1/%2").arg(first).arg(second);
             return QString();
         }},
        {"tblModels: FamilyType 10-63 (one row 17), HardwareType 0-255, model 7 of brand 2",
         [](const Tables &t) {
             // Ranges are tested by counting the rows outside them, so the detail shows how many
             // rows are wrong.
             return All(
                 {Counted("FamilyType outside 10-63",
                          Count(t.Models, [](auto &m) { return m.FamilyType < 10 || m.FamilyType > 63; }), 0),
                  Counted("FamilyType 17", Count(t.Models, [](auto &m) { return m.FamilyType == 17; }), 1),
                  Counted("HardwareType outside 0-255",
                          Count(t.Models, [](auto &m) { return m.HardwareType < 0 || m.HardwareType > 255; }), 0),
                  Expect(ModelOf(t, 7) && ModelOf(t, 7)->Brand == 2, "model 7")});
         }},
        // ---- tblModelsHLB ----
        {"tblModelsHLB: 63 rows, those of tblModels less 21 in the same order, no 6- or 16-address row",
         [](const Tables &t) {
             // j walks through tblModels once and only moves forward. A row that stands too early
             // in tblModels, or is not there, runs j to the end and is reported as out of order.
             std::size_t j = 0;
             for (const Model &h : t.ModelsHLB) {
                 while (j < t.Models.size() && t.Models[j].PanelModelID != h.PanelModelID)
                     ++j;
                 if (j == t.Models.size())
                     return QStringLiteral("row %1 out of order").arg(h.PanelModelID);
             }
             // These are the models with 6 or 16 addresses in tblModels.
             for (int pm : {43, 76, 77, 85, 86})
                 if (Count(t.ModelsHLB, [pm](auto &m) { return m.PanelModelID == pm; }) != 0)
                     return QStringLiteral("model %1 kept").arg(pm);
             return Counted("rows", int(t.ModelsHLB.size()), 63);
         }},
        {"tblModelsHLB: 4 detector rows with another Name and ModelName, 1 module row with another HardwareType",
         [](const Tables &t) {
             int renamed = 0, rehardwared = 0;
             // Takes a copy, because the permitted differences are set back to the tblModels
             // values one by one. Whatever still differs at the end is a difference the rule does
             // not allow.
             for (Model h : t.ModelsHLB) {
                 const Model &m = *ModelOf(t, h.PanelModelID);
                 if (h.Name != m.Name || h.ModelName != m.ModelName) {
                     // A renamed row must have both names changed and be a detector. One changed
                     // name alone is a failure.
                     if (h.Name == m.Name || h.ModelName == m.ModelName || m.Detector != 1)
                         return QStringLiteral("row %1").arg(h.PanelModelID);
                     ++renamed;
                     h.Name = m.Name;
                     h.ModelName = m.ModelName;
                 }
                 if (h.HardwareType != m.HardwareType) {
                     // Another HardwareType is accepted for modules only, and the total below
                     // limits it to one row.
                     if (m.Detector != 0)
                         return QStringLiteral("row %1").arg(h.PanelModelID);
                     ++rehardwared;
                     h.HardwareType = m.HardwareType;
                 }
                 // With the allowed fields made equal, this compares the remaining ones, such as
                 // FamilyType and SlideSwitch.
                 if (!(h == m))
                     return QStringLiteral("row %1 differs elsewhere").arg(h.PanelModelID);
             }
             return All({Counted("renamed", renamed, 4), Counted("other HardwareType", rehardwared, 1)});
         }},
        // ---- tblModelAddress ----
        {"tblModelAddress: 155 rows: addresses 1..NumberAddresses of the catalogue models and of 74, 77, 79, 86",
         [](const Tables &t) {
             // The expected pairs are built in the order of tblModels and compared as vectors, so
             // order counts as well as content. The catalogue models give 51 x 1 + 15 x 2 + 2 x 16
             // + 6 = 119 rows, and 74, 77, 79 and 86 add 2 + 16 + 2 + 16 = 36, which makes 155.
             std::vector<std::pair<int, int>> want, got;
             for (const Model &m : t.Models)
                 if ((m.PanelModelID != 0 && m.Brand != 0 && m.ModelID == m.PanelModelID)
                     || In(m.PanelModelID, {74, 77, 79, 86}))
                     for (int a = 1; a <= m.NumberAddresses; ++a)
                         want.push_back({m.PanelModelID, a});
             for (const Address &a : t.Addresses)
                 got.push_back({a.ModelID, a.Address});
             return All({Counted("rows", int(got.size()), 155), Expect(got == want, "rows differ")});
         }},
        {"tblModelAddress: 69 catalogue models: 51 x 1, 15 x 2, 2 x 16, 1 x 6 addresses",
         [](const Tables &t) {
             // The 84 rows less the 12 further variants, the placeholder and the two rows of brand
             // 0 leave 69. The four totals below add up to the same number.
             const auto c = Catalogue(t);
             auto n = [&](int a) { return Count(c, [a](auto &m) { return m.NumberAddresses == a; }); };
             return All({Counted("catalogue models", int(c.size()), 69), Counted("1", n(1), 51),
                         Counted("2", n(2), 15), Counted("16", n(16), 2), Counted("6", n(6), 1)});
         }},
        {"tblModelAddress: DependentAddress 0 but model 41 (address 1: 2, address 2: 1)",
         [](const Tables &t) {
             for (const Address &a : t.Addresses) {
                 // The two addresses of model 41 point at each other: address 1 expects 2 and
                 // address 2 expects 1. Rows of other models expect 0.
                 const int want = a.ModelID != 41 ? 0 : a.Address == 1 ? 2 : 1;
                 if (a.Dependent != want)
                     return QStringLiteral("%1 address %2").arg(a.ModelID).arg(a.Address);
             }
             return QString();
         }},
        {"tblModelAddress: address 2 of 22, 23, 24, 42, 65, 68 names 10nn; model 43 names 4301-4304",
         [](const Tables &t) {
             // A set, because the six addresses of model 43 share four lists. Only which lists
             // occur is checked, not which address uses which.
             std::set<int> lists43;
             for (const Address &a : t.Addresses) {
                 // The list number follows from the model: address 2 of model 22 must name 1022.
                 if (a.Address == 2 && In(a.ModelID, {22, 23, 24, 42, 65, 68}) && a.List != 1000 + a.ModelID)
                     return QStringLiteral("model %1").arg(a.ModelID);
                 if (a.ModelID == 43)
                     lists43.insert(a.List);
             }
             return Expect(lists43 == std::set<int>{4301, 4302, 4303, 4304}, "model 43");
         }},
        {"tblModelAddress: each address names a list that offers its default type",
         [](const Tables &t) {
             const auto lists = ListsById(t);
             for (const Address &a : t.Addresses) {
                 int list = a.List;
                 // The list of a dependent second address is not fixed, so it is looked up through
                 // the first address. The row for that address's default type carries the list in
                 // MatchKey: were the type 4 in list 41, the second address would be checked
                 // against 1041. If no row matches, the list named by the address itself stays in
                 // use.
                 if (a.Dependent == 1) { // the list the default type of address 1 leads to
                     for (const Address &first : t.Addresses)
                         if (first.ModelID == a.ModelID && first.Address == 1)
                             for (const ListRow &r : lists.at(first.List))
                                 if (r.Type == first.DefaultType)
                                     list = r.MatchKey;
                 }
                 // The list must exist before at() is called on it, and the default type must
                 // stand in it exactly once.
                 if (!lists.contains(list)
                     || Count(lists.at(list), [&](auto &r) { return r.Type == a.DefaultType; }) != 1)
                     return QStringLiteral("%1 address %2").arg(a.ModelID).arg(a.Address);
             }
             return QString();
         }},
        // ---- tblModelProperties ----
        {"tblModelProperties: 491 rows for 78 panel models of tblModels",
         [](const Tables &t) {
             // Collects the distinct models while checking that each has a row in tblModels. The
             // 491 rows belong to 78 of them.
             std::set<int> models;
             for (const Property &p : t.Properties) {
                 models.insert(p.PanelModelID);
                 if (!ModelOf(t, p.PanelModelID))
                     return QStringLiteral("model %1").arg(p.PanelModelID);
             }
             return All(
                 {Counted("rows", int(t.Properties.size()), 491), Counted("models", int(models.size()), 78)});
         }},
        {"tblModelProperties: OutputInput 368 x 1, 123 x 0; TroubleType 29 everywhere",
         [](const Tables &t) {
             // 368 and 123 add up to 491, so the two counts cover the table and leave no room for
             // a third value.
             return All({Counted("inputs", Count(t.Properties, [](auto &p) { return p.OutputInput == 1; }), 368),
                         Counted("outputs", Count(t.Properties, [](auto &p) { return p.OutputInput == 0; }), 123),
                         Counted("TroubleType not 29",
                                 Count(t.Properties, [](auto &p) { return p.TroubleType != 29; }), 0)});
         }},
        {"tblModelProperties: PropertyListID 7 in 361 rows, the rest 1, 2, 3, 5, 6, 8, 9, 10, 12, 13",
         [](const Tables &t) {
             // Comparing the whole set fails both when a new list turns up and when one of the ten
             // is no longer used.
             std::set<int> others;
             for (const Property &p : t.Properties)
                 if (p.List != 7)
                     others.insert(p.List);
             return All({Counted("list 7", Count(t.Properties, [](auto &p) { return p.List == 7; }), 361),
                         Expect(others == std::set<int>{1, 2, 3, 5, 6, 8, 9, 10, 12, 13}, "other lists")});
         }},
        {"tblModelProperties: a row for every (PanelModelID, DeviceTypeID) of the type lists",
         [](const Tables &t) {
             // Goes one way only: a type offered by a list needs a property row, but a property
             // row may exist for a type that no list offers. The variant is taken from the list
             // row, so a type that leads to 67 needs a row for 67, not for 65.
             std::set<std::pair<int, int>> pairs;
             for (const Property &p : t.Properties)
                 pairs.insert({p.PanelModelID, p.Type});
             for (const ListRow &r : t.Lists)
                 if (!pairs.contains({r.PanelModelID, r.Type}))
                     return QStringLiteral("(%1, %2)").arg(r.PanelModelID).arg(r.Type);
             return QString();
         }},
        {"tblModelProperties: models 2 and 51 with types 103 and 104; model 51 on lists 9-12",
         [](const Tables &t) {
             // Exactly one row is asked for, so a duplicate fails just as a missing row does.
             for (int pm : {2, 51})
                 for (int type : {103, 104})
                     if (Count(t.Properties, [&](auto &p) { return p.PanelModelID == pm && p.Type == type; }) != 1)
                         return QStringLiteral("(%1, %2)").arg(pm).arg(type);
             return Counted("model 51 rows on other lists",
                            Count(t.Properties,
                                  [](auto &p) { return p.PanelModelID == 51 && (p.List < 9 || p.List > 12); }),
                            0);
         }},
        // ---- tblDeviceTypes ----
        {"tblDeviceTypes: 149 rows: the 147 device types in order, then 147 and 255, with their keys",
         [](const Tables &t) {
             if (t.DeviceTypes.size() != std::size_t(EnumCount<TDeviceTypes>()) + 2)
                 return Counted("rows", int(t.DeviceTypes.size()), 149);
             // Position and ID agree for these rows, which is why the checks below can use an ID
             // as an index.
             for (int i = 0; i < EnumCount<TDeviceTypes>(); ++i)
                 if (t.DeviceTypes[i].ID != i || !t.DeviceTypes[i].Key.startsWith(QStringLiteral("dev")))
                     return QStringLiteral("row %1").arg(i);
             // The number in the key runs 87 behind the ID, so row 91 is devOutputFutureUse4 and
             // row 101 is devOutputFutureUse14. These types have no text of their own and repeat
             // the key.
             for (int i = 91; i <= 101; ++i)
                 if (t.DeviceTypes[i].Key != QStringLiteral("devOutputFutureUse%1").arg(i - 87)
                     || t.DeviceTypes[i].Text != t.DeviceTypes[i].Key)
                     return QStringLiteral("row %1").arg(i);
             const auto &d = t.DeviceTypes;
             // Position 148 holds ID 255, the one row where the two differ. Strings are compared
             // exactly, and the key of row 79 includes its asterisk and trailing space.
             return All(
                 {Expect(d[147].ID == 147 && d[147].Key == "MAX_DEVICE_TYPES" && d[147].Text == "MAX_DEVICE_TYPES",
                         "147"),
                  Expect(d[148].ID == 255 && d[148].Key == "devInvalidDevice" && d[148].Text == "Invalid Device",
                         "255"),
                  Expect(d[79].Key == "devPanelEventSupervisory* ", "79"),
                  Expect(d[88].Key == "devOutputVM35AutoSyncOutputSilence", "88"),
                  Expect(d[89].Key == "devOutputVM35AutoSyncOutputNonSilence", "89"),
                  Expect(d[62].Key == "devPrinterNoneQELT" && d[90].Key == "devVQBUnsupervised", "62, 90"),
                  Expect(d[0].Key == "devZoneAlarm" && d[0].Text == "Zone Alarm", "0"),
                  Expect(d[6].Key == "devInputSmokeVerified" && d[40].Key == "devOutputRelaySilenceNC", "6, 40"),
                  Expect(d[39].Text == "Relay Silence" && d[102].Text == "Heat + Smoke Alarm", "39, 102")});
         }},
        // ---- tblDeviceTypeLists ----
        {"tblDeviceTypeLists: 496 rows in 80 lists, the first (1, 4, 3, 0, 1)",
         [](const Tables &t) {
             // The five numbers are list, type, market, match key and panel model, in the order of
             // ListRow.
             const ListRow &f = t.Lists.front();
             return All(
                 {Counted("rows", int(t.Lists.size()), 496), Counted("lists", int(ListsById(t).size()), 80),
                  Expect(f.List == 1 && f.Type == 4 && f.Market == 3 && f.MatchKey == 0 && f.PanelModelID == 1,
                         "first row")});
         }},
        {"tblDeviceTypeLists: 68 lists in 1-92, 4301-4304 and the eight second-address lists",
         [](const Tables &t) {
             // 68 low lists, the four of model 43 and the eight second-address lists make up the
             // 80 of the rule above.
             int low = 0;
             std::set<int> rest;
             for (const auto &[id, rows] : ListsById(t))
                 (id >= 1 && id <= 92) ? void(++low) : void(rest.insert(id));
             // A copy, since the shared set is const and the four lists of model 43 have to be
             // added.
             std::set<int> want = SecondAddressLists;
             want.insert({4301, 4302, 4303, 4304});
             return All({Counted("lists in 1-92", low, 68), Expect(rest == want, "other lists")});
         }},
        {"tblDeviceTypeLists: a list's rows stand together, a type once per list",
         [](const Tables &t) {
             // closed holds the lists whose run of rows has ended. For rows of lists 1, 1, 2, 1
             // the third row closes list 1, and the fourth is then reported because its list is
             // already closed.
             std::set<int> closed;
             std::set<std::pair<int, int>> seen;
             for (std::size_t i = 0; i < t.Lists.size(); ++i) {
                 const ListRow &r = t.Lists[i];
                 if (i > 0 && t.Lists[i - 1].List != r.List && !closed.insert(t.Lists[i - 1].List).second)
                     return QStringLiteral("list %1").arg(t.Lists[i - 1].List);
                 // The insert into seen is part of the test: it fails when the same type was met
                 // before in this list.
                 if (closed.contains(r.List) || !seen.insert({r.List, r.Type}).second)
                     return QStringLiteral("list %1 type %2").arg(r.List).arg(r.Type);
             }
             return QString();
         }},
        {"tblDeviceTypeLists: Market 466 x 3, 30 x 1 (types 11, 16, 33, 104); type 16 at 3 only in lists 48, 51",
         [](const Tables &t) {
             // 466 and 30 add up to the 496 rows. The last two checks work together: no type 16 at
             // Market 3 outside lists 48 and 51, and two such rows in all. As a type occurs once
             // per list, that means one in each.
             return All({Counted("Market 3", Count(t.Lists, [](auto &r) { return r.Market == 3; }), 466),
                         Counted("Market 1", Count(t.Lists, [](auto &r) { return r.Market == 1; }), 30),
                         Counted("Market 1 of other types",
                                 Count(t.Lists,
                                       [](auto &r) {
                                           return r.Market == 1 && !In(r.Type, {11, 16, 33, 104});
                                       }),
                                 0),
                         Counted("type 16 at 3 elsewhere",
                                 Count(t.Lists,
                                       [](auto &r) {
                                           return r.Type == 16 && r.Market == 3 && !In(r.List, {48, 51});
                                       }),
                                 0),
                         Counted("type 16 at 3 in 48 and 51",
                                 Count(t.Lists, [](auto &r) { return r.Type == 16 && r.Market == 3; }), 2)});
         }},
        {"tblDeviceTypeLists: MatchKeyID 0 in 394 rows, else a second-address list",
         [](const Tables &t) {
             // The other 102 rows must point at one of the eight second-address lists, so a key
             // naming an ordinary list fails.
             return All({Counted("MatchKeyID 0", Count(t.Lists, [](auto &r) { return r.MatchKey == 0; }), 394),
                         Counted("other keys",
                                 Count(t.Lists,
                                       [](auto &r) {
                                           return r.MatchKey != 0 && !SecondAddressLists.contains(r.MatchKey);
                                       }),
                                 0)});
         }},
        {"tblDeviceTypeLists: list 65 gives 67 for types 10, 11, 15-21, 80, else 65",
         [](const Tables &t) {
             // The map is kept in a variable because the loop refers to a vector inside it.
             // Looping over ListsById(t).at(65) directly could leave that reference without its
             // map.
             const auto lists = ListsById(t);
             for (const ListRow &r : lists.at(65)) {
                 // The choice of type selects the variant: type 10 must give 67, while type 4
                 // would have to give 65.
                 const bool to67 = In(r.Type, {10, 11, 15, 16, 17, 18, 19, 20, 21, 80});
                 if (r.PanelModelID != (to67 ? 67 : 65))
                     return QStringLiteral("type %1").arg(r.Type);
             }
             return QString();
         }},
        {"tblDeviceTypeLists: list 41 has 10 rows or more; type 4 leads to 1041, type 23 to 2041",
         [](const Tables &t) {
             // Copies the rows, since the map they come from is gone at the end of this statement.
             const auto l41 = ListsById(t).at(41);
             // Gives the match key of a type in list 41, or -1 when the list does not offer it. No
             // expected key is -1, so a missing type fails the check.
             auto key = [&](int type) {
                 for (const ListRow &r : l41)
                     if (r.Type == type)
                         return r.MatchKey;
                 return -1;
             };
             return All({Expect(l41.size() >= 10, "rows"), Expect(key(4) == 1041, "type 4"),
                         Expect(key(23) == 2041, "type 23")});
         }},
        {"tblDeviceTypeLists: 1041 and 2041 only through MatchKeyID, the other second-address lists also from an address",
         [](const Tables &t) {
             // The lists that addresses name directly, without going through a match key.
             std::set<int> named;
             for (const Address &a : t.Addresses)
                 named.insert(a.List);
             // Compares two yes-or-no answers. List 1042 must be named by an address and 1041 must
             // not, and either one the other way round is reported.
             for (int list : SecondAddressLists)
                 if (named.contains(list) != !In(list, {1041, 2041}))
                     return QStringLiteral("list %1").arg(list);
             return QString();
         }},
        {"tblDeviceTypeLists: list 73 gives 74 for a type",
         [](const Tables &t) {
             // One such row is enough. A missing list 73 throws from at() and fails the rule as
             // well.
             return Expect(Count(ListsById(t).at(73), [](auto &r) { return r.PanelModelID == 74; }) > 0, "none");
         }},
        {"tblDeviceTypeLists: lists 2, 51, 82, 90 hold a verified-smoke type (6, 142-146)",
         [](const Tables &t) {
             // The map is a temporary, but it lasts until the whole condition has been evaluated,
             // so Count can read from it.
             for (int list : {2, 51, 82, 90})
                 if (Count(ListsById(t).at(list),
                           [](auto &r) {
                               return In(r.Type, {6, 142, 143, 144, 145, 146});
                           })
                     == 0)
                     return QStringLiteral("list %1").arg(list);
             return QString();
         }},
        {"tblDeviceTypeLists: every type is a device type 0-146",
         [](const Tables &t) {
             // The upper limit shuts out 147 and 255, which have rows in tblDeviceTypes but may
             // not be offered by a list.
             return Counted("other types", Count(t.Lists, [](auto &r) { return r.Type < 0 || r.Type > 146; }), 0);
         }},
        // ---- tblPropertyTypes, tblPropertyLists, tblPropertyValues ----
        {"tblPropertyTypes: the nine settings in order",
         [](const Tables &t) {
             // Compared as a vector, so the numbers, the spelling and the order must all agree.
             // AltOperation is written without a space, unlike the other Alt names.
             const std::vector<std::pair<int, QString>> want{{1, "Sensitivity"},  {2, "Alt Sensitivity"},
                                                             {3, "Pre Alarm"},    {4, "Alt Pre Alarm"},
                                                             {5, "Verification"}, {6, "Alt Verification"},
                                                             {7, "Base"},         {8, "Operation"},
                                                             {9, "AltOperation"}};
             return Expect(t.PropertyTypes == want, "rows differ");
         }},
        {"tblPropertyLists: 89 rows; lists 1-6, 13 settings 1-7, 7-8 settings 5-6, 9-12 settings 1-9, in order",
         [](const Tables &t) {
             // Lists 1-6 and 13 give 7 x 7 = 49 rows, lists 7 and 8 give 2 x 2 = 4, and lists 9-12
             // give 4 x 9 = 36, together 89.
             std::vector<std::pair<int, int>> want, got;
             for (int list = 1; list <= 13; ++list) {
                 // Picks the first and last setting of a list, both included: list 7 gives 5 and
                 // 6, list 10 gives 1 to 9 and list 13 gives 1 to 7.
                 const auto [from, to] = list == 7 || list == 8    ? std::pair{5, 6}
                                         : list >= 9 && list <= 12 ? std::pair{1, 9}
                                                                   : std::pair{1, 7};
                 for (int setting = from; setting <= to; ++setting)
                     want.push_back({list, setting});
             }
             for (const PropList &r : t.PropertyLists)
                 got.push_back({r.List, r.Type});
             return All({Counted("rows", int(got.size()), 89), Expect(got == want, "rows differ")});
         }},
        {"tblPropertyLists: list 1 as quoted",
         [](const Tables &t) {
             // The columns are setting, set and default index. List 1 comes first in the file, so
             // its seven settings are the first seven rows.
             const int want[7][3] = {{1, 1, 4}, {2, 1, 4}, {3, 2, 0}, {4, 2, 0}, {5, 1, 1}, {6, 1, 1}, {7, 1, 0}};
             for (int i = 0; i < 7; ++i) {
                 const PropList &r = t.PropertyLists[std::size_t(i)];
                 if (r.List != 1 || r.Type != want[i][0] || r.Set != want[i][1] || r.Default != want[i][2])
                     return QStringLiteral("row %1").arg(i);
             }
             return QString();
         }},
        {"tblPropertyLists: setting 8 names sets (8, 1) and (8, 2), which do not exist; every other set exists",
         [](const Tables &t) {
             // sets collects the groups that have values, and named8 the groups that setting 8
             // refers to.
             std::set<std::pair<int, int>> sets, named8;
             for (const PropValue &v : t.PropertyValues)
                 sets.insert({v.Type, v.Set});
             for (const PropList &r : t.PropertyLists) {
                 // Setting 8 is kept apart because its sets have no values. Code that looks up the
                 // values of a setting must therefore cope with finding none here, and the last
                 // check fails if such values are ever added.
                 if (r.Type == 8)
                     named8.insert({r.Type, r.Set});
                 else if (!sets.contains({r.Type, r.Set}))
                     return QStringLiteral("list %1 set (%2, %3)").arg(r.List).arg(r.Type).arg(r.Set);
             }
             return All({Expect(named8 == std::set<std::pair<int, int>>{{8, 1}, {8, 2}}, "setting 8"),
                         Expect(!sets.contains({8, 1}) && !sets.contains({8, 2}), "values of setting 8")});
         }},
        {"tblPropertyValues: 49 rows in 19 sets, each in Index order; set (3, 1) offers no index 8",
         [](const Tables &t) {
             // Lists the sets in the order their runs begin. A set split into two runs would
             // appear twice and no longer match the expected list.
             std::vector<std::pair<int, int>> order;
             for (std::size_t i = 0; i < t.PropertyValues.size(); ++i) {
                 const PropValue &v = t.PropertyValues[i];
                 if (order.empty() || order.back() != std::pair{v.Type, v.Set})
                     order.push_back({v.Type, v.Set});
                 else if (t.PropertyValues[i - 1].Index >= v.Index)
                     return QStringLiteral("set (%1, %2)").arg(v.Type).arg(v.Set);
             }
             const std::vector<std::pair<int, int>> want{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1},
                                                         {3, 2}, {4, 1}, {4, 2}, {5, 1}, {5, 2}, {6, 1}, {6, 2},
                                                         {7, 1}, {7, 2}, {7, 3}, {9, 1}, {9, 2}};
             return All({Counted("rows", int(t.PropertyValues.size()), 49), Expect(order == want, "sets"),
                         Counted("(3, 1, 8)",
                                 Count(t.PropertyValues,
                                       [](auto &v) { return v.Type == 3 && v.Set == 1 && v.Index == 8; }),
                                 0)});
         }},
        // ---- InternalPoints ----
        {"InternalPoints: 141 points in 13 categories, PANEL_ID 0-140 in file order, both copies alike",
         [](const Tables &t) {
             // The category is the TOLC_ID without its last three digits, so 3001 falls in
             // category 3.
             std::set<int> categories;
             for (std::size_t i = 0; i < t.Points.size(); ++i) {
                 categories.insert(t.Points[i].TolcID / 1000);
                 // PANEL_ID must equal the row's position, which fixes the order and rules out
                 // gaps and duplicates.
                 if (t.Points[i].PanelID != int(i))
                     return QStringLiteral("point %1").arg(i);
             }
             // The sizes are compared first, and the loop does not start if they differ, so the
             // shorter vector is not read past its end.
             bool same = t.Points.size() == t.LookupPoints.size();
             for (std::size_t i = 0; same && i < t.Points.size(); ++i)
                 same = t.Points[i].TolcID == t.LookupPoints[i].TolcID
                        && t.Points[i].PanelID == t.LookupPoints[i].PanelID;
             return All({Counted("points", int(t.Points.size()), 141),
                         Counted("categories", int(categories.size()), 13),
                         Expect(same, "the lookup copy differs")});
         }},
        {"InternalPoints: the TOLC_IDs are the IDs of the built-in system events",
         [](const Tables &t) {
             std::set<int> points, events;
             for (const Point &p : t.Points)
                 points.insert(p.TolcID);
             for (const TKAVSystemEventDef &e : KAVBuiltInSystemEvents())
                 events.insert(e.ID);
             // A set drops repeated values, so comparing its size with the number of points shows
             // that no TOLC_ID is used twice.
             return Expect(points == events && points.size() == t.Points.size(), "sets differ");
         }},
    };
    return rules;
}

// Runs the whole list of rules on one set of written files, then loads the same files into the
// catalogue itself.
TEST(CatalogRulesTest, WrittenTablesKeepEveryRule)
{
    TBuiltInFolder folder;
    // Stops here if writing failed, since the reads below would only add errors that follow from
    // it.
    ASSERT_TRUE(folder.Written);
    const Tables t = Read(folder.Files);
    for (const auto &[name, check] : Rules()) {
        QString detail;
        // A check can throw, for instance from at() on a missing list. Catching it inside the loop
        // charges the failure to that rule and lets the remaining ones run.
        try {
            detail = check(t);
        } catch (const std::exception &e) {
            detail = QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(detail.isEmpty()) << "rule \"" << name << "\" fails: " << detail.toStdString();
    }
    // No two rows of any table give one index key: the catalogue indexes all eight without a refusal.
    TDeviceCatalog catalog(folder.Files);
    // Initialised twice on the same object, first with false and then with true, the HLB case. The
    // second call meets a catalogue that has already been loaded once.
    EXPECT_NO_THROW(catalog.Initialize(false)) << "rule \"no two rows give one index key\" fails";
    EXPECT_NO_THROW(catalog.Initialize(true)) << "rule \"no two rows give one index key\" fails (HLB)";
}

// Start-up writes all eleven catalogue and internal-point files.
TEST(CatalogRulesTest, StartUpWritesTheElevenFiles)
{
    TBuiltInFolder folder;
    const TKAVFiles &f = folder.Files;
    // A missing file has size 0 in QFileInfo, so this one comparison covers both a file that was
    // not written and one that was left empty.
    for (const QString &file :
         {f.ModelsFile(), f.ModelsFileHLB(), f.ModelAddressFile(), f.ModelPropertiesFile(), f.DeviceTypesFile(),
          f.DevTypeListsFile(), f.PropertyTypesFile(), f.PropertyListsFile(), f.PropertyValuesFile(),
          f.InternalPointsFile(), f.InternalPoints_LookupFile()})
        EXPECT_TRUE(QFileInfo(file).size() > 0) << file.toStdString();
}

} // namespace
