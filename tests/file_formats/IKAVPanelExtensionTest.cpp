#include "file_formats/IKAVPanelExtension.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray NewExtension = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                "<KAVPanelExtension>\r\n  <Correlations/>\r\n  <Zones/>\r\n</KAVPanelExtension>\r\n";

QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(KAVPanelExtension, FirstOpeningFillsZonesAndCorrelationsInNumberOrder)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "P1.EXT", NewExtension);
    IXMLKAVPanelExtensionType root = LoadKAVPanelExtension(path);
    FillKAVPanelExtension(*root, 16, "Zone", 200, "Correlation");

    ASSERT_EQ(root->Get_Zones()->Count(), 16);
    ASSERT_EQ(root->Get_Correlations()->Count(), 200);
    EXPECT_EQ(root->Get_Zones()->Zone(15)->Get_Number(), "16");
    EXPECT_EQ(root->Get_Zones()->Zone(15)->Get_ZoneName(), "Zone 16");
    EXPECT_EQ(root->Get_Correlations()->Correlation(199)->Get_Description(), "Correlation 200");

    QString error;
    ASSERT_TRUE(root->OwnerDocument().Save(error)) << error.toStdString();
    const QByteArray saved = ReadFile(path);
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><KAVPanelExtension>"
                                 "<Correlations><Correlation Number=\"1\" Description=\"Correlation 1\"/>"))
        << saved.left(200).toStdString();
    EXPECT_TRUE(saved.endsWith("<Zone Number=\"16\" ZoneName=\"Zone 16\"/></Zones></KAVPanelExtension>"));
}

} // namespace
