#include "foundation/Crypto.h"
#include "foundation/XMLTemplates.h"
#include "property_model/PropertyProject.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ActivityLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        InitCrypto(fDir.path());
        fLog = fDir.filePath("Activity.XML");
    }
    void TearDown() override { FreeCrypto(); }

    // A log of n entries on disk, the i-th (0 = newest) with the action "Old i".
    void WriteLog(int n)
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Activities>";
        for (int i = 0; i < n; ++i)
            xml += "<Activity Date=\"01/02/2020\" Time=\"10:00:00\" UserName=\"\" Action=\"Old " +
                   QByteArray::number(i) + "\"/>";
        xml += "</Activities>";
        qelttest::WriteWholeFile(fLog, xml);
    }
    // The log as it is on disk.
    IXMLActivities OnDisk() const { return LoadActivities(fLog); }

    QTemporaryDir fDir;
    QString fLog;
    TPropProject fProject;
};

TEST_F(ActivityLog, MissingLogIsCreatedEmptyAtFirstOpening)
{
    ASSERT_TRUE(fProject.OpenActivity(fLog)) << fProject.LastError().toStdString();
    EXPECT_EQ(qelttest::ReadWholeFile(fLog), GetEmptyActivitiesXML().toLatin1());
    EXPECT_EQ(fProject.Activities()->Count(), 0);
}

TEST_F(ActivityLog, UserNameIsNeverStoredInClear)
{
    EXPECT_FALSE(fProject.AddActivity("Kari", "Before opening"));
    EXPECT_FALSE(fProject.LastError().isEmpty());

    // Without the installation key a user name cannot be enciphered; it is never stored in clear.
    WriteLog(0);
    ASSERT_TRUE(fProject.OpenActivity(fLog));
    FreeCrypto();
    fProject.AddActivity("Kari", "No key");
    for (int i = 0; i < OnDisk()->Count(); ++i)
        EXPECT_FALSE(OnDisk()->Activity(i)->Get_UserName().contains("Kari"));
}

} // namespace
