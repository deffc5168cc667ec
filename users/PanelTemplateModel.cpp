/*
 * Keeps panel templates as files in one folder and drives the dialog that saves, picks or deletes
 * them. A save reads its sources into memory, writes them under temporary names, lists those names
 * in a mark file, renames them in and then removes the mark; a start-up pass over the marks
 * finishes what was cut short. Copies out of the store remember what their targets held and roll
 * back when a write fails. Store methods report failure through their result and leave the text in
 * fError, which a later success does not clear. The dialog model calls OnChange after it changes
 * its list, selection or name.
 */
#include "users/PanelTemplateModel.h"

#include "file_formats/XMLBinding.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/SafeWrite.h"
#include "foundation/UserPrompt.h"
#include "property_model/PropertyComponent.h"
#include "users/ProjectMessages.h"
#include "users/ProjectNameRule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace ProjectMsg;

namespace {

// Reads a whole regular file (never through a link); false when it cannot.
bool ReadRegularFile(const QString &aFile, QByteArray &aBytes)
{
    const QFileInfo info(aFile);
    // isFile() follows a link to its target, so the link has to be refused by a test of its own.
    if (info.isSymLink() || !info.isFile())
        return false;
    QFile file(aFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    aBytes = file.readAll();
    // readAll() hands back whatever it got before a failure, so the error state decides and not
    // the size; an empty file is a good read.
    return file.error() == QFile::NoError;
}

} // namespace

// ---- Store ----

TPanelTemplates::TPanelTemplates(TKAVFiles &aFiles) : fFiles(aFiles) {}

bool TPanelTemplates::Fail(const QString &aText)
{
    fError = aText;
    return false;
}

QString TemplatePairMark(const QString &aName)
{
    return QLatin1Char('.') + aName + QLatin1String(kTemplatePairMarkSuffix);
}

// Each mark is handled on its own, so one that cannot be completed does not hold up the others;
// aError then keeps the last failure. A pass that was itself cut short can be repeated, because a
// temporary file that is gone counts as renamed and a missing ".EXT" as removed.
bool CompletePendingTemplatePairs(const QString &aTemplateDir, QStringList &aKept, QString &aError)
{
    const QString folder =
        aTemplateDir.endsWith(QLatin1Char('/')) ? aTemplateDir : aTemplateDir + QLatin1Char('/');
    const QLatin1StringView suffix(kTemplatePairMarkSuffix);
    bool allDone = true;
    for (const QString &mark : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // The size test drops a mark with nothing between the leading "." and the suffix, which
        // would give an empty template name.
        if (!mark.startsWith(QLatin1Char('.')) || !mark.endsWith(suffix) || mark.size() <= suffix.size() + 1
            || QFileInfo(folder + mark).isSymLink())
            continue;
        // The suffix has 15 characters: ".N.XML+EXT~marked" has 17, so 17 - 15 - 1 = 1 character
        // from position 1 gives "N".
        const QString name = mark.mid(1, mark.size() - suffix.size() - 1);
        QFile file(folder + mark);
        QStringList temps;
        if (file.open(QIODevice::ReadOnly))
            temps = QString::fromUtf8(file.read(4096)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        file.close();
        // Temporary files of this template's ".XML" and ".EXT", each at most once: each line is
        // "." + its target + "~" + six letters or digits. A save without ".EXT" names the old one
        // to remove instead (kTemplateRemovedPrefix + name + ".EXT").
        const QStringList ours{name + QLatin1String(".XML"), name + QLatin1String(".EXT")};
        const QString removal = QLatin1String(kTemplateRemovedPrefix) + ours[1];
        const bool removeEXT = temps.size() == 2 && temps[1] == removal;
        // The removal line names no temporary file, so it must go before the checks below, which
        // would refuse it and with it the whole mark.
        if (removeEXT)
            temps.removeLast();
        QStringList targets;
        bool valid = !temps.isEmpty() && temps.size() <= 2;
        for (const QString &temp : temps) {
            // Cuts the leading "." and the seven characters from "~" on: ".N.XML~a1B2c3" has 13
            // characters, and the 5 from position 1 are "N.XML".
            const QString target = temp.mid(1, temp.size() - 8);
            // The lines become paths to rename, so each must stay in this folder (no "/") and lead
            // to a file of the template the mark is named after. A target given twice, or both
            // written and removed, makes the whole mark invalid, and then no file is renamed or
            // removed for it.
            valid = valid && IsSafeWriteLeftover(temp) && !temp.contains(QLatin1Char('/')) && ours.contains(target)
                    && !targets.contains(target) && !(removeEXT && target == ours[1]);
            targets << target;
        }
        bool done = true;
        for (qsizetype i = 0; valid && i < temps.size(); ++i) {
            const QString temp = folder + temps[i];
            const QFileInfo info(temp);
            if (!info.exists() || info.isSymLink() || !info.isFile())
                continue; // renamed in already
            // rename() replaces an existing target in one step, so the old file stays in place
            // until the new one takes over. After a failure the loop still tries the other file;
            // the mark is kept and the next pass repeats what is left.
            if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(folder + targets[i]).constData())
                != 0) {
                aError = CannotWriteText(folder + targets[i], QString::fromLocal8Bit(std::strerror(errno)));
                done = false;
            }
        }
        // The old ".EXT" goes only after the new ".XML" is in place; ENOENT means that an earlier
        // pass or the save itself had removed it.
        if (valid && done && removeEXT && ::unlink(QFile::encodeName(folder + ours[1]).constData()) != 0
            && errno != ENOENT) {
            aError = CannotWriteText(folder + ours[1], QString::fromLocal8Bit(std::strerror(errno)));
            done = false;
        }
        if (!done) {
            aKept << mark << temps;
            allDone = false;
            continue;
        }
        if (const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            dirFd >= 0) {
            ::fsync(dirFd); // the renames on the disk before the mark goes
            ::close(dirFd);
        }
        QFile::remove(folder + mark); // a mark that names no pair of ours is only removed
    }
    return allDone;
}

