// The device catalogue over the built-in files and small broken variants of them: keys, walks,
// lookups by edition and marketplace, and Initialize failing whole.
#include "CatalogFixture.h"

#include "devices/DeviceCatalog.h"
#include "devices/DeviceTypes.h"
#include "foundation/QELTGlobal.h"

#include <QDir>

#include <vector>

namespace {

const QByteArray Decl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";

class DeviceCatalogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.Written);
        Catalog.Initialize(false);
    }

    // Initialize fails with message and leaves the built-in tables in place.
    void ExpectFailsWhole(const QString &message)
    {
        try {
            Catalog.Initialize(false);
            ADD_FAILURE() << "Initialize did not fail; expected " << message.toStdString();
        } catch (const EQeltError &e) {
            EXPECT_TRUE(e.Message().contains(message)) << e.Message().toStdString();
        }
        EXPECT_EQ(Catalog.ModelRows().size(), 84u);
        EXPECT_EQ(Catalog.DevTypeList(41).size(), 16u);
        qint32 list = 0;
        EXPECT_TRUE(Catalog.GetModelAddressDevTypeListID(41, 2, list));
    }

    TBuiltInFolder Folder;
    TDeviceCatalog Catalog{Folder.Files};
};

std::vector<qint32> Types(const std::vector<IXMLDevTypeList> &rows)
{
    std::vector<qint32> types;
    for (const auto &r : rows)
        types.push_back(r->Get_DeviceTypeID());
    return types;
}

// Joined keys: model 41 address 2 is "412", panel model 1 with type 15 is "115"; list 41 runs past
// nine rows ("419", then "4110" ...) and all its rows are found.
TEST_F(DeviceCatalogTest, JoinedKeysAndLongLists)
{
    IModelAddress::IXMLModel address;
    ASSERT_TRUE(Catalog.GetModelAddress(41, 2, address));
    EXPECT_EQ(address->Get_DependentAddress(), 1);
    IXMLModelProperty property;
    ASSERT_TRUE(Catalog.GetModelProperty(1, 15, property));
    EXPECT_EQ(property->Get_PanelModelID(), 1);
    EXPECT_EQ(property->Get_DeviceTypeID(), 15);

    std::vector<qint32> inFile;
    for (const auto &r : Catalog.DevTypeListRows())
        if (r->Get_DevTypeListID() == 41)
            inFile.push_back(r->Get_DeviceTypeID());
    EXPECT_GE(inFile.size(), 10u);
    EXPECT_EQ(Types(Catalog.DevTypeList(41)), inFile);
    EXPECT_TRUE(Catalog.DevTypeList(10).empty()); // no such list
    EXPECT_EQ(Catalog.OfferedDeviceTypes(41), inFile);
}

// Brands by edition: brand 1 in KAV_QYX and KAV_WRT, brand 2 in the others; 4 everywhere, 0 nowhere.
TEST_F(DeviceCatalogTest, BrandsByEdition)
{
    const struct
    {
        TChannel Channel;
        qint32 Brand;
    } editions[] = {{KAV_QYX, 1}, {KAV_WRT, 1}, {KAV_NRV, 2}, {KAV_DRL, 2}, {ZMB, 2}};
    for (const auto &e : editions) {
        Catalog.SetChannel(e.Channel);
        EXPECT_EQ(Catalog.Brand(), e.Brand);
        EXPECT_TRUE(Catalog.IsOfEdition(BrandEveryEdition));
        EXPECT_FALSE(Catalog.IsOfEdition(0));
        EXPECT_EQ(Catalog.IsOfEdition(1), e.Brand == 1);
        qint32 model = 0, hardware = 0;
        // Model 7 is of brand 2, variant 74 of brand 1 (catalogue model 73), 72 of brand 0.
        EXPECT_EQ(Catalog.GetModelIDOfPanelModel(7, model), e.Brand == 2);
        EXPECT_EQ(model, e.Brand == 2 ? 7 : -1);
        EXPECT_EQ(Catalog.GetModelIDOfPanelModel(74, model), e.Brand == 1);
        EXPECT_EQ(model, e.Brand == 1 ? 73 : -1);
        EXPECT_FALSE(Catalog.GetModelIDOfPanelModel(72, model));
        EXPECT_FALSE(Catalog.GetHardwareTypeOfPanelModel(72, hardware));
        EXPECT_FALSE(Catalog.GetModelIDOfPanelModel(10, model)); // not in the table
    }
}

