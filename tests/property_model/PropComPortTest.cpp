// The conventional link's settings in "QELT.INI": read afresh, written at once, no event fired.
#include "property_model/PropertyComPort.h"

#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "support/ScopedValue.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PropComPortFile : public ::testing::Test
{
protected:
    void Store(const QByteArray &aContent) { qelttest::WriteWholeFile(fPath, aContent); }
    QByteArray Stored() { return qelttest::ReadWholeFile(fPath); }

    QTemporaryDir fDir;
    QString fPath = fDir.filePath("QELT.INI");
    TPropComPort fPort{fPath};
};

} // namespace

TEST_F(PropComPortFile, NoFileGivesTheDefaults)
{
    EXPECT_EQ(fPort.GetComPort(), No_Active_ComPort);
    EXPECT_EQ(fPort.GetUseComPort(), No);
    EXPECT_EQ(fPort.GetUseNetwork(), No);
    EXPECT_FALSE(QFile::exists(fPath)); // reading creates nothing
}

TEST_F(PropComPortFile, ReadsTheStoredTexts)
{
    struct Case
    {
        const char *ComPort;
        TComPort Expected;
    };
    const Case cases[] = {
        {"COM12", TComPort(12)},
        {"COM1234", TComPort(123)},
        {"COM256", COM256},
        {"No_Active_ComPort", No_Active_ComPort},
        // Numbers that name no port of the type read as no port.
        {"COM999", No_Active_ComPort},
        {"COM-1", No_Active_ComPort},
        {"COM0", No_Active_ComPort},
        {"COM257", No_Active_ComPort},
    };
    for (const Case &c : cases) {
        Store(QByteArray("[Communication]\nComPort=") + c.ComPort + "\n");
        EXPECT_EQ(fPort.GetComPort(), c.Expected) << c.ComPort;
    }
    struct Flag
    {
        const char *Text;
        TNoYes Expected;
    };
    for (const Flag &f : {Flag{"yes", Yes}, Flag{"True", Yes}, Flag{"", Yes}, Flag{"nO", No}, Flag{"No", No}}) {
        Store(QByteArray("[communication]\nUSECOMPORT=") + f.Text + "\nUseNetwork=" + f.Text + "\n");
        EXPECT_EQ(fPort.GetUseComPort(), f.Expected) << f.Text;
        EXPECT_EQ(fPort.GetUseNetwork(), f.Expected) << f.Text;
    }
}

TEST_F(PropComPortFile, WritesAtOnceAndFiresNothing)
{
    Store("; the link's settings\n[Communication]\nComPort=COM1\n[Other]\nKeep=1\n");
    int events = 0;
    fPort.OnSetProperty = [&](TPropBase *, const QString &, const QString &) { return ++events, true; };
    fPort.OnGetProperty = [&](TPropBase *, const QString &) { return ++events, QString(); };
    fPort.OnUpdate = [&](TPropBase *, const QString &) { return ++events, true; };
    fPort.SetComPort(TComPort(3));
    EXPECT_EQ(Stored(), "; the link's settings\n[Communication]\nComPort=COM3\n[Other]\nKeep=1\n");
    fPort.SetComPort(No_Active_ComPort);
    EXPECT_TRUE(Stored().contains("ComPort=No_Active_ComPort\n"));
    fPort.SetUseComPort(Yes);
    fPort.SetUseNetwork(No);
    EXPECT_TRUE(Stored().contains("UseComport=Yes\nUseNetwork=No\n"));
    EXPECT_EQ(fPort.GetComPort(), No_Active_ComPort);
    fPort.SetPropValue(u"ComPort", "COM7"); // by name, as the inspector does
    EXPECT_EQ(fPort.GetPropValue(u"ComPort"), "COM7");
    EXPECT_EQ(events, 0);

    // Another writer's change is seen at the next read.
    Store("[Communication]\nComPort=COM42\n");
    EXPECT_EQ(fPort.GetComPort(), TComPort(42));
}

TEST_F(PropComPortFile, TextThatIsNoNumberRaisesAndKeepsTheField)
{
    Store("[Communication]\nComPort=COM5\n");
    ASSERT_EQ(fPort.GetComPort(), TComPort(5));
    for (const char *bad : {"COM", "COMx", "Serial"}) {
        Store(QByteArray("[Communication]\nComPort=") + bad + "\n");
        EXPECT_THROW(fPort.GetComPort(), EQeltError) << bad;
    }
    // The by-name read hands on the same error; the field still holds the last good value.
    EXPECT_THROW(fPort.GetPropValue(u"ComPort"), EQeltError);
    Store("[Communication]\nComPort=COM5\n");
    EXPECT_EQ(fPort.GetComPort(), TComPort(5));

    // A write the system refuses raises to the setter's caller, and the old file stays whole.
    TPropComPort nowhere(fDir.filePath("missing/QELT.INI"));
    EXPECT_THROW(nowhere.SetUseComPort(Yes), EQeltError);
    const QByteArray before = Stored();
    {
        const qelttest::TScopedFileSizeLimit full(8);
        ASSERT_TRUE(full.Active());
        EXPECT_THROW(fPort.SetComPort(TComPort(12)), EQeltError);
    }
    EXPECT_EQ(Stored(), before);
}

// A file written while a language module showed the no-port text in French still reads 0.
TEST_F(PropComPortFile, NoPortTextIsWrittenUntranslatedAndReadInBothForms)
{
    QTemporaryDir moduleDir;
    qelttest::WriteWholeFile(moduleDir.filePath("QYX-TOLC.FRC"),
                             "QELT-LANGUAGE-MODULE 1\nENTRIES 1\nAucun_Port\n");
    TResStringsEnvironment env;
    env.Locale = [] { return QLocale(QLocale::French, QLocale::Canada); };
    env.ProgramFile = QStringLiteral("/opt/qelt/bin/QYX-TOLC");
    env.CurrentDir = moduleDir.path();
    env.EnglishTable = QStringList{"No_Active_ComPort"};
    TResStrings strings(env);
    const qelttest::TScopedValue<TResStrings *> french(ResStrings, &strings);
    ASSERT_EQ(TranslateText("No_Active_ComPort"), "Aucun_Port");
    fPort.SetComPort(No_Active_ComPort);
    EXPECT_EQ(Stored(), "[Communication]\nComPort=No_Active_ComPort\n");
    Store("[Communication]\nComPort=Aucun_Port\n");
    EXPECT_EQ(fPort.GetComPort(), No_Active_ComPort);
    Store("[Communication]\nComPort=COM9\n");
    EXPECT_EQ(fPort.GetComPort(), TComPort(9));
    Store("[Communication]\nComPort=No_Active_ComPort\n");
    EXPECT_EQ(fPort.GetComPort(), No_Active_ComPort);
}

// The program's object is made by the start-up unit (tests/main) on this file.
TEST(PropComPortGlobal, TheProgramsFileIsQELTIniInTheCurrentFolder)
{
    EXPECT_EQ(DefaultQELTIniFileName(), QDir::current().filePath("QELT.INI"));
}
