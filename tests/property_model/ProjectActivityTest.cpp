#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/XMLTemplates.h"
#include "property_model/ProjectComponent.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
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
        QFile f(fLog);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }
    // The log as it is on disk.
    IXMLActivities OnDisk() const { return LoadActivities(fLog); }

    QTemporaryDir fDir;
    QString fLog;
    TKAVFiles fFiles{QDir::tempPath()};
    TPropProject fProject{nullptr, &fFiles};
};

TEST_F(ActivityLog, MissingLogIsCreatedEmptyAtFirstOpening)
{
    ASSERT_TRUE(fProject.OpenActivity(fLog)) << fProject.LastError().toStdString();
    QFile f(fLog);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), GetEmptyActivitiesXML().toLatin1());
    EXPECT_EQ(fProject.ActivitiesDoc()->Count(), 0);
}

TEST_F(ActivityLog, EntryIsSavedAtOnceWithTheUserNameEnciphered)
{
    ASSERT_TRUE(fProject.OpenActivity(fLog));
    ASSERT_TRUE(fProject.AddActivity("Kari", "Application Started"));
    ASSERT_TRUE(fProject.AddActivity("Ola", "Project Created: Alpha"));
    const IXMLActivities log = OnDisk();
    ASSERT_EQ(log->Count(), 2);
    const IXMLActivity newest = log->Activity(0);
    EXPECT_EQ(newest->Get_Action(), "Project Created: Alpha");
    EXPECT_NE(newest->Get_UserName(), "Ola");
    EXPECT_EQ(DecryptWithInstallKey(newest->Get_UserName()), "Ola");
    EXPECT_EQ(newest->Get_Date(), QDate::currentDate().toString("MM/dd/yyyy"));
    EXPECT_TRUE(QRegularExpression(R"(^\d\d/\d\d/\d{4}$)").match(newest->Get_Date()).hasMatch());
    EXPECT_FALSE(newest->Get_Time().isEmpty());
    EXPECT_EQ(DecryptWithInstallKey(log->Activity(1)->Get_UserName()), "Kari");
}

TEST_F(ActivityLog, LogHoldsAtMost1001EntriesNewestFirst)
{
    WriteLog(1000);
    ASSERT_TRUE(fProject.OpenActivity(fLog));
    ASSERT_TRUE(fProject.AddActivity("Kari", "New 1"));
    ASSERT_EQ(OnDisk()->Count(), 1001);
    EXPECT_EQ(OnDisk()->Activity(1000)->Get_Action(), "Old 999");
    ASSERT_TRUE(fProject.AddActivity("Kari", "New 2"));
    const IXMLActivities log = OnDisk();
    ASSERT_EQ(log->Count(), 1001);
    EXPECT_EQ(log->Activity(0)->Get_Action(), "New 2");
    EXPECT_EQ(log->Activity(1)->Get_Action(), "New 1");
    EXPECT_EQ(log->Activity(1000)->Get_Action(), "Old 998");
}

TEST_F(ActivityLog, OverfullLogLosesOneEntryPerNewEntry)
{
    WriteLog(1003);
    ASSERT_TRUE(fProject.OpenActivity(fLog));
    ASSERT_TRUE(fProject.AddActivity("Kari", "New"));
    EXPECT_EQ(OnDisk()->Count(), 1003);
    EXPECT_EQ(OnDisk()->Activity(1002)->Get_Action(), "Old 1001");
}

TEST_F(ActivityLog, FailuresReportFalseAndKeepTheFile)
{
    EXPECT_FALSE(fProject.AddActivity("Kari", "Before opening"));
    EXPECT_FALSE(fProject.LastError().isEmpty());

    QFile f(fLog);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Activities><Activity");
    f.close();
    EXPECT_FALSE(fProject.OpenActivity(fLog));
    EXPECT_FALSE(fProject.AddActivity("Kari", "Not logged"));

    // Without the installation key a user name cannot be enciphered, and is never stored in clear.
    WriteLog(0);
    ASSERT_TRUE(fProject.OpenActivity(fLog));
    FreeCrypto();
    EXPECT_FALSE(fProject.AddActivity("Kari", "Not logged"));
    EXPECT_EQ(OnDisk()->Count(), 0);
}

} // namespace
