// The default-device builder over the built-in reference files: the default devices by edition, the
// drop-downs and property lists a device is set up with, the DZQ variants, the marketplace fallback,
// linked modules, and Initialize failing whole.
#include "CatalogFixture.h"

#include "devices/DefaultDevicesComponent.h"
#include "devices/DeviceComponent.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"


#include <QObject>

#include <memory>
#include <set>

namespace {

class DefaultDevicesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Folder.Written); }

    // The builder of an edition, loaded.
    TDefaultDevices &Load(TChannel channel, bool hlb = false)
    {
        Builder.SetChannel(channel);
        Builder.Initialize(hlb);
        return Builder;
    }

    // The values of an enumerated property the device offers (not hidden), in ordinal order.
    static QStringList Offered(TPropDevice &d, const QString &property)
    {
        QStringList shown;
        for (const QString &value : d.FindProp(property)->Enum()->Names())
            if (!d.IsEnumHidden(property, value))
                shown << value;
        return shown;
    }
    static QStringList TypeNames(const std::vector<qint32> &types)
    {
        QStringList names;
        for (qint32 t : types)
            names << EnumName(TDeviceTypes(t));
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return EnumInfo<TDeviceTypes>().Ordinal(a) < EnumInfo<TDeviceTypes>().Ordinal(b);
        });
        return names;
    }

    TBuiltInFolder Folder;
    TDefaultDevices Builder{Folder.Files};
};

// Every models row of the edition past the placeholder gets one default device of its kind, built
// from the row; brand 0 and the other brand get none.
TEST_F(DefaultDevicesTest, DefaultDevicesByEdition)
{
    const struct
    {
        TChannel Channel;
        std::set<qint32> Brands;
    } editions[] = {{KAV_QYX, {1, 4}}, {KAV_WRT, {1, 4}}, {KAV_NRV, {2, 4}}, {KAV_DRL, {2, 4}}};
    for (const auto &e : editions) {
        SCOPED_TRACE(EnumName(e.Channel).toStdString());
        Load(e.Channel);
        const auto &rows = Builder.Catalog().ModelRows();
        EXPECT_EQ(Builder.GetDefaultDevice(ILLEGAL), nullptr); // the placeholder, brand 4
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const auto &row = rows[i];
            const TDeviceModel model = TDeviceModel(row->Get_PanelModelID());
            TPropDevice *d = Builder.GetDefaultDevice(model);
            SCOPED_TRACE(EnumName(model).toStdString());
            if (!e.Brands.count(row->Get_Brand())) {
                EXPECT_EQ(d, nullptr);
                continue;
            }
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->IsDetector(), row->Get_Detector() == 1);
            EXPECT_EQ(Builder.GetDefaultDetector(model) != nullptr, row->Get_Detector() == 1);
            EXPECT_EQ(Builder.GetDefaultModule(model) != nullptr, row->Get_Detector() == 0);
            EXPECT_EQ(d->GetModelID(), row->Get_ModelID());
            EXPECT_EQ(d->GetNumberAddresses(), row->Get_NumberAddresses());
            EXPECT_EQ(d->GetFamily_Type(), row->Get_FamilyType());
            qint32 type = -1;
            ASSERT_TRUE(Builder.GetDefaultDeviceTypeID(row->Get_ModelID(), 1, type));
            EXPECT_EQ(d->GetDevice_Type(), TDeviceTypes(type));
            EXPECT_EQ(d->GetOperation(), d->GetDevice_Type());
            qint32 list = -1;
            ASSERT_TRUE(Builder.Catalog().GetModelAddressDevTypeListID(row->Get_ModelID(), 1, list));
            EXPECT_EQ(d->GetDevTypeListID(), list);
            EXPECT_FALSE(d->IsHidden("Device_Address"));
            EXPECT_TRUE(d->IsDisable("Device_Address"));
        }
    }
    // Model 7 is of brand 2; 72 and 87 are of brand 0.
    EXPECT_EQ(Load(KAV_QYX).GetDefaultDevice(KOVA_M07), nullptr);
    EXPECT_EQ(Builder.GetDefaultDevice(QYX_M72), nullptr);
    ASSERT_NE(Load(KAV_NRV).GetDefaultDevice(KOVA_M07), nullptr);
    EXPECT_EQ(Builder.GetDefaultDevice(KOVA_M07)->GetModel(), KOVA_M07);
    EXPECT_EQ(Builder.GetDefaultDevice(KOVA_M87), nullptr);
    EXPECT_EQ(Builder.GetDefaultModule(KOVA_M41)->GetDependentAddress(), 2);
    EXPECT_EQ(Builder.GetDefaultModule(KOVA_M41)->GetHardware_Type(), 248);
}

