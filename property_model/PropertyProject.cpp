// The project, region and site objects: field access to the project document by name, tree
// changes saved at once, a new panel's files written whole, panel files deleted by exact stem, and
// the activity log.
#include "property_model/PropertyProject.h"

#include "file_formats/IKAVPanel.h"
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/RegIniComponent.h"
#include "foundation/SafeWrite.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesKAV.h"
#include "property_model/PropBaseMessages.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTime>

// Moves property values between the editing objects and one loaded project document, and changes
// that document's tree together with the panel files on disk. A region or site object holds only
// positions and forwards its reads and writes to the project object, which finds the attribute in
// a name table and reaches the node through Root(). Field edits stay in memory until a save, while
// adding or deleting a node saves at once through Changed(). NewPanel only writes files and the
// AddPanel methods only add entries, so a caller that wants both makes both calls. Operations that
// report False leave their reason in fLastError, while bad positions and bad panel names raise.
TPropProject *PropProject = nullptr;

namespace {

// Property names and the project document's attributes, looked up with letter case.
struct TFieldMap
{
    const char *PropName;
    const char *Attr;
    bool ProjectOnly; // regions and sites have no such attribute
    bool Integer;     // a counter: decimal text through integer conversion
};

// A property with no row here never reaches the document. Folder is such a one: reads of it give
// an empty text and writes change no attribute. A new stored field needs its row here besides its
// declaration in the class; the two names may differ, as Address_Line_1 and Address1 do.
constexpr TFieldMap kFields[] = {
    {"ItemName", "Name", false, false},
    {"Version", "Version", true, false},
    {"Start_Date", "StartDate", false, false},
    {"Contact_Name", "ContactName", false, false},
    {"Address_Line_1", "Address1", false, false},
    {"Address_Line_2", "Address2", false, false},
    {"City", "City", false, false},
    {"State", "State", false, false},
    {"Postal_Code", "PostalCode", false, false},
    {"Country", "Country", false, false},
    {"Phone", "Phone", false, false},
    {"Fax", "FAX", false, false},
    {"E_Mail_Address", "EMail", false, false},
    {"Comment", "Comment", false, false},
    {"Changes", "Changes", true, false},
    {"RegionCounter", "RegionCounter", true, true},
    {"SiteCounter", "SiteCounter", true, true},
    {"PanelCounter", "PanelCounter", true, true},
};

// The project file ("Project.XML") shares the version folder with the panels' files, so a panel of
// its stem would overwrite it on creation and delete it with the panel's files.
constexpr char kProjectFileStem[] = "Project";
constexpr char kPanelNameIsProjectFile[] =
    "The panel name \"%1\" cannot be used: it is the name of the project file.";

// A panel's name is the stem of its files: refused (EQeltError) when it is no single path
// component or is the project file's stem (letter case ignored, as the store's file names are).
void CheckPanelStem(const QString &aPanelName)
{
    // The path check comes first, so the comparison below only sees names that are a single path
    // component.
    CheckPathName(aPanelName, TPathNameKind::pnPanel);
    // The whole name is compared: "project" and "PROJECT" are refused, "Project1" passes.
    if (aPanelName.compare(QLatin1String(kProjectFileStem), Qt::CaseInsensitive) == 0)
        throw EQeltError(QString::fromLatin1(kPanelNameIsProjectFile).arg(aPanelName));
}

// Every named entry of the site, checked before the first file of a deletion goes.
void CheckPanelStems(IProject::TXMLSiteType &aSite)
{
    for (int p = 0; p < aSite.Count(); ++p) {
        const QString name = aSite.Panel(p)->Get_Name();
        // An entry without a name owns no files, so it must not stop the deletion of the others.
        if (!name.isEmpty())
            CheckPanelStem(name);
    }
}

// Panel-entry fields, looked up after upper-casing the name.
constexpr std::pair<const char *, const char *> kPanelFields[] = {{"ITEMNAME", "Name"},
                                                                  {"PANELTYPE", "PanelType"},
                                                                  {"STATUS", "Status"}};

const TFieldMap *FindField(const QString &aPropName, bool aProject)
{
    // A project-only row is passed over when aProject is false: "Version" finds its row for the
    // project and nothing for a region or a site.
    for (const TFieldMap &f : kFields)
        if (aPropName == QLatin1String(f.PropName) && (aProject || !f.ProjectOnly))
            return &f;
    // Null means "not stored in the document". Getters answer it with an empty text, setters write
    // nothing and still return true, and TakesEmptyAnswer returns false.
    return nullptr;
}

const char *FindPanelField(const QString &aPropName)
{
    // Unlike FindField, this lookup ignores letter case: "ItemName" and "itemname" both give
    // "Name". The names in kPanelFields must therefore be upper case, or they would never match.
    const QString upper = aPropName.toUpper();
    for (const auto &[name, attr] : kPanelFields)
        if (upper == QLatin1String(name))
            return attr;
    return nullptr;
}

// Region and site read their day number with "." whatever a hand edit left in it.
template <class TNode>
QString GetNodeField(TNode &aNode, const TFieldMap &aField)
{
    if (qstrcmp(aField.Attr, "StartDate") == 0)
        return aNode.Get_StartDate();
    // GetByName gives the attribute as text, which fits here because the counters, the one integer
    // kind, are project-only and never reach a region or site.
    return aNode.GetByName(aField.Attr);
}

QString NowAsDayNumber()
{
    // en-US form: "." as decimal separator whatever the user's locale.
    return FloatToStrUS(DateTimeToDayNumber(QDateTime::currentDateTime()));
}

} // namespace

