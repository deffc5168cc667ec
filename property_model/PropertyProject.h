#pragma once
// The project tree's property objects: TPropStorageItem (the fields every node carries),
// TPropProject (the open project with its document and the activity log), and TPropRegion and
// TPropSite (windows on one region or site of the open project). Every value lives in the project
// document; the objects' fields are only caches, refreshed by the getter hook. Each property is
// declared once, below (the forms are described in PropertyComponent.h).
//
// TPropProject is also the example of a model class (project, panel, device, session objects):
// the next ones copy its shape.
//
// - What it uses comes in through the constructor, dependencies first and the owner last, and is
//   kept as references: the file-name builder (TKAVFiles &), the settings (const TRegIniObj &), the
//   prompt (TUserPrompt &), and likewise a clock, a link or another model object where a class
//   needs one. A model class never reads the object globals (KAVFiles, RegIniObj, PropProject,
//   Users, ...), never makes such an object from the real environment, and never opens a window:
//   it informs and asks through the prompt. Routines without an object (TranslateText, the cipher
//   pairs of Crypto.h) and process-wide values (CurrentChannel, AppFolder) are used as they are.
//   The program hands in what its start-up unit made (main/QELTStartup.h); a test hands in its
//   own: a TKAVFiles on a temporary folder, a TRegIniObj on a settings file of its own, a
//   TScriptedPrompt (tests/property_model/ProjectFixture.h does all three).
// - An operation that can fail returns bool and keeps the reason for LastError(); a body that can
//   raise runs in FalseOnError(fLastError, ...) (foundation/QeltError.h), never in a catch block
//   of its own. A misuse by the caller (a position outside the document, a name that would change a
//   path) raises EQeltError to the caller.
// - Files are built whole in memory and written once each, through SafeWriteFile or the document's
//   Save. Files that belong together are written with the one that makes them count last (a
//   panel's ".XML"), and a failure removes what the operation wrote before it.
// - Every file of the open project version lives in one folder, the project's Folder: TKAVFiles
//   names the per-panel files in it (UseForPanelFileNames), NewPanel writes and DeletePanelFile
//   deletes there.
// - A class with one program-wide instance declares its global at the end of its
//   header (PropProject below); the instance is made, wired and released only by a step of the
//   start-up unit (main/QELTStartup.cpp), after the steps that make what it takes in. Tests never
//   use it: they make their own objects.
#include "file_formats/IActivity.h"
#include "file_formats/IProject.h"
#include "property_model/DocNotifier.h"
#include "property_model/PropertyComponent.h"

class TKAVFiles;
class TRegIniObj;
class TUserPrompt;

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
    // The registrations the three node classes share: captions, editor kinds and lengths.
    void RegisterNodeFields(const QString &aNameCaption);
    // Every value kept in the project document is the document's, an empty one too: one object
    // shows every project opened into it, every region or every site in turn, and a value left from
    // the one shown before would be shown (and written by an editor left open) as this one's.
    bool TakesEmptyAnswer(const QString &aPropName) const override;
};

// The project is a document: it owns the change notifier that it and the region and site objects
// made on it announce their changes to.
class TPropProject : public TPropStorageItem, public TDocNotifierOwner
{
    QELT_PROP_CLASS(TPropProject)
public:
    // aFiles names the panel files, aSettings gives a new addressable panel its default codes,
    // aPrompt shows the refusal of a blank region or site name. All three must outlive the object.
    TPropProject(TKAVFiles &aFiles, const TRegIniObj &aSettings, TUserPrompt &aPrompt, QObject *aOwner = nullptr);
    ~TPropProject() override;
    TDocNotifier &DocNotifier() override { return fDocNotifier; }

