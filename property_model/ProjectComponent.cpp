/*
 * Turns reads and writes of named properties into reads and writes of attributes in the loaded
 * project document. An edit on a project, region or site object reaches DoSetProperty, which hands
 * the property's text to SetProjectInfo, SetRegionInfo or SetSiteInfo; these look the name up in
 * one mapping table, check the value and store it. Reads take the same path back through
 * DoGetProperty. The objects share the document held in fProject, so OpenProject must succeed
 * before positional access works. Failures end up in fLastError or, where Doc() finds no document,
 * in an EQeltError.
 */
#include "property_model/ProjectComponent.h"

#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/UserPrompt.h"
#include "property_model/ProjectMessages.h"

#include <QFileInfo>

// TPropRegion and TPropSite have a member of the same name that hides this variable inside their
// methods, so setting the global does not connect them to a project.
TPropProject *PropProject = nullptr;

// These published names are what the hooks receive as PropName. They must agree in letter case
// with the PropName column of kInfoMappings, because FindMapping compares exactly.
QELT_PROP_TABLE(TPropStorageItem, TPropBase,
                Published(u"ItemName", &TPropStorageItem::fItemName),
                Published(u"Start_Date", &TPropStorageItem::fStart_Date),
                Published(u"Contact_Name", &TPropStorageItem::fContact_Name),
                Published(u"Address_Line_1", &TPropStorageItem::fAddress_Line_1),
                Published(u"Address_Line_2", &TPropStorageItem::fAddress_Line_2),
                Published(u"City", &TPropStorageItem::fCity),
                Published(u"State", &TPropStorageItem::fState),
                Published(u"Postal_Code", &TPropStorageItem::fPostal_Code),
                Published(u"Country", &TPropStorageItem::fCountry),
                Published(u"Phone", &TPropStorageItem::fPhone),
                Published(u"Fax", &TPropStorageItem::fFax),
                Published(u"E_Mail_Address", &TPropStorageItem::fE_Mail_Address),
                Published(u"Comment", &TPropStorageItem::fComment))

QELT_PROP_TABLE(TPropProject, TPropStorageItem,
                Published(u"Project_Name", &TPropProject::GetProject_Name, &TPropProject::SetProject_Name),
                Published(u"Version", &TPropProject::fVersion),
                Published(u"Folder", &TPropProject::fFolder),
                Published(u"Changes", &TPropProject::fChanges))

QELT_PROP_TABLE(TPropRegion, TPropStorageItem)
QELT_PROP_TABLE(TPropSite, TPropStorageItem)

