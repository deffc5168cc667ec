// The upgrade driver: one run over a panel's documents, its backup and rollback, and the contract.
#include "panels/DataCompatibility.h"

#include "foundation/KAVFiles.h"
#include "foundation/ProjectWriteGate.h"
#include "foundation/XMLTemplates.h"
#include "panels/DataCompatibilityFlags.h"
#include "panels/DataCompatibilitySteps.h"
#include "panels/DataCompatibilityTexts.h"
#include "panels/KAVTemplate.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace IKAVPanel;

namespace {

// Upgrades a panel's stored documents step by step and puts the files back if a step fails.
// MigrateKAVPanelData drives it: it loads the panel document and the template, backs up, then lets
// the version in the current document pick each step. Execute runs one step over four documents
// and makes the last one current, so the next version test sees the result. fBackups links backup,
// rollback and clean-up: it is filled only by a complete backup and emptied by either of the other
// two.
const QLatin1StringView kBackupSuffix{".BAK"};

// Clears the step-run state however the run ends.
struct TStepRunGuard
{
    // References to the driver's own members, so clearing them here resets the driver. The guard
    // is a local and goes before the step parameter is freed, so the driver does not keep a
    // pointer to a dead step.
    TDataCompatibilityItem *&Item;
    TDataUpgradeNotices &Notices;
    ~TStepRunGuard()
    {
        Notices = {};
        Item = nullptr;
    }
};

// The message of any failure, as the caller shows it.
QString MessageOf(const std::exception &e)
{
    // EQeltError holds its text as a QString; other exceptions offer only what(), read in the
    // local 8-bit encoding.
    if (const auto *q = dynamic_cast<const EQeltError *>(&e))
        return q->Message();
    return QString::fromLocal8Bit(e.what());
}

// A hard link keeps the old content while saves replace the file; a file system without hard links
// gets a copy.
bool MakeBackup(const QString &file, const QString &backup, QString &reason)
{
    // link() below is a direct system call, so the project write gate is asked here first.
    if (!MayChangeInProjects(backup)) {
        reason = ProjectWriteRefusalReason();
        return false;
    }
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(backup).constData()) == 0)
        return true;
    // Kept at once, because the copy that follows may overwrite errno.
    const int linkError = errno;
    QFile source(file);
    if (source.copy(backup))
        return true;
    // The link's error is the reason reported, except when the backup name was already taken; then
    // the copy's own message is used.
    reason = linkError == EEXIST ? source.errorString() : QString::fromLocal8Bit(std::strerror(linkError));
    return false;
}