    // Project_Name is ItemName under another name: the hooks get "ItemName".
    QELT_PUBLISHED_RW_KEY(QString, Project_Name, "ItemName");
    QELT_PUBLISHED(QString, Version);
    // The version folder ("/"-terminated), never stored in the document: the one folder of every
    // per-panel file. The project dialogs set it to TKAVFiles::GetProjectVersionPath of the name and
    // version they open, save-as to the new version's folder, training mode to the training folder.
    QELT_PUBLISHED(QString, Folder);
    QELT_PUBLISHED(QString, Changes);

    // Makes the file-naming object of the constructor build every per-panel file name in this
    // project's Folder, until this object goes (start-up does it for PropProject).
    void UseForPanelFileNames();

    // The text of the last failure of an operation that returned False.
    const QString &LastError() const { return fLastError; }

    // --- Document and file ---
    // Loads the project file; False (previous document kept) on any error.
    bool OpenProject(const QString &FileName);
    // Saves to the file the document was loaded from; a file that holds the very bytes it would
    // write already is left untouched (not written, its time kept), as a panel's is. False when no
    // project is open, when that file no longer exists (nothing is written then: the project was
    // moved or deleted behind the program's back) or when the write fails.
    bool SaveProject();
    bool SaveProjectAs(const QString &FileName);
    QString CurProjName() const;
    QString GetProjName(const QString &FileName);
    bool IsOpen() const { return bool(fProject); }
    const IXMLProject &Document() const { return fProject; }

    // --- Fields by name (raise EQeltError while no project is open; positions outside the tree
    //     raise the list-index error; a panel name that would change a path raises) ---
    QString GetProjectInfo(const QString &PropName);
    bool SetProjectInfo(const QString &PropName, const QString &Value);
    QString GetRegionInfo(int RegionNum, const QString &PropName);
    bool SetRegionInfo(int RegionNum, const QString &PropName, const QString &Value);
    QString GetSiteInfo(int RegionNum, int SiteNum, const QString &PropName);
    bool SetSiteInfo(int RegionNum, int SiteNum, const QString &PropName, const QString &Value);
    QString GetPanelInfo(int RegionNum, int SiteNum, int PanelNum, const QString &PropName);
    bool SetPanelInfo(int RegionNum, int SiteNum, int PanelNum, const QString &PropName, const QString &Value);
    int NumRegion();
    int NumSite(int RegionNum);
    int NumPanel(int RegionNum, int SiteNum);
    // Each returns the stored counter and stores it plus one.
    int GetRegionCounter();
    int GetSiteCounter();
    int GetPanelCounter();
    bool ChangeProjectPanelStatus(const QString &PanelName, const QString &PanelStatus);

    // --- Tree changes: each saves the project at once and returns SaveProject's result. A panel
    //     name that would change a path raises EQeltError and changes nothing. ---
    bool AddRegion(int RegionNum, const QString &RegionName);
    bool AddSite(int RegionNum, int SiteNum, const QString &SiteName);
    bool AddSiteAsRegion(int RegionNum, const QString &Sitename);
    bool AddPanel(int RegionNum, int SiteNum, int PanelNum, const QString &PanelName, TPanelType PanelType);
    bool AddPanelAsSite(int RegionNum, int SiteNum, const QString &PanelName, TPanelType PanelType);
    bool AddPanelAsRegion(int RegionNum, const QString &PanelName, TPanelType PanelType);
    // Deletes every file of the entry (name + "." + any extension, exact stem) from the folder the
    // panel files are named in (Folder), but none of another entry whose name extends this one with
    // a dot ("P1.5" for "P1"); the ".XML" first, so the panel ceases to exist at once and a delete
    // cut short never leaves a panel file without its companions (DeleteFilesByPattern);
    // the entry stays. False when a file could not be deleted. DeletePanelFile, DeletePanel,
    // DeleteSite and DeleteRegion check every panel name first: one that is no file stem of its own
    // (a path, a wildcard, the project file's stem "Project") raises EQeltError before any file goes.
    bool DeletePanelFile(int RegionNum, int SiteNum, int PanelNum);
    bool DeletePanel(int RegionNum, int SiteNum, int PanelNum);
    bool DeleteSite(int RegionNum, int SiteNum);
    bool DeleteRegion(int RegionNum);
    // Writes the files of a new panel from the built-in document of its model, every content made
    // before the first write: for an addressable model first the actual, actual-map and diagnostic
    // copies and the extension file, then the panel file, which already carries the model's NAC
    // types (KAVNewPanelFileXML). Each file is written whole, and the panel file last: the panel
    // exists once its ".XML" file does (TKAVFiles::PanelFileExist), so an interrupted run leaves
    // either the whole set or no panel. Companions an interrupted run left are no panel: nothing
    // copies them (CopyFolderFiles), and the next NewPanel of the name replaces them. False (with
    // LastError) when a file could not be written;
    // the files this call wrote are then removed and the panel file is not written. A name that
    // would change a path and a document that cannot be built raise EQeltError before any write.
    bool NewPanel(TPanelType aPanelType, const QString &aPanelName);

