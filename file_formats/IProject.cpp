/*
 * Describes the project tree from the leaf up, each list definition naming its item element, so
 * that loading a file yields a root whose regions, sites and panels are reached by index.
 */
#include "file_formats/IProject.h"

namespace IProject {

constinit const TXMLElementDef TXMLPanelType::Def = XMLElement<TXMLPanelType>("Panel");
constinit const TXMLElementDef TXMLSiteType::Def = XMLList<TXMLSiteType, TXMLPanelType>("Site", "Panel");
constinit const TXMLElementDef TXMLRegionType::Def = XMLList<TXMLRegionType, TXMLSiteType>("Region", "Site");
constinit const TXMLElementDef TXMLProjectType::Def =
    XMLList<TXMLProjectType, TXMLRegionType>("Project", "Region");

IXMLProject LoadProject(const QString &fileName)
{
    return XMLLoadDocument<TXMLProjectType>(fileName);
}

} // namespace IProject
