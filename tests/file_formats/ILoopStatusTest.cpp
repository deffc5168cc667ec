// The loop-status document: the default document loads as written, old eight-byte items are told
// apart by their attribute count, and bad files fail with a clear error.
#include "file_formats/ILoopStatus.h"
#include "foundation/XMLTemplates.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(LoopStatus, DefaultDocumentLoadsAndSavesBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P1.DLS");
    qelttest::WriteWholeFile(path, GetEmptyLoopStatusXML().toLatin1());
    const IXMLLoopStatusType root = LoadLoopStatus(path);
    EXPECT_EQ(root->Get_LastUpdate(), "N/A");
    ASSERT_EQ(root->Count(), 1);
    const IXMLLoopStatusItemType item = root->LoopStatusItem(0);
    // DateTime plus B1 to B21 makes 22, the count that tells a current item from an old one.
    EXPECT_EQ(item->AttributeCount(), 22);
    EXPECT_EQ(item->Get_DateTime(), "N/A");
    EXPECT_EQ(item->GetB(21), "0");
    // Bytes are numbered 1 to 21, so 22 and 0 lie just outside the range.
    EXPECT_THROW(item->GetB(22), EQeltError);
    EXPECT_THROW(item->GetB(0), EQeltError);
    // Reading created nothing: a save writes the same attributes back.
    QString error;
    ASSERT_TRUE(root->OwnerDocument().Save(error)) << error.toStdString();
    // Counts the attributes in the reloaded file, so anything a read had added would show.
    EXPECT_EQ(LoadLoopStatus(path)->LoopStatusItem(0)->AttributeCount(), 22);
}

TEST(LoopStatus, OldItemsCompletedByteByByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P1.DLS");
    // An item in the old form: DateTime and eight bytes, nine attributes in all.
    qelttest::WriteWholeFile(path, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><LoopStatus LastUpdate=\"N/A\">"
                                   "<LoopStatusItem DateTime=\"45000.5\" B1=\"1\" B2=\"2\" B3=\"3\" B4=\"4\" "
                                   "B5=\"5\" B6=\"6\" B7=\"7\" B8=\"8\"/></LoopStatus>");
    const IXMLLoopStatusType root = LoadLoopStatus(path);
    const IXMLLoopStatusItemType item = root->LoopStatusItem(0);
    EXPECT_EQ(item->AttributeCount(), 9);
    // Adds the thirteen missing bytes 9 to 21; 9 + 13 = 22 gives the full count, and the bytes
    // already there are not touched.
    for (int b = 9; b <= 21; ++b)
        item->SetB(b, "0");
    EXPECT_EQ(item->AttributeCount(), 22);
    EXPECT_EQ(item->GetB(8), "8");
}

TEST(LoopStatus, BadFilesFail)
{
    QTemporaryDir dir;
    EXPECT_THROW(LoadLoopStatus(dir.filePath("missing.DLS")), EQeltError);
    const QString truncated = dir.filePath("t.DLS");
    // Ends inside a tag, so parsing fails; the last case below is well formed and fails on its
    // root element instead.
    qelttest::WriteWholeFile(truncated, "<LoopStatus><LoopStatusItem");
    EXPECT_THROW(LoadLoopStatus(truncated), EQeltError);
    const QString other = dir.filePath("o.DLS");
    qelttest::WriteWholeFile(other, "<KAVPanel/>");
    EXPECT_THROW(LoadLoopStatus(other), EQeltError);
}

} // namespace