// List 1's settings with their choices and defaults.
TEST_F(DeviceCatalogTest, PropertyListOneSettings)
{
    const struct
    {
        qint32 Type;
        const char *Property;
        qint32 Set;
        qint32 Default;
        std::vector<QString> Choices;
    } want[] = {
        {1, "Sensitivity", 1, 4, {"Most", "More", "Normal", "Less", "Least"}},
        {2, "Alt_Sensitivity", 1, 4, {"Most", "More", "Normal", "Less", "Least"}},
        {3, "Pre_Alarm", 2, 0, {"N/A"}},
        {4, "Alt_Pre_Alarm", 2, 0, {"N/A"}},
        {5, "Verification", 1, 1, {"No", "Yes"}},
        {6, "Alt_Verification", 1, 1, {"No", "Yes"}},
        {7, "Base", 1, 0, {"Standard", "Relay", "Isolator", "Sounder"}},
    };
    const std::vector<IXMLPropertyList> rows = Catalog.PropertyList(1);
    ASSERT_EQ(rows.size(), std::size(want));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(want[i].Property);
        EXPECT_EQ(rows[i]->Get_PropertyTypeID(), want[i].Type);
        EXPECT_EQ(rows[i]->Get_PropertySetID(), want[i].Set);
        EXPECT_EQ(rows[i]->Get_DefaultIndex(), want[i].Default);
        QString property;
        ASSERT_TRUE(Catalog.GetPropertyName(want[i].Type, property));
        EXPECT_EQ(property, QString::fromLatin1(want[i].Property));
        std::vector<QString> choices;
        for (const auto &v : Catalog.PropertyValueSet(want[i].Type, want[i].Set))
            choices.push_back(v->Get_Name());
        EXPECT_EQ(choices, want[i].Choices);
    }
    // Pre-alarm never offers index 8 (85 %); setting 8's sets do not exist.
    for (const auto &v : Catalog.PropertyValueSet(3, 1))
        EXPECT_NE(v->Get_Index(), 8);
    EXPECT_EQ(Catalog.PropertyValueSet(3, 1).size(), 9u);
    EXPECT_TRUE(Catalog.PropertyValueSet(8, 1).empty());
    QString name;
    EXPECT_FALSE(Catalog.GetPropertyTypeName(10, name));
}

// Match keys of model 41's first address; the panel model of a type in a list, by marketplace.
TEST_F(DeviceCatalogTest, MatchKeysAndPanelModelsOfTypes)
{
    qint32 key = 0;
    EXPECT_TRUE(Catalog.GetMatchKey(41, dtSmoke, key));
    EXPECT_EQ(key, 1041);
    EXPECT_TRUE(Catalog.GetMatchKey(41, dt2Wire_Alarm, key));
    EXPECT_EQ(key, 2041);
    key = 77;
    EXPECT_FALSE(Catalog.GetMatchKey(41, dtRelay_Silence_NC, key)); // not in list 41
    EXPECT_FALSE(Catalog.GetMatchKey(10, dtSmoke, key));            // no such model
    EXPECT_EQ(key, 77);
    qint32 defaultType = 0;
    EXPECT_TRUE(Catalog.GetDefaultDeviceTypeID(41, 2, defaultType));
    EXPECT_EQ(Types(Catalog.DevTypeList(1041)).front(), defaultType);

    const struct
    {
        qint32 List, Type;
        TCountry Market;
        bool Found;
        qint32 PanelModel;
    } cases[] = {
        {73, dtRelay_Non_Silenceable, US, true, 74}, // the DZQ module turns into its variant
        {73, dtSupervised_Output, US, true, 73},
        {73, dtSmoke, US, false, -1},
        {65, dtSupervisory_Latching, US, true, 67},
        {65, dtPull_Station, US, true, 65},
        {1, dtSupervisory_Non_Latching, US, true, 1},       // Market 1: US only ...
        {1, dtSupervisory_Non_Latching, Canada, false, -1}, // ... so the caller falls back
        {1, dtSupervisory_Non_Latching, International, false, -1},
        {48, dtSupervisory_Non_Latching, Canada, true, 48}, // Market 3 in list 48
        {1, dtSmoke, Canada, true, 1},
    };
    for (const auto &c : cases) {
        Catalog.SetMarketPlace(c.Market);
        qint32 panelModel = 0;
        EXPECT_EQ(Catalog.GetDevTypeListPanelModelID(c.List, c.Type, panelModel), c.Found)
            << c.List << " " << c.Type;
        EXPECT_EQ(panelModel, c.PanelModel) << c.List << " " << c.Type;
    }
    // The marketplace does not restrict what a list offers.
    Catalog.SetMarketPlace(Canada);
    const std::vector<qint32> offered = Catalog.OfferedDeviceTypes(1);
    EXPECT_NE(std::find(offered.begin(), offered.end(), dtSupervisory_Non_Latching), offered.end());

    // The device record's lookup ignores the market.
    qint32 recordModel = 0;
    EXPECT_TRUE(Catalog.GetRecordModelNumber(1, dtSupervisory_Non_Latching, recordModel));
    EXPECT_EQ(recordModel, 1);
    EXPECT_TRUE(Catalog.GetRecordModelNumber(78, dtRelay_Non_Silenceable, recordModel));
    EXPECT_EQ(recordModel, 79);
    EXPECT_FALSE(Catalog.GetRecordModelNumber(1078, dtRelay_Non_Silenceable, recordModel));
}