// The Model drop-down offers the models of the device's kind and edition under their catalogue
// names; the type drop-downs the types of the address's list, under the device-types table's texts.
TEST_F(DefaultDevicesTest, DropDownsOfferTheEditionsModelsAndTheListsTypes)
{
    TPropDevice &vq11 = *Load(KAV_NRV).GetDefaultDevice(KOVA_VQ11);
    QStringList detectors;
    const auto &rows = Builder.Catalog().ModelRows();
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i]->Get_Detector() == 1 && (rows[i]->Get_Brand() == 2 || rows[i]->Get_Brand() == 4))
            detectors << EnumName(TDeviceModel(rows[i]->Get_PanelModelID()));
    EXPECT_EQ(Offered(vq11, "Model"), detectors);
    EXPECT_TRUE(detectors.contains("KOVB_VQ31"));
    EXPECT_TRUE(vq11.IsEnumHidden("Model", "QYX_VQ22_ALM")); // a detector of the other brand
    EXPECT_TRUE(vq11.IsEnumHidden("Model", "KOVA_M07"));     // a module
    EXPECT_EQ(vq11.DisplayValue("Model", "KOVA_VQ11"), "VQ11");
    EXPECT_TRUE(Offered(*Builder.GetDefaultDevice(KOVA_M07), "Model").contains("KOVA_M07"));
    EXPECT_FALSE(Offered(*Builder.GetDefaultDevice(KOVA_M07), "Model").contains("KOVA_M87")); // brand 0

    const QStringList list1 = TypeNames(Builder.Catalog().OfferedDeviceTypes(1));
    EXPECT_EQ(Offered(vq11, "Device_Type"), list1);
    EXPECT_EQ(vq11.DisplayValue("Device_Type", "dtDuct_Supervisory_Non_Latching"),
              "Duct Supervisory Non-Latching");
    EXPECT_EQ(vq11.DisplayValue("Operation", "dtRealy_Silence"), "Relay Silence");
    // The two rows past the enumeration give no text.
    EXPECT_EQ(vq11.ValueDisplayList().Find(u"Device_Type-MAX_DEVICE_TYPES"), nullptr);
    for (const auto &entry : vq11.ValueDisplayList().Entries())
        EXPECT_NE(entry.Value, "Invalid Device");
}

