// The project object's activity log on a real file in the fixture's data folder.
#include "ProjectFixture.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

class ActivityLog : public ProjectFixture
{
protected:
    // A log of n entries on disk, the i-th (0 = newest) with the action "Old i".
    void WriteLog(int n)
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Activities>";
        for (int i = 0; i < n; ++i)
            xml += "<Activity Date=\"01/02/2020\" Time=\"10:00:00\" UserName=\"\" Action=\"Old "
                   + QByteArray::number(i) + "\"/>";
        xml += "</Activities>";
        qelttest::WriteWholeFile(fLog, xml);
    }
    // The log as it is on disk.
    IXMLActivities OnDisk() const { return LoadActivities(fLog); }
};

TEST_F(ActivityLog, MissingLogIsCreatedEmptyAtFirstOpening)
{
    ASSERT_TRUE(fProject->OpenActivity(fLog)) << fProject->LastError().toStdString();
    EXPECT_EQ(qelttest::ReadWholeFile(fLog), GetEmptyActivitiesXML().toLatin1());
    EXPECT_EQ(fProject->Activities()->Count(), 0);
}

TEST_F(ActivityLog, EveryEntryIsSavedNewestFirstWithTheUserNameEnciphered)
{
    ASSERT_TRUE(fProject->OpenActivity(fLog));
    ASSERT_TRUE(fProject->AddActivity("admin", "Application Started"));
    ASSERT_TRUE(fProject->AddActivity("", "Exiting Application"));
    const IXMLActivities log = OnDisk();
    ASSERT_EQ(log->Count(), 2);
    EXPECT_EQ(log->Activity(0)->Get_Action(), "Exiting Application");
    const IXMLActivity first = log->Activity(1);
    EXPECT_EQ(first->Get_Date(), QDate::currentDate().toString("MM/dd/yyyy"));
    EXPECT_NE(first->Get_UserName(), "admin");
    EXPECT_EQ(DecryptWithInstallKey(first->Get_UserName()), "admin");
}

TEST_F(ActivityLog, LogKeepsAtMost1001Entries)
{
    struct Case
    {
        int before;
        int after;
    };
    for (const Case c : {Case{1000, 1001}, Case{1001, 1001}, Case{1003, 1003}}) {
        WriteLog(c.before);
        ASSERT_TRUE(fProject->OpenActivity(fLog));
        ASSERT_TRUE(fProject->AddActivity("u", "new"));
        const IXMLActivities log = OnDisk();
        EXPECT_EQ(log->Count(), c.after) << c.before;
        EXPECT_EQ(log->Activity(0)->Get_Action(), "new");
        // The oldest entry went when more than 1000 were there.
        const int oldest = c.before > 1000 ? c.before - 2 : c.before - 1;
        EXPECT_EQ(log->Activity(log->Count() - 1)->Get_Action(), QStringLiteral("Old %1").arg(oldest)) << c.before;
    }
}

TEST_F(ActivityLog, UnreadableLogReportsFalse)
{
    EXPECT_FALSE(fProject->AddActivity("Kari", "Before opening"));
    EXPECT_FALSE(fProject->LastError().isEmpty());
    qelttest::WriteWholeFile(fLog, "<Activities>");
    EXPECT_FALSE(fProject->OpenActivity(fLog));
    EXPECT_FALSE(fProject->LastError().isEmpty());
    EXPECT_FALSE(fProject->AddActivity("u", "x"));
}

TEST_F(ActivityLog, UserNameIsNeverStoredInClear)
{
    // Without the installation key a user name cannot be enciphered; it is never stored in clear.
    WriteLog(0);
    ASSERT_TRUE(fProject->OpenActivity(fLog));
    FreeCrypto();
    fProject->AddActivity("Kari", "No key");
    for (int i = 0; i < OnDisk()->Count(); ++i)
        EXPECT_FALSE(OnDisk()->Activity(i)->Get_UserName().contains("Kari"));
}

} // namespace