// Puts the backup's content back under file and removes the backup. A file the run did not replace
// is still the backup's own link: then only the link goes (a rename between two links of one file
// would do nothing). Otherwise the rename restores the old content and consumes the backup at once.
bool RestoreBackup(const QString &backup, const QString &file)
{
    const QByteArray from = QFile::encodeName(backup), to = QFile::encodeName(file);
    struct stat a
    {
    }, b{};
    // Same device and inode means both names lead to one file. If file is missing, its stat fails
    // and the rename below brings the old content back.
    if (::stat(from.constData(), &a) == 0 && ::stat(to.constData(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino)
        return ::unlink(from.constData()) == 0;
    return std::rename(from.constData(), to.constData()) == 0;
}

} // namespace

// ---- TPanelDataCompatibilityItem ----

bool TPanelDataCompatibilityItem::IsPanelDocument() const
{
    // Without a document the answer is false.
    return fXMLKAVPanel && fXMLKAVPanel->OwnerDocument().FileName().endsWith(QLatin1String(".XML"));
}

void TPanelDataCompatibilityItem::Save()
{
    QString error;
    if (!fXMLKAVPanel->OwnerDocument().Save(error))
        throw EQeltError(error);
}

void TPanelDataCompatibilityItem::WriteVersionAndSave(const QString &aVersion)
{
    // The version goes in with the same save as the step's changes, so a step must call this last;
    // otherwise a file could claim a version whose changes it lacks.
    fXMLKAVPanel->SetByName("TOLCDBVersion", aVersion);
    Save();
}

// ---- TDataCompatibility ----

TDataCompatibility::TDataCompatibility(const TKAVFiles &aFiles, const QString &aPanelName)
    : fFiles(aFiles), fPanelName(aPanelName), fXMLKAVPanel(LoadKAVPanel(aFiles.GetPanelFileName(aPanelName)))
{}

// fXMLKAVPanel stays null, so TOLCDBVersion and KAVExtended, which read it untested, are not for a
// driver made this way.
TDataCompatibility::TDataCompatibility(const TKAVFiles &aFiles) : fFiles(aFiles) {}

TDataCompatibility::~TDataCompatibility()
{
    // After a successful run this drops the backups. After Rollback the list is empty, so a ".BAK"
    // that could not be put back is kept.
    DeleteBackupFiles();
}

QString TDataCompatibility::ProjectPath() const
{
    return fFiles.ProjectFolder();
}

QString TDataCompatibility::CompletePanelName() const
{
    return ProjectPath() + fPanelName;
}

bool TDataCompatibility::PanelXmlIsUpdated() const
{
    // Compared as text, so "10" matches but "010" does not. Without a document the answer is
    // false.
    return fXMLKAVPanel && fXMLKAVPanel->GetByName("TOLCDBVersion") == QString::number(KAVCurrentDataVersion);
}

// The failure of reading an attribute of the current document, naming the file and the attribute.
static EQeltError AttributeError(const IXMLKAVPanel &aDocument, const char *aAttribute, const QString &aError)
{
    return EQeltError(QString(DataCompatMsg::FailedInFile)
                          .arg(aDocument->OwnerDocument().FileName(),
                               QString(DataCompatMsg::AttributeNotReadable)
                                   .arg(QLatin1String(aAttribute), aDocument->GetByName(aAttribute), aError)));
}

int TDataCompatibility::TOLCDBVersion() const
{
    try {
        return fXMLKAVPanel->GetIntByName("TOLCDBVersion");
    } catch (const EQeltError &e) {
        // Raised again with the file and attribute named, as the conversion error alone does not
        // say where the bad text stands.
        throw AttributeError(fXMLKAVPanel, "TOLCDBVersion", e.Message());
    }
}

bool TDataCompatibility::KAVExtended() const
{
    // Surrounding blanks and letter case do not matter: " true " reads true. "-1" also counts as
    // true, while "2" raises.
    const QString text = fXMLKAVPanel->GetByName("KAVExtended").trimmed();
    if (text.isEmpty())
        return false;
    if (text == QLatin1String("0") || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (text == QLatin1String("-1") || text == QLatin1String("1")
        || text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    throw AttributeError(fXMLKAVPanel, "KAVExtended",
                         XMLMsg::CouldNotConvert(XMLMsg::TypeString, QStringLiteral("Boolean")));
}

QStringList TDataCompatibility::RunFiles() const
{
    // BackupFiles and Rollback cover just these files. A step that writes another file must have
    // it added here, or a failed run would leave that change behind.
    return {fFiles.GetPanelFileName(fPanelName),          fFiles.GetActualPanelFileName(fPanelName),
            fFiles.GetActualMapPanelFileName(fPanelName), fFiles.GetDiagnosticPanelFileName(fPanelName),
            fFiles.GetPanelExtensionFileName(fPanelName), fFiles.GetDiagLoopStatusFileName(fPanelName)};
}

void TDataCompatibility::BackupFiles()
{
    const QStringList files = RunFiles();
    // Refused before anything is made: a ".BAK" already there may be the only good copy.
    for (const QString &file : files) {
        const QFileInfo backup(file + kBackupSuffix);
        // exists() follows links and is false for one whose target is gone, so isSymLink() catches
        // a dangling ".BAK".
        if (backup.exists() || backup.isSymLink())
            throw EQeltError(QString(DataCompatMsg::BackupExists).arg(backup.filePath()));
    }
    std::vector<TBackup> made;
    for (const QString &file : files) {
        const QFileInfo info(file);
        // Missing files are recorded as well, with Existed false, so that Rollback knows to delete
        // them if the run creates them.
        TBackup b{file, info.exists() || info.isSymLink()};
        QString reason;
        if (b.Existed && !MakeBackup(file, file + kBackupSuffix, reason)) {
            // If the third file fails, the backups of the first two are removed here. fBackups is
            // still empty then, so neither Rollback nor the destructor would find them.
            for (const TBackup &m : made)
                if (m.Existed)
                    QFile::remove(m.File + kBackupSuffix);
            throw EQeltError(QString(DataCompatMsg::BackupFailed).arg(file, reason));
        }
        made.push_back(b);
    }
    fBackups = std::move(made);
}

QStringList TDataCompatibility::Rollback()
{
    // A failure does not stop the loop; the remaining files are still restored and each failed one
    // is listed.
    QStringList failed;
    for (const TBackup &b : fBackups) {
        const QString backup = b.File + kBackupSuffix;
        if (b.Existed) {
            if (!RestoreBackup(backup, b.File))
                failed << b.File;
        } else if (QFileInfo(b.File).exists() && !QFile::remove(b.File)) {
            failed << b.File;
        }
    }
    // A ".BAK" that could not be put back stays for the user; the run no longer owns any.
    fBackups.clear();
    return failed;
}

void TDataCompatibility::DeleteBackupFiles()
{
    for (const TBackup &b : fBackups)
        if (b.Existed)
            QFile::remove(b.File + kBackupSuffix);
    fBackups.clear();
}

void TDataCompatibility::Execute(std::unique_ptr<TPanelDataCompatibilityItem> aStep)
{
    // Set again for each step, since the guard clears the notices when a run ends.
    fNotices.TestFrequencyDefaulted = true;
    fNotices.SystemEventsNoticePending = true;
    aStep->SetOwner(this);
    fCompatibilityItem = aStep.get();
    TStepRunGuard guard{fCompatibilityItem, fNotices};
    // The panel document must stay first: TestFrequencyDefaulted is true only for the first pass
    // of the loop.
    const QString documents[] = {fFiles.GetPanelFileName(fPanelName), fFiles.GetActualPanelFileName(fPanelName),
                                 fFiles.GetActualMapPanelFileName(fPanelName),
                                 fFiles.GetDiagnosticPanelFileName(fPanelName)};
    QString current;
    try {
        IXMLKAVPanel last;
        for (const QString &file : documents) {
            // Noted before the load, so that a load failure also names the right file.
            current = file;
            last = LoadKAVPanel(file);
            aStep->SetKAVPanel(last);
            aStep->Execute();
            fNotices.TestFrequencyDefaulted = false; // set for the panel document only
        }
        // Reached only when all four documents went through. After a failure part way, the driver
        // still holds the document it had before the step.
        fXMLKAVPanel = last;
    } catch (const std::exception &e) {
        // The step names the attribute; the document it failed on is named here.
        throw EQeltError(QString(DataCompatMsg::FailedInFile).arg(current, MessageOf(e)));
    }
}

void TDataCompatibility::ExecuteProjectStep(std::unique_ptr<TDataCompatibilityItem> aStep)
{
    aStep->SetOwner(this);
    fCompatibilityItem = aStep.get();
    TStepRunGuard guard{fCompatibilityItem, fNotices};
    try {
        aStep->Execute();
    } catch (const EQeltError &) {
        // Passed on as it is; other exceptions are turned into EQeltError below, so callers need
        // to catch one type. No backup is made here.
        throw;
    } catch (const std::exception &e) {
        throw EQeltError(MessageOf(e));
    }
}

// ---- The contract ----

void MigrateKAVPanelData(const TKAVFiles &aFiles, const QString &aPanelName, TKAVTemplateCache &aCache,
                         TChannel aChannel, TUserPrompt &aPrompt, TDisplayMsg *aNotice)
{
    TDataCompatibility driver(aFiles, aPanelName);
    // Comes before the version test, so a template that fails to load raises even for a panel that
    // is already current, and before any backup exists.
    aCache.LoadTemplateSystemEvents(aFiles, aChannel);
    if (driver.PanelXmlIsUpdated())
        return;
    // Outside the try block: a refused or failed backup cleans up after itself and leaves nothing
    // to roll back.
    driver.BackupFiles();
    try {
        // The order matters, as each step leaves the version the next test looks for. A panel at 4
        // skips the first three tests, enters at "<= 5", comes out at 6 and then runs every later
        // step.
        if (driver.TOLCDBVersion() == 1) {
            driver.Execute(std::make_unique<TKAV1ToKAV2>());
            const QString extension = aFiles.GetPanelExtensionFileName(aPanelName);
            QString error;
            // An extension file that is already there is kept. One written here is removed again
            // if a later step fails, since RunFiles lists it.
            if (!QFileInfo::exists(extension)
                && !WriteFileIfMissing(extension, GetNewKAVPanelExtensionXML(), error))
                throw EQeltError(error);
        }
        if (driver.TOLCDBVersion() == 2)
            driver.Execute(std::make_unique<TKAV2ToKAV3>());
        if (driver.TOLCDBVersion() == 3)
            driver.Execute(std::make_unique<TKAV3ToKAV4>());
        if (driver.TOLCDBVersion() <= 5)
            driver.Execute(std::make_unique<TKAVToKAVExtended>(aPrompt));
        if (driver.TOLCDBVersion() == 6)
            driver.Execute(std::make_unique<TKAV6ToKAV7>(aPrompt));
        if (driver.TOLCDBVersion() == 7)
            driver.Execute(std::make_unique<TKAV7ToKAV8>(aNotice));
        if (driver.TOLCDBVersion() <= 8)
            driver.Execute(std::make_unique<TKAV8ToKAV9>());
        if (driver.TOLCDBVersion() <= 9)
            driver.Execute(std::make_unique<TKAV9ToKAV10>());
        // Has no version test of its own: it runs for every panel that got past the early return,
        // whichever steps ran before.
        driver.Execute(std::make_unique<TValidateSystemEvents>(aCache, aPrompt));
    } catch (const std::exception &e) {
        QString message = MessageOf(e);
        const QStringList failed = driver.Rollback();
        // The first failure stays in the message, with the files that could not be restored added
        // one per line.
        if (!failed.isEmpty())
            message = QString(DataCompatMsg::RollbackIncomplete).arg(message, failed.join(QLatin1String("\r\n")));
        throw EQeltError(message);
    }
}
