// The catalogue and internal-point bindings against the written files and small variants of them.
#include "CatalogFixture.h"

#include "devices/ICatalogModels.h"
#include "devices/ICatalogTypes.h"
#include "devices/IInternalPoints.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace {

// The attribute names of a file's first row, in file order.
std::vector<std::string> FirstRowAttributes(const QString &fileName)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(fileName.toLocal8Bit().constData()));
    std::vector<std::string> names;
    for (pugi::xml_attribute a : doc.document_element().first_child().attributes())
        names.emplace_back(a.name());
    return names;
}

std::vector<std::string> MemberNames(const TXMLElementDef &def)
{
    std::vector<std::string> names;
    for (const TXMLMemberDef &m : def.Members)
        names.emplace_back(m.Name);
    return names;
}

// The writers and the bindings name the same attributes in the same order, but for the one swap the
// model-properties file has always had.
TEST(CatalogBindingsTest, WrittenAttributesAreTheBindingMembers)
{
    TBuiltInFolder folder;
    const TKAVFiles &f = folder.Files;
    const std::pair<QString, const TXMLElementDef *> files[] = {
        {f.ModelsFile(), &IModels::TXMLModelType::Def},
        {f.ModelsFileHLB(), &IModels::TXMLModelType::Def},
        {f.ModelAddressFile(), &IModelAddress::TXMLModelType::Def},
        {f.DeviceTypesFile(), &IDeviceTypes::TXMLDeviceType::Def},
        {f.DevTypeListsFile(), &IDevTypeLists::TXMLDevTypeListType::Def},
        {f.PropertyTypesFile(), &IPropertyTypes::TXMLPropertyType::Def},
        {f.PropertyListsFile(), &IPropertyLists::TXMLPropertyListType::Def},
        {f.PropertyValuesFile(), &IPropertyValues::TXMLPropertyValueType::Def},
    };
    for (const auto &[file, def] : files)
        EXPECT_EQ(FirstRowAttributes(file), MemberNames(*def)) << file.toStdString();

    std::vector<std::string> properties = MemberNames(IModelProperties::TXMLModelPropertyType::Def);
    std::swap(properties[11], properties[12]);
    EXPECT_EQ(FirstRowAttributes(f.ModelPropertiesFile()), properties);
}

// The two "Model" items are different types: neither loader binds the other's file, and a row of one
// is not a row of the other.
TEST(CatalogBindingsTest, TheTwoModelTypesStayApart)
{
    TBuiltInFolder folder;
    EXPECT_NE(&IModels::TXMLModelType::Def, &IModelAddress::TXMLModelType::Def);
    try {
        LoadModels(folder.Files.ModelAddressFile());
        FAIL() << "a model-address table loaded as models";
    } catch (const EQeltError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Interface not supported"));
    }
    EXPECT_THROW(LoadModelAddress(folder.Files.ModelsFile()), EQeltError);
    const IXMLModels models = LoadModels(folder.Files.ModelsFileHLB()); // both models files share the binding
    EXPECT_EQ(models->Count(), 63);
    EXPECT_EQ(models->Model(1)->Get_Name(), QStringLiteral("VH11"));
    EXPECT_THROW(TXMLNode::Cast<IModelAddress::TXMLModelType>(models->ItemNode(1)), EQeltError);
}

// A model-properties row reads the same whichever of the two attribute orders it was written in.
TEST(CatalogBindingsTest, ModelPropertyReadsTheSameInMemberOrder)
{
    const char *rows[] = {
        "<ModelProperties><ModelProperty PanelModelID=\"1\" DeviceTypeID=\"4\" PropertyListID=\"1\" OutputInput=\"1\" "
        "Personality=\"5\" ActiveType=\"6\" Active2Type=\"7\" Active3Type=\"8\" TroubleType=\"29\" ModTimer=\"9\" "
        "AltActiveType=\"10\" AltActive3Type=\"12\" AltPersonality=\"11\" /></ModelProperties>",
        "<ModelProperties><ModelProperty PanelModelID=\"1\" DeviceTypeID=\"4\" PropertyListID=\"1\" OutputInput=\"1\" "
        "Personality=\"5\" ActiveType=\"6\" Active2Type=\"7\" Active3Type=\"8\" TroubleType=\"29\" ModTimer=\"9\" "
        "AltActiveType=\"10\" AltPersonality=\"11\" AltActive3Type=\"12\" /></ModelProperties>",
    };
    for (const char *xml : rows) {
        const auto root =
            TXMLDocument::LoadFromXML(xml)->GetDocBinding<IModelProperties::TXMLModelPropertiesType>();
        const IXMLModelProperty row = root->ModelProperty(0);
        EXPECT_EQ(row->Get_AltActiveType(), 10);
        EXPECT_EQ(row->Get_AltPersonality(), 11);
        EXPECT_EQ(row->Get_AltActive3Type(), 12);
    }
}

// Integer members take decimal text only; child-element values of the internal points likewise.
TEST(CatalogBindingsTest, IntegerMembersAndChildValues)
{
    const auto lists = TXMLDocument::LoadFromXML(
                           "<DevTypeLists><DevTypeList DevTypeListID=\"41\" DeviceTypeID=\"\" Market=\"0x3\" "
                           "MatchKeyID=\"-7\" /></DevTypeLists>")
                           ->GetDocBinding<IDevTypeLists::TXMLDevTypeListsType>();
    const IXMLDevTypeList row = lists->DevTypeList(0);
    EXPECT_EQ(row->Get_DevTypeListID(), 41);
    EXPECT_EQ(row->Get_MatchKeyID(), -7);
    const struct
    {
        qint32 (IDevTypeLists::TXMLDevTypeListType::*Get)();
        const char *Message;
    } bad[] = {
        {&IDevTypeLists::TXMLDevTypeListType::Get_DeviceTypeID,
         "Could not convert variant of type (Null) into type (Integer)"},
        {&IDevTypeLists::TXMLDevTypeListType::Get_Market,
         "Could not convert variant of type (String) into type (Integer)"},
        {&IDevTypeLists::TXMLDevTypeListType::Get_PanelModelID,
         "Could not convert variant of type (Null) into type (Integer)"},
    };
    for (const auto &b : bad) {
        try {
            ((*row).*b.Get)();
            ADD_FAILURE() << b.Message;
        } catch (const EQeltError &e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(b.Message));
        }
    }
    row->Set_Market(3);
    EXPECT_EQ(row->Get_Market(), 3);

    const auto points = TXMLDocument::LoadFromXML("<InternalPoints><InternalPoint><TOLC_ID>3001</TOLC_ID>"
                                                  "<PANEL_ID><b/></PANEL_ID></InternalPoint></InternalPoints>")
                            ->GetDocBinding<IInternalPoints::TXMLInternalPointsType>();
    const IXMLInternalPoint point = points->InternalPoint(0);
    EXPECT_EQ(point->Get_TOLC_ID(), 3001);
    EXPECT_THROW(point->Get_PANEL_ID(), EQeltError); // not a single text node
    const IXMLInternalPoint added = points->Add();
    added->Set_PANEL_ID(7); // creates the child element
    EXPECT_EQ(added->Get_PANEL_ID(), 7);
    EXPECT_THROW(added->Get_TOLC_ID(), EQeltError); // created empty: no value
}

} // namespace