// --- TPropStorageItem ---

QELT_PROP_DEFINE(TPropStorageItem);

TPropStorageItem::TPropStorageItem(QObject *aOwner) : TPropBase(aOwner)
{
    AddBaseType(QStringLiteral("Start_Date"), btDate);
    AddDescDisplayStr(QStringLiteral("E_Mail_Address"), QStringLiteral("E-Mail Address"));
}

bool TPropStorageItem::TakesEmptyAnswer(const QString &aPropName) const
{
    // The false leaves out the project-only rows. TPropProject overrides this to let its own
    // fields in as well.
    return FindField(aPropName, false) != nullptr; // a region's or a site's fields
}

// Each of the three constructors calls this with its own caption for ItemName; the rest is the
// same for all of them. The names must match the declared properties letter for letter, since they
// are passed as plain text and the compiler cannot check them.
void TPropStorageItem::RegisterNodeFields(const QString &aNameCaption)
{
    AddDescDisplayStr(QStringLiteral("ItemName"), aNameCaption);
    AddDescDisplayStr(QStringLiteral("State"), QStringLiteral("State/Province"));
    AddMaxLength(QStringLiteral("ItemName"), 32);
    for (const char *name : {"Contact_Name", "Address_Line_1", "Address_Line_2", "City", "State", "Phone", "Fax"})
        AddMaxLength(QString::fromLatin1(name), 32);
    AddMaxLength(QStringLiteral("Postal_Code"), 10);
    AddMaxLength(QStringLiteral("E_Mail_Address"), 50);
    AddBaseType(QStringLiteral("Comment"), btMemo);
    // The date is not for editing: SetDefaultNode stamps it when a region or site is added.
    Disable(QStringLiteral("Start_Date"));
}

// --- TPropProject: construction, document and file ---

QELT_PROP_DEFINE(TPropProject);

TPropProject::TPropProject(TKAVFiles &aFiles, const TRegIniObj &aSettings, TUserPrompt &aPrompt, QObject *aOwner)
    : TPropStorageItem(aOwner), fFiles(aFiles), fSettings(aSettings), fPrompt(aPrompt)
{
    SetHelpFolder(QStringLiteral("COMMON/"));
    SetHelpPrefix(QStringLiteral("Project_"));
    RegisterNodeFields(QStringLiteral("Project Name"));
    AddBaseType(QStringLiteral("ItemName"), btName);
    // The project's name and version are shown but not edited here. Only the project disables
    // ItemName; regions and sites can be renamed through their property objects.
    Disable(QStringLiteral("ItemName"));
    AddDescDisplayStr(QStringLiteral("Version"), QStringLiteral("Version"));
    Disable(QStringLiteral("Version"));
    for (const char *name : {"Project_Name", "Folder", "Changes"})
        Hidden(QString::fromLatin1(name));
    // The project announces through its own notifier. Region and site objects have none and return
    // this same one from FindNotifier, so a listener registered here hears about all three.
    SetNotifier(&fDocNotifier);
}

