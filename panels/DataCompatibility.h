#pragma once
// The upgrade of an addressable panel's stored documents to the current data layout.
//
// Every addressable-panel document carries the version of the tool's data layout in its root
// attribute "TOLCDBVersion" ("10" is current; missing or empty reads "1"). A run brings the panel's
// four documents (".XML", ".ACT", ".AMP", ".DIA") up one version per step, in one go, before any
// panel object reads them (MigrateKAVPanelData below). Each step works through the document
// bindings and ends by writing its version and saving the document to its own file.
//
// A run that fails leaves the panel's files as they were: before the first change the files the
// run can write (".XML", ".ACT", ".AMP", ".DIA", ".EXT", ".DLS") are each linked to "<file>.BAK"
// beside them (saves replace files, so the link keeps the old content); a failure puts exactly those
// files back, removes the files the run created and its own ".BAK" files. A ".BAK" that is already
// there refuses the run before anything changes: it may be the only good copy left by an
// interrupted run.
#include "file_formats/IKAVPanel.h"
#include "panels/DataCompatibilityFlags.h"
#include "property_model/PropertyType.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TKAVFiles;
class TDataCompatibility;
class TDisplayMsg;
class TKAVTemplateCache;
class TUserPrompt;

// The current data layout of addressable-panel documents.
inline constexpr int KAVCurrentDataVersion = 10;

// An abstract step. The driver sets its owner before it runs.
class TDataCompatibilityItem
{
public:
    virtual ~TDataCompatibilityItem() = default;
    // Applies the step; raises EQeltError on failure.
    virtual void Execute() = 0;

    TDataCompatibility *Owner() const { return fOwner; }
    void SetOwner(TDataCompatibility *aOwner) { fOwner = aOwner; }

protected:
    TDataCompatibility *fOwner = nullptr;
};

// A step that works on one panel document at a time; the driver sets the document before each call.
class TPanelDataCompatibilityItem : public TDataCompatibilityItem
{
public:
    const IKAVPanel::IXMLKAVPanel &KAVPanel() const { return fXMLKAVPanel; }
    void SetKAVPanel(IKAVPanel::IXMLKAVPanel aPanel) { fXMLKAVPanel = std::move(aPanel); }

protected:
    // True for the panel document itself: its file name ends in ".XML" (letter case counts).
    bool IsPanelDocument() const;
    // Writes aVersion into the document's "TOLCDBVersion" and saves it to the file it was loaded
    // from; a failed save raises with the reason.
    void WriteVersionAndSave(const QString &aVersion);
    // Saves the document to the file it was loaded from; a failed save raises with the reason.
    void Save();

    IKAVPanel::IXMLKAVPanel fXMLKAVPanel;
};

// One upgrade run of one panel.
class TDataCompatibility
{
public:
    // Loads the panel document (aFiles.GetPanelFileName(aPanelName)); a load failure raises. The
    // project folder is the one aFiles names.
    TDataCompatibility(const TKAVFiles &aFiles, const QString &aPanelName);
    // A run without a panel, for project-level steps.
    explicit TDataCompatibility(const TKAVFiles &aFiles);
    // Removes the run's own ".BAK" files (DeleteBackupFiles).
    virtual ~TDataCompatibility();
    TDataCompatibility(const TDataCompatibility &) = delete;
    TDataCompatibility &operator=(const TDataCompatibility &) = delete;

    const TKAVFiles &Files() const { return fFiles; }
    QString ProjectPath() const;
    const QString &PanelName() const { return fPanelName; }
    // ProjectPath followed by the panel name.
    QString CompletePanelName() const;
    TDataCompatibilityItem *CompatibilityItem() const { return fCompatibilityItem; }
    // The current document: the panel document, then after each step the last document it processed.
    const IKAVPanel::IXMLKAVPanel &XMLKAVPanel() const { return fXMLKAVPanel; }
    // The notices the running step may still owe (the steps read and clear them); cleared when a run ends.
    TDataUpgradeNotices &Notices() { return fNotices; }

    // The current document's "TOLCDBVersion" is exactly "10".
    bool PanelXmlIsUpdated() const;
    // The current document's "TOLCDBVersion" as an integer, read afresh at each call; missing or
    // empty reads 1; any other text that is no integer raises the conversion error.
    int TOLCDBVersion() const;
    // False when "KAVExtended" is empty, else its text as a Boolean ("1"/"0", "True"/"False").
    bool KAVExtended() const;

    // Links each existing file the run can write to "<file>.BAK". Raises, changing nothing, when
    // such a ".BAK" already exists (naming it) or a backup cannot be made (removing those made).
    void BackupFiles();
    // Runs one panel step over the four documents, in the order ".XML", ".ACT", ".AMP", ".DIA", each
    // loaded afresh; afterwards the ".DIA" document is the current one. Any failure raises with its
    // message; the current document then stays as it was. The step is freed in every case.
    void Execute(std::unique_ptr<TPanelDataCompatibilityItem> aStep);
    // Runs one project-level step; its failure raises with its message.
    void ExecuteProjectStep(std::unique_ptr<TDataCompatibilityItem> aStep);
    // Puts the files backed up back, removes the files the run created and the run's own ".BAK"
    // files. Returns the files it could not restore or remove (their ".BAK" is kept); empty when the
    // folder is as it was.
    QStringList Rollback();
    // Removes the run's own ".BAK" files (never any other).
    virtual void DeleteBackupFiles();

private:
    // The six files a run may write, in a fixed order.
    QStringList RunFiles() const;

    const TKAVFiles &fFiles;
    QString fPanelName;
    IKAVPanel::IXMLKAVPanel fXMLKAVPanel;
    TDataCompatibilityItem *fCompatibilityItem = nullptr;
    TDataUpgradeNotices fNotices;
    struct TBackup
    {
        QString File;
        bool Existed = false; // the file was there before the run, and "<file>.BAK" is the run's link
    };
    std::vector<TBackup> fBackups; // empty until BackupFiles succeeded
};

// The upgrade contract, run each time an addressable panel is displayed and after a panel was made
// from a template: loads the template (aCache.LoadTemplateSystemEvents; a failure raises before
// anything is touched), stops at once when the panel document is current, otherwise backs up and
// applies the steps in order, each version test reading the current document afresh:
// 1 -> 2 (then a missing ".EXT" is written from the empty extension document), 2 -> 3, 3 -> 4,
// up to 5 -> 6 (extended layout), 6 -> 7, 7 -> 8, up to 8 -> 9, up to 9 -> 10, and always the
// system-event check. A failure rolls the run back and raises with its message (and the names of
// any files the rollback could not restore). The steps' notices and question go to aPrompt; a
// detector reset raises the smoke-verification notice on aNotice (none: not raised).
void MigrateKAVPanelData(const TKAVFiles &aFiles, const QString &aPanelName, TKAVTemplateCache &aCache,
                         TChannel aChannel, TUserPrompt &aPrompt, TDisplayMsg *aNotice);
