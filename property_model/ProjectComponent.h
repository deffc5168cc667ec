#pragma once
// The project, region and site objects: the rest of the system's view of the open project's tree of
// regions, sites and panel entries (the project document, file_formats/IProject.h), and the
// operations of the activity log (file_formats/IActivity.h).
//
// TPropRegion and TPropSite hold no data of their own: their properties are read from and written
// to the project document through the project object, the fields being only caches. Positions
// (RegionNum, SiteNum, PanelNum) are 0-based indexes into the document's items, in document order;
// the positional operations do not check them, so a position outside the document raises the list
// index error (EQeltError) to the caller.
//
// Every tree change saves the project file at once; field changes (through the properties or
// Set...Info) change the document in memory until the next SaveProject. Operations that report a
// Boolean keep the reason of a failure in LastError().
#include "file_formats/IActivity.h"
#include "file_formats/IProject.h"
#include "property_model/PropertyComponent.h"

class TKAVFiles;

// The name, start date and contact and address fields that every node of the tree carries.
class TPropStorageItem : public TPropBase
{
    QELT_PROP_CLASS(TPropStorageItem)
public:
    explicit TPropStorageItem(QObject *aOwner = nullptr);

    QELT_PUBLISHED(QString, ItemName);
    QELT_PUBLISHED(QString, Start_Date);
    QELT_PUBLISHED(QString, Contact_Name);
    QELT_PUBLISHED(QString, Address_Line_1);
    QELT_PUBLISHED(QString, Address_Line_2);
    QELT_PUBLISHED(QString, City);
    QELT_PUBLISHED(QString, State);
    QELT_PUBLISHED(QString, Postal_Code);
    QELT_PUBLISHED(TCountry, Country, US);
    QELT_PUBLISHED(QString, Phone);
    QELT_PUBLISHED(QString, Fax);
    QELT_PUBLISHED(QString, E_Mail_Address);
    QELT_PUBLISHED(QString, Comment);

protected:
    // The registrations every node class makes: help folder and prefix, the name's caption, editor
    // kinds and maximum lengths.
    void RegisterNode(const QString &aHelpPrefix, const QString &aNameCaption);
};

class TPropProject : public TPropStorageItem
{
    QELT_PROP_CLASS(TPropProject)
public:
    // aFiles: the file-naming object (TKAVFiles::Instance() when null). The project object answers
    // its Folder to that object's per-panel file names while it lives.
    explicit TPropProject(QObject *aOwner = nullptr, TKAVFiles *aFiles = nullptr);
    ~TPropProject() override;

    // The same value as ItemName.
    QString GetProject_Name() { return GetItemName(); }
    void SetProject_Name(const QString &aValue) { SetItemName(aValue); }
    QELT_PUBLISHED(QString, Version);
    // The open version's folder, ending in "/"; set by the project dialogs, never stored.
    QELT_PUBLISHED(QString, Folder);
    QELT_PUBLISHED(QString, Changes);

    // The reason the last operation that returned False failed.
    const QString &LastError() const { return fLastError; }

    // ---- Document and file ----
    // Loads the project file; False (the previous document staying) on any error.
    bool OpenProject(const QString &FileName);
    // Saves the document to the file it was loaded from. False when no document is open, when that
    // file no longer exists (nothing is written) or when the write fails.
    bool SaveProject();
    bool SaveProjectAs(const QString &FileName);
    // The open document's file name; empty when none is open.
    QString CurProjName() const;
    QString GetProjName(const QString &FileName);
    // The open document; null before the first successful OpenProject.
    const IXMLProject &ProjectDoc() const { return fProject; }
    const IXMLActivities &ActivitiesDoc() const { return fActivities; }

    // ---- Fields by name (mapping of property names to attributes; exact letter case) ----
    // A name outside the mapping reads as empty text and writes nothing. Counters are decimal text;
    // writing one that is no number raises EQeltError. The Set... routines return False, the
    // document unchanged, when the value is refused (an empty region or site name, a project,
    // version or panel name that cannot be a path component); the user is told why.
    QString GetProjectInfo(const QString &PropName);
    bool SetProjectInfo(const QString &PropName, const QString &Value);
    QString GetRegionInfo(int RegionNum, const QString &PropName);
    bool SetRegionInfo(int RegionNum, const QString &PropName, const QString &Value);
    QString GetSiteInfo(int RegionNum, int SiteNum, const QString &PropName);
    bool SetSiteInfo(int RegionNum, int SiteNum, const QString &PropName, const QString &Value);
    // "ItemName", "PanelType", "Status", letter case ignored.
    QString GetPanelInfo(int RegionNum, int SiteNum, int PanelNum, const QString &PropName);
    bool SetPanelInfo(int RegionNum, int SiteNum, int PanelNum, const QString &PropName, const QString &Value);

