#include "file_formats/IProject.h"

namespace IProject {

constinit const TXMLElementDef TXMLPanelType::Def = XMLElement<TXMLPanelType>("Panel");
constinit const TXMLElementDef TXMLSiteType::Def = XMLList<TXMLSiteType, TXMLPanelType>("Site", "Panel");
constinit const TXMLElementDef TXMLRegionType::Def = XMLList<TXMLRegionType, TXMLSiteType>("Region", "Site");
constinit const TXMLElementDef TXMLProjectType::Def =
    XMLList<TXMLProjectType, TXMLRegionType>("Project", "Region");

namespace {
constexpr std::string_view kStartDate = "StartDate";
}

QString NormaliseDayNumber(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString TXMLSiteType::Get_StartDate() { return NormaliseDayNumber(GetByName(kStartDate)); }
QString TXMLRegionType::Get_StartDate() { return NormaliseDayNumber(GetByName(kStartDate)); }

QString TXMLSiteType::GetAttribute(std::string_view name)
{
    return name == kStartDate ? Get_StartDate() : GetByName(name);
}

QString TXMLRegionType::GetAttribute(std::string_view name)
{
    return name == kStartDate ? Get_StartDate() : GetByName(name);
}

IXMLProject LoadProject(const QString &fileName)
{
    return XMLLoadDocument<TXMLProjectType>(fileName);
}

} // namespace IProject