TPropProject::~TPropProject()
{
    // The folder source captures this object, so it must be withdrawn before the object goes, or
    // fFiles would call into freed memory. The flag limits that to an object that installed
    // itself; any other project object on the same fFiles must leave the source alone.
    if (fNamesPanelFiles)
        fFiles.SetProjectFolderSource(nullptr);
}

void TPropProject::UseForPanelFileNames()
{
    // The lambda reads fFolder each time it is called, so a later change of Folder takes effect
    // without registering again.
    fFiles.SetProjectFolderSource([this] { return fFolder; });
    fNamesPanelFiles = true;
}

IProject::TXMLProjectType &TPropProject::Root()
{
    // Guards every access to the tree: with no project open the caller gets EQeltError instead of
    // a null dereference. Methods that should return false in that case test fProject themselves
    // before coming here.
    if (!fProject)
        throw EQeltError(QString(PropProjectMsg::NoProject));
    return *fProject;
}

bool TPropProject::OpenProject(const QString &FileName)
{
    return FalseOnError(fLastError, [&] {
        // When loading raises, the assignment is never reached, so the document opened before
        // stays in place and usable.
        fProject = LoadProject(FileName);
        return true;
    });
}

bool TPropProject::SaveProject()
{
    if (!fProject) {
        fLastError = QString(PropProjectMsg::NoProject);
        return false;
    }
    const QString fileName = fProject->OwnerDocument().FileName();
    // Checked before the save so that a project moved or deleted meanwhile is reported and not
    // written anew at its old place.
    if (!QFileInfo::exists(fileName)) {
        fLastError = QString(PropProjectMsg::ProjectFileGone).arg(fileName);
        return false;
    }
    return FalseOnError(fLastError, [&] {
        fProject->Resync();
        // The document puts its own failure reason into fLastError, while an exception on the way
        // is turned into false by FalseOnError. Both ways the caller finds the reason in
        // LastError().
        return fProject->OwnerDocument().SaveIfChanged(fLastError);
    });
}

bool TPropProject::SaveProjectAs(const QString &FileName)
{
    // There is no test for an existing file as in SaveProject, because the target of a save-as may
    // well be new.
    if (!fProject) {
        fLastError = QString(PropProjectMsg::NoProject);
        return false;
    }
    return FalseOnError(fLastError, [&] {
        fProject->Resync();
        return fProject->OwnerDocument().SaveToFile(FileName, fLastError);
    });
}

QString TPropProject::CurProjName() const
{
    return fProject ? fProject->OwnerDocument().FileName() : QString();
}

QString TPropProject::GetProjName(const QString &)
{
    // The argument is ignored: the answer is the name of this object's project, whatever file is
    // asked about.
    return GetProject_Name();
}

// --- Fields by name ---

QString TPropProject::GetProjectInfo(const QString &PropName)
{
    const TFieldMap *f = FindField(PropName, true);
    // An unknown name is answered before Root() is called, so it gives an empty text even with no
    // project open; a known name raises then.
    if (!f)
        return QString();
    IProject::TXMLProjectType &root = Root();
    if (f->Integer)
        return QString::number(root.GetIntByName(f->Attr));
    return root.GetByName(f->Attr);
}

bool TPropProject::SetProjectInfo(const QString &PropName, const QString &Value)
{
    const TFieldMap *f = FindField(PropName, true);
    // Fetched before the field is looked at, so a write with no project open raises even for a
    // name that has no attribute.
    IProject::TXMLProjectType &root = Root();
    if (f) {
        if (f->Integer) {
            bool ok = false;
            const int v = Value.toInt(&ok);
            // The text must be a whole number that fits an int: "12" is stored as 12, while "",
            // "1x" and "3000000000" raise and leave the counter as it was.
            if (!ok)
                throw EQeltError(QString(PropBaseMsg::NotInteger).arg(Value));
            root.SetIntByName(f->Attr, v);
        } else {
            root.SetByName(f->Attr, Value);
        }
    }
    // The value is now in the document in memory only. It reaches the file with the next
    // SaveProject or tree change.
    root.Resync();
    return true;
}

QString TPropProject::GetRegionInfo(int RegionNum, const QString &PropName)
{
    const TFieldMap *f = FindField(PropName, false);
    if (!f)
        return QString();
    return GetNodeField(*Root().Region(RegionNum), *f);
}