TEST_F(DeviceCatalogTest, InputOutputAndValidity)
{
    EXPECT_TRUE(Catalog.IsDeviceAnInput(1, dtSmoke));
    EXPECT_FALSE(Catalog.IsDeviceAnOutput(1, dtSmoke));
    EXPECT_TRUE(Catalog.IsDeviceAnOutput(15, dtRelay_Non_Silenceable));
    EXPECT_FALSE(Catalog.IsDeviceAnInput(15, dtRelay_Non_Silenceable));
    EXPECT_TRUE(Catalog.IsValidDeviceType(15, dtRelay_Non_Silenceable));
    // (11, 5) joins to "115", the key of (1, 15): neither an output nor a valid type.
    EXPECT_FALSE(Catalog.IsValidDeviceType(11, dtSmoke_Heat));
    EXPECT_FALSE(Catalog.IsDeviceAnOutput(11, dtSmoke_Heat));
    EXPECT_FALSE(Catalog.IsDeviceAnInput(11, dtSmoke_Heat));
    // The keyed lookups take the row as found under the key, as the set-up has always done.
    qint32 list = 0, ownList = 0;
    EXPECT_TRUE(Catalog.GetPropertyListID(11, dtSmoke_Heat, list));
    EXPECT_TRUE(Catalog.GetPropertyListID(1, dtSupervisory_Latching, ownList));
    EXPECT_EQ(list, ownList);
    EXPECT_FALSE(Catalog.GetPropertyListID(11, dtSmoke, list));
    EXPECT_EQ(list, -1);

    EXPECT_EQ(Catalog.GetModelNumAddress(43), 6);
    EXPECT_EQ(Catalog.GetModelNumAddress(77), 16);
    EXPECT_EQ(Catalog.GetModelNumAddress(72), 1); // brand 0: no brand test
    EXPECT_EQ(Catalog.GetModelNumAddress(10), 1); // not in the table
    EXPECT_EQ(Catalog.GetModelNumAddress(500), 1);
}

// The alternative models table: chosen by the flag.
TEST_F(DeviceCatalogTest, AlternativeSensors)
{
    IModels::IXMLModel model;
    Catalog.Initialize(true);
    EXPECT_EQ(Catalog.ModelRows().size(), 63u);
    ASSERT_TRUE(Catalog.GetModel(1, model));
    EXPECT_EQ(model->Get_Name(), QStringLiteral("VH11"));
    EXPECT_FALSE(Catalog.GetModel(43, model));
    EXPECT_EQ(Catalog.GetModelNumAddress(43), 1);

    Catalog.Initialize(false);
    EXPECT_EQ(Catalog.ModelRows().size(), 84u);
    Catalog.Initialize(true);
    EXPECT_EQ(Catalog.ModelRows().size(), 63u);
}

