#pragma once
// Real addressable panel objects for the write-check tests, made as the panel tests and the main
// window make them: the built-in document of a model written to a project folder on disk (its
// passwords enciphered with the installation key), opened and initialised, with the device
// catalogue of the chosen edition in place so devices can be added to its loops.
#include "devices/CatalogFixture.h"
#include "panels/PanelFixture.h"

#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDevice.h"
#include "foundation/Crypto.h"
#include "foundation/QELTGlobal.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/KAVPanelModels.h"
#include "property_model/EnumInfo.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace writechecktest {

// A fixed text as the program uses it.
inline QString T(const char *Utf8)
{
    return QString::fromUtf8(Utf8);
}

// Texts compared as standard strings, so a failure prints them readably.
using TTexts = std::vector<std::string>;
inline TTexts L(const QStringList &Texts)
{
    TTexts texts;
    for (const QString &t : Texts)
        texts.push_back(t.toStdString());
    return texts;
}

} // namespace writechecktest

class TValidationPanels
{
public:
    // Panels of edition aChannel; their message boxes go to aPrompt.
    explicit TValidationPanels(TUserPrompt &aPrompt, TChannel aChannel = KAV_QYX)
        : fDeps{Project.Files(), aPrompt, fStatus, fReports}
    {
        EXPECT_TRUE(Project.IsValid());
        EXPECT_TRUE(fKeyDir.isValid());
        InitCrypto(fKeyDir.path());
        fDeps.Now = [] { return QDateTime(QDate(2024, 3, 5), QTime(6, 0)); };
        UseChannel(aChannel);
    }
    ~TValidationPanels() { FreeCrypto(); }
    TValidationPanels(const TValidationPanels &) = delete;
    TValidationPanels &operator=(const TValidationPanels &) = delete;

    // The edition the next panels are made for and their devices catalogued for.
    TChannel Edition() const { return fEdition; }
    void UseChannel(TChannel aChannel)
    {
        fEdition = aChannel;
        fCatalogue.SetChannel(aChannel);
        fCatalogue.Initialize(false);
        fDeps.Catalogue = &fCatalogue;
        fDeps.Channel = aChannel;
    }

    // A new panel of Model at database version Version, as panel Name.
    std::unique_ptr<TKAVPanel> New(TPanelType Model, const QString &Version = QStringLiteral("22"),
                                   const QString &Name = QStringLiteral("P1"))
    {
        TKAVDefaultCodes codes;
        codes.Password = QStringLiteral("8695");
        codes.Level1Password = QStringLiteral("7581");
        codes.AnnunciatorPassword = QStringLiteral("5986");
        const QString file = Project.Files().GetPanelFileName(Name);
        const QString text = BuildNewKAVPanelXML(Name, EnumName(Model), QDateTime(QDate(2024, 3, 5), QTime(6, 0)),
                                                 codes, [](const QString &p) { return EncryptWithInstallKey(p); });
        qelttest::WriteWholeFile(file, text.toUtf8());
        std::unique_ptr<TKAVPanel> panel = MakeKAVPanel(Model, fDeps);
        EXPECT_TRUE(panel->OpenPanel(file)) << panel->GetLastError().toStdString();
        panel->Initialize();
        panel->GetPropPanel()->SetDatabase_Version(Version);
        return panel;
    }

    // A device of Model at Address of Loop, of device type Type (unless dtNone).
    static TPropDevice *Add(TKAVPanel &Panel, int Loop, int Address, TDeviceModel Model,
                            TDeviceTypes Type = dtNone)
    {
        TPropDevice *device = Panel.AddDevice(Loop, Address, Model, true, 1);
        EXPECT_NE(device, nullptr) << "no " << EnumName(Model).toStdString() << " at " << Loop << "." << Address;
        if (device && Type != dtNone)
            device->SetDevice_Type(Type);
        return device;
    }

    TTestProjectFolder Project;

private:
    QTemporaryDir fKeyDir;
    TStatus fStatus;
    TReportRecorder fReports;
    TPanelDeps fDeps;
    TBuiltInFolder fFolder;
    TDefaultDevices fCatalogue{fFolder.Files};
    TChannel fEdition = KAV_QYX;
};