// List 1 on a detector: every setting with its choices and default; pre-alarm never offers 85 %.
TEST_F(DefaultDevicesTest, PropertyListOneSettings)
{
    auto &d = *Load(KAV_NRV).GetDefaultDetector(KOVA_VQ11);
    qint32 list = -1;
    ASSERT_TRUE(Builder.Catalog().GetPropertyListID(d.GetPanelModelID(), d.GetDevice_Type(), list));
    ASSERT_EQ(list, 1);
    const struct
    {
        const char *Property;
        QStringList Offered;
        QStringList Texts;
        const char *Value;
    } want[] = {
        {"Sensitivity",
         {"sgMost", "sgMore", "sgNormal", "sgLess", "sgLeast"},
         {"Most", "More", "Normal", "Less", "Least"},
         "sgLeast"},
        {"Alt_Sensitivity",
         {"sgMost", "sgMore", "sgNormal", "sgLess", "sgLeast"},
         {"Most", "More", "Normal", "Less", "Least"},
         "sgLeast"},
        {"Pre_Alarm", {"paNone"}, {"N/A"}, "paNone"},
        {"Alt_Pre_Alarm", {"paNone"}, {"N/A"}, "paNone"},
        {"Verification", {"No", "Yes"}, {"No", "Yes"}, "Yes"},
        {"Alt_Verification", {"No", "Yes"}, {"No", "Yes"}, "Yes"},
        {"Base",
         {"Standard", "Relay", "Isolator", "Sounder"},
         {"Standard", "Relay", "Isolator", "Sounder"},
         "Standard"},
    };
    for (const auto &w : want) {
        SCOPED_TRACE(w.Property);
        EXPECT_FALSE(d.IsHidden(w.Property));
        EXPECT_EQ(Offered(d, w.Property), w.Offered);
        QStringList texts;
        for (const QString &v : w.Offered)
            texts << *d.ValueDisplayList().Find(QString(w.Property) + "-" + v);
        EXPECT_EQ(texts, w.Texts);
        EXPECT_EQ(d.GetPropValue(QString::fromLatin1(w.Property)), w.Value);
    }
    // The codes of the row (1, 4).
    EXPECT_TRUE(d.GetIsInput());
    EXPECT_EQ(d.GetPersonality(), 5);
    EXPECT_EQ(d.GetInput_Type(), 5);
    EXPECT_EQ(d.GetTrouble_Type(), 29);
    EXPECT_EQ(d.GetAlt_Personality(), 5);
    EXPECT_TRUE(d.IsHidden("Follow_Option")); // not in the list: hidden with everything else

    // A list with set 1 of pre-alarm (list 2): nine choices, never pa85.
    d.SetDevice_Type(dtDuct_Alarm); // (1, 9) uses list 2
    Builder.SetProperties(d, true);
    EXPECT_EQ(Offered(d, "Pre_Alarm").size(), 9);
    EXPECT_TRUE(d.IsEnumHidden("Pre_Alarm", "pa85"));
    EXPECT_EQ(d.GetSensitivity(), sgNormal);
    // Without defaults the settings keep their values.
    d.SetSensitivity(sgMost);
    Builder.SetProperties(d, false);
    EXPECT_EQ(d.GetSensitivity(), sgMost);
}

// Lists 9 to 12 (model 51) show Operation with every value hidden, since setting 8 names sets the
// values table lacks; with defaults alone they set it to dtZone_Alarm. The full set-up then gives
// Operation the device's type. Kept so: the panel relies on it.
TEST_F(DefaultDevicesTest, OperationOfListsNineToTwelve)
{
    TPropDevice &d = *Load(KAV_QYX).GetDefaultDevice(QYX_VQ23);
    EXPECT_EQ(d.GetDevice_Type(), dtSmoke);
    EXPECT_FALSE(d.IsHidden("Operation"));
    EXPECT_FALSE(d.IsHidden("AltOperation"));
    EXPECT_TRUE(Offered(d, "Operation").isEmpty());
    EXPECT_FALSE(Offered(d, "Device_Type").isEmpty());
    EXPECT_EQ(d.GetOperation(), dtSmoke);
    Builder.SetProperties(d, true);
    EXPECT_EQ(d.GetOperation(), dtZone_Alarm);
    EXPECT_TRUE(Offered(d, "Operation").isEmpty());
    EXPECT_EQ(d.GetAltOperation(), No);
}

