// The two conventional-panel documents' bindings over the built-in new files on a real disk: every
// element of a new file is bound to a registered class whose member table holds its attributes in
// order; list shapes; load errors that change nothing on disk.
#include "file_formats/IConvPanel.h"
#include "file_formats/IPLMPanel.h"

#include "foundation/QeltError.h"
#include "foundation/XMLTemplates.h"
#include "support/ErrorOf.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QDateTime KNow(QDate(2026, 12, 12), QTime(18, 0));

using qelttest::ErrorText;

// Walks the DOM below aNode alongside the bindings: each child element must be the item of a list
// or a registered child; its attributes must appear in its class's member order (a new file may
// leave some out). Returns the number of elements checked.
int CheckBound(TXMLNode &aNode, const std::string &aPath)
{
    int checked = 1;
    const TXMLElementDef &def = aNode.ElementDef();
    int member = 0;
    for (pugi::xml_attribute a : aNode.DOMNode().attributes()) {
        while (member < int(def.Members.size()) && std::string(def.Members[size_t(member)].Name) != a.name())
            ++member;
        EXPECT_LT(member, int(def.Members.size()))
            << aPath << ": attribute " << a.name() << " out of order or unknown";
    }
    for (int i = 0; i < int(def.Members.size()); ++i)
        EXPECT_NO_THROW(aNode.Get(i)) << aPath; // text reads: never the conversion error
    std::vector<std::string> registered;
    for (const TXMLElementDef *child : def.Children)
        registered.push_back(child->Tag);
    std::vector<std::string> present;
    int item = 0;
    for (pugi::xml_node c : aNode.DOMNode().children()) {
        const std::string tag = c.name();
        const std::string path = aPath + "/" + tag;
        if (def.ItemTag && tag == def.ItemTag) {
            auto *list = static_cast<TXMLNodeCollection *>(&aNode);
            checked += CheckBound(*list->ItemNode(item++), path);
            continue;
        }
        present.push_back(tag);
        checked += CheckBound(*aNode.ChildNode(tag), path); // "Interface not supported" when unregistered
    }
    if (!def.ItemTag) {
        EXPECT_EQ(present, registered) << aPath << ": children in registration order";
    }
    return checked;
}

class ConvDocuments : public ::testing::Test
{
protected:
    QString Write(const QString &aName, const QString &aText)
    {
        const QString path = fDir.filePath(aName);
        qelttest::WriteWholeFile(path, aText.toLatin1());
        return path;
    }
    QTemporaryDir fDir;
};

} // namespace

TEST_F(ConvDocuments, EveryElementOfTheNewFilesIsBoundInMemberAndRegistrationOrder)
{
    for (TKROModel model : {TKROModel::KROA, TKROModel::KROB, TKROModel::KROC}) {
        const auto root = LoadConvPanel(Write("K.XML", BuildNewKROPanelXML(model, KNow, "x")));
        EXPECT_GT(CheckBound(*root, "Panel"), 60);
    }
    for (int zones : {3, 5, 10}) {
        const auto root = LoadPLMPanel(Write("P.XML", BuildNewPLMPanelXML(zones, "PLMA", KNow, "x")));
        EXPECT_GT(CheckBound(*root, "Panel"), 40);
    }
}

