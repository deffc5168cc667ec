#pragma once
// Project document ("Project.XML" in a project's version folder): one version of one project.
// Root "Project" > "Region" > "Site" > "Panel", no wrapper elements; each level is a list of the
// next, in document order, and every value is an attribute. A panel's configuration lives in files
// of its own named after the panel entry; the project file holds only the entry.
//
// "StartDate" is a day number (days since 30 December 1899, the time of day as the fraction) with
// "." as the decimal separator. Region and site bindings turn every "," into "." when they read it,
// so a value written under a locale with a decimal comma still reads as a day number; the project's
// value reads as stored.
#include "file_formats/XMLBinding.h"

namespace IProject {

// Attributes of a region and of a site, in member order (also the order of a new item's defaults).
#define QELT_PROJECT_STORAGE_MEMBERS                                                                  \
    XMLText("Name"), XMLText("StartDate"), XMLText("ContactName"), XMLText("Address1"),             \
        XMLText("Address2"), XMLText("City"), XMLText("State"), XMLText("PostalCode"),              \
        XMLText("Country"), XMLText("Phone"), XMLText("FAX"), XMLText("EMail"), XMLText("Comment")

class TXMLPanelType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("Name"), XMLText("PanelType"), XMLText("Status")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Name)
    QELT_XML_TEXT(PanelType)
    QELT_XML_TEXT(Status)
};
using IXMLPanel = TXMLRef<TXMLPanelType>;

class TXMLSiteType : public TXMLNodeCollectionOf<TXMLPanelType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static constexpr TXMLMemberDef Members[] = {QELT_PROJECT_STORAGE_MEMBERS};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Name)
    QELT_XML_TEXT(Country)
    void Set_StartDate(const QString &value) { SetByName("StartDate", value); }
    QString Get_StartDate();
    // An attribute by name; "StartDate" reads with "," turned into ".".
    QString GetAttribute(std::string_view name);
    IXMLPanel Panel(int index) { return Item(index); }
};
using IXMLSite = TXMLRef<TXMLSiteType>;

class TXMLRegionType : public TXMLNodeCollectionOf<TXMLSiteType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static constexpr TXMLMemberDef Members[] = {QELT_PROJECT_STORAGE_MEMBERS};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Name)
    QELT_XML_TEXT(Country)
    void Set_StartDate(const QString &value) { SetByName("StartDate", value); }
    QString Get_StartDate();
    QString GetAttribute(std::string_view name);
    IXMLSite Site(int index) { return Item(index); }
};
using IXMLRegion = TXMLRef<TXMLRegionType>;

class TXMLProjectType : public TXMLNodeCollectionOf<TXMLRegionType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Name"),        XMLText("Version"),       XMLText("StartDate"),      XMLText("ContactName"),
        XMLText("Address1"),    XMLText("Address2"),      XMLText("City"),           XMLText("State"),
        XMLText("PostalCode"),  XMLText("Country"),       XMLText("Phone"),          XMLText("FAX"),
        XMLText("EMail"),       XMLText("Comment"),       XMLText("Changes"),        XMLInteger("RegionCounter"),
        XMLInteger("SiteCounter"), XMLInteger("PanelCounter"),
    };
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Name)
    QELT_XML_TEXT(Version)
    QELT_XML_TEXT(StartDate)
    QELT_XML_TEXT(Country)
    QELT_XML_INTEGER(RegionCounter)
    QELT_XML_INTEGER(SiteCounter)
    QELT_XML_INTEGER(PanelCounter)
    IXMLRegion Region(int index) { return Item(index); }
};
using IXMLProject = TXMLRef<TXMLProjectType>;

#undef QELT_PROJECT_STORAGE_MEMBERS

// Loads a project file. Fails (EQeltError) for a missing or malformed file, and with "Interface not
// supported" when the root is not "Project".
IXMLProject LoadProject(const QString &fileName);

// A day number as regions and sites read it: every "," becomes ".".
QString NormaliseDayNumber(QString text);

} // namespace IProject

using IProject::IXMLPanel;
using IProject::IXMLProject;
using IProject::IXMLRegion;
using IProject::IXMLSite;
using IProject::LoadProject;