bool TPropProject::SetRegionInfo(int RegionNum, const QString &PropName, const QString &Value)
{
    const TFieldMap *f = FindField(PropName, false);
    IXMLRegion region = Root().Region(RegionNum);
    // Renaming to a blank is refused with a message and the old name stays. Regions with an empty
    // name do exist, though: AddSiteAsRegion and AddPanelAsRegion set it on the node directly,
    // past this test.
    if (f && qstrcmp(f->Attr, "Name") == 0 && Value.isEmpty()) {
        fPrompt.Inform(TranslateText(QString(PropProjectMsg::RegionBlank)));
        return false;
    }
    if (f)
        region->SetByName(f->Attr, Value);
    Root().Resync();
    return true;
}

QString TPropProject::GetSiteInfo(int RegionNum, int SiteNum, const QString &PropName)
{
    const TFieldMap *f = FindField(PropName, false);
    if (!f)
        return QString();
    return GetNodeField(*Root().Region(RegionNum)->Site(SiteNum), *f);
}

bool TPropProject::SetSiteInfo(int RegionNum, int SiteNum, const QString &PropName, const QString &Value)
{
    const TFieldMap *f = FindField(PropName, false);
    IXMLSite site = Root().Region(RegionNum)->Site(SiteNum);
    // The same rule as for a region. AddPanelAsSite and AddPanelAsRegion make unnamed sites by
    // writing to the node itself.
    if (f && qstrcmp(f->Attr, "Name") == 0 && Value.isEmpty()) {
        fPrompt.Inform(TranslateText(QString(PropProjectMsg::SiteBlank)));
        return false;
    }
    if (f)
        site->SetByName(f->Attr, Value);
    Root().Resync();
    return true;
}

QString TPropProject::GetPanelInfo(int RegionNum, int SiteNum, int PanelNum, const QString &PropName)
{
    const char *attr = FindPanelField(PropName);
    if (!attr)
        return QString();
    return Root().Region(RegionNum)->Site(SiteNum)->Panel(PanelNum)->GetByName(attr);
}

bool TPropProject::SetPanelInfo(int RegionNum, int SiteNum, int PanelNum, const QString &PropName,
                                const QString &Value)
{
    const char *attr = FindPanelField(PropName);
    IXMLPanel panel = Root().Region(RegionNum)->Site(SiteNum)->Panel(PanelNum);
    // Only the name is checked, and before it is written, so a refused name leaves the entry
    // unchanged. This changes the entry alone: files under the old name are not renamed here.
    if (attr && qstrcmp(attr, "Name") == 0)
        CheckPanelStem(Value); // the stem of the panel's files
    if (attr)
        panel->SetByName(attr, Value);
    Root().Resync();
    return true;
}

int TPropProject::NumRegion()
{
    return Root().Count();
}

int TPropProject::NumSite(int RegionNum)
{
    return Root().Region(RegionNum)->Count();
}

int TPropProject::NumPanel(int RegionNum, int SiteNum)
{
    return Root().Region(RegionNum)->Site(SiteNum)->Count();
}

int TPropProject::GetRegionCounter()
{
    // With 4 stored, the caller gets 4 and the document then holds 5, so two calls in a row never
    // give the same number. Nothing is saved here; the new count goes to disk with the next save,
    // such as that of the AddRegion that follows.
    const int v = Root().Get_RegionCounter();
    Root().Set_RegionCounter(v + 1);
    return v;
}

int TPropProject::GetSiteCounter()
{
    const int v = Root().Get_SiteCounter();
    Root().Set_SiteCounter(v + 1);
    return v;
}

int TPropProject::GetPanelCounter()
{
    const int v = Root().Get_PanelCounter();
    Root().Set_PanelCounter(v + 1);
    return v;
}

bool TPropProject::ChangeProjectPanelStatus(const QString &PanelName, const QString &PanelStatus)
{
    // Stays true when no panel has the name, so true does not prove that a panel was found.
    bool saved = true;
    IProject::TXMLProjectType &root = Root();
    for (int r = 0; r < root.Count(); ++r) {
        IXMLRegion region = root.Region(r);
        for (int s = 0; s < region->Count(); ++s) {
            IXMLSite site = region->Site(s);
            for (int p = 0; p < site->Count(); ++p) {
                IXMLPanel panel = site->Panel(p);
                if (panel->Get_Name().compare(PanelName, Qt::CaseInsensitive) == 0) {
                    panel->Set_Status(PanelStatus);
                    // Changed() stands on the left so that the save runs even after an earlier one
                    // failed; the other way round, the && would skip it. One failed save is enough
                    // to make the result false.
                    saved = Changed() && saved;
                    // Leaves only the current site's loop. At most one panel per site is changed,
                    // but a panel of the same name in another site or region is changed and saved
                    // too.
                    break;
                }
            }
        }
    }
    return saved;
}

