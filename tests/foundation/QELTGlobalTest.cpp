// Globals and small classes of the global unit.
#include "foundation/QELTGlobal.h"
#include "foundation/forms/QELTGlobalForms.h"
#include "support/ScriptedPrompt.h"

#include <QDir>
#include <QStandardPaths>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(BasePropertyList, KeysIgnoreCaseAndTheFirstListStays)
{
    TBasePropertyList cache;
    EXPECT_FALSE(cache.IsPropertyListPresent(QStringLiteral("TPropZone")));
    const QStringList first{QStringLiteral("Zone_Name"), QStringLiteral("Zone_Type")};
    const QStringList second{QStringLiteral("Other")};
    EXPECT_TRUE(cache.AddPropertyList(QStringLiteral("TPropZone"), &first));
    EXPECT_FALSE(cache.AddPropertyList(QStringLiteral("TPROPZONE"), &second));
    EXPECT_FALSE(cache.AddPropertyList(QStringLiteral("TPropNAC"), nullptr));
    EXPECT_FALSE(cache.IsPropertyListPresent(QStringLiteral("TPropNAC")));
    EXPECT_TRUE(cache.IsPropertyListPresent(QStringLiteral("tpropzone")));
    const QStringList *stored = cache.GetPropertyList(QStringLiteral("tPropZone"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, first);
    EXPECT_EQ(stored, cache.GetPropertyList(QStringLiteral("TPropZone"))); // the list itself, not a copy
    EXPECT_EQ(cache.GetPropertyList(QStringLiteral("TPropZone-Zone_Name")), nullptr);
}

TEST(DisplayMsg, NoticeIsShownOncePerRaise)
{
    TScriptedPrompt prompt;
    TDisplayMsg msg;
    EXPECT_FALSE(msg.ShowVerifiedDeviceInfo());
    msg.DisplayInformation(QStringLiteral("ignored"));
    EXPECT_TRUE(prompt.Informed.isEmpty());
    msg.SetShowVerifiedDeviceInfo(true);
    msg.DisplayInformation(QStringLiteral("ignored"));
    msg.DisplayInformation(QStringLiteral("ignored"));
    ASSERT_EQ(prompt.Informed.size(), 1);
    const QString notice = prompt.Informed.front();
    EXPECT_TRUE(notice.startsWith(QStringLiteral("To comply with UL 864 10th") + QChar(0x00A0) + QStringLiteral("edition,")));
    EXPECT_EQ(notice.count(QStringLiteral(" \r\n")), 2);
    EXPECT_EQ(notice.count(QStringLiteral("\r\n")), 3);
    EXPECT_TRUE(notice.endsWith(QStringLiteral("changed to their default setting.")));
    EXPECT_FALSE(msg.ShowVerifiedDeviceInfo());
}

TEST(AppFolder, InitMakesTheDataFolder)
{
    const QString saved = AppFolder;
    InitAppFolder();
    EXPECT_TRUE(AppFolder.endsWith(QLatin1Char('/')));
    EXPECT_EQ(AppFolder, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/'));
    EXPECT_TRUE(QDir(AppFolder).exists());
    AppFolder = saved;
}

TEST(PlaceRightOf, PutsTheControlAfterItsCaption)
{
    QWidget label, control;
    label.setGeometry(10, 5, 80, 20);
    control.setGeometry(0, 30, 50, 20);
    PlaceRightOf(&label, &control, 6);
    EXPECT_EQ(control.x(), 96);
    EXPECT_EQ(control.y(), 30);
}

} // namespace