// "N.XML" and "N.EXT" both give "N", hence the removal of duplicates. A hidden file such as ".x"
// gives an empty entry, since nothing stands before its first ".".
QStringList TPanelTemplates::Names() const
{
    QStringList names;
    for (const QString &file :
         QDir(fFiles.TemplateDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!IsSafeWriteLeftover(file)) // what an interrupted save left is no template
            names << file.section(QLatin1Char('.'), 0, 0);
    names.removeDuplicates();
    names.sort();
    return names;
}

// Only the ".XML" counts: an ".EXT" on its own is no existing template.
bool TPanelTemplates::Exists(const QString &aName) const
{
    return QFileInfo::exists(fFiles.GetTemplateFileName(aName, false));
}

std::optional<TPanelType> TPanelTemplates::Model(const QString &aName)
{
    const QString file = fFiles.GetTemplateFileName(aName, false);
    // A root of another name falls through to the same error as an EQeltError thrown in this
    // block, so the caller sees one message for each of these cases.
    try {
        const std::shared_ptr<TXMLDocument> document = TXMLDocument::LoadFromFile(file);
        const pugi::xml_node root = document->DOM().document_element();
        const QString tag = QString::fromUtf8(root.name());
        if (tag == QLatin1String("KAVPanel") || tag == QLatin1String("Panel"))
            return StrToPanelType(QString::fromUtf8(root.attribute("Model").value()));
    } catch (const EQeltError &) {
    }
    fError = ProjectFormat(BadTemplate, aName);
    return std::nullopt;
}

bool TPanelTemplates::WriteAll(const QList<std::pair<QString, QByteArray>> &aFiles)
{
    // What each target held before, to put back when a later write fails.
    QList<std::optional<QByteArray>> before;
    // All old contents are read before the first write, while every target is still untouched.
    for (const auto &[file, bytes] : aFiles) {
        QByteArray old;
        before << (QFileInfo::exists(file) && ReadRegularFile(file, old) ? std::optional<QByteArray>(old)
                                                                         : std::nullopt);
    }
    QString error;
    for (qsizetype i = 0; i < aFiles.size(); ++i) {
        if (SafeWriteFile(aFiles[i].first, aFiles[i].second, error))
            continue;
        // Only the targets before the failed one are put back: if the third of three fails, i is 2
        // and files 0 and 1 are restored. Errors of the restoring are dropped, so that the message
        // names the write that failed first.
        for (qsizetype j = 0; j < i; ++j) {
            QString ignored;
            if (before[j])
                SafeWriteFile(aFiles[j].first, *before[j], ignored);
            else
                QFile::remove(aFiles[j].first);
        }
        return Fail(ProjectText(TemplateCopyFailed) + QLatin1Char(' ') + error);
    }
    return true;
}

// Both sources are in memory before WritePair starts, so an unreadable one leaves the store as it
// was. An empty path means no extension file; an extension file of zero bytes is still stored as
// an ".EXT".
bool TPanelTemplates::Save(const QString &aName, const QString &aPanelFile, const QString &aExtensionFile)
{
    if (!AcceptProjectName(aName))
        return Fail(ProjectText(InvalidFileName));
    QByteArray panel, extension;
    if (!ReadRegularFile(aPanelFile, panel))
        return Fail(ProjectText(TemplateCopyFailed));
    if (aExtensionFile.isEmpty())
        return WritePair(aName, panel, std::nullopt);
    if (!ReadRegularFile(aExtensionFile, extension))
        return Fail(ProjectText(TemplateCopyFailed));
    return WritePair(aName, panel, extension);
}

// Needs a name that AcceptProjectName has passed, as Save ensures. The order of the steps carries
// the guarantee: before the mark exists a failure only drops temporary files; once it exists, the
// mark may go only when the folder again holds files that belong together.
bool TPanelTemplates::WritePair(const QString &aName, const QByteArray &aXML,
                                const std::optional<QByteArray> &aEXT)
{
    const QString folder = fFiles.TemplateDir();
    // Bare file names, since the later steps work relative to the opened folder. Index 0 is the
    // ".XML" and index 1 the ".EXT" in each of these arrays; contents[1] is null without an ".EXT"
    // and is not reached then, because count is 1.
    const QString targets[2] = {QFileInfo(fFiles.GetTemplateFileName(aName, false)).fileName(),
                                QFileInfo(fFiles.GetTemplateFileName(aName, true)).fileName()};
    const QByteArray *contents[2] = {&aXML, aEXT ? &*aEXT : nullptr};
    // Files written: both, or the ".XML" alone (an ".EXT" of the name then goes).
    const int count = aEXT ? 2 : 1;
    const auto fail = [this](const QString &aWhy) {
        return Fail(ProjectText(TemplateCopyFailed) + QLatin1Char(' ') + aWhy);
    };
    // Each target is a file of its own or nothing yet; the old ".XML" is kept to put back.
    std::optional<QByteArray> oldXML;
    // Both targets are checked even when only the ".XML" is written, because an old ".EXT" would
    // be removed in step 3b.
    for (int i = 0; i < 2; ++i) {
        const QString path = folder + targets[i];
        const QFileInfo info(path);
        if (info.isSymLink())
            return fail(CannotWriteText(path, SymbolicLinkReason()));
        if (info.exists() && !info.isFile())
            return fail(CannotWriteText(path, QStringLiteral("it is not a regular file")));
        QByteArray old;
        if (i == 0 && info.exists()) {
            if (!ReadRegularFile(path, old))
                return fail(CannotWriteText(path, QStringLiteral("it cannot be read")));
            oldXML = old;
        }
    }
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return fail(CannotWriteText(folder, QString::fromLocal8Bit(std::strerror(errno))));
    // Closes the folder on every return below; the descriptor has to stay open until the last
    // fsync.
    const std::unique_ptr<int, void (*)(int *)> closer(new int(dirFd), [](int *aFd) {
        ::close(*aFd);
        delete aFd;
    });
    const auto unlink = [dirFd](const QString &aName) {
        ::unlinkat(dirFd, QFile::encodeName(aName).constData(), 0);
    };
    // 1. The files under temporary names.
    QString temps[2], reason;
    for (int i = 0; i < count; ++i)
        if (!WriteTemporaryFileAt(dirFd, targets[i], *contents[i], temps[i], reason)) {
            // The ".XML" is already written under its temporary name when the ".EXT" fails, so it
            // is taken away again.
            if (i == 1)
                unlink(temps[0]);
            return fail(CannotWriteText(folder + targets[i], reason));
        }
    // 2. The pair marked: from here on a start-up completes it. Without an ".EXT" the mark names
    // the old one to remove.
    const QString mark = TemplatePairMark(aName);
    // For a template N the mark reads ".N.XML~a1B2c3" and ".N.EXT~d4E5f6" on two lines, or
    // ".N.XML~a1B2c3" and "-N.EXT" without an extension. CompletePendingTemplatePairs parses just
    // this form, so the two must change together.
    const QString marked = temps[0] + QLatin1Char('\n')
                           + (aEXT ? temps[1] : QLatin1String(kTemplateRemovedPrefix) + targets[1])
                           + QLatin1Char('\n');
    // The mark comes after the files it names are complete; the fsync that follows puts it on the
    // disk before the first rename. Otherwise a crash could leave one file renamed and nothing to
    // tell the start-up about the other.
    if (!SafeWriteFileAt(dirFd, mark, marked.toUtf8(), TSafeWriteOptions{}, reason)) {
        for (int i = 0; i < count; ++i)
            unlink(temps[i]);
        return fail(CannotWriteText(folder + mark, reason));
    }
    ::fsync(dirFd);
    // 3. Renamed in; a second rename that fails puts the first file back.
    for (int i = 0; i < count; ++i) {
        if (::renameat(dirFd, QFile::encodeName(temps[i]).constData(), dirFd,
                       QFile::encodeName(targets[i]).constData())
            == 0)
            continue;
        const QString why = CannotWriteText(folder + targets[i], QString::fromLocal8Bit(std::strerror(errno)));
        if (i == 1 && oldXML) {
            // The new ".XML" is in, its ".EXT" is not: the old ".XML" goes back the same way, under a
            // mark that names it alone, so that a start-up never completes the pair by half.
            // When even that cannot be written, the pair stays marked for the next start-up to complete.
            QString back, ignored;
            // On this return the first mark and temps[1] are both still there: the start-up finds
            // temps[0] gone, takes it as renamed and brings in the ".EXT".
            if (!WriteTemporaryFileAt(dirFd, targets[0], *oldXML, back, ignored))
                return fail(why);
            if (!SafeWriteFileAt(dirFd, mark, (back + QLatin1Char('\n')).toUtf8(), TSafeWriteOptions{}, ignored)) {
                unlink(back);
                return fail(why);
            }
            ::fsync(dirFd);
            // Only now may the new ".EXT" go, since the mark no longer names it.
            unlink(temps[1]);
            if (::renameat(dirFd, QFile::encodeName(back).constData(), dirFd,
                           QFile::encodeName(targets[0]).constData())
                != 0)
                return fail(why); // marked: the next start-up puts the old ".XML" back
        } else if (i == 1) {
            unlink(temps[1]);
            unlink(targets[0]); // a new template: its ".XML" alone would be half a pair
        }
        // When the first rename failed nothing was replaced and both temporary files are dropped.
        // After a failure of the second, temps[1] is already gone and the repeated removal does
        // nothing.
        for (int j = i; j < count; ++j)
            unlink(temps[j]);
        ::fsync(dirFd);
        // The mark goes last, after the fsync, so that a crash during the clean-up still finds it.
        unlink(mark);
        return fail(why);
    }
    // 3b. No ".EXT" stays beside an ".XML" it was not saved with. When it cannot go, the mark stays
    // for the next start-up to remove it.
    if (!aEXT && ::unlinkat(dirFd, QFile::encodeName(targets[1]).constData(), 0) != 0 && errno != ENOENT)
        return fail(CannotWriteText(folder + targets[1], QString::fromLocal8Bit(std::strerror(errno))));
    ::fsync(dirFd);
    // 4. The mark cleared.
    unlink(mark);
    ::fsync(dirFd);
    return true;
}

// If the ".XML" cannot be removed, the ".EXT" is left alone and the template stays whole.
bool TPanelTemplates::Delete(const QString &aName)
{
    const QString xml = fFiles.GetTemplateFileName(aName, false);
    if (!QFile::remove(xml))
        return Fail(ProjectText(InvalidFileOperation));
    QFile::remove(fFiles.GetTemplateFileName(aName, true)); // a template without ".EXT" is gone as well
    return true;
}

// The ".EXT" is read only when a target for it is given, so a template without one can still be
// copied. It is written last; its failure takes back the ".XML" copies through WriteAll.
bool TPanelTemplates::CopyTo(const QString &aName, const QStringList &aXMLTargets, const QString &aEXTTarget)
{
    QByteArray xml, ext;
    if (!ReadRegularFile(fFiles.GetTemplateFileName(aName, false), xml))
        return Fail(ProjectText(TemplateCopyFailed));
    if (!aEXTTarget.isEmpty() && !ReadRegularFile(fFiles.GetTemplateFileName(aName, true), ext))
        return Fail(ProjectText(TemplateCopyFailed));
    QList<std::pair<QString, QByteArray>> files;
    for (const QString &target : aXMLTargets)
        files.append({target, xml});
    if (!aEXTTarget.isEmpty())
        files.append({aEXTTarget, ext});
    return WriteAll(files);
}

// ---- Dialog ----

TPanelTemplateModel::TPanelTemplateModel(TPanelTemplates &aTemplates, TUserPrompt &aPrompt, TOperation aOperation)
    : fTemplates(aTemplates), fPrompt(aPrompt), fOperation(aOperation)
{}

QString TPanelTemplateModel::Caption()
{
    return ProjectText(Template);
}

QString TPanelTemplateModel::NameLabel()
{
    return ProjectText(Template) + QLatin1Char(' ') + ProjectText(ProjectMsg::Name) + QStringLiteral(" :");
}

void TPanelTemplateModel::Changed()
{
    if (OnChange)
        OnChange();
}

// Empty when nothing is selected, which after Fill means that the store has no entries.
QString TPanelTemplateModel::SelectedName() const
{
    return fSelected >= 0 && fSelected < fEntries.size() ? fEntries[fSelected] : QString();
}

// Moves the selection back to the first entry and leaves fName alone, so the edit does not follow
// a refill.
void TPanelTemplateModel::Fill()
{
    fEntries = fTemplates.Names();
    fSelected = fEntries.isEmpty() ? -1 : 0;
}

void TPanelTemplateModel::Shown()
{
    if (fOperation == poSave)
        fName.clear();
    Fill();
    Changed();
}

// An index outside the list changes nothing and raises no OnChange. The copied name is cut to the
// 32 characters the edit takes, while the selection still stands for the full entry.
void TPanelTemplateModel::Click(int aIndex)
{
    if (aIndex < 0 || aIndex >= fEntries.size())
        return;
    fSelected = aIndex;
    fName = fEntries[aIndex].left(NameMaxLength);
    Changed();
}

void TPanelTemplateModel::TypeName(const QString &aTyped)
{
    fName = TypeIntoProjectName(fName, aTyped);
    Changed();
}

// A refused text leaves the name as it was, but OnChange is still called; the result tells the
// caller which case it was.
bool TPanelTemplateModel::PasteName(const QString &aText)
{
    const std::optional<QString> taken = PasteProjectName(aText);
    if (taken)
        fName = *taken;
    Changed();
    return bool(taken);
}

// On an empty name chop() does nothing.
void TPanelTemplateModel::BackspaceName()
{
    fName.chop(1);
    Changed();
}

// Only checks the name; storing the template is left to the caller. Trimming serves the emptiness
// test alone: "   " asks for a name, while any other text goes to the name rule with its spaces.
TDialogEnd TPanelTemplateModel::SaveClick()
{
    if (fName.trimmed().isEmpty()) {
        fPrompt.Error(ProjectText(EnterPanelName));
        return TDialogEnd::deStay;
    }
    if (!AcceptProjectName(fName)) {
        fPrompt.Error(ProjectText(InvalidFileName));
        return TDialogEnd::deStay;
    }
    return TDialogEnd::deOk;
}

// Closes without looking at the selection: with an empty list SelectedName() is then empty.
TDialogEnd TPanelTemplateModel::CreateClick()
{
    return TDialogEnd::deOk;
}

// When the deletion fails the dialog stays open, with the reason in fTemplates.Error().
TDialogEnd TPanelTemplateModel::DeleteClick()
{
    if (fSelected < 0)
        return TDialogEnd::deStay;
    // Taken before Fill(), which replaces the entries and the selection.
    const QString name = SelectedName();
    if (!fTemplates.Delete(name))
        return TDialogEnd::deStay;
    fPrompt.Inform(ProjectFormat(TemplateDeleted, name));
    Fill();
    Changed();
    return TDialogEnd::deOk;
}
