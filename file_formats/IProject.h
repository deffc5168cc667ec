#pragma once
// Project document ("Project.XML" of one project version): root "Project" > "Region" > "Site" >
// "Panel". Regions are the root's items, sites a region's, panel entries a site's; all values are
// attributes. The project's attributes carry its descriptive data and three counters.
#include "file_formats/XMLBinding.h"

namespace IProject {

// A panel entry: its name (also the base name of its files), model name and status.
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

// The attributes a region and a site share, in member order.
#define QELT_PROJECT_NODE_MEMBERS \
    XMLText("Name"), XMLText("StartDate"), XMLText("ContactName"), XMLText("Address1"), XMLText("Address2"), \
        XMLText("City"), XMLText("State"), XMLText("PostalCode"), XMLText("Country"), XMLText("Phone"), \
        XMLText("FAX"), XMLText("EMail"), XMLText("Comment")

#define QELT_PROJECT_NODE_ACCESSORS \
    QELT_XML_TEXT(Name) \
    QELT_XML_TEXT(ContactName) \
    QELT_XML_TEXT(Address1) \
    QELT_XML_TEXT(Address2) \
    QELT_XML_TEXT(City) \
    QELT_XML_TEXT(State) \
    QELT_XML_TEXT(PostalCode) \
    QELT_XML_TEXT(Country) \
    QELT_XML_TEXT(Phone) \
    QELT_XML_TEXT(FAX) \
    QELT_XML_TEXT(EMail) \
    QELT_XML_TEXT(Comment) \
    /* The day number as stored; a "," a hand edit left in it reads as ".". */ \
    QString Get_StartDate() \
    { \
        return Get(kStartDate).replace(QLatin1Char(','), QLatin1Char('.')); \
    } \
    void Set_StartDate(const QString &value) \
    { \
        Set(kStartDate, value); \
    }

class TXMLSiteType : public TXMLNodeCollectionOf<TXMLPanelType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static constexpr TXMLMemberDef Members[] = {QELT_PROJECT_NODE_MEMBERS};
    static constexpr int kStartDate = XMLMemberIndex(Members, "StartDate");
    static const TXMLElementDef Def;
    QELT_PROJECT_NODE_ACCESSORS
    IXMLPanel Panel(int index) { return Item(index); }
};
using IXMLSite = TXMLRef<TXMLSiteType>;

class TXMLRegionType : public TXMLNodeCollectionOf<TXMLSiteType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static constexpr TXMLMemberDef Members[] = {QELT_PROJECT_NODE_MEMBERS};
    static constexpr int kStartDate = XMLMemberIndex(Members, "StartDate");
    static const TXMLElementDef Def;
    QELT_PROJECT_NODE_ACCESSORS
    IXMLSite Site(int index) { return Item(index); }
};
using IXMLRegion = TXMLRef<TXMLRegionType>;

#undef QELT_PROJECT_NODE_ACCESSORS
#undef QELT_PROJECT_NODE_MEMBERS

// The root. "StartDate" reads back as stored.
class TXMLProjectType : public TXMLNodeCollectionOf<TXMLRegionType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Name"),           XMLText("Version"),         XMLText("StartDate"), XMLText("ContactName"),
        XMLText("Address1"),       XMLText("Address2"),        XMLText("City"),      XMLText("State"),
        XMLText("PostalCode"),     XMLText("Country"),         XMLText("Phone"),     XMLText("FAX"),
        XMLText("EMail"),          XMLText("Comment"),         XMLText("Changes"),   XMLInteger("RegionCounter"),
        XMLInteger("SiteCounter"), XMLInteger("PanelCounter"),
    };
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Name)
    QELT_XML_TEXT(Version)
    QELT_XML_TEXT(StartDate)
    QELT_XML_TEXT(ContactName)
    QELT_XML_TEXT(Address1)
    QELT_XML_TEXT(Address2)
    QELT_XML_TEXT(City)
    QELT_XML_TEXT(State)
    QELT_XML_TEXT(PostalCode)
    QELT_XML_TEXT(Country)
    QELT_XML_TEXT(Phone)
    QELT_XML_TEXT(FAX)
    QELT_XML_TEXT(EMail)
    QELT_XML_TEXT(Comment)
    QELT_XML_TEXT(Changes)
    QELT_XML_INTEGER(RegionCounter)
    QELT_XML_INTEGER(SiteCounter)
    QELT_XML_INTEGER(PanelCounter)
    IXMLRegion Region(int index) { return Item(index); }
};
using IXMLProject = TXMLRef<TXMLProjectType>;

// Loads a project file. Fails (EQeltError) for a missing or malformed file and with "Interface not
// supported" when the root is not "Project".
IXMLProject LoadProject(const QString &fileName);

} // namespace IProject

using IProject::IXMLPanel;
using IProject::IXMLProject;
using IProject::IXMLRegion;
using IProject::IXMLSite;
using IProject::LoadProject;