// DZQ modules switch to the variant their list names for the chosen type; a type outside the list
// keeps the model. Serial numbers of 73, 74, 78, 79 stay locked.
TEST_F(DefaultDevicesTest, DZQVariantsFollowTheirType)
{
    Load(KAV_QYX);
    const struct
    {
        TDeviceTypes Type;
        TDeviceModel Model;
        qint32 PanelModel;
    } cases[] = {
        {dtRelay_Non_Silenceable, QYX_DZQ_OPT, 74}, // list 73 gives 74
        {dtSupervised_Output, QYX_DZQ_NAC, 73},
        {dtSmoke, QYX_DZQ_NAC, 73}, // not in list 73
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(EnumName(c.Type).toStdString());
        TPropModule m(Builder.Catalog());
        m.Clone(Builder.GetDefaultModule(QYX_DZQ_NAC));
        m.SetDevice_Type(c.Type);
        Builder.SetDeviceProperties(m, 1);
        EXPECT_EQ(m.GetModel(), c.Model);
        EXPECT_EQ(m.GetPanelModelID(), c.PanelModel);
        EXPECT_EQ(m.GetHardware_Type(), c.Model == QYX_DZQ_OPT ? 189 : 152);
        EXPECT_TRUE(m.IsDisable("Serial_Number"));
    }
    // The default of panel model 74 takes list 73's default type, which is model 73's.
    EXPECT_EQ(Builder.GetDefaultModule(QYX_DZQ_OPT)->GetModel(), QYX_DZQ_NAC);
}

// A type whose row applies in the US only is still offered in Canada; choosing it finds no panel model
// number in the list, and the device keeps its own model number.
TEST_F(DefaultDevicesTest, MarketplaceFallback)
{
    const struct
    {
        TCountry Market;
        qint32 PanelModel;
    } cases[] = {{US, 67}, {Canada, 65}, {International, 65}};
    for (const auto &c : cases) {
        SCOPED_TRACE(EnumName(c.Market).toStdString());
        Builder.SetMarketPlace(c.Market);
        Load(KAV_QYX);
        TPropModule m(Builder.Catalog());
        m.Clone(Builder.GetDefaultModule(QYX_M65));
        EXPECT_FALSE(m.IsEnumHidden("Device_Type", "dtSupervisory_Non_Latching"));
        m.SetDevice_Type(dtSupervisory_Non_Latching);
        Builder.SetDeviceProperties(m, 1);
        EXPECT_EQ(m.GetModel(), QYX_M65);
        EXPECT_EQ(m.GetPanelModelID(), c.PanelModel);
    }
    // LoadModel rebuilds the defaults for the marketplace; the tables stay.
    const auto *rows = &Builder.Catalog().ModelRows();
    TPropDevice *before = Builder.GetDefaultDevice(QYX_M65);
    Builder.SetMarketPlace(US);
    Builder.LoadModel();
    EXPECT_EQ(&Builder.Catalog().ModelRows(), rows);
    EXPECT_NE(Builder.GetDefaultDevice(QYX_M65), before);
}

