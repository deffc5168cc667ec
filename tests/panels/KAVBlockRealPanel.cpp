/*
 * Builds a real panel by writing a new document to the test project, opening and initialising it,
 * and then setting the wanted version. A context is made over such a panel afterwards and lives as
 * long as the fixture.
 */
#include "KAVBlockRealPanel.h"

#include "foundation/Crypto.h"
#include "foundation/XMLTemplatesKAV.h"
#include "property_model/EnumInfo.h"
#include "support/TestFiles.h"

std::unique_ptr<TKAVPanel> KAVBlockPanelTest::NewKAV(TPanelType aModel, const QString &aVersion,
                                                     const QString &aName)
{
    const TKAVDefaultCodes codes = ReadKAVDefaultCodes();
    const QString text = BuildNewKAVPanelXML(aName, EnumName(aModel), FixedNow(), codes,
                                             [](const QString &aPlain) { return EncryptWithInstallKey(aPlain); });
    qelttest::WriteWholeFile(PanelFile(aName), text.toUtf8());
    std::unique_ptr<TKAVPanel> panel = MakeKAVPanel(aModel, Deps);
    EXPECT_TRUE(panel->OpenPanel(PanelFile(aName))) << panel->GetLastError().toStdString();
    panel->Initialize();
    panel->GetPropPanel()->SetDatabase_Version(aVersion);
    return panel;
}

TKAVBlockContext &KAVBlockPanelTest::Context(TKAVPanel &aPanel)
{
    // The access object comes first because the context is built on it. Both are held by pointer,
    // so references returned earlier stay valid when the lists grow.
    fAccess.push_back(std::make_unique<TKAVPanelBlockAccess>(aPanel));
    fContexts.push_back(std::make_unique<TKAVBlockContext>(*fAccess.back(), Copies));
    fContexts.back()->Channel = KAV_QYX;
    fContexts.back()->OnLog = [](const QString &) {};
    return *fContexts.back();
}
