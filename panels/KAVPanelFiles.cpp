// TKAVPanel: opening, saving and renaming the panel's documents, its status document and its reports.
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "panels/ConvPanelShared.h"
#include "panels/KAVDeviceList.h"
#include "panels/KAVPanel.h"
#include "panels/PanelTexts.h"

#include <QFileInfo>

#include <utility>

using namespace ConvPanelShared;

namespace {

const QLatin1StringView kPanelNameBlank{"Panel Name Cannot be Blank"};

// Only a file whose own extension is exactly ".XML" has an extension document.
bool HasExtensionDocument(const QString &aPanelFile)
{
    // The case matters: "Main.XML" qualifies, "Main.xml" does not. ExtensionPath relies on this
    // test having passed.
    return QFileInfo(aPanelFile).fileName().endsWith(QLatin1String(".XML"), Qt::CaseSensitive);
}

// The same path with the extension ".EXT" (only the file's own extension changes).
QString ExtensionPath(const QString &aPanelFile)
{
    // Cuts exactly the four characters of ".XML", so "Main.XML" becomes "Main.EXT". With a path
    // HasExtensionDocument refuses, it would cut into something else.
    return aPanelFile.left(aPanelFile.size() - 4) + QStringLiteral(".EXT");
}

} // namespace

bool TKAVPanel::OpenPanel(const QString &aPanelFilePath)
{
    return OpenPanel(aPanelFilePath, true);
}

bool TKAVPanel::OpenPanel(const QString &aPanelFilePath, bool LoadDevice)
{
    // Cleared before loading and not after it, because the device list can set the mark again
    // through its host while it loads.
    fPanelDirty = false;
    if (!PanelFileExists(aPanelFilePath, fError)) {
        fDeps.Prompt.Error(aPanelFilePath + fError);
        return false;
    }
    QString message;
    // Two texts come back on failure: message is shown to the user, fError stays with the panel.
    if (!OpenDocument(aPanelFilePath, &LoadKAVPanel, fXMLKAVPanel, fError, message)) {
        fDeps.Prompt.Error(message);
        return false;
    }
    // Dropped before anything below can raise, so the previous panel's extension is never left
    // paired with the new document.
    fXMLKAVPanelExt.reset();
    // Devices come first. If they raise, the extension is not loaded either and stays null.
    const bool loaded = FalseOnError(message, [&] {
        if (LoadDevice)
            LoadDevices();
        if (HasExtensionDocument(aPanelFilePath)) {
            const QString extension = ExtensionPath(aPanelFilePath);
            if (QFileInfo::exists(extension)) {
                IXMLKAVPanelExtensionType document = LoadKAVPanelExtension(extension);
                // SavePanel later calls SaveIfChanged without a path, so the document has to carry
                // its file name.
                document->OwnerDocument().SetFileName(extension);
                fXMLKAVPanelExt = std::move(document);
            }
        }
        return true;
    });
    if (!loaded) {
        // The panel document stays open; the object runs without what failed after it.
        fDeps.Prompt.Error(message);
        // The prompt has shown the detail; fError keeps the general text. The result is still
        // True, so True means that the panel document is open, not that its devices and extension
        // were loaded.
        fError = CannotParseDataText();
    }
    return true;
}

bool TKAVPanel::SavePanel()
{
    // The panel document goes first; if it cannot be written, the extension is left unwritten too.
    if (!SaveDocument(fXMLKAVPanel.get(), QString(), Now(), fError))
        return false;
    if (fXMLKAVPanelExt && HasExtensionDocument(fXMLKAVPanel->OwnerDocument().FileName()))
        return fXMLKAVPanelExt->OwnerDocument().SaveIfChanged(fError);
    return true;
}

bool TKAVPanel::SavePanelAs(const QString &FileName)
{
    if (!SaveDocument(fXMLKAVPanel.get(), FileName, Now(), fError))
        return false;
    if (fXMLKAVPanelExt && HasExtensionDocument(fXMLKAVPanel->OwnerDocument().FileName())) {
        const QFileInfo target(FileName);
        // Built from the target's name without its last suffix, whatever that suffix is:
        // "Main.v2.XML" gives "Main.v2.EXT".
        const QString extension =
            target.path() + QLatin1Char('/') + target.completeBaseName() + QStringLiteral(".EXT");
        // A new target needs its copy even when the extension has no changes, hence SaveToFile and
        // not SaveIfChanged.
        return fXMLKAVPanelExt->OwnerDocument().SaveToFile(extension, fError);
    }
    return true;
}