// Linked modules: the second address of model 41 depends on the type at the first (1041 or 2041);
// model 22's second address has its own list whatever the device address; the six addresses of model
// 43 take their rows. A failed precondition changes nothing and makes nothing.
TEST_F(DefaultDevicesTest, LinkedModules)
{
    Load(KAV_NRV);
    QObject panel;
    auto parentOf = [&](TDeviceModel model, TDeviceTypes type) {
        auto *p = new TPropModule(Builder.Catalog(), &panel);
        p->Clone(Builder.GetDefaultModule(model));
        p->SetStart_Address(10);
        p->SetDevice_Address(10);
        p->SetDevice_Type(type);
        return p;
    };
    const struct
    {
        TDeviceTypes ParentType;
        qint32 List;
    } dependent[] = {{dtSmoke, 1041}, {dt2Wire_Alarm, 2041}};
    for (const auto &c : dependent) {
        TPropModule *parent = parentOf(KOVA_M41, c.ParentType);
        TPropModule *linked = nullptr;
        ASSERT_TRUE(Builder.AddLinkedModule(*parent, linked, 2));
        ASSERT_NE(linked, nullptr);
        EXPECT_EQ(linked->parent(), &panel);
        EXPECT_EQ(linked->GetDevice_Address(), 11);
        EXPECT_EQ(linked->GetStart_Address(), 10);
        EXPECT_EQ(linked->GetDevTypeListID(), c.List);
        EXPECT_EQ(linked->GetDependentAddress(), 1);
        EXPECT_EQ(linked->GetPanelModelID(), 41);
        EXPECT_EQ(linked->GetModelID(), 41);
        EXPECT_EQ(Offered(*linked, "Device_Type"), TypeNames(Builder.Catalog().OfferedDeviceTypes(c.List)));
        EXPECT_TRUE(linked->IsDisable("Serial_Number"));
        EXPECT_TRUE(linked->IsDisable("Device_Address"));
        EXPECT_FALSE(linked->IsHidden("Device_Address"));
    }

    // Address index 2 for a two-address parent, however far the device address lies.
    TPropModule *m22 = parentOf(KOVA_M22, dtPull_Station);
    TPropModule far(Builder.Catalog());
    far.SetStart_Address(10);
    far.SetDevice_Address(30);
    far.SetModel(KOVA_M22);
    far.SetDevice_Type(dtRelay_Non_Silenceable);
    ASSERT_TRUE(Builder.SetLinkModuleProperties(*m22, far));
    EXPECT_EQ(far.GetDevTypeListID(), 1022);

    // The six-address module: addresses 2 to 6 take lists 4302, 4302, 4303, 4303, 4304.
    TPropModule *m43 = parentOf(KOVA_VM43, dtPull_Station);
    const qint32 lists[] = {4302, 4302, 4303, 4303, 4304};
    for (qint32 address = 2; address <= 6; ++address) {
        TPropModule *linked = nullptr;
        ASSERT_TRUE(Builder.AddLinkedModule(*m43, linked, address));
        EXPECT_EQ(linked->GetDevTypeListID(), lists[address - 2]);
        EXPECT_EQ(linked->GetDevice_Address(), 10 + address - 1);
    }

    // Failed preconditions: no such address; no match key for the parent's type; a dependent
    // address of 2 (model 41's first address, reached through a parent taken for six addresses).
    const int children = panel.children().size();
    TPropModule *untouched = nullptr;
    EXPECT_FALSE(Builder.AddLinkedModule(*parentOf(KOVA_M41, dtSmoke), untouched, 3));
    EXPECT_FALSE(Builder.AddLinkedModule(*parentOf(KOVA_M41, dtRelay_Silence_NC), untouched, 2));
    EXPECT_EQ(untouched, nullptr);
    EXPECT_EQ(panel.children().size(), children + 2); // the two parents only
    qint32 key = 77;
    EXPECT_FALSE(Builder.GetMatchKey(*parentOf(KOVA_M41, dtRelay_Silence_NC), key));
    EXPECT_EQ(key, 77);
    TPropModule *six = parentOf(KOVA_M41, dtSmoke);
    six->SetNumberAddresses(6);
    TPropModule same(Builder.Catalog());
    same.SetStart_Address(10);
    same.SetDevice_Address(10);
    same.SetDevTypeListID(5);
    same.SetDependentAddress(9);
    EXPECT_FALSE(Builder.SetLinkModuleProperties(*six, same));
    EXPECT_FALSE(Builder.SetLinkModuleProperties(*parentOf(KOVA_M41, dtRelay_Silence_NC), same));
    EXPECT_EQ(same.GetDevTypeListID(), 5);
    EXPECT_EQ(same.GetDependentAddress(), 9);
}