// --- Tree changes ---

bool TPropProject::Changed()
{
    // Root() raises when no project is open, so a tree change never gets as far as the false that
    // SaveProject would return for that.
    Root().Resync();
    return SaveProject();
}

void TPropProject::SetDefaultNode(TXMLNode &aNode, const QString &aName)
{
    // A new node starts with the country the project has now. It is a copy: changing the project's
    // country later does not touch existing regions and sites.
    const QString country = Root().Get_Country();
    aNode.SetByName("Name", aName);
    aNode.SetByName("StartDate", NowAsDayNumber());
    for (const char *attr : {"ContactName", "Address1", "Address2", "City", "State", "PostalCode"})
        aNode.SetByName(attr, QString());
    aNode.SetByName("Country", country);
    for (const char *attr : {"Phone", "FAX", "EMail", "Comment"})
        aNode.SetByName(attr, QString());
}

bool TPropProject::AddRegion(int RegionNum, const QString &RegionName)
{
    // RegionNum is the position the new region takes, and regions from there on move up by one.
    // Position numbers held elsewhere, as in a TPropRegion, then mean another region.
    SetDefaultNode(*Root().Insert(RegionNum), RegionName);
    return Changed();
}

bool TPropProject::AddSite(int RegionNum, int SiteNum, const QString &SiteName)
{
    SetDefaultNode(*Root().Region(RegionNum)->Insert(SiteNum), SiteName);
    return Changed();
}

bool TPropProject::AddSiteAsRegion(int RegionNum, const QString &Sitename)
{
    IXMLRegion region = Root().Insert(RegionNum);
    // The empty name marks no error here: the region is only the holder the tree needs around the
    // new site. It gets a country but none of the other default fields.
    region->Set_Name(QString());
    region->Set_Country(Root().Get_Country());
    IXMLSite site = region->Add();
    SetDefaultNode(*site, Sitename);
    // SetDefaultNode has already given the site the project's country; this ties it to the
    // region's, which is the same value here.
    site->Set_Country(region->Get_Country());
    return Changed();
}

namespace {

void FillPanel(IProject::TXMLPanelType &aPanel, const QString &aName, TPanelType aType, const QString &aStatus)
{
    aPanel.Set_Name(aName);
    aPanel.Set_PanelType(EnumName(aType));
    aPanel.Set_Status(aStatus);
}

} // namespace

bool TPropProject::AddPanel(int RegionNum, int SiteNum, int PanelNum, const QString &PanelName,
                            TPanelType PanelType)
{
    // The name becomes the stem of the panel's files: refuse one that would change a path.
    CheckPanelStem(PanelName);
    IXMLSite site = Root().Region(RegionNum)->Site(SiteNum);
    FillPanel(*site->Insert(PanelNum), PanelName, PanelType, TranslateText(QString(PropProjectMsg::Draft)));
    return Changed();
}

bool TPropProject::AddPanelAsSite(int RegionNum, int SiteNum, const QString &PanelName, TPanelType PanelType)
{
    // Checked before anything is inserted. Were it done later, a refused name would leave an empty
    // site in the tree.
    CheckPanelStem(PanelName);
    IXMLSite site = Root().Region(RegionNum)->Insert(SiteNum);
    site->Set_Name(QString());
    FillPanel(*site->Add(), PanelName, PanelType, QString(PropProjectMsg::Draft));
    return Changed();
}

bool TPropProject::AddPanelAsRegion(int RegionNum, const QString &PanelName, TPanelType PanelType)
{
    CheckPanelStem(PanelName);
    // A panel can only hang under a site and a site under a region, so both holders are made here,
    // unnamed, around the one panel.
    IXMLRegion region = Root().Insert(RegionNum);
    region->Set_Name(QString());
    IXMLSite site = region->Add();
    site->Set_Name(QString());
    FillPanel(*site->Add(), PanelName, PanelType, QString(PropProjectMsg::Draft));
    return Changed();
}

