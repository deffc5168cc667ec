// The status object and its property objects over a real ".STA" file: unbound reads, values going
// straight into the bound document, items by position, and documents with missing parts.
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplates.h"
#include "property_model/PropertyComponent.h"
#include "property_model/StatusComponent.h"
#include "support/TestFiles.h"
#include "support/TestProjectFolder.h"

#include <QSet>
#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace {

class StatusFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fProject.IsValid());
        fFile = fFiles.GetStatusFileName("P1");
    }

    // Writes the file (the built-in document when aXML is empty) and binds it.
    void Bind(const QString &aXML = QString())
    {
        ASSERT_TRUE(WriteTextFile(fFile, aXML.isEmpty() ? GetDefaultStatusXML() : aXML));
        fStatus.SetXMLStatus(LoadStatus(fFile));
    }
    QByteArray FileBytes() const { return qelttest::ReadWholeFile(fFile); }
    // Every property object of the status object, with a name for messages.
    std::vector<std::pair<std::string, TPropBase *>> Objects()
    {
        std::vector<std::pair<std::string, TPropBase *>> all{{"Panel", fStatus.Panel()},
                                                             {"System", fStatus.System()}};
        for (int n = 1; n <= TStatus::kNACCount; ++n)
            all.push_back({"NAC " + std::to_string(n), fStatus.GetStatusNAC(n)});
        for (int n = 1; n <= TStatus::kIDCCount; ++n)
            all.push_back({"IDC " + std::to_string(n), fStatus.GetStatusIDC(n)});
        return all;
    }

    TTestProjectFolder fProject;
    TKAVFiles &fFiles = fProject.Files();
    QString fFile;
    TStatus fStatus;
};

// The attributes of an element as name=value.
QStringList Attributes(TXMLNode &aNode)
{
    QStringList out;
    for (pugi::xml_attribute a : aNode.DOMNode().attributes())
        out << QString::fromUtf8(a.name()) + "=" + QString::fromUtf8(a.value());
    return out;
}

TEST_F(StatusFixture, ObjectsByNumber)
{
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(fStatus.GetStatusIDC(n)->ZoneNum, n);
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(fStatus.GetStatusNAC(n)->ZoneNum, n);
    EXPECT_THROW(fStatus.GetStatusIDC(11), EQeltError);
    EXPECT_THROW(fStatus.GetStatusIDC(0), EQeltError);
    EXPECT_THROW(fStatus.GetStatusNAC(0), EQeltError);
    EXPECT_THROW(fStatus.GetStatusNAC(5), EQeltError);
}

TEST_F(StatusFixture, UnboundObjectsReadEmptyAndKeepWhatIsWritten)
{
    for (auto &[what, obj] : Objects())
        for (const QString &name : obj->AllPropNames())
            EXPECT_EQ(obj->GetPropValue(name), name == "Revision_Level" ? "0" : "")
                << what << " " << name.toStdString();
    EXPECT_EQ(fStatus.Panel()->GetRevision_Level(), 0);
    fStatus.System()->SetWalk_Test("Yes");
    fStatus.GetStatusIDC(10)->SetAlarm("Yes");
    EXPECT_EQ(fStatus.System()->GetWalk_Test(), "Yes");
    EXPECT_EQ(fStatus.GetStatusIDC(10)->GetAlarm(), "Yes");
}

TEST_F(StatusFixture, WritesGoStraightIntoTheDocumentAndTheFileWaitsForTheSave)
{
    Bind();
    const QByteArray before = FileBytes();
    fStatus.System()->SetWalk_Test("Yes");
    fStatus.GetStatusNAC(2)->SetOver_Current("Yes");
    fStatus.GetStatusIDC(7)->SetService_Detector("Yes");
    fStatus.Panel()->SetUnattended_DownLoad("Enabled");
    fStatus.Panel()->SetRevision_Level(7);
    IXMLStatus root = fStatus.XMLStatus();
    EXPECT_EQ(root->Get_StatusSystem()->GetByName("WalkTest"), "Yes");
    EXPECT_EQ(root->Get_StatusNACs()->StatusNAC(1)->GetByName("OverCurrent"), "Yes");
    EXPECT_EQ(root->Get_StatusIDCs()->StatusIDC(6)->GetByName("ServiceDetector"), "Yes");
    EXPECT_EQ(root->Get_StatusPanel()->GetByName("UnattendedDownload"), "Enabled");
    EXPECT_EQ(root->Get_StatusPanel()->GetByName("RevisionLevel"), "7");
    EXPECT_EQ(FileBytes(), before);

    // Saved and loaded back equal, still without a declaration.
    QString error;
    ASSERT_TRUE(root->OwnerDocument().Save(error)) << error.toStdString();
    EXPECT_TRUE(FileBytes().startsWith("<Status>"));
    TStatus reread;
    reread.SetXMLStatus(LoadStatus(fFile));
    EXPECT_EQ(reread.System()->GetWalk_Test(), "Yes");
    EXPECT_EQ(reread.GetStatusNAC(2)->GetOver_Current(), "Yes");
    EXPECT_EQ(reread.GetStatusNAC(1)->GetOver_Current(), "No");
    EXPECT_EQ(reread.GetStatusIDC(7)->GetService_Detector(), "Yes");
    EXPECT_EQ(reread.Panel()->GetRevision_Level(), 7);
    EXPECT_EQ(reread.Panel()->GetVersion(), "1.0.0");
}

