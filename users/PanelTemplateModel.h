#pragma once
// Panel templates and the template dialog's presenter.
//
// TPanelTemplates: the template store, "Template/" of the data folder. A template N is N.XML (a copy
// of a panel's configuration file) and N.EXT (a copy of its extension file). Its panel type is the
// "Model" attribute of the ".XML" document's root, read through the XML layer; a file that is not a
// panel document (root "KAVPanel" or "Panel") or names no known model is refused. Copies into and out
// of the store are whole or nothing: every source is read first, every target written through the
// safe-write helper, and a failure puts back the targets already written.
//
// Saving a template writes both files under their temporary names (".N.XML~XXXXXX", as a safe write
// names them), marks the pair pending (the file ".N.XML+EXT~marked", listing the two temporary
// names, written whole), renames both in and removes the mark. A panel without an extension file (a
// conventional one) gives a template of the ".XML" alone: the mark lists its temporary name and
// "-N.EXT", and an ".EXT" of an earlier template N is removed after the rename. A save cut short
// before the mark leaves the old pair and temporary files; one cut short after it is completed at
// the next start-up (CompletePendingTemplatePairs). Either way a template never holds the ".XML" of
// one save with the ".EXT" of another.
//
// TPanelTemplateModel (TFormPanel, users/forms/PanelForm.h): poSave takes a new template's name in
// EditPanelName (32 characters, the name rule), poCreate the template to make a panel from, poDelete
// the template to delete. The list lvPanel shows every file name of the store cut at its first ".",
// each once, sorted (a file without "." lists as an empty entry); it is OrigHeight high for poSave and
// 30 pixels higher for the others. Clicking an entry copies it into the edit.
#include "property_model/PropertyType.h"
#include "users/LogonDialogs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TKAVFiles;
class TUserPrompt;

class TPanelTemplates
{
public:
    explicit TPanelTemplates(TKAVFiles &aFiles);

    const QString &Error() const { return fError; }
    QStringList Names() const;
    bool Exists(const QString &aName) const;
    // The template's panel type; none (Error says why) when its ".XML" is no panel document.
    std::optional<TPanelType> Model(const QString &aName);
    // Stores the panel file and the extension file as template aName. An empty aExtensionFile: the
    // panel has none, the template is its ".XML" alone.
    bool Save(const QString &aName, const QString &aPanelFile, const QString &aExtensionFile);
    // Deletes the ".XML" first; only when that went, the ".EXT".
    bool Delete(const QString &aName);
    // Writes the template's ".XML" bytes to each of aXMLTargets and its ".EXT" bytes to aEXTTarget
    // (empty: none), whole or nothing.
    bool CopyTo(const QString &aName, const QStringList &aXMLTargets, const QString &aEXTTarget);

private:
    bool Fail(const QString &aText);
    // The pair N.XML and N.EXT written as described above (no aEXT: N.XML alone, N.EXT removed).
    bool WritePair(const QString &aName, const QByteArray &aXML, const std::optional<QByteArray> &aEXT);
    // Writes each (file, bytes) pair; a failure restores what was written before.
    bool WriteAll(const QList<std::pair<QString, QByteArray>> &aFiles);

    TKAVFiles &fFiles;
    QString fError;
};

// The mark of a pending template pair: "." + name + kTemplatePairMarkSuffix (a name the listing and
// the start-up clean-up take for a temporary file of an interrupted write).
inline constexpr char kTemplatePairMarkSuffix[] = ".XML+EXT~marked";
// In a mark, the line of a file to remove: this prefix and the file's name.
inline constexpr char kTemplateRemovedPrefix[] = "-";
QString TemplatePairMark(const QString &aName);

// Start-up: renames in what is left of each marked pair of aTemplateDir (the save had written the
// files it names, one or two, before it marked them) and removes the mark. False with the reason when a rename fails; the
// names of that mark and its files are added to aKept (they must stay for the next start-up).
bool CompletePendingTemplatePairs(const QString &aTemplateDir, QStringList &aKept, QString &aError);

enum TOperation { poCreate, poSave, poDelete };

class TPanelTemplateModel
{
public:
    static constexpr int OrigHeight = 200;
    static constexpr int NameMaxLength = 32;

    TPanelTemplateModel(TPanelTemplates &aTemplates, TUserPrompt &aPrompt, TOperation aOperation);

    TOperation Operation() const { return fOperation; }
    static QString Caption();
    static QString NameLabel();
    int ListHeight() const { return fOperation == poSave ? OrigHeight : OrigHeight + 30; }
    bool CreateVisible() const { return fOperation == poCreate; }
    bool SaveVisible() const { return fOperation == poSave; }
    bool DeleteVisible() const { return fOperation == poDelete; }
    bool NameVisible() const { return fOperation == poSave; }

    const QStringList &Entries() const { return fEntries; }
    int Selected() const { return fSelected; }
    QString SelectedName() const;
    const QString &Name() const { return fName; }

    // The dialog is shown: the name emptied (poSave), the list filled, the first entry selected.
    void Shown();
    void Click(int aIndex);
    void TypeName(const QString &aTyped);
    bool PasteName(const QString &aText);
    void BackspaceName();

    TDialogEnd SaveClick();
    TDialogEnd CreateClick();
    TDialogEnd DeleteClick();

    std::function<void()> OnChange;

private:
    void Changed();
    void Fill();

    TPanelTemplates &fTemplates;
    TUserPrompt &fPrompt;
    TOperation fOperation;
    QStringList fEntries;
    int fSelected = -1;
    QString fName;
};
