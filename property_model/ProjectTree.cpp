// TPropProject: changes to the tree of regions, sites and panel entries, and the files of a panel.
#include "property_model/ProjectComponent.h"

#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/SafeWrite.h"
#include "foundation/StringResource.h"
#include "foundation/XMLTemplates.h"
#include "property_model/ProjectMessages.h"

#include <QDateTime>

namespace {

// The stem of the project file ("Project.XML"), which shares the version folder with the panels'
// files: a panel of that name would overwrite it, and deleting that panel's files would delete it.
constexpr QLatin1String kProjectFileStem("Project");

// The new-panel document of each conventional model, by the model's name.
struct TNewPanelDocument
{
    TPanelType PanelType;
    // Takes the model name so that one function can serve several models; builders with a fixed
    // text ignore it.
    QString (*Text)(const QString &aModelName);
};

// Types that share a builder, such as QYXA, PLMA and QNTA, are told apart by the model name that
// NewPanel passes in. A type without a row cannot be created: NewPanel fails before writing
// anything.
constexpr TNewPanelDocument kNewPanelDocuments[] = {
    {KROA, [](const QString &) { return GetNewKROAPanelXML(); }},
    {KROB, [](const QString &) { return GetNewKROBPanelXML(); }},
    {KROC, [](const QString &) { return GetNewKROCPanelXML(); }},
    {QYXA, &GetNew3ZonePanelXML},  {PLMA, &GetNew3ZonePanelXML},  {QNTA, &GetNew3ZonePanelXML},
    {QYXB, &GetNew5ZonePanelXML},  {PLMB, &GetNew5ZonePanelXML},  {QNTB, &GetNew5ZonePanelXML},
    {QYXC, &GetNew10ZonePanelXML}, {PLMC, &GetNew10ZonePanelXML}, {QNTC, &GetNew10ZonePanelXML},
};

const TNewPanelDocument *FindNewPanelDocument(TPanelType aPanelType)
{
    for (const TNewPanelDocument &d : kNewPanelDocuments)
        if (d.PanelType == aPanelType)
            return &d;
    return nullptr;
}

} // namespace

// The last step of the tree changes. A failed save does not undo the change: the document in
// memory keeps it, and a later SaveProject can still write it.
bool TPropProject::Saved()
{
    return SaveProject();
}

// Turns the exception of CheckPathName into a recorded reason and False, without a prompt, so
// callers choose whether to show it.
bool TPropProject::CheckPanelName(const QString &aPanelName)
{
    try {
        CheckPathName(aPanelName, TPathNameKind::pnPanel);
    } catch (const EQeltError &e) {
        return Fail(QString::fromUtf8(e.what()));
    }
    // Letter case is ignored, so "PROJECT" is refused as well, while "Project2" passes this test.
    if (aPanelName.compare(kProjectFileStem, Qt::CaseInsensitive) == 0)
        return Fail(ProjectMsg::PanelNameIsProjectFile(aPanelName));
    return true;
}

// ---- New items --------------------------------------------------------------------------------

void TPropProject::SetDefaultRegion(IProject::TXMLRegionType &Region, const QString &RegionName)
{
    // Attributes appear in the order they are first written: the member order.
    const QString country = Doc().Get_Country();
    Region.Set_Name(RegionName);
    // A day number always carries "." as its decimal separator, whatever the user's locale.
    Region.Set_StartDate(DayNumberText(QDateTime::currentDateTime()));
    // The empty values are written on purpose, to fix each attribute's place. Left out, City would
    // be appended after Comment when the user first filled it in.
    for (const char *attr : {"ContactName", "Address1", "Address2", "City", "State", "PostalCode"})
        Region.SetByName(attr, QString());
    // Starts as the project's country, and is written here to keep its place between PostalCode
    // and Phone.
    Region.Set_Country(country);
    for (const char *attr : {"Phone", "FAX", "EMail", "Comment"})
        Region.SetByName(attr, QString());
}

void TPropProject::SetDefaultSite(IProject::TXMLSiteType &Site, const QString &SiteName)
{
    // Taken from the project, not from the region the site is placed in.
    const QString country = Doc().Get_Country();
    Site.Set_Name(SiteName);
    Site.Set_StartDate(DayNumberText(QDateTime::currentDateTime()));
    for (const char *attr : {"ContactName", "Address1", "Address2", "City", "State", "PostalCode"})
        Site.SetByName(attr, QString());
    Site.Set_Country(country);
    for (const char *attr : {"Phone", "FAX", "EMail", "Comment"})
        Site.SetByName(attr, QString());
}