// Each property writes one attribute of its own element, already there in the built-in document,
// and no two properties of an object write the same one.
TEST_F(StatusFixture, EveryPropertyHasItsOwnAttribute)
{
    Bind();
    IXMLStatus root = fStatus.XMLStatus();
    auto elementOf = [&](const std::string &what, TPropBase *obj) -> TXMLRef<TXMLNode> {
        if (what == "Panel")
            return root->Get_StatusPanel();
        if (what == "System")
            return root->Get_StatusSystem();
        if (auto *nac = dynamic_cast<TPropStatusNAC *>(obj))
            return root->Get_StatusNACs()->StatusNAC(nac->ZoneNum - 1);
        return root->Get_StatusIDCs()->StatusIDC(static_cast<TPropStatusIDC *>(obj)->ZoneNum - 1);
    };
    for (auto &[what, obj] : Objects()) {
        TXMLRef<TXMLNode> element = elementOf(what, obj);
        QSet<QString> written;
        for (const QString &name : obj->AllPropNames()) {
            const QStringList before = Attributes(*element);
            obj->SetPropValue(name, "42");
            const QStringList after = Attributes(*element);
            ASSERT_EQ(after.size(), before.size() + (name == "Download_Date" || name == "Download_Time"))
                << what << " " << name.toStdString();
            int changed = 0;
            for (int i = 0; i < after.size(); ++i)
                if (i >= before.size() || after[i] != before[i]) {
                    ++changed;
                    EXPECT_TRUE(after[i].endsWith("=42")) << what << " " << name.toStdString();
                    EXPECT_FALSE(written.contains(after[i])) << what << " " << name.toStdString();
                    written << after[i];
                }
            EXPECT_EQ(changed, 1) << what << " " << name.toStdString();
        }
    }
}

TEST_F(StatusFixture, TheDocumentIsTheSourceOfEveryValue)
{
    Bind();
    IXMLStatus root = fStatus.XMLStatus();
    TPropStatusSystem &system = *fStatus.System();
    EXPECT_EQ(system.GetAC_Failure(), "No");
    root->Get_StatusSystem()->SetByName("ACFailure", "Yes"); // another writer
    EXPECT_EQ(system.GetAC_Failure(), "Yes");
    root->Get_StatusSystem()->SetByName("ACFailure", "");
    EXPECT_EQ(system.GetAC_Failure(), "Yes"); // an empty attribute leaves the previous value

    EXPECT_EQ(fStatus.Panel()->GetRevision_Level(), 1);
    root->Get_StatusPanel()->SetByName("RevisionLevel", "x1");
    EXPECT_EQ(fStatus.Panel()->GetRevision_Level(), 1); // no number: the field keeps its value

    // Never written: a read creates the attribute, empty.
    EXPECT_FALSE(root->Get_StatusPanel()->HasAttribute("DownLoadDate"));
    EXPECT_EQ(fStatus.Panel()->GetDownload_Date(), "");
    EXPECT_TRUE(root->Get_StatusPanel()->HasAttribute("DownLoadDate"));

    // Unbinding: the objects keep what they last held.
    fStatus.SetXMLStatus(nullptr);
    EXPECT_EQ(system.GetAC_Failure(), "Yes");
}

TEST_F(StatusFixture, ItemsCountByPositionNotByNumber)
{
    // The third "StatusIDC" moved to the end: zone 3 is the element now third (Number 4), and a
    // document with five zones leaves zones 6 to 10 to their own values.
    QString xml = "<Status><StatusIDCs>";
    for (int n : {1, 2, 4, 5, 3})
        xml += QStringLiteral("<StatusIDC Number=\"%1\" Alarm=\"%2\"/>").arg(n).arg(n == 4 ? "Yes" : "No");
    xml += "</StatusIDCs></Status>";
    Bind(xml);
    EXPECT_EQ(fStatus.GetStatusIDC(3)->GetAlarm(), "Yes");
    EXPECT_EQ(fStatus.GetStatusIDC(5)->GetAlarm(), "No");

    TPropStatusIDC &six = *fStatus.GetStatusIDC(6);
    six.SetTrouble("Yes");
    EXPECT_EQ(six.GetTrouble(), "Yes");
    EXPECT_EQ(fStatus.XMLStatus()->Get_StatusIDCs()->Count(), 5);
    // No "StatusNACs" at all: it is created empty, and the NACs keep their own values.
    fStatus.GetStatusNAC(1)->SetShorted("Yes");
    EXPECT_EQ(fStatus.GetStatusNAC(1)->GetShorted(), "Yes");
    EXPECT_EQ(fStatus.XMLStatus()->Get_StatusNACs()->Count(), 0);
}

TEST_F(StatusFixture, AnUnreadableFileLeavesTheBindingAndTheFile)
{
    Bind();
    fStatus.System()->SetDrill("Yes");
    const QString other = fFiles.GetStatusFileName("P2");
    for (const QString &bad : {QStringLiteral("<Status><StatusPanel></Status>"), QStringLiteral("<History/>")}) {
        ASSERT_TRUE(WriteTextFile(other, bad));
        EXPECT_THROW(fStatus.SetXMLStatus(LoadStatus(other)), EQeltError);
        EXPECT_EQ(FileBytes(), GetDefaultStatusXML().toLatin1());
        EXPECT_EQ(fStatus.System()->GetDrill(), "Yes");
    }
}

TEST(StatusGlobal, TheProgramsObjectClearsItsGlobal)
{
    ASSERT_EQ(Status, nullptr);
    Status = new TStatus;
    delete Status;
    EXPECT_EQ(Status, nullptr);
}

} // namespace
