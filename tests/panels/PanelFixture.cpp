/*
 * Makes conventional panel objects and their new documents for the tests, and reads or alters the
 * XML behind them. WriteNewPanel puts the bytes of NewPanelBytes in the project folder; OpenPanel
 * makes the panel object and has it load that file, so both need the same model and name.
 * WithAttribute and XPathText work on bytes alone and so serve a file's content and the result of
 * DocumentBytes alike. Failures are noted without stopping the test.
 */
#include "PanelFixture.h"

#include "foundation/Crypto.h"
#include "foundation/XMLTemplates.h"
#include "panels/ConvPanel.h"
#include "panels/PLMPanel.h"
#include "support/TestFiles.h"

#include <pugixml.hpp>

#include <sstream>

std::unique_ptr<TPanelBase> MakeConvPanel(TPanelType aModel, const TPanelDeps &aDeps)
{
    switch (aModel) {
    case KROA: return std::make_unique<TPanelKROA>(aDeps);
    case KROB: return std::make_unique<TPanelKROB>(aDeps);
    case KROC: return std::make_unique<TPanelKROC>(aDeps);
    case PLMA: return std::make_unique<TPanelPLMA>(aDeps);
    case PLMB: return std::make_unique<TPanelPLMB>(aDeps);
    case PLMC: return std::make_unique<TPanelPLMC>(aDeps);
    default: ADD_FAILURE() << "no conventional model: " << int(aModel); return {};
    }
}

QByteArray NewPanelBytes(TPanelType aModel)
{
    // A fixed moment, so the document's date does not depend on the day of the run. It lies before
    // the fixture's FixedNow of 5 March 2024, so the two can be told apart.
    const QDateTime made(QDate(2024, 1, 2), QTime(12, 0));
    switch (aModel) {
    case KROA: return BuildNewKROPanelXML(TKROModel::KROA, made, EncryptWithBuiltInPhrase("4960327")).toLatin1();
    case KROB: return BuildNewKROPanelXML(TKROModel::KROB, made, EncryptWithBuiltInPhrase("4960327")).toLatin1();
    case KROC: return BuildNewKROPanelXML(TKROModel::KROC, made, EncryptWithBuiltInPhrase("4960327")).toLatin1();
    case PLMA: return BuildNewPLMPanelXML(3, "PLMA", made, EncryptWithBuiltInPhrase("7581")).toLatin1();
    case PLMB: return BuildNewPLMPanelXML(5, "PLMB", made, EncryptWithBuiltInPhrase("7581")).toLatin1();
    case PLMC: return BuildNewPLMPanelXML(10, "PLMC", made, EncryptWithBuiltInPhrase("7581")).toLatin1();
    default: ADD_FAILURE() << "no conventional model: " << int(aModel); return {};
    }
}

QByteArray WithAttribute(const QByteArray &aXML, const char *aXPath, const char *aText)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(aXML.constData(), size_t(aXML.size())));
    // An XPath that selects nothing, or an element, gives an empty attribute handle, on which
    // set_value returns false.
    EXPECT_TRUE(doc.select_node(aXPath).attribute().set_value(aText)) << aXPath;
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_latin1);
    return QByteArray::fromStdString(out.str());
}

QString XPathText(const QByteArray &aXML, const char *aXPath)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(aXML.constData(), size_t(aXML.size())))
        return QStringLiteral("<not XML>");
    const pugi::xpath_node node = doc.select_node(aXPath);
    if (!node)
        return QStringLiteral("<none>");
    return QString::fromUtf8(node.attribute() ? node.attribute().value() : node.node().text().get());
}

QByteArray DocumentBytes(TPanelBase &aPanel)
{
    // The cast finds the panel's family; a panel of neither family, or one without a document,
    // gives empty bytes.
    if (auto *kro = dynamic_cast<TConvPanel *>(&aPanel); kro && kro->XMLConvPanel())
        return kro->XMLConvPanel()->OwnerDocument().SaveToXML();
    if (auto *plm = dynamic_cast<TPLMPanel *>(&aPanel); plm && plm->XMLPLMPanel())
        return plm->XMLPLMPanel()->OwnerDocument().SaveToXML();
    return {};
}

QStringList GroupNames(const TPanelBase &aPanel)
{
    QStringList names;
    for (const QObject *child : aPanel.children())
        names << child->objectName();
    return names;
}

TPropBase *Group(const TPanelBase &aPanel, const QString &aName)
{
    auto *group = aPanel.findChild<TPropBase *>(aName, Qt::FindDirectChildrenOnly);
    EXPECT_NE(group, nullptr) << "no group " << aName.toStdString();
    return group;
}

void PanelTest::WriteNewPanel(TPanelType aModel, const QString &aName)
{
    qelttest::WriteWholeFile(PanelFile(aName), NewPanelBytes(aModel));
}

std::unique_ptr<TPanelBase> PanelTest::OpenPanel(TPanelType aModel, const QString &aName)
{
    std::unique_ptr<TPanelBase> panel = MakeConvPanel(aModel, Deps);
    if (!panel)
        return panel;
    EXPECT_TRUE(panel->OpenPanel(PanelFile(aName))) << panel->GetLastError().toStdString();
    panel->Initialize();
    // Set after opening and initialising, so texts shown during those two steps do not reach
    // ShownErrors. The handler captures the fixture, so the panel must not outlive it.
    panel->SetOnShowError([this](TPanelBase *, const QString &aText) { ShownErrors << aText; });
    return panel;
}

std::unique_ptr<TPanelBase> PanelTest::NewPanel(TPanelType aModel, const QString &aName)
{
    WriteNewPanel(aModel, aName);
    return OpenPanel(aModel, aName);
}
