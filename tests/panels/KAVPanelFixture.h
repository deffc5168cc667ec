#pragma once
// The common ground of the addressable panel tests: the panel test folder with the installation key
// in place, new addressable documents of every model (with their extension document), panel objects
// made, opened and initialised as the main window does, and the documents' saved bytes.
#include "PanelFixture.h"

#include "panels/KAVPanelModels.h"

#include "support/SuiteCrypto.h"

#include <QTemporaryDir>

// The eleven addressable models.
inline constexpr TPanelType kKAVModels[] = {QYXD, QYXE, QYXF, WXLA, WXLB, WXLC, PVNA, PVNB, PVNC, ZFRA, ZFRB};

class KAVPanelTest : public PanelTest
{
protected:
    static void SetUpTestSuite() { qelttest::TSuiteCrypto::Start(); }
    static void TearDownTestSuite() { qelttest::TSuiteCrypto::Stop(); }

    // The built-in document of a new panel of aModel ("8695" as Password) as panel aName, and its
    // empty extension document when aWithExtension.
    void WriteKAVPanel(TPanelType aModel, const QString &aName = QStringLiteral("P1"), bool aWithExtension = true);
    // The model object, opened from aFile (the panel file of "P1" when empty) and initialised; its
    // ShowError texts go to ShownErrors. A failed opening fails the test.
    std::unique_ptr<TKAVPanel> OpenKAV(TPanelType aModel, const QString &aFile = {});
    // WriteKAVPanel, then OpenKAV.
    std::unique_ptr<TKAVPanel> NewKAV(TPanelType aModel);

    QString ExtFile(const QString &aName = QStringLiteral("P1"))
    {
        return Project.Files().GetPanelExtensionFileName(aName);
    }

    static QByteArray Bytes(const TKAVPanel &aPanel);
    static QByteArray ExtBytes(const TKAVPanel &aPanel);
    // The number of nodes an XPath expression selects.
    static int Count(const QByteArray &aXML, const char *aXPath);

private:
};