bool TPropProject::DeletePanelFile(int RegionNum, int SiteNum, int PanelNum)
{
    const QString name = Root().Region(RegionNum)->Site(SiteNum)->Panel(PanelNum)->Get_Name();
    if (name.isEmpty()) // an entry without a name owns no files
        return true;
    // Raises before the folder is touched. An entry from a hand-edited document could carry a name
    // that AddPanel would have refused.
    CheckPanelStem(name);
    const QString folder = fFiles.ProjectFolder();
    // Exact stem: name + "." + any extension; a panel "P1" never touches "P10.XML", nor the files
    // of a panel "P1.5".
    if (DeleteFilesByPattern(folder, name, PanelNames()))
        return true;
    fLastError = QString(PropProjectMsg::PanelFilesNotDeleted).arg(name);
    return false;
}

QStringList TPropProject::PanelNames()
{
    // Built for the deletions, which pass it on so that files of other entries are spared. Empty
    // and repeated names are kept as they come.
    QStringList names;
    IProject::TXMLProjectType &root = Root();
    for (int r = 0; r < root.Count(); ++r) {
        IXMLRegion region = root.Region(r);
        for (int s = 0; s < region->Count(); ++s) {
            IXMLSite site = region->Site(s);
            for (int p = 0; p < site->Count(); ++p)
                names << site->Panel(p)->Get_Name();
        }
    }
    return names;
}

bool TPropProject::DeleteSiteFiles(IXMLSite aSite)
{
    // Checks this site only; DeleteRegion has to check all its sites before its first call.
    CheckPanelStems(*aSite); // a bad name deletes nothing at all
    bool ok = true;
    // Listed once before the loop: deleting files does not change the tree, so the names stay
    // valid throughout.
    const QStringList others = PanelNames();
    const QString folder = fFiles.ProjectFolder();
    for (int p = 0; p < aSite->Count(); ++p) {
        const QString name = aSite->Panel(p)->Get_Name();
        if (name.isEmpty())
            continue;
        if (!DeleteFilesByPattern(folder, name, others)) {
            fLastError = QString(PropProjectMsg::PanelFilesNotDeleted).arg(name);
            // The loop goes on after a failure so that as many files as possible go. If P1 and P3
            // of three panels fail, P2 is still deleted, the result is false and fLastError names
            // P3.
            ok = false;
        }
    }
    return ok;
}

bool TPropProject::DeletePanel(int RegionNum, int SiteNum, int PanelNum)
{
    // The files go first because their stem is read from the entry, which the next line removes.
    const bool filesGone = DeletePanelFile(RegionNum, SiteNum, PanelNum);
    Root().Region(RegionNum)->Site(SiteNum)->Delete(PanelNum);
    // The entry is removed and the project saved even when a file could not be deleted. False can
    // therefore mean that the panel has left the tree while some of its files remain.
    return Changed() && filesGone;
}

bool TPropProject::DeleteSite(int RegionNum, int SiteNum)
{
    IXMLRegion region = Root().Region(RegionNum);
    const bool filesGone = DeleteSiteFiles(region->Site(SiteNum));
    region->Delete(SiteNum);
    return Changed() && filesGone;
}

bool TPropProject::DeleteRegion(int RegionNum)
{
    IXMLRegion region = Root().Region(RegionNum);
    // All sites are checked before the first file goes. With the check in DeleteSiteFiles alone, a
    // bad name in the second site would raise after the first site's files were already deleted.
    for (int s = 0; s < region->Count(); ++s) // a bad name deletes nothing at all
        CheckPanelStems(*region->Site(s));
    bool filesGone = true;
    // The call stands left of the && so that each site is worked through even after one has
    // failed.
    for (int s = 0; s < region->Count(); ++s)
        filesGone = DeleteSiteFiles(region->Site(s)) && filesGone;
    Root().Delete(RegionNum);
    return Changed() && filesGone;
}

// --- New panel files ---

