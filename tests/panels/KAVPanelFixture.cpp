/*
 * Prepares the documents and panel objects that the addressable panel tests start from, and reads
 * the results back for checking. A test first writes a document to disk, then opens it into a
 * panel object, since opening goes by file path. The open documents can be serialised without
 * saving, so a test can tell what a panel holds in memory from what is on disk. Panels get the
 * fixture's Deps and report into its ShownErrors, so the fixture must outlive them.
 */
#include "KAVPanelFixture.h"

#include "foundation/Crypto.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesKAV.h"
#include "property_model/EnumInfo.h"
#include "support/TestFiles.h"

#include <pugixml.hpp>

void KAVPanelTest::WriteKAVPanel(TPanelType aModel, const QString &aName, bool aWithExtension)
{
    TKAVDefaultCodes codes;
    codes.Password = QStringLiteral("8695");
    codes.Level1Password = QStringLiteral("7581");
    codes.AnnunciatorPassword = QStringLiteral("5986");
    const QString text = BuildNewKAVPanelXML(aName, EnumName(aModel), FixedNow(), codes,
                                             [](const QString &aPlain) { return EncryptWithInstallKey(aPlain); });
    qelttest::WriteWholeFile(PanelFile(aName), text.toLatin1());
    if (aWithExtension)
        qelttest::WriteWholeFile(ExtFile(aName), GetNewKAVPanelExtensionXML().toLatin1());
}

std::unique_ptr<TKAVPanel> KAVPanelTest::OpenKAV(TPanelType aModel, const QString &aFile)
{
    std::unique_ptr<TKAVPanel> panel = MakeKAVPanel(aModel, Deps);
    EXPECT_TRUE(panel);
    // EXPECT_TRUE only records the failure and carries on, so this check keeps the calls below off
    // a null panel.
    if (!panel)
        return panel;
    // Set before OpenPanel, so that texts shown while opening are collected too.
    panel->SetOnShowError([this](TPanelBase *, const QString &aText) { ShownErrors << aText; });
    EXPECT_TRUE(panel->OpenPanel(aFile.isEmpty() ? PanelFile() : aFile)) << panel->GetLastError().toStdString();
    panel->Initialize();
    return panel;
}

std::unique_ptr<TKAVPanel> KAVPanelTest::NewKAV(TPanelType aModel)
{
    WriteKAVPanel(aModel);
    return OpenKAV(aModel);
}

QByteArray KAVPanelTest::Bytes(const TKAVPanel &aPanel)
{
    // A panel without a document gives empty bytes, for which Count answers -1.
    return aPanel.XMLKAVPanel() ? aPanel.XMLKAVPanel()->OwnerDocument().SaveToXML() : QByteArray();
}

QByteArray KAVPanelTest::ExtBytes(const TKAVPanel &aPanel)
{
    return aPanel.XMLKAVPanelExt() ? aPanel.XMLKAVPanelExt()->OwnerDocument().SaveToXML() : QByteArray();
}

int KAVPanelTest::Count(const QByteArray &aXML, const char *aXPath)
{
    pugi::xml_document doc;
    // -1 keeps text that does not parse apart from a valid document with no matching node, which
    // gives 0.
    if (!doc.load_buffer(aXML.constData(), size_t(aXML.size())))
        return -1;
    return int(doc.select_nodes(aXPath).size());
}