// AddModule sets a copied module up for an address of a catalogue model; with Clone the copy keeps
// the value texts it has. A model without that address changes nothing.
TEST_F(DefaultDevicesTest, AddModuleToACopiedDefault)
{
    Load(KAV_NRV);
    TPropModule *source = Builder.GetDefaultModule(KOVA_VM43);
    for (const bool clone : {true, false}) {
        SCOPED_TRACE(clone);
        TPropModule m(Builder.Catalog());
        m.Clone(source);
        m.AddValueDisplayStr("Device_Type", "dtCoder_Basic", "own text");
        m.AddValueDisplayStr("Model", "KOVA_VM43", "own model");
        ASSERT_TRUE(Builder.AddModule(43, m, 3, clone));
        EXPECT_EQ(m.GetModel(), KOVA_VM43);
        EXPECT_EQ(m.GetDevice_Type(), dtCoder_Basic);
        EXPECT_EQ(m.GetDevTypeListID(), 4302);
        EXPECT_TRUE(m.IsDisable("Serial_Number"));
        EXPECT_EQ(*m.ValueDisplayList().Find(u"Device_Type-dtCoder_Basic"), clone ? "own text" : "Coder Basic");
        EXPECT_EQ(*m.ValueDisplayList().Find(u"Model-KOVA_VM43"), clone ? "own model" : "VM43");
        // The copy flag lasts one set-up.
        m.AddValueDisplayStr("Device_Type", "dtCoder_Basic", "own text");
        Builder.SetDeviceProperties(m, 3);
        EXPECT_EQ(*m.ValueDisplayList().Find(u"Device_Type-dtCoder_Basic"), "Coder Basic");

        TPropModule other(Builder.Catalog());
        other.SetDevTypeListID(5);
        EXPECT_FALSE(Builder.AddModule(43, other, 7, clone));
        EXPECT_EQ(other.GetModel(), ILLEGAL);
        EXPECT_EQ(other.GetDevTypeListID(), 5);
    }
}

// Without a model-address row the list and offered types stay; the visibility event is detached for
// the set-up and put back, also when reading the device raises.
TEST_F(DefaultDevicesTest, SetUpWithoutRowsAndTheVisibilityEvent)
{
    Load(KAV_NRV);
    TPropDetector d;
    d.SetModelID(10); // no such catalogue model
    d.SetDevTypeListID(3);
    d.HideAllEnum("Device_Type");
    d.ShowEnum("Device_Type", "dtHeat");
    int fired = 0;
    d.OnVisibleUpdate = [&](TPropBase *) { ++fired; };
    Builder.SetDeviceProperties(d, 1);
    EXPECT_EQ(fired, 0);
    ASSERT_TRUE(d.OnVisibleUpdate);
    EXPECT_EQ(d.GetDevTypeListID(), 3);
    EXPECT_EQ(Offered(d, "Device_Type"), QStringList{"dtHeat"});
    d.Show("Sensitivity", false);
    EXPECT_EQ(fired, 1);

    TPropModule m(Builder.Catalog());
    m.OnVisibleUpdate = [&](TPropBase *) { ++fired; };
    m.OnGetModule = [](TPropDevice *, int, int, const QString &name) -> QString {
        if (name == "ModelID")
            throw EQeltError("storage gone");
        return QString();
    };
    EXPECT_THROW(Builder.SetDeviceProperties(m, 1), EQeltError);
    EXPECT_TRUE(m.OnVisibleUpdate);
}