namespace {

bool IsAddressable(TPanelType aType)
{
    // Rests on the order of TPanelType: QYXD and all values after it count as addressable. A
    // conventional type must come before QYXD and have a row in kConventionalDocs, or NewPanel
    // treats it wrongly or raises.
    return aType >= QYXD;
}

// The conventional models' built-in documents; the 3-, 5- and 10-zone documents take the model name.
struct TConventionalDoc
{
    // Each row sets exactly one of the two functions. ConventionalPanelXML calls Fixed when it is
    // there and otherwise ByModel without a test, so a row with neither would call a null pointer.
    TPanelType Type;
    QString (*Fixed)();
    QString (*ByModel)(const QString &);
};

constexpr TConventionalDoc kConventionalDocs[] = {
    {KROA, &GetNewKROAPanelXML, nullptr},   {KROB, &GetNewKROBPanelXML, nullptr},
    {KROC, &GetNewKROCPanelXML, nullptr},   {QYXA, nullptr, &GetNew3ZonePanelXML},
    {PLMA, nullptr, &GetNew3ZonePanelXML},  {QNTA, nullptr, &GetNew3ZonePanelXML},
    {QYXB, nullptr, &GetNew5ZonePanelXML},  {PLMB, nullptr, &GetNew5ZonePanelXML},
    {QNTB, nullptr, &GetNew5ZonePanelXML},  {QYXC, nullptr, &GetNew10ZonePanelXML},
    {PLMC, nullptr, &GetNew10ZonePanelXML}, {QNTC, nullptr, &GetNew10ZonePanelXML},
};

QString ConventionalPanelXML(TPanelType aType, const QString &aModel)
{
    for (const TConventionalDoc &d : kConventionalDocs)
        if (d.Type == aType)
            return d.Fixed ? d.Fixed() : d.ByModel(aModel);
    // Reached when a type has no row in the table. NewPanel calls this while still gathering
    // content, so nothing has been written when it raises.
    throw EQeltError(QString(PropBaseMsg::NotEnumValue).arg(aModel, QStringLiteral("TPanelType")));
}

} // namespace

bool TPropProject::NewPanel(TPanelType aPanelType, const QString &aPanelName)
{
    CheckPanelStem(aPanelName);
    const QString model = EnumName(aPanelType);
    // Every content is made before the first write; the panel file comes last.
    QList<std::pair<QString, QByteArray>> files;
    if (IsAddressable(aPanelType)) {
        const QString text = GetNewKAVPanelXML(aPanelName, model, fSettings.SettingsFile());
        const QByteArray builtIn = text.toLatin1();
        // The list order is the writing order. The three copies start with identical bytes; only
        // the panel file, kept last, goes through KAVNewPanelFileXML.
        files = {{fFiles.GetActualPanelFileName(aPanelName), builtIn},
                 {fFiles.GetActualMapPanelFileName(aPanelName), builtIn},
                 {fFiles.GetDiagnosticPanelFileName(aPanelName), builtIn},
                 {fFiles.GetPanelExtensionFileName(aPanelName), GetNewKAVPanelExtensionXML().toLatin1()},
                 {fFiles.GetPanelFileName(aPanelName), IKAVPanel::KAVNewPanelFileXML(text, model)}};
    } else {
        files = {{fFiles.GetPanelFileName(aPanelName), ConventionalPanelXML(aPanelType, model).toLatin1()}};
    }
    return WritePanelFiles(files);
}

bool TPropProject::WritePanelFiles(const QList<std::pair<QString, QByteArray>> &aFiles)
{
    for (qsizetype i = 0; i < aFiles.size(); ++i) {
        QString reason;
        // A failure ends the run. If the third of five files fails, the first two are removed and
        // the last two are never tried, so the panel file is not written.
        if (SafeWriteFile(aFiles[i].first, aFiles[i].second, reason))
            continue;
        fLastError = QString(PropProjectMsg::CannotWritePanel).arg(aFiles[i].first, reason);
        // Without its panel file the set is no panel; what this call wrote goes too.
        for (qsizetype k = 0; k < i; ++k)
            QFile::remove(aFiles[k].first);
        return false;
    }
    return true;
}

// --- Activity log ---

bool TPropProject::OpenActivity(const QString &aFileName)
{
    return FalseOnError(fLastError, [&] {
        // The empty log is written only when the file is missing; an existing one is never
        // replaced. If loading then raises, fActivities keeps the log opened before.
        if (!QFileInfo::exists(aFileName) && !WriteTextFile(aFileName, GetEmptyActivitiesXML())) {
            fLastError = QString(PropProjectMsg::CannotWriteLog).arg(aFileName);
            return false;
        }
        fActivities = LoadActivities(aFileName);
        return true;
    });
}