    // --- Activity log ---
    // Writes the built-in empty log when the file is missing, then loads it. False on any error.
    bool OpenActivity(const QString &aFileName);
    // A new entry at the top (at most 1001 entries, the oldest dropped), saved at once.
    bool AddActivity(const QString &aUserName, const QString &aActivity);
    bool SaveActivity();
    const IXMLActivities &Activities() const { return fActivities; }

    // --- Hooks: every value lives in the project document ---
    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;

protected:
    bool TakesEmptyAnswer(const QString &aPropName) const override; // the project's own fields

private:
    // Project_Name's accessors; the machinery runs the hooks around them.
    QString ReadProject_Name() const { return fItemName; }
    void WriteProject_Name(const QString &aValue) { fItemName = aValue; }

    IProject::TXMLProjectType &Root();
    void SetDefaultNode(TXMLNode &aNode, const QString &aName);
    bool Changed(); // resynchronises the document and saves it
    bool DeleteSiteFiles(IXMLSite aSite);
    QStringList PanelNames(); // every panel entry's name, in document order

    // The panel's files in writing order, each with its content.
    bool WritePanelFiles(const QList<std::pair<QString, QByteArray>> &aFiles);

    TKAVFiles &fFiles;
    const TRegIniObj &fSettings;
    TUserPrompt &fPrompt;
    IXMLProject fProject;
    IXMLActivities fActivities;
    QString fLastError;
    bool fNamesPanelFiles = false; // this object is fFiles' folder source
    TDocNotifier fDocNotifier;
};

// A window on one region of a project: aProject holds every value and announces the changes
// (its DocNotifier); it must outlive the object.
class TPropRegion : public TPropStorageItem
{
    QELT_PROP_CLASS(TPropRegion)
public:
    explicit TPropRegion(TPropProject &aProject, QObject *aOwner = nullptr);

    TPropProject &Project() const { return fProject; }
    int RegionNum = 0;

    void DoSetProperty(const QString &aPropName) override;
    bool DoGetProperty(const QString &aPropName, QString &aText) override;

protected:
    TDocNotifier *FindNotifier() override; // the project's

private:
    TPropProject &fProject;
};

// A window on one site of a project; aProject as for TPropRegion.
class TPropSite : public TPropStorageItem
{
    QELT_PROP_CLASS(TPropSite)
public:
    explicit TPropSite(TPropProject &aProject, QObject *aOwner = nullptr);

    TPropProject &Project() const { return fProject; }
    int RegionNum = 0;
    int SiteNum = 0;

    void DoSetProperty(const QString &aPropName) override;
    bool DoGetProperty(const QString &aPropName, QString &aText) override;

protected:
    TDocNotifier *FindNotifier() override; // the project's

private:
    TPropProject &fProject;
};

// The program's project object: made, given to KAVFiles and released by the start-up unit
// (main/QELTStartup.h); null outside that.
extern TPropProject *PropProject;