// The lists of default detectors and modules, by panel model; VM35 is listed as VM36 in KAV_DRL.
TEST_F(DefaultDevicesTest, ListsOfDefaults)
{
    for (const TChannel channel : {KAV_NRV, KAV_DRL}) {
        SCOPED_TRACE(EnumName(channel).toStdString());
        Load(channel);
        QList<TDefaultDeviceEntry> detectors, modules;
        Builder.GetAllDetectors(detectors);
        Builder.GetAllModules(modules);
        ASSERT_FALSE(detectors.isEmpty());
        for (const auto &e : detectors)
            EXPECT_TRUE(e.Device->IsDetector());
        EXPECT_EQ(detectors.first().Text, "VQ11");
        EXPECT_EQ(detectors.first().Device, Builder.GetDefaultDevice(KOVA_VQ11));
        qint32 previous = -1;
        QStringList texts;
        for (const auto &e : modules) {
            EXPECT_TRUE(e.Device->IsModule());
            qint32 key = -1;
            for (qint32 n = 0; n < EnumCount<TDeviceModel>(); ++n)
                if (Builder.GetDefaultDevice(TDeviceModel(n)) == e.Device)
                    key = n;
            EXPECT_GT(key, previous);
            previous = key;
            texts << e.Text;
        }
        EXPECT_EQ(texts.contains("VM36"), channel == KAV_DRL);
        EXPECT_EQ(texts.contains("VM35"), channel != KAV_DRL);
        int defaults = 0;
        for (qint32 n = 0; n < EnumCount<TDeviceModel>(); ++n)
            defaults += Builder.GetDefaultDevice(TDeviceModel(n)) ? 1 : 0;
        EXPECT_EQ(detectors.size() + modules.size(), defaults); // every default, once
    }
}

// Initialize fails whole: a table that cannot be indexed leaves tables and default devices in place.
// The alternative sensors replace the models table; toggling twice rebuilds twice.
TEST_F(DefaultDevicesTest, InitializeFailsWholeAndTogglesTheAlternativeSensors)
{
    Load(KAV_NRV);
    TPropDevice *vq11 = Builder.GetDefaultDevice(KOVA_VQ11);
    const QByteArray good = TBuiltInFolder::Read(Folder.Files.ModelAddressFile());
    const struct
    {
        QByteArray Content;
        const char *Message;
    } bad[] = {
        // Model 12 at address 3 and model 1 at address 23 both give "123".
        {"<?xml version=\"1.0\"?><ModelAddress><Model ModelID=\"12\" Address=\"3\" DevTypeListID=\"1\" "
         "DependentAddress=\"0\" DefaultDeviceTypeID=\"4\"/><Model ModelID=\"1\" Address=\"23\" DevTypeListID=\"1\" "
         "DependentAddress=\"0\" DefaultDeviceTypeID=\"4\"/></ModelAddress>",
         "Duplicates not allowed"},
        {"<ModelAddress><Model ModelID=\"x1\"/></ModelAddress>", ""},
        {"<ModelAddress>", ""},
    };
    for (const auto &b : bad) {
        TBuiltInFolder::Put(Folder.Files.ModelAddressFile(), b.Content);
        try {
            Builder.Initialize(false);
            ADD_FAILURE() << "Initialize went through";
        } catch (const EQeltError &e) {
            EXPECT_TRUE(e.Message().contains(b.Message)) << e.Message().toStdString();
        }
        EXPECT_EQ(Builder.GetDefaultDevice(KOVA_VQ11), vq11);
        EXPECT_EQ(Builder.Catalog().ModelAddressRows().size(), 155u);
        EXPECT_EQ(vq11->GetDevTypeListID(), 1);
    }
    TBuiltInFolder::Put(Folder.Files.ModelAddressFile(), good);

    for (int round = 0; round < 2; ++round) {
        Builder.Initialize(true);
        EXPECT_EQ(Builder.Catalog().ModelRows().size(), 63u);
        EXPECT_EQ(Builder.GetDefaultDevice(KOVA_VM43), nullptr); // not in the alternative table
        EXPECT_EQ(Builder.GetDefaultDevice(KOVA_VQ11)->DisplayValue("Model", "KOVA_VQ11"), "VH11");
        Builder.Initialize(false);
        EXPECT_EQ(Builder.Catalog().ModelRows().size(), 84u);
        EXPECT_NE(Builder.GetDefaultDevice(KOVA_VM43), nullptr);
        EXPECT_EQ(Builder.GetDefaultDevice(KOVA_VQ11)->DisplayValue("Model", "KOVA_VQ11"), "VQ11");
    }
}

} // namespace