// Repeated keys refuse the index build; the tables held before stay.
TEST_F(DeviceCatalogTest, DuplicateKeysFailWhole)
{
    const struct
    {
        QString File;
        QByteArray Content;
    } cases[] = {
        // model 11 at address 2 and model 1 at address 12 both give "112"
        {Folder.Files.ModelAddressFile(),
         Decl
             + "<ModelAddress><Model ModelID=\"11\" Address=\"2\" DevTypeListID=\"11\" DependentAddress=\"0\" "
               "DefaultDeviceTypeID=\"12\" /><Model ModelID=\"1\" Address=\"12\" DevTypeListID=\"1\" "
               "DependentAddress=\"0\" DefaultDeviceTypeID=\"4\" /></ModelAddress>"},
        // model 12 at address 3 and model 1 at address 23 both give "123"
        {Folder.Files.ModelAddressFile(),
         Decl
             + "<ModelAddress><Model ModelID=\"12\" Address=\"3\" DevTypeListID=\"12\" DependentAddress=\"0\" "
               "DefaultDeviceTypeID=\"12\" /><Model ModelID=\"1\" Address=\"23\" DevTypeListID=\"1\" "
               "DependentAddress=\"0\" DefaultDeviceTypeID=\"4\" /></ModelAddress>"},
        // list 1's eleventh row and list 11's first row both give "111"
        {Folder.Files.DevTypeListsFile(),
         [] {
             QByteArray rows;
             for (int type = 0; type < 11; ++type)
                 rows += QByteArray("<DevTypeList DevTypeListID=\"1\" DeviceTypeID=\"") + QByteArray::number(type)
                         + "\" Market=\"3\" MatchKeyID=\"0\" PanelModelID=\"1\" />";
             rows +=
                 "<DevTypeList DevTypeListID=\"11\" DeviceTypeID=\"12\" Market=\"3\" MatchKeyID=\"0\" PanelModelID=\"11\" />";
             return Decl + "<DevTypeLists>" + rows + "</DevTypeLists>";
         }()},
        // the rows of a list that do not stand together
        {Folder.Files.PropertyListsFile(),
         Decl
             + "<PropertyLists><PropertyList PropertyListID=\"1\" PropertyTypeID=\"1\" PropertySetID=\"1\" DefaultIndex=\"0\" />"
               "<PropertyList PropertyListID=\"2\" PropertyTypeID=\"1\" PropertySetID=\"1\" DefaultIndex=\"0\" />"
               "<PropertyList PropertyListID=\"1\" PropertyTypeID=\"2\" PropertySetID=\"1\" DefaultIndex=\"0\" /></PropertyLists>"},
        // two models rows of one panel model
        {Folder.Files.ModelsFile(),
         Decl
             + "<Models><Model ModelID=\"1\" PanelModelID=\"1\" SlideSwitch=\"0\" Brand=\"2\" Name=\"A\" "
               "Detector=\"1\" NumberAddresses=\"1\" FamilyType=\"11\" HardwareType=\"1\" ModelName=\"A\" />"
               "<Model ModelID=\"2\" PanelModelID=\"1\" SlideSwitch=\"0\" Brand=\"2\" Name=\"B\" Detector=\"1\" "
               "NumberAddresses=\"1\" FamilyType=\"11\" HardwareType=\"1\" ModelName=\"B\" /></Models>"},
    };
    for (const auto &c : cases) {
        const QByteArray original = TBuiltInFolder::Read(c.File);
        TBuiltInFolder::Put(c.File, c.Content);
        ExpectFailsWhole(QString::fromLatin1(SDuplicatesNotAllowed));
        TBuiltInFolder::Put(c.File, original);
    }
    Catalog.Initialize(false);
}