bool TPropProject::AddActivity(const QString &aUserName, const QString &aActivity)
{
    if (!fActivities) {
        fLastError = QString(PropProjectMsg::NoActivityLog);
        return false;
    }
    return FalseOnError(fLastError, [&] {
        // At most 1001 entries: the oldest goes when more than 1000 are there.
        if (fActivities->Count() > 1000)
            fActivities->Delete(fActivities->Count() - 1);
        // New entries go in at the top, which is why the last index above is the oldest. With 1000
        // entries nothing is dropped and the log grows to 1001; with 1001 one goes first and the
        // count stays at 1001.
        IXMLActivity entry = fActivities->Insert(0);
        entry->Set_Date(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
        entry->Set_Time(LocalLongTimeText(QTime::currentTime()));
        // Only the user name is encrypted; date, time and action are stored as plain text. Whoever
        // shows the log has to decrypt this one field.
        entry->Set_UserName(EncryptWithInstallKey(aUserName));
        entry->Set_Action(aActivity);
        return SaveActivity();
    });
}

bool TPropProject::SaveActivity()
{
    if (!fActivities) {
        fLastError = QString(PropProjectMsg::NoActivityLog);
        return false;
    }
    return FalseOnError(fLastError, [&] {
        fActivities->Resync();
        return fActivities->OwnerDocument().Save(fLastError);
    });
}

// --- Hooks ---

bool TPropProject::TakesEmptyAnswer(const QString &aPropName) const
{
    // The true lets in the project-only fields. Folder has no row and gives false, so the empty
    // text DoGetProperty returns for it does not count as its value.
    return FindField(aPropName, true) != nullptr;
}

void TPropProject::DoSetProperty(const QString &PropName)
{
    // A counter text that is no integer raises from here to whoever set the property.
    SetProjectInfo(PropName, GetPropValue(PropName));
}

bool TPropProject::DoGetProperty(const QString &PropName, QString &Text)
{
    Text = GetProjectInfo(PropName);
    return true;
}

// --- TPropRegion, TPropSite ---

QELT_PROP_DEFINE(TPropRegion);

TDocNotifier *TPropRegion::FindNotifier()
{
    // Without this override, edits made through a region object would not be announced to the
    // project's listeners.
    return &fProject.DocNotifier();
}

TDocNotifier *TPropSite::FindNotifier()
{
    return &fProject.DocNotifier();
}

// RegionNum stays 0, the first region, until the owner sets it. It is looked up afresh at every
// access, so after region 0 is deleted an object with RegionNum 2 shows what was region 3.
TPropRegion::TPropRegion(TPropProject &aProject, QObject *aOwner) : TPropStorageItem(aOwner), fProject(aProject)
{
    SetHelpFolder(QStringLiteral("COMMON/"));
    SetHelpPrefix(QStringLiteral("Region_"));
    RegisterNodeFields(QStringLiteral("Region Name"));
}

void TPropRegion::DoSetProperty(const QString &aPropName)
{
    // The result is dropped: after a refused blank name the document still holds the old one, and
    // the next read through DoGetProperty brings it back.
    fProject.SetRegionInfo(RegionNum, aPropName, GetPropValue(aPropName));
}

bool TPropRegion::DoGetProperty(const QString &aPropName, QString &aText)
{
    aText = fProject.GetRegionInfo(RegionNum, aPropName);
    return true;
}

QELT_PROP_DEFINE(TPropSite);

TPropSite::TPropSite(TPropProject &aProject, QObject *aOwner) : TPropStorageItem(aOwner), fProject(aProject)
{
    SetHelpFolder(QStringLiteral("COMMON/"));
    SetHelpPrefix(QStringLiteral("Site_"));
    RegisterNodeFields(QStringLiteral("Site Name"));
}

void TPropSite::DoSetProperty(const QString &aPropName)
{
    // RegionNum and SiteNum must both be set to the site meant before an edit, since they are used
    // as they stand at this moment. As with a region, a refused blank name is not reported back
    // here.
    fProject.SetSiteInfo(RegionNum, SiteNum, aPropName, GetPropValue(aPropName));
}

bool TPropSite::DoGetProperty(const QString &aPropName, QString &aText)
{
    aText = fProject.GetSiteInfo(RegionNum, SiteNum, aPropName);
    return true;
}