TEST_F(ConvDocuments, ListShapesOfANewFile)
{
    const auto kro = LoadConvPanel(Write("K.XML", BuildNewKROPanelXML(TKROModel::KROC, KNow, "x")));
    EXPECT_EQ(kro->Get_NACZones()->Count(), 4);
    EXPECT_EQ(kro->Get_IDCZones()->Count(), 10);
    const auto events = kro->Get_Events();
    EXPECT_EQ(events->Get_System()->Count(), 21);
    EXPECT_EQ(events->Get_IDC()->Count(), 5);
    EXPECT_EQ(events->Get_NAC()->Get_NACEvent()->GetByName("CID"), "320"); // one element, not a list
    EXPECT_EQ(events->Get_PLMSystem()->Count(), 22);
    EXPECT_EQ(events->Get_PLMIDC()->PLMIDCEvent(5)->GetByName("Name"), "WaterFlow");
    EXPECT_EQ(events->Get_PLMNAC()->Count(), 2);
    EXPECT_EQ(kro->Get_PLMDialer()->Get_PLMAccounts()->PLMAccount(1)->GetByName("Number"), "02");
    EXPECT_EQ(kro->Get_Dialer_Model(), "KRODact");

    const auto plm = LoadPLMPanel(Write("P.XML", BuildNewPLMPanelXML(5, "PLMB", KNow, "x")));
    EXPECT_EQ(plm->Get_Events()->Get_NAC()->Count(), 2); // a list in this document
    EXPECT_EQ(plm->Get_IDCZones()->IDCZone(4)->GetByName("Coder4"), "0");
    EXPECT_EQ(plm->Get_Dialer()->Get_Accounts()->Account(0)->GetByName("AccountCode"), "FFFF");
    EXPECT_EQ(plm->GetByName("WaterFlowDelay"), "15");
}

TEST_F(ConvDocuments, MissingAttributesReadEmptyAndAreAdded)
{
    const QString kroFile = Write("K.XML", BuildNewKROPanelXML(TKROModel::KROB, KNow, "x"));
    const auto kro = LoadConvPanel(kroFile);
    EXPECT_FALSE(kro->Get_Peripherals()->HasAttribute("DZW3_A"));
    EXPECT_EQ(kro->Get_Peripherals()->GetByName("DZW3_A"), "");
    EXPECT_TRUE(kro->Get_Peripherals()->HasAttribute("DZW3_A"));
    EXPECT_EQ(kro->Get_IDCZones()->IDCZone(0)->GetByName("NAC3"), "");

    // A KRO file loads as a PLM document: what the PLM layout adds reads empty.
    const auto asPLM = LoadPLMPanel(kroFile);
    EXPECT_EQ(asPLM->GetByName("ACFailDelay"), "");
    EXPECT_EQ(asPLM->Get_Dialer()->GetByName("GroundFault"), "");
    EXPECT_EQ(asPLM->GetByName("Model"), "KROB");
    EXPECT_EQ(qelttest::ReadWholeFile(kroFile),
              BuildNewKROPanelXML(TKROModel::KROB, KNow, "x").toLatin1()); // reads write nothing
}

TEST_F(ConvDocuments, LoadErrorsChangeNothingOnDisk)
{
    const QByteArray wrongRoot = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><KAVPanel Model=\"QYXD\"/>";
    const QByteArray malformed = "<?xml version=\"1.0\"?><Panel Model=\"KROA\"><Contact></Panel>";
    const QString a = fDir.filePath("A.XML"), b = fDir.filePath("B.XML");
    qelttest::WriteWholeFile(a, wrongRoot);
    qelttest::WriteWholeFile(b, malformed);
    EXPECT_EQ(ErrorText([&] { LoadConvPanel(a); }), "Interface not supported");
    EXPECT_EQ(ErrorText([&] { LoadPLMPanel(a); }), "Interface not supported");
    EXPECT_NE(ErrorText([&] { LoadConvPanel(b); }), "<no error>");
    EXPECT_NE(ErrorText([&] { LoadPLMPanel(b); }), "<no error>");
    EXPECT_NE(ErrorText([&] { LoadPLMPanel(fDir.filePath("none.XML")); }), "<no error>");
    EXPECT_EQ(qelttest::ReadWholeFile(a), wrongRoot);
    EXPECT_EQ(qelttest::ReadWholeFile(b), malformed);
    // A list shorter than the position asked.
    const auto plm = LoadPLMPanel(Write("P.XML", BuildNewPLMPanelXML(3, "PLMA", KNow, "x")));
    EXPECT_EQ(ErrorText([&] { plm->Get_IDCZones()->IDCZone(3); }), "List index out of bounds (3)");
}
