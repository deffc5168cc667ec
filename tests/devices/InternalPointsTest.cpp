// The internal-points table: lookups through the built-in lookup copy, the map of the CSV export,
// and the rebuild from the ranges a panel reports.
#include "CatalogFixture.h"

#include "devices/InternalPoints.h"
#include "foundation/XMLTemplatesCatalog.h"

#include <QFileInfo>

#include <vector>

namespace {

std::vector<std::pair<qint32, qint32>> Items(const QString &fileName)
{
    std::vector<std::pair<qint32, qint32>> items;
    const IXMLInternalPoints points = LoadInternalPoints(fileName);
    for (int i = 0; i < points->Count(); ++i)
        items.push_back({points->InternalPoint(i)->Get_TOLC_ID(), points->InternalPoint(i)->Get_PANEL_ID()});
    return items;
}

using Range = TInternalPointRangeRecord;

TEST(InternalPointsTest, LookupPrintsThePanelNumber)
{
    TBuiltInFolder folder;
    const IXMLInternalPoints points = LoadInternalPoints(folder.Files.InternalPoints_LookupFile());
    const struct
    {
        qint32 Id;
        const char *Printed;
    } cases[] = {
        {1001, "000"},  {2010, "019"}, {12001, "020"},   {3029, "068"}, {6018, "095"}, {9008, "140"},
        {15003, "127"}, {5, "005"},    {10001, "10001"}, {-4, "-004"}, // not in the table: the id itself
    };
    for (const auto &c : cases)
        EXPECT_EQ(InternalPointNumberText(*points, c.Id), QString::fromLatin1(c.Printed)) << c.Id;

    // The first of two items with one TOLC_ID wins.
    const IXMLInternalPoint again = points->Add();
    again->Set_TOLC_ID(1001);
    again->Set_PANEL_ID(99);
    EXPECT_EQ(InternalPointNumberText(*points, 1001), QStringLiteral("000"));
}

TEST(InternalPointsTest, MapRefusesARepeatedPoint)
{
    TBuiltInFolder folder;
    const IXMLInternalPoints points = LoadInternalPoints(folder.Files.InternalPoints_LookupFile());
    QHash<qint32, qint32> map;
    QString error;
    ASSERT_TRUE(BuildInternalPointMap(*points, map, error)) << error.toStdString();
    EXPECT_EQ(map.size(), 141);
    EXPECT_EQ(map.value(6018), 95);
    EXPECT_EQ(map.value(15001), 125);

    const IXMLInternalPoint again = points->Add();
    again->Set_TOLC_ID(6018);
    again->Set_PANEL_ID(7);
    EXPECT_FALSE(BuildInternalPointMap(*points, map, error));
    EXPECT_TRUE(map.isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("6018"))) << error.toStdString();

    points->Delete(points->Count() - 1);
    points->Add()->Set_TOLC_ID(16001); // without a PANEL_ID
    EXPECT_FALSE(BuildInternalPointMap(*points, map, error));
    EXPECT_TRUE(error.contains(QStringLiteral("Could not convert"))) << error.toStdString();
}

// Category numbers come from the range's position: [0-9, none, 10-10] gives 1001-1010 and 3001.
TEST(InternalPointsTest, RebuildFromRanges)
{
    TBuiltInFolder folder;
    const QString file = folder.Files.InternalPointsFile();
    const QByteArray lookup = TBuiltInFolder::Read(folder.Files.InternalPoints_LookupFile());
    const struct
    {
        std::vector<Range> Ranges;
        std::vector<std::pair<qint32, qint32>> Want;
    } cases[] = {
        {{{1, 0, 9}, {2, Range::NoPoints, 0}, {99, 10, 10}},
         {{1001, 0},
          {1002, 1},
          {1003, 2},
          {1004, 3},
          {1005, 4},
          {1006, 5},
          {1007, 6},
          {1008, 7},
          {1009, 8},
          {1010, 9},
          {3001, 10}}},
        {{{1, 5, 5}}, {{1001, 5}}},                             // one point at position 1
        {{{1, 6, 5}, {2, 0x8000, 0x7FFF}, {3, 0xFFFE, 0xFFFF}}, // inverted ranges compare unsigned
         {{3001, 0xFFFE}, {3002, 0xFFFF}}},
        {{}, {}},
    };
    for (const auto &c : cases) {
        QString error;
        ASSERT_TRUE(RebuildInternalPoints(folder.Files, c.Ranges, error)) << error.toStdString();
        EXPECT_EQ(Items(file), c.Want);
    }
    // The lookup copy keeps the built-in numbering.
    EXPECT_EQ(TBuiltInFolder::Read(folder.Files.InternalPoints_LookupFile()), lookup);

    // A missing file is first written from the built-in table, then rebuilt.
    ASSERT_TRUE(QFile::remove(file));
    const Range one[] = {{1, 0, 9}};
    QString error;
    ASSERT_TRUE(RebuildInternalPoints(folder.Files, one, error)) << error.toStdString();
    EXPECT_EQ(Items(file).size(), 10u);
}

// Ranges come from a panel: a category of more than 1,000 points is refused before the file is touched;
// so is a file that cannot be read.
TEST(InternalPointsTest, RebuildRefusesBadInput)
{
    TBuiltInFolder folder;
    const QString file = folder.Files.InternalPointsFile();
    const QByteArray before = TBuiltInFolder::Read(file);
    const Range tooMany[] = {{1, 0, 9}, {2, 0, 1000}};
    QString error;
    EXPECT_FALSE(RebuildInternalPoints(folder.Files, tooMany, error));
    EXPECT_TRUE(error.contains(QStringLiteral("1001"))) << error.toStdString();
    EXPECT_EQ(TBuiltInFolder::Read(file), before);

    const Range thousand[] = {{1, 0, 999}};
    ASSERT_TRUE(RebuildInternalPoints(folder.Files, thousand, error)) << error.toStdString();
    EXPECT_EQ(Items(file).size(), 1000u);

    TBuiltInFolder::Put(file, "<InternalPoints><InternalPoint>");
    EXPECT_FALSE(RebuildInternalPoints(folder.Files, thousand, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(TBuiltInFolder::Read(file), QByteArray("<InternalPoints><InternalPoint>"));
}

} // namespace