namespace {

// Property names and the attributes they stand for; matched with letter case. A null region/site
// attribute: the name has no value on regions and sites.
struct TInfoMapping
{
    const char *PropName;
    // The attribute on the project element itself; regions and sites use the next column.
    const char *ProjectAttr;
    const char *StorageAttr;
    // True sends the value through GetIntByName and SetIntByName as a number instead of as text.
    bool Counter;
};

// Property and attribute names can differ: "E_Mail_Address" is stored as "EMail" and "Fax" as
// "FAX". A newly published property needs a row here as well, otherwise its edits are dropped
// while the Set routines still return True.
constexpr TInfoMapping kInfoMappings[] = {
    {"ItemName", "Name", "Name", false},
    {"Version", "Version", nullptr, false},
    {"Start_Date", "StartDate", "StartDate", false},
    {"Contact_Name", "ContactName", "ContactName", false},
    {"Address_Line_1", "Address1", "Address1", false},
    {"Address_Line_2", "Address2", "Address2", false},
    {"City", "City", "City", false},
    {"State", "State", "State", false},
    {"Postal_Code", "PostalCode", "PostalCode", false},
    {"Country", "Country", "Country", false},
    {"Phone", "Phone", "Phone", false},
    {"Fax", "FAX", "FAX", false},
    {"E_Mail_Address", "EMail", "EMail", false},
    {"Comment", "Comment", "Comment", false},
    {"Changes", "Changes", nullptr, false},
    {"RegionCounter", "RegionCounter", nullptr, true},
    {"SiteCounter", "SiteCounter", nullptr, true},
    {"PanelCounter", "PanelCounter", nullptr, true},
};

// The result points into the constant table, so it stays valid and needs no release. Null means an
// unknown name, which callers must test before using the row.
const TInfoMapping *FindMapping(const QString &aPropName)
{
    for (const TInfoMapping &m : kInfoMappings)
        if (aPropName == QLatin1String(m.PropName))
            return &m;
    return nullptr;
}

// Panel-entry fields, looked up after upper-casing the name.
const char *PanelAttr(const QString &aPropName)
{
    static constexpr struct { const char *Upper; const char *Attr; } kPanel[] = {
        {"ITEMNAME", "Name"}, {"PANELTYPE", "PanelType"}, {"STATUS", "Status"}};
    // The table's keys have to be upper case for this to match: "PanelType" becomes "PANELTYPE"
    // and finds the attribute "PanelType".
    const QString upper = aPropName.toUpper();
    for (const auto &p : kPanel)
        if (upper == QLatin1String(p.Upper))
            return p.Attr;
    return nullptr;
}

// Compares the characters, since == on two const char pointers would compare addresses.
bool IsName(const char *aAttr) { return qstrcmp(aAttr, "Name") == 0; }
bool IsStartDate(const char *aAttr) { return qstrcmp(aAttr, "StartDate") == 0; }

} // namespace

// ---- TPropStorageItem ----------------------------------------------------------------------------

TPropStorageItem::TPropStorageItem(QObject *aOwner) : TPropBase(aOwner)
{
    AddBaseType(QStringLiteral("Start_Date"), btDate);
}

// Shared set-up that the project, region and site constructors call with their own help prefix and
// name caption. The limits registered here are not applied by the Set...Info routines, which store
// text without looking at its length.
void TPropStorageItem::RegisterNode(const QString &aHelpPrefix, const QString &aNameCaption)
{
    SetHelpFolder(QStringLiteral("COMMON\\"));
    SetHelpPrefix(aHelpPrefix);
    AddDescDisplayStr(QStringLiteral("ItemName"), aNameCaption);
    AddMaxLength(QStringLiteral("ItemName"), 32);
    AddDescDisplayStr(QStringLiteral("State"), QStringLiteral("State/Province"));
    AddDescDisplayStr(QStringLiteral("E_Mail_Address"), QStringLiteral("E-Mail Address"));
    AddBaseType(QStringLiteral("Comment"), btMemo);
    Disable(QStringLiteral("Start_Date"));
    // Country and Comment get no length limit here; Country is an enumeration and Comment is
    // registered as a memo.
    for (const char *name : {"Contact_Name", "Address_Line_1", "Address_Line_2", "City", "State", "Phone", "Fax"})
        AddMaxLength(QLatin1String(name), 32);
    AddMaxLength(QStringLiteral("Postal_Code"), 10);
    AddMaxLength(QStringLiteral("E_Mail_Address"), 50);
}

// ---- TPropProject: construction and document ------------------------------------------------------

TPropProject::TPropProject(QObject *aOwner, TKAVFiles *aFiles) : TPropStorageItem(aOwner), fFiles(aFiles)
{
    RegisterNode(QStringLiteral("Project_"), QStringLiteral("Project Name"));
    // These calls come after RegisterNode and add what holds for the project alone; regions and
    // sites keep their ItemName without this kind and without the Disable.
    AddBaseType(QStringLiteral("ItemName"), btName);
    Disable(QStringLiteral("ItemName"));
    AddDescDisplayStr(QStringLiteral("Version"), QStringLiteral("Version"));
    Disable(QStringLiteral("Version"));
    for (const char *name : {"Project_Name", "Folder", "Changes"})
        Hidden(QLatin1String(name));
    // Per-panel file names are built in the open version's folder, read afresh at every call.
    Files().SetProjectFolderSource([this] { return fFolder; });
}

