/*
 * Builds a fresh panel document in the test folder, writes it to disk and opens it through a
 * matching panel object. Open asks NewConv first; a model it doesn't know takes the addressable
 * path, whose passwords are enciphered with the installation key. The constructor therefore sets
 * up the key before any Open can run, and the destructor frees it.
 */
#include "support/FaciaPanels.h"

#include "foundation/Crypto.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/ConvPanel.h"
#include "panels/KAVPanelModels.h"
#include "panels/PLMPanel.h"
#include "property_model/EnumInfo.h"

#include <QFile>

namespace qelttest {

namespace {

// Serves as both the creation date in the documents and the panels' clock, so repeated runs see
// the same time.
const QDateTime kMade(QDate(2024, 1, 2), QTime(12, 0));

// The new document of a conventional model and its panel object; an empty document for another type.
std::pair<QByteArray, std::unique_ptr<TPanelBase>> NewConv(TPanelType aModel, const TPanelDeps &aDeps)
{
    const QString kro = EncryptWithBuiltInPhrase("4960327");
    const QString plm = EncryptWithBuiltInPhrase("7581");
    switch (aModel) {
    case KROA:
        return {BuildNewKROPanelXML(TKROModel::KROA, kMade, kro).toLatin1(), std::make_unique<TPanelKROA>(aDeps)};
    case KROB:
        return {BuildNewKROPanelXML(TKROModel::KROB, kMade, kro).toLatin1(), std::make_unique<TPanelKROB>(aDeps)};
    case KROC:
        return {BuildNewKROPanelXML(TKROModel::KROC, kMade, kro).toLatin1(), std::make_unique<TPanelKROC>(aDeps)};
    case PLMA: return {BuildNewPLMPanelXML(3, "PLMA", kMade, plm).toLatin1(), std::make_unique<TPanelPLMA>(aDeps)};
    case PLMB: return {BuildNewPLMPanelXML(5, "PLMB", kMade, plm).toLatin1(), std::make_unique<TPanelPLMB>(aDeps)};
    case PLMC:
        return {BuildNewPLMPanelXML(10, "PLMC", kMade, plm).toLatin1(), std::make_unique<TPanelPLMC>(aDeps)};
    // The null panel beside the empty bytes is what sends Open down the addressable path.
    default: return {};
    }
}

bool Write(const QString &aPath, const QByteArray &aBytes)
{
    QFile file(aPath);
    // A short write counts as a failure. The file closes on return, before the panel opens it.
    return file.open(QIODevice::WriteOnly) && file.write(aBytes) == aBytes.size();
}

} // namespace

// fDeps is declared last in the class, so the members it is built from already exist here.
TFaciaPanels::TFaciaPanels()
    : fDeps{Folder.Files(),      Prompt, fStatus, fReports, [] { return QStringLiteral("Alpha"); },
            [] { return kMade; }}
{
    InitCrypto(Folder.DataPath());
}

TFaciaPanels::~TFaciaPanels()
{
    FreeCrypto();
}

std::unique_ptr<TPanelBase> TFaciaPanels::Open(TPanelType aModel, const QString &aName)
{
    const QString path = Folder.Files().GetPanelFileName(aName);
    auto [bytes, panel] = NewConv(aModel, fDeps);
    if (!panel) {
        TKAVDefaultCodes codes;
        codes.Password = QStringLiteral("8695");
        codes.Level1Password = QStringLiteral("7581");
        codes.AnnunciatorPassword = QStringLiteral("5986");
        bytes = BuildNewKAVPanelXML(aName, EnumName(aModel), kMade, codes, [](const QString &aPlain) {
                    return EncryptWithInstallKey(aPlain);
                }).toLatin1();
        if (!Write(Folder.Files().GetPanelExtensionFileName(aName), GetNewKAVPanelExtensionXML().toLatin1()))
            LastError = QStringLiteral("cannot write the extension document");
        panel = MakeKAVPanel(aModel, fDeps);
    }
    if (!panel || !Write(path, bytes)) {
        LastError = QStringLiteral("no panel of type %1").arg(EnumName(aModel));
        return {};
    }
    // The reason is taken before the return destroys the panel. Success doesn't clear LastError,
    // so callers test the pointer.
    if (!panel->OpenPanel(path)) {
        LastError = panel->GetLastError();
        return {};
    }
    panel->Initialize();
    return panel;
}

} // namespace qelttest
