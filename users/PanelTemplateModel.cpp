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

using namespace ProjectMsg;

namespace {

// Reads a whole regular file (never through a link); false when it cannot.
bool ReadRegularFile(const QString &aFile, QByteArray &aBytes)
{
    const QFileInfo info(aFile);
    if (info.isSymLink() || !info.isFile())
        return false;
    QFile file(aFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    aBytes = file.readAll();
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

QStringList TPanelTemplates::Names() const
{
    QStringList names;
    for (const QString &file : QDir(fFiles.TemplateDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!IsSafeWriteLeftover(file)) // what an interrupted save left is no template
            names << file.section(QLatin1Char('.'), 0, 0);
    names.removeDuplicates();
    names.sort();
    return names;
}

bool TPanelTemplates::Exists(const QString &aName) const
{
    return QFileInfo::exists(fFiles.GetTemplateFileName(aName, false));
}

std::optional<TPanelType> TPanelTemplates::Model(const QString &aName)
{
    const QString file = fFiles.GetTemplateFileName(aName, false);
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
    for (const auto &[file, bytes] : aFiles) {
        QByteArray old;
        before << (QFileInfo::exists(file) && ReadRegularFile(file, old) ? std::optional<QByteArray>(old) : std::nullopt);
    }
    QString error;
    for (qsizetype i = 0; i < aFiles.size(); ++i) {
        if (SafeWriteFile(aFiles[i].first, aFiles[i].second, error))
            continue;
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

bool TPanelTemplates::Save(const QString &aName, const QString &aPanelFile, const QString &aExtensionFile)
{
    if (!AcceptProjectName(aName))
        return Fail(ProjectText(InvalidFileName));
    QByteArray panel, extension;
    if (!ReadRegularFile(aPanelFile, panel) || !ReadRegularFile(aExtensionFile, extension))
        return Fail(ProjectText(TemplateCopyFailed));
    return WriteAll({{fFiles.GetTemplateFileName(aName, false), panel}, {fFiles.GetTemplateFileName(aName, true), extension}});
}

bool TPanelTemplates::Delete(const QString &aName)
{
    const QString xml = fFiles.GetTemplateFileName(aName, false);
    if (!QFile::remove(xml))
        return Fail(ProjectText(InvalidFileOperation));
    QFile::remove(fFiles.GetTemplateFileName(aName, true)); // a template without ".EXT" is gone as well
    return true;
}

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
{
}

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

QString TPanelTemplateModel::SelectedName() const
{
    return fSelected >= 0 && fSelected < fEntries.size() ? fEntries[fSelected] : QString();
}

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

bool TPanelTemplateModel::PasteName(const QString &aText)
{
    const std::optional<QString> taken = PasteProjectName(aText);
    if (taken)
        fName = *taken;
    Changed();
    return bool(taken);
}

void TPanelTemplateModel::BackspaceName()
{
    fName.chop(1);
    Changed();
}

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

TDialogEnd TPanelTemplateModel::CreateClick()
{
    return TDialogEnd::deOk;
}

TDialogEnd TPanelTemplateModel::DeleteClick()
{
    if (fSelected < 0)
        return TDialogEnd::deStay;
    const QString name = SelectedName();
    if (!fTemplates.Delete(name))
        return TDialogEnd::deStay;
    fPrompt.Inform(ProjectFormat(TemplateDeleted, name));
    Fill();
    Changed();
    return TDialogEnd::deOk;
}