    int NumRegion();
    int NumSite(int RegionNum);
    int NumPanel(int RegionNum, int SiteNum);
    // The counter's stored value; the value plus one is stored in its place.
    int GetRegionCounter();
    int GetSiteCounter();
    int GetPanelCounter();
    // Sets "Status" of the first entry named PanelName (letter case ignored) in every site, saving
    // after each change. False when a save failed.
    bool ChangeProjectPanelStatus(const QString &PanelName, const QString &PanelStatus);

    // ---- Tree changes: each saves the project; False (LastError) when the save failed or a name
    // was refused ----
    bool AddRegion(int RegionNum, const QString &RegionName);
    bool AddSite(int RegionNum, int SiteNum, const QString &SiteName);
    bool AddSiteAsRegion(int RegionNum, const QString &Sitename);
    bool AddPanel(int RegionNum, int SiteNum, int PanelNum, const QString &PanelName, TPanelType PanelType);
    bool AddPanelAsSite(int RegionNum, int SiteNum, const QString &PanelName, TPanelType PanelType);
    bool AddPanelAsRegion(int RegionNum, const QString &PanelName, TPanelType PanelType);
    // Deletes every file of the entry's panel (its name + "." + any extension, exact stem) from the
    // version folder; the entry stays. False when a file could not be deleted or the name is refused.
    bool DeletePanelFile(int RegionNum, int SiteNum, int PanelNum);
    // The panels' files first, then the entry, site or region. When a panel's files cannot all be
    // deleted, nothing is removed from the document and the result is False.
    bool DeletePanel(int RegionNum, int SiteNum, int PanelNum);
    bool DeleteSite(int RegionNum, int SiteNum);
    bool DeleteRegion(int RegionNum);
    // Writes every file of a new panel of that type into the version folder. False (LastError) when
    // a file cannot be written or the type's document is not available; file-name errors (a name
    // that cannot be a path component, no open version folder) raise EQeltError.
    bool NewPanel(TPanelType aPanelType, const QString &aPanelName);

    // ---- Activity log ----
    // Writes the empty log when the file is missing, then loads it. False on any error.
    bool OpenActivity(const QString &aFileName);
    // Adds an entry at the top (the oldest goes when the log is full) and saves the log.
    bool AddActivity(const QString &aUserName, const QString &aActivity);
    bool SaveActivity();

    // ---- Hooks: every value lives in the project document ----
    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;

private:
    TKAVFiles &Files() const;
    IProject::TXMLProjectType &Doc() const;
    bool Fail(const QString &aError);
    bool Refuse(const QString &aError);
    bool Saved();
    bool CheckPanelName(const QString &aPanelName);
    void SetDefaultRegion(IProject::TXMLRegionType &Region, const QString &RegionName);
    void SetDefaultSite(IProject::TXMLSiteType &Site, const QString &SiteName);
    void FillPanel(IProject::TXMLPanelType &Panel, const QString &PanelName, TPanelType PanelType,
                   const QString &Status);
    bool DeletePanelFiles(const QStringList &aPanelNames);
    int NextCounter(const char *aName);

    TKAVFiles *fFiles;
    IXMLProject fProject;
    IXMLActivities fActivities;
    QString fLastError;
};

// A window on one region of the open project, for the object inspector.
class TPropRegion : public TPropStorageItem
{
    QELT_PROP_CLASS(TPropRegion)
public:
    explicit TPropRegion(QObject *aOwner = nullptr);

    TPropProject *PropProject = nullptr;
    int RegionNum = 0;

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;
};

// A window on one site of the open project, for the object inspector.
class TPropSite : public TPropStorageItem
{
    QELT_PROP_CLASS(TPropSite)
public:
    explicit TPropSite(QObject *aOwner = nullptr);

    TPropProject *PropProject = nullptr;
    int RegionNum = 0;
    int SiteNum = 0;

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;
};

// The project object of the running program (created at start-up, replaceable in tests).
extern TPropProject *PropProject;