TPropProject::~TPropProject()
{
    // The function given to the file-naming object captures this object, so it has to be withdrawn
    // before the object goes; a later file-name request would otherwise read fFolder from freed
    // memory.
    Files().SetProjectFolderSource(nullptr);
}

TKAVFiles &TPropProject::Files() const
{
    // Decided at each call, so the shared instance is not fetched until a file name is needed or
    // the constructor registers its folder source.
    return fFiles ? *fFiles : TKAVFiles::Instance();
}

// Gives callers a document they need not test for null: without one it raises EQeltError, so the
// routines built on it raise instead of returning False. Do not keep the reference across
// OpenProject, which replaces the document.
IProject::TXMLProjectType &TPropProject::Doc() const
{
    if (!fProject)
        throw EQeltError(ProjectMsg::NoProject());
    return *fProject;
}

// Returns False so that a caller can record the reason and leave in one statement. Success does
// not clear fLastError, so the text has meaning just after an operation returned False.
bool TPropProject::Fail(const QString &aError)
{
    fLastError = aError;
    return false;
}

// For refused values: shows the reason to the user as well as recording it. Plain Fail stays
// silent, which suits errors that the caller reports.
bool TPropProject::Refuse(const QString &aError)
{
    UserPrompt().Error(aError);
    return Fail(aError);
}

bool TPropProject::OpenProject(const QString &FileName)
{
    try {
        IXMLProject project = LoadProject(FileName);
        // Reached after a complete load; an exception above leaves fProject, and with it the open
        // document, as it was.
        fProject = std::move(project);
        return true;
    } catch (const std::exception &e) {
        return Fail(QString::fromUtf8(e.what()));
    }
}

bool TPropProject::SaveProject()
{
    if (!fProject)
        return Fail(ProjectMsg::NoProject());
    try {
        const QString fileName = fProject->OwnerDocument().FileName();
        // A project deleted or moved away while open is not written back into being.
        if (!QFileInfo::exists(fileName))
            return Fail(ProjectMsg::ProjectFileGone(fileName));
        fProject->Resync();
        QString error;
        if (!fProject->OwnerDocument().Save(error))
            return Fail(error);
        return true;
    } catch (const std::exception &e) {
        return Fail(QString::fromUtf8(e.what()));
    }
}

// Has no check that the file exists, unlike SaveProject, because the target may be a new file.
bool TPropProject::SaveProjectAs(const QString &FileName)
{
    if (!fProject)
        return Fail(ProjectMsg::NoProject());
    try {
        fProject->Resync();
        QString error;
        if (!fProject->OwnerDocument().SaveToFile(FileName, error))
            return Fail(error);
        return true;
    } catch (const std::exception &e) {
        return Fail(QString::fromUtf8(e.what()));
    }
}

QString TPropProject::CurProjName() const
{
    return fProject ? fProject->OwnerDocument().FileName() : QString();
}

// The file name passed in is ignored; the answer is the name of the project already held by this
// object.
QString TPropProject::GetProjName(const QString &)
{
    return GetProject_Name();
}

// ---- TPropProject: fields by name --------------------------------------------------------------

QString TPropProject::GetProjectInfo(const QString &PropName)
{
    const TInfoMapping *m = FindMapping(PropName);
    // Reading without an open project gives empty text, whereas SetProjectInfo raises in that case
    // because it calls Doc().
    if (!m || !fProject)
        return {};
    if (m->Counter)
        return QString::number(fProject->GetIntByName(m->ProjectAttr));
    return fProject->GetByName(m->ProjectAttr);
}