void TPropProject::FillPanel(IProject::TXMLPanelType &Panel, const QString &PanelName, TPanelType PanelType,
                             const QString &Status)
{
    Panel.Set_Name(PanelName);
    // Stored as the enumeration's name instead of its number, so the saved file does not depend on
    // the numeric values.
    Panel.Set_PanelType(EnumName(PanelType));
    Panel.Set_Status(Status);
}

bool TPropProject::AddRegion(int RegionNum, const QString &RegionName)
{
    // RegionNum is the position the new region takes. Its name is not checked, so an empty one is
    // accepted here, unlike in SetRegionInfo.
    const IXMLRegion region = Doc().Insert(RegionNum);
    SetDefaultRegion(*region, RegionName);
    Doc().Resync();
    return Saved();
}

bool TPropProject::AddSite(int RegionNum, int SiteNum, const QString &SiteName)
{
    const IXMLSite site = Doc().Region(RegionNum)->Insert(SiteNum);
    SetDefaultSite(*site, SiteName);
    Doc().Resync();
    return Saved();
}

bool TPropProject::AddSiteAsRegion(int RegionNum, const QString &Sitename)
{
    const IXMLRegion region = Doc().Insert(RegionNum);
    // The region is just a holder for the site and gets a name and a country, not the full set of
    // defaults. Set_Name is called directly because SetRegionInfo would refuse an empty name.
    region->Set_Name(QString());
    region->Set_Country(Doc().Get_Country());
    const IXMLSite site = region->Add();
    SetDefaultSite(*site, Sitename);
    site->Set_Country(region->Get_Country());
    Doc().Resync();
    return Saved();
}

bool TPropProject::AddPanel(int RegionNum, int SiteNum, int PanelNum, const QString &PanelName,
                            TPanelType PanelType)
{
    // Checked before Insert, so a refused name leaves the tree as it was and nothing is saved.
    if (!CheckPanelName(PanelName))
        return false;
    const IXMLPanel panel = Doc().Region(RegionNum)->Site(SiteNum)->Insert(PanelNum);
    FillPanel(*panel, PanelName, PanelType, TranslateText(ProjectMsg::Draft()));
    Doc().Resync();
    return Saved();
}

bool TPropProject::AddPanelAsSite(int RegionNum, int SiteNum, const QString &PanelName, TPanelType PanelType)
{
    if (!CheckPanelName(PanelName))
        return false;
    const IXMLSite site = Doc().Region(RegionNum)->Insert(SiteNum);
    // The unnamed site exists to hold the panel entry; SetDefaultSite is not used, so it has no
    // start date or contact fields yet.
    site->Set_Name(QString());
    FillPanel(*site->Add(), PanelName, PanelType, ProjectMsg::Draft());
    Doc().Resync();
    return Saved();
}

bool TPropProject::AddPanelAsRegion(int RegionNum, const QString &PanelName, TPanelType PanelType)
{
    if (!CheckPanelName(PanelName))
        return false;
    // Builds a whole branch, an unnamed region with an unnamed site with the entry, and saves once
    // at the end, so the file is not written with a half-built branch.
    const IXMLRegion region = Doc().Insert(RegionNum);
    region->Set_Name(QString());
    const IXMLSite site = region->Add();
    site->Set_Name(QString());
    FillPanel(*site->Add(), PanelName, PanelType, ProjectMsg::Draft());
    Doc().Resync();
    return Saved();
}

// ---- Deleting ---------------------------------------------------------------------------------

// Every name is checked before the first file goes, so a bad name in the document deletes nothing.
bool TPropProject::DeletePanelFiles(const QStringList &aPanelNames)
{
    // An empty list passes both loops, so a site or region without panels can be deleted without
    // any file being touched.
    for (const QString &name : aPanelNames)
        if (!CheckPanelName(name))
            return false;
    const QString folder = Files().GetProjectVersionPath(GetProject_Name(), GetVersion());
    for (const QString &name : aPanelNames)
        if (!DeleteFilesByPattern(folder, name))
            return Fail(ProjectMsg::PanelFilesNotDeleted(name));
    return true;
}