// Replaces this panel's configuration with a copy of aRead's and rebuilds the devices from it. The
// panel keeps its own file name, and aRead is not changed.
bool TKAVPanel::TakeConfigurationOf(const TKAVPanel &aRead)
{
    if (!fXMLKAVPanel || !aRead.fXMLKAVPanel) {
        fError = TranslateText(QString(PanelMsg::NoPanelDocument));
        return false;
    }
    const QString file = fXMLKAVPanel->OwnerDocument().FileName();
    IKAVPanel::IXMLKAVPanel document;
    QString message;
    const bool copied = FalseOnError(message, [&] {
        // Going through XML text gives a separate document that shares no nodes with aRead. It is
        // bound to this panel's file name, so a later save goes there. A raise here leaves the
        // panel as it was.
        document = TXMLDocument::LoadFromXML(aRead.fXMLKAVPanel->OwnerDocument().SaveToXML(), file)
                       ->GetDocBinding<IKAVPanel::TXMLKAVPanelType>();
        return true;
    });
    if (!copied) {
        fError = message;
        return false;
    }
    const auto loadDevices = [this, &message] {
        return FalseOnError(message, [this] {
            LoadDevices();
            return true;
        });
    };
    // The new document must be in place before the devices load, since the list reads the document
    // through its host, which returns fXMLKAVPanel. The old one is held for the way back.
    IKAVPanel::IXMLKAVPanel before = std::exchange(fXMLKAVPanel, std::move(document));
    if (!loadDevices()) {
        // Whole or not at all: the configuration held before comes back with its devices.
        fError = message;
        fXMLKAVPanel = std::move(before);
        // The result is ignored on purpose of order: fError already holds the first failure, and
        // this reload can overwrite message alone.
        loadDevices();
        return false;
    }
    // Set after the load, because the new content differs from what the file holds until it is
    // saved.
    fPanelDirty = true;
    return true;
}

bool TKAVPanel::RenamePanel(const QString &OldPanelName, const QString &NewPanelName)
{
    // A name of spaces alone counts as blank and is refused before any file is touched.
    if (NewPanelName.trimmed().isEmpty()) {
        fError = TranslateText(QString(kPanelNameBlank));
        ShowError(fError);
        return false;
    }
    return RenamePanelFiles(OldPanelName, NewPanelName, [&](const QString &aFileName) {
        // Loaded before anything else moves: a failure here moves the panel file back.
        IKAVPanel::IXMLKAVPanel document = LoadKAVPanel(aFileName);
        document->OwnerDocument().SetFileName(aFileName);
        // The companions follow ("old.*" only; an existing file is never overwritten).
        RenameFilesByPattern(fDeps.Files.ProjectFolder(), OldPanelName, NewPanelName);
        fXMLKAVPanel = std::move(document);
        // Must follow the assignment above: the list asks its host for the document and would
        // otherwise bind to the old one.
        DeviceList().RebindDocument(); // the devices follow to the reloaded document
        fXMLKAVPanelExt.reset();
        if (!HasExtensionDocument(aFileName))
            return;
        const QString extension = ExtensionPath(aFileName);
        QString message;
        // Caught here and shown as a message. Let through, a raise would count as a failed rename
        // and move the panel file back after the companions and the document had already changed.
        FalseOnError(message, [&] {
            if (QFileInfo::exists(extension)) {
                IXMLKAVPanelExtensionType ext = LoadKAVPanelExtension(extension);
                ext->OwnerDocument().SetFileName(extension);
                fXMLKAVPanelExt = std::move(ext);
            }
            return true;
        });
        if (!message.isEmpty())
            fDeps.Prompt.Error(message);
    });
}

bool TKAVPanel::NewStatus(const QString &aFileName)
{
    const bool result = TPanelBase::NewStatus(aFileName);
    // A document without a NACZones element copies no names, and the status keeps what the base
    // class gave it. The result is the base class's either way.
    if (fXMLKAVPanel && fXMLKAVPanel->HasChildElement("NACZones"))
        CopyItemNames(*fXMLKAVPanel->Get_NACZones(), *fXMLStatus->Get_StatusNACs(), "NACName");
    fXMLStatus->Resync();
    return result;
}