bool TPropProject::SetProjectInfo(const QString &PropName, const QString &Value)
{
    const TInfoMapping *m = FindMapping(PropName);
    // Fetched before the mapping is tested, so even an unknown name raises when no project is
    // open.
    IProject::TXMLProjectType &doc = Doc();
    if (!m)
        return true;
    if (m->Counter) {
        // The bounds are those of qint32, the type the result is narrowed to.
        doc.SetIntByName(m->ProjectAttr, qint32(PropValue::TextToInt(Value, INT32_MIN, INT32_MAX)));
    } else {
        // The project's name and version name its folders.
        try {
            // The checks run before SetByName, so a refused value never reaches the document.
            // Other fields, such as City, are stored as given.
            if (IsName(m->ProjectAttr))
                CheckPathName(Value, TPathNameKind::pnProject);
            else if (qstrcmp(m->ProjectAttr, "Version") == 0)
                CheckPathName(Value, TPathNameKind::pnVersion);
        } catch (const EQeltError &e) {
            return Refuse(QString::fromUtf8(e.what()));
        }
        doc.SetByName(m->ProjectAttr, Value);
    }
    doc.Resync();
    return true;
}

QString TPropProject::GetRegionInfo(int RegionNum, const QString &PropName)
{
    const TInfoMapping *m = FindMapping(PropName);
    // Leaves before the region is looked up. With two regions, reading "Version" at position 9
    // gives empty text, while reading "City" there raises the index error.
    if (!m || !m->StorageAttr)
        return {};
    return Doc().Region(RegionNum)->GetAttribute(m->StorageAttr);
}

bool TPropProject::SetRegionInfo(int RegionNum, const QString &PropName, const QString &Value)
{
    const TInfoMapping *m = FindMapping(PropName);
    // Looked up before the name is tested, so a bad position raises here even for a property that
    // regions do not have.
    const IXMLRegion region = Doc().Region(RegionNum);
    if (!m || !m->StorageAttr)
        return true;
    // Guards edits by name alone; AddSiteAsRegion and AddPanelAsRegion create regions with an
    // empty name by writing to the item directly. No path check is made, unlike for project,
    // version and panel names.
    if (IsName(m->StorageAttr) && Value.isEmpty()) {
        UserPrompt().Inform(ProjectMsg::RegionBlank());
        return Fail(ProjectMsg::RegionBlank());
    }
    // A start date is stored as a day number, so its text is normalised first; other values go in
    // unchanged.
    region->SetByName(m->StorageAttr, IsStartDate(m->StorageAttr) ? IProject::NormaliseDayNumber(Value) : Value);
    return true;
}

QString TPropProject::GetSiteInfo(int RegionNum, int SiteNum, const QString &PropName)
{
    const TInfoMapping *m = FindMapping(PropName);
    if (!m || !m->StorageAttr)
        return {};
    return Doc().Region(RegionNum)->Site(SiteNum)->GetAttribute(m->StorageAttr);
}

bool TPropProject::SetSiteInfo(int RegionNum, int SiteNum, const QString &PropName, const QString &Value)
{
    const TInfoMapping *m = FindMapping(PropName);
    // Both positions are resolved first, so either one being out of range raises before the
    // property name matters.
    const IXMLSite site = Doc().Region(RegionNum)->Site(SiteNum);
    if (!m || !m->StorageAttr)
        return true;
    // The same rule as for regions: the old name stays, and the user is informed instead of shown
    // an error.
    if (IsName(m->StorageAttr) && Value.isEmpty()) {
        UserPrompt().Inform(ProjectMsg::SiteBlank());
        return Fail(ProjectMsg::SiteBlank());
    }
    site->SetByName(m->StorageAttr, IsStartDate(m->StorageAttr) ? IProject::NormaliseDayNumber(Value) : Value);
    return true;
}

QString TPropProject::GetPanelInfo(int RegionNum, int SiteNum, int PanelNum, const QString &PropName)
{
    const char *attr = PanelAttr(PropName);
    // The entry is looked up even when the name is unknown, so a bad position raises here for any
    // property name, unlike in GetRegionInfo and GetSiteInfo.
    const IXMLPanel panel = Doc().Region(RegionNum)->Site(SiteNum)->Panel(PanelNum);
    return attr ? panel->GetByName(attr) : QString();
}