// A missing or ill-formed table, a foreign root, or an integer that is empty or not decimal anywhere
// in a row stops Initialize; the tables held before stay.
TEST_F(DeviceCatalogTest, BadTablesFailWhole)
{
    const QString properties = Folder.Files.ModelPropertiesFile();
    const QByteArray good = TBuiltInFolder::Read(properties);
    const struct
    {
        QByteArray Content;
        const char *Message;
    } cases[] = {
        {good.left(good.size() / 2), "is not well-formed XML"},
        {Decl + "<Models />", "Interface not supported"},
        {QByteArray(good).replace("ModTimer=\"0\"", "ModTimer=\"x\""), "into type (Integer)"},
        {QByteArray(good).replace("ActiveType=\"1\"", "ActiveType=\"\""), "(Null) into type (Integer)"},
        {QByteArray(good).replace("Personality=\"5\"", "Personality=\"5.0\""), "into type (Integer)"},
    };
    for (const auto &c : cases) {
        TBuiltInFolder::Put(properties, c.Content);
        ExpectFailsWhole(QString::fromLatin1(c.Message));
    }
    ASSERT_TRUE(QFile::remove(properties));
    ExpectFailsWhole(QStringLiteral("tblModelProperties.XML"));
    TBuiltInFolder::Put(properties, good);
    EXPECT_NO_THROW(Catalog.Initialize(false));

    // A catalogue that never loaded answers nothing and fails nothing.
    TDeviceCatalog empty(Folder.Files);
    EXPECT_FALSE(empty.IsLoaded());
    qint32 value = 0;
    EXPECT_FALSE(empty.GetModelAddressDevTypeListID(1, 1, value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(empty.DevTypeList(1).empty());
    EXPECT_EQ(empty.GetModelNumAddress(43), 1);
}

// A walk stops at the first row of another list, type or set, not only at a missing key: list 1 of
// ten rows does not run into list 11 ("111" is list 11's first row).
TEST_F(DeviceCatalogTest, WalksStopAtTheirOwnRows)
{
    QByteArray rows;
    for (int type = 0; type < 10; ++type)
        rows += QByteArray("<DevTypeList DevTypeListID=\"1\" DeviceTypeID=\"") + QByteArray::number(type)
                + "\" Market=\"3\" MatchKeyID=\"0\" PanelModelID=\"1\" />";
    for (int type = 20; type < 23; ++type)
        rows += QByteArray("<DevTypeList DevTypeListID=\"11\" DeviceTypeID=\"") + QByteArray::number(type)
                + "\" Market=\"3\" MatchKeyID=\"0\" PanelModelID=\"11\" />";
    TBuiltInFolder::Put(Folder.Files.DevTypeListsFile(), Decl + "<DevTypeLists>" + rows + "</DevTypeLists>");
    // Sets (1, 11) and (11, 1) share their joined text "111" and so one run of ordinals.
    TBuiltInFolder::Put(
        Folder.Files.PropertyValuesFile(),
        Decl
            + "<PropertyValues>"
              "<PropertyValue PropertyTypeID=\"1\" PropertySetID=\"11\" Index=\"0\" Name=\"A\" Value=\"0\" />"
              "<PropertyValue PropertyTypeID=\"11\" PropertySetID=\"1\" Index=\"1\" Name=\"B\" Value=\"0\" />"
              "</PropertyValues>");
    Catalog.Initialize(false);
    EXPECT_EQ(Types(Catalog.DevTypeList(1)), (std::vector<qint32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Types(Catalog.DevTypeList(11)), (std::vector<qint32>{20, 21, 22}));
    qint32 panelModel = 0;
    EXPECT_FALSE(Catalog.GetDevTypeListPanelModelID(1, 20, panelModel));
    ASSERT_EQ(Catalog.PropertyValueSet(1, 11).size(), 1u);
    EXPECT_EQ(Catalog.PropertyValueSet(1, 11)[0]->Get_Name(), QStringLiteral("A"));
    EXPECT_TRUE(Catalog.PropertyValueSet(11, 1).empty()); // its row is "1112", the run's second
}

// The pairing of dual-address devices reads the models file the file-naming object names, not a file
// of that name in the current folder, and not the alternative table.
TEST_F(DeviceCatalogTest, DualAddressModelsFromTheProgramFolder)
{
    QTemporaryDir elsewhere;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    TBuiltInFolder::Put(QStringLiteral("tblModels.XML"), Decl + "<Models />");
    QSet<qint32> dual;
    EXPECT_NO_THROW(dual = LoadDualAddressModels(Folder.Files));
    QDir::setCurrent(previous);
    for (qint32 model : {22, 23, 24, 31, 41, 42, 43, 59, 65, 73, 76, 78, 85})
        EXPECT_TRUE(dual.contains(model)) << model;
    for (qint32 model : {1, 7, 67, 74, 77})
        EXPECT_FALSE(dual.contains(model)) << model;

    TBuiltInFolder::Put(Folder.Files.ModelsFile(), "<Models");
    EXPECT_THROW(LoadDualAddressModels(Folder.Files), EQeltError);
}

} // namespace
