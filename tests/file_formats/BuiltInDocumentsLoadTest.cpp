// Every built-in document, written as a new file is written, loads through the binding layer with the
// root it names, and what the layer saves loads again with the same content.
#include "file_formats/IKAVPanelExtension.h"
#include "foundation/XMLTemplates.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(BuiltInDocuments, LoadThroughTheLayerAndSurviveASave)
{
    // A fixed time keeps the generated texts the same on every run.
    const QDateTime now(QDate(2026, 12, 12), QTime(13, 30));
    // A null root means that the root's name is not checked for that document; it is still loaded,
    // saved and loaded again.
    const struct
    {
        const char *file;
        const char *root;
        QString text;
    } documents[] = {
        {"P1.EXT", "KAVPanelExtension", GetNewKAVPanelExtensionXML()},
        {"Project.XML", "Project", GetNewProjectXML("Caf\u00e9", "1.0", now)},
        {"P1.STA", "Status", GetDefaultStatusXML()},
        {"KROA.XML", "Panel", BuildNewKROPanelXML(TKROModel::KROA, now, "cipher")},
        {"KROC.XML", "Panel", BuildNewKROPanelXML(TKROModel::KROC, now, "cipher")},
        {"PLM3.XML", "Panel", BuildNewPLMPanelXML(3, "PLMA", now, "cipher")},
        {"PLM10.XML", "Panel", BuildNewPLMPanelXML(10, "PLMC", now, "cipher")},
        {"Users.XML", nullptr, GetEmptyUsersXML()},
        {"Activities.XML", "Activities", GetEmptyActivitiesXML()},
        {"History.XML", "EventHistories", GetEmptyEventHistoriesXML()},
        {"Status.XML", nullptr, GetEmptyStatusXML()},
        {"Loops.XML", nullptr, GetEmptyLoopsXML()},
    };
    QTemporaryDir dir;
    for (const auto &d : documents) {
        SCOPED_TRACE(d.file);
        const QString path = dir.filePath(d.file);
        QString error;
        // The directory is new and the file names differ, so each file is missing and really gets
        // written. A failure here or in the catch below ends the whole test, leaving later
        // documents untried.
        ASSERT_TRUE(WriteFileIfMissing(path, d.text, error)) << error.toStdString();
        std::shared_ptr<TXMLDocument> doc;
        try {
            doc = TXMLDocument::LoadFromFile(path);
        } catch (const EQeltError &e) {
            FAIL() << e.Message().toStdString();
        }
        if (d.root) {
            EXPECT_STREQ(doc->DOM().document_element().name(), d.root);
        }
        // The first save is the reference, not the template text, so the layer may format
        // differently from the template, but a second pass must change nothing.
        const QByteArray saved = doc->SaveToXML();
        EXPECT_EQ(TXMLDocument::LoadFromXML(saved)->SaveToXML(), saved);
    }

    // This reads the P1.EXT written by the loop above.
    IXMLKAVPanelExtensionType extension = LoadKAVPanelExtension(dir.filePath("P1.EXT"));
    EXPECT_EQ(extension->Get_Correlations()->Count(), 0);
    EXPECT_EQ(extension->Get_Zones()->Count(), 0);
    // The exact text also shows that asking for the two empty lists added nothing to the document.
    EXPECT_EQ(extension->OwnerDocument().SaveToXML(),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><KAVPanelExtension><Correlations/><Zones/>"
              "</KAVPanelExtension>");
}

} // namespace