bool TPropProject::SetPanelInfo(int RegionNum, int SiteNum, int PanelNum, const QString &PropName,
                                const QString &Value)
{
    const char *attr = PanelAttr(PropName);
    const IXMLPanel panel = Doc().Region(RegionNum)->Site(SiteNum)->Panel(PanelNum);
    if (!attr)
        return true;
    // CheckPanelName has already put the reason in fLastError without showing it, so just the
    // prompt is left to do. Status and PanelType are stored unchecked.
    if (IsName(attr) && !CheckPanelName(Value)) {
        UserPrompt().Error(fLastError);
        return false;
    }
    panel->SetByName(attr, Value);
    Doc().Resync();
    return true;
}

int TPropProject::NumRegion() { return Doc().Count(); }
int TPropProject::NumSite(int RegionNum) { return Doc().Region(RegionNum)->Count(); }
int TPropProject::NumPanel(int RegionNum, int SiteNum) { return Doc().Region(RegionNum)->Site(SiteNum)->Count(); }

// Hands out the stored number and moves the counter on: with 7 stored it returns 7 and leaves 8.
// The new value is in memory until the next save, so a caller that uses the number must save the
// project as well.
int TPropProject::NextCounter(const char *aName)
{
    IProject::TXMLProjectType &doc = Doc();
    const qint32 value = doc.GetIntByName(aName);
    doc.SetIntByName(aName, value + 1);
    return value;
}

int TPropProject::GetRegionCounter() { return NextCounter("RegionCounter"); }
int TPropProject::GetSiteCounter() { return NextCounter("SiteCounter"); }
int TPropProject::GetPanelCounter() { return NextCounter("PanelCounter"); }

// ---- Hooks ------------------------------------------------------------------------------------

void TPropProject::DoSetProperty(const QString &PropName)
{
    // The result is dropped here, so a refused value shows itself through the prompt and
    // LastError. Without an open project the EQeltError passes on to whoever set the property.
    SetProjectInfo(PropName, GetPropValue(PropName));
}

bool TPropProject::DoGetProperty(const QString &PropName, QString &Text)
{
    Text = GetProjectInfo(PropName);
    // True even for an unmapped name or with no project open; the text is then empty.
    return true;
}

TPropRegion::TPropRegion(QObject *aOwner) : TPropStorageItem(aOwner)
{
    RegisterNode(QStringLiteral("Region_"), QStringLiteral("Region Name"));
}

void TPropRegion::DoSetProperty(const QString &PropName)
{
    // PropProject is this object's own pointer, not the global. While it is null the edit goes no
    // further than this object.
    if (PropProject)
        PropProject->SetRegionInfo(RegionNum, PropName, GetPropValue(PropName));
}

bool TPropRegion::DoGetProperty(const QString &PropName, QString &Text)
{
    if (!PropProject)
        return false;
    Text = PropProject->GetRegionInfo(RegionNum, PropName);
    return true;
}

TPropSite::TPropSite(QObject *aOwner) : TPropStorageItem(aOwner)
{
    RegisterNode(QStringLiteral("Site_"), QStringLiteral("Site Name"));
}

void TPropSite::DoSetProperty(const QString &PropName)
{
    // PropProject, RegionNum and SiteNum must be set before properties are used; the positions
    // start at 0, so a forgotten one addresses the first region or site.
    if (PropProject)
        PropProject->SetSiteInfo(RegionNum, SiteNum, PropName, GetPropValue(PropName));
}

bool TPropSite::DoGetProperty(const QString &PropName, QString &Text)
{
    // As for a region, no project means no value and Text keeps what it held.
    if (!PropProject)
        return false;
    Text = PropProject->GetSiteInfo(RegionNum, SiteNum, PropName);
    return true;
}