bool TPropProject::DeletePanelFile(int RegionNum, int SiteNum, int PanelNum)
{
    return DeletePanelFiles({Doc().Region(RegionNum)->Site(SiteNum)->Panel(PanelNum)->Get_Name()});
}

bool TPropProject::DeletePanel(int RegionNum, int SiteNum, int PanelNum)
{
    const IXMLSite site = Doc().Region(RegionNum)->Site(SiteNum);
    // The name is read while the entry still exists; removing the entry first would lose the link
    // to its files if deleting them then failed.
    if (!DeletePanelFiles({site->Panel(PanelNum)->Get_Name()}))
        return false;
    site->Delete(PanelNum);
    Doc().Resync();
    return Saved();
}

bool TPropProject::DeleteSite(int RegionNum, int SiteNum)
{
    const IXMLRegion region = Doc().Region(RegionNum);
    const IXMLSite site = region->Site(SiteNum);
    // Names are gathered first and passed in one call, so a bad name in the last entry is found
    // before the files of the first are deleted.
    QStringList names;
    for (int p = 0; p < site->Count(); ++p)
        names << site->Panel(p)->Get_Name();
    if (!DeletePanelFiles(names))
        return false;
    region->Delete(SiteNum);
    Doc().Resync();
    return Saved();
}

bool TPropProject::DeleteRegion(int RegionNum)
{
    const IXMLRegion region = Doc().Region(RegionNum);
    // Covers all sites of the region in one list: sites with three panels and one panel give four
    // names, checked together before any file goes.
    QStringList names;
    for (int s = 0; s < region->Count(); ++s) {
        const IXMLSite site = region->Site(s);
        for (int p = 0; p < site->Count(); ++p)
            names << site->Panel(p)->Get_Name();
    }
    if (!DeletePanelFiles(names))
        return false;
    Doc().Delete(RegionNum);
    Doc().Resync();
    return Saved();
}

// ---- New panel files --------------------------------------------------------------------------

bool TPropProject::NewPanel(TPanelType aPanelType, const QString &aPanelName)
{
    // Comes before CheckPanelName on purpose: a name that cannot be a path component raises here,
    // and the check below then catches the project file's own name with False. Swapping the two
    // would change how callers see a bad name.
    const QString fileName = Files().GetPanelFileName(aPanelName);
    if (!CheckPanelName(aPanelName))
        return false;
    const QString modelName = EnumName(aPanelType);
    const TNewPanelDocument *document = FindNewPanelDocument(aPanelType);
    // The addressable models' new-panel document (with its actual, actual-map, diagnostic and
    // extension companions) is not part of this program yet.
    if (!document)
        return Fail(ProjectMsg::NoNewPanelDocument(modelName));
    QString error;
    // Writes the file alone; the entry in the project tree is made separately by AddPanel or one
    // of its variants.
    if (!SafeWriteFile(fileName, document->Text(modelName).toLatin1(), error))
        return Fail(ProjectMsg::CannotWritePanelFile(fileName, error));
    return true;
}

// ---- Panel status -----------------------------------------------------------------------------

bool TPropProject::ChangeProjectPanelStatus(const QString &PanelName, const QString &PanelStatus)
{
    IProject::TXMLProjectType &doc = Doc();
    bool saved = true;
    for (int r = 0; r < doc.Count(); ++r) {
        const IXMLRegion region = doc.Region(r);
        for (int s = 0; s < region->Count(); ++s) {
            const IXMLSite site = region->Site(s);
            for (int p = 0; p < site->Count(); ++p) {
                const IXMLPanel panel = site->Panel(p);
                if (panel->Get_Name().compare(PanelName, Qt::CaseInsensitive) == 0) {
                    panel->Set_Status(PanelStatus);
                    // Saved() stands on the left so that it runs even after an earlier save
                    // failed; with the operands swapped, one failure would skip all later saves.
                    // One failure is enough to make the final result False.
                    saved = Saved() && saved;
                    // Leaves the panel loop alone, so the search goes on in the next site. Two
                    // sites that each have a "P1" give two changes and two saves; with no match
                    // nothing is saved and the result is True.
                    break;
                }
            }
        }
    }
    return saved;
}
