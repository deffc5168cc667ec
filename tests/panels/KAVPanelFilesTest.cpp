// Opening, saving and renaming an addressable panel's files in a real project folder: bad files get a
// clear error and leave the object usable, a failed save is a False with its reason, and a rename
// moves every file of the panel without losing an edit or overwriting anything.
#include "KAVPanelFixture.h"

#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using qelttest::ReadWholeFile;
using qelttest::WriteWholeFile;

TEST_F(KAVPanelTest, OpeningBadFiles)
{
    const std::unique_ptr<TKAVPanel> panel = MakeKAVPanel(QYXE, Deps);
    // Missing: the path and the reason through the prompt.
    EXPECT_FALSE(panel->OpenPanel(PanelFile("Nope")));
    EXPECT_EQ(panel->GetLastError(), " File does not exist!");
    ASSERT_EQ(Prompt.Errors.size(), 1);
    EXPECT_EQ(Prompt.Errors[0], PanelFile("Nope") + " File does not exist!");

    // Not XML, or another document: the loader's message, "Cannot parse data".
    for (const QByteArray &bad : {QByteArray("garbage"), QByteArray("<KROPanel/>")}) {
        Prompt.Errors.clear();
        WriteWholeFile(PanelFile("Bad"), bad);
        EXPECT_FALSE(panel->OpenPanel(PanelFile("Bad")));
        EXPECT_EQ(panel->GetLastError(), "Cannot parse data");
        ASSERT_EQ(Prompt.Errors.size(), 1);
        EXPECT_FALSE(Prompt.Errors[0].isEmpty());
        EXPECT_FALSE(panel->XMLKAVPanel());
    }
    EXPECT_FALSE(panel->SavePanel());
    EXPECT_FALSE(panel->SavePanelAs(PanelFile("Other")));

    // A spoilt extension: told, and the panel opens without it.
    Prompt.Errors.clear();
    WriteKAVPanel(QYXE);
    WriteWholeFile(ExtFile(), "<<<");
    EXPECT_TRUE(panel->OpenPanel(PanelFile()));
    EXPECT_EQ(Prompt.Errors.size(), 1);
    EXPECT_FALSE(panel->XMLKAVPanelExt());
    panel->Initialize();
    EXPECT_EQ(ReadWholeFile(ExtFile()), "<<<");
    EXPECT_EQ(panel->GetPropZone(1)->GetZoneName(), "Zone 1");

    // A missing extension is no error.
    Prompt.Errors.clear();
    QFile::remove(ExtFile());
    EXPECT_TRUE(panel->OpenPanel(PanelFile()));
    EXPECT_TRUE(Prompt.Errors.isEmpty());
}

TEST_F(KAVPanelTest, AFailedSaveIsFalseWithItsReason)
{
    const std::unique_ptr<TKAVPanel> panel = NewKAV(QYXD);
    EXPECT_FALSE(panel->SavePanelAs(Project.Folder() + "missing/folder/P9.XML"));
    EXPECT_FALSE(panel->GetLastError().isEmpty());

    // Opening and initialising writes nothing: the files keep their bytes and times (a project that
    // cannot be written still opens), and what Initialize completed waits for the next save.
    WriteKAVPanel(QYXD, "P2");
    const QString file = PanelFile("P2"), ext = ExtFile("P2");
    const QByteArray bytes = ReadWholeFile(file), extBytes = ReadWholeFile(ext);
    const QDateTime time = QDateTime::currentDateTimeUtc().addDays(-3);
    for (const QString &f : {file, ext}) {
        QFile touched(f);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(time, QFileDevice::FileModificationTime));
    }
    const std::unique_ptr<TKAVPanel> other = MakeKAVPanel(QYXD, Deps);
    other->SetOnShowError([this](TPanelBase *, const QString &aText) { ShownErrors << aText; });
    ASSERT_TRUE(other->OpenPanel(file));
    other->Initialize();
    EXPECT_TRUE(ShownErrors.isEmpty());
    EXPECT_EQ(ReadWholeFile(file), bytes);
    EXPECT_EQ(ReadWholeFile(ext), extBytes);
    for (const QString &f : {file, ext})
        EXPECT_EQ(QFileInfo(f).lastModified().toUTC(), time.toUTC()) << f.toStdString();
    ASSERT_TRUE(QDir(Project.Folder()).removeRecursively());
    EXPECT_FALSE(other->SavePanel());
}

TEST_F(KAVPanelTest, SaveStampsAndSaveAsKeepsTheDocumentsNames)
{
    const std::unique_ptr<TKAVPanel> panel = NewKAV(QYXE);
    panel->GetPropZone(1)->SetPropValue(u"ZoneName", "Hall");
    const QString copy = Project.Folder() + "Copy.XML";
    ASSERT_TRUE(panel->SavePanelAs(copy));
    EXPECT_EQ(XPathText(ReadWholeFile(Project.Folder() + "Copy.EXT"),
                        "/KAVPanelExtension/Zones/Zone[1]/@ZoneName"),
              "Hall");
    EXPECT_EQ(panel->XMLKAVPanel()->OwnerDocument().FileName(), PanelFile());
    EXPECT_EQ(XPathText(ReadWholeFile(copy), "/KAVPanel/@LastModified"), "45356.25");
    // The panel's own files did not change yet.
    EXPECT_NE(XPathText(ReadWholeFile(ExtFile()), "/KAVPanelExtension/Zones/Zone[1]/@ZoneName"), "Hall");
    ASSERT_TRUE(panel->SavePanel());
    EXPECT_EQ(XPathText(ReadWholeFile(ExtFile()), "/KAVPanelExtension/Zones/Zone[1]/@ZoneName"), "Hall");
}

TEST_F(KAVPanelTest, RenameMovesEveryFileOfThePanelAndKeepsEdits)
{
    WriteKAVPanel(QYXF, "A");
    WriteKAVPanel(QYXD, "A1");
    const QString folder = Project.Folder();
    for (const char *companion : {"A.ACT", "A.AMP", "A.DIA", "A.HST", "a.sta"})
        WriteWholeFile(folder + companion, companion);
    const std::unique_ptr<TKAVPanel> panel = OpenKAV(QYXF, PanelFile("A"));
    panel->GetPropPanel()->SetPropValue(u"Day_Start", "07:15"); // not saved yet
    panel->GetPropZone(2)->SetPropValue(u"ZoneName", "Stairs");

    ASSERT_TRUE(panel->RenamePanel("A", "B")) << panel->GetLastError().toStdString();
    for (const char *moved : {"B.XML", "B.EXT", "B.ACT", "B.AMP", "B.DIA", "B.HST", "B.sta"})
        EXPECT_TRUE(QFile::exists(folder + moved)) << moved;
    for (const char *gone : {"A.XML", "A.EXT", "A.ACT", "a.sta"})
        EXPECT_FALSE(QFile::exists(folder + gone)) << gone;
    EXPECT_TRUE(QFile::exists(folder + "A1.XML"));
    EXPECT_TRUE(QFile::exists(folder + "A1.EXT"));

    // The documents are those of the new files, with the edit and the new name.
    EXPECT_EQ(panel->XMLKAVPanel()->OwnerDocument().FileName(), PanelFile("B"));
    EXPECT_EQ(panel->XMLKAVPanelExt()->OwnerDocument().FileName(), ExtFile("B"));
    EXPECT_EQ(panel->GetPropPanel()->GetDay_Start(), "07:15");
    EXPECT_EQ(panel->GetPropZone(2)->GetZoneName(), "Stairs");
    EXPECT_EQ(panel->GetPanelName(), "B");
    EXPECT_EQ(XPathText(ReadWholeFile(PanelFile("B")), "/KAVPanel/@DayStart"), "07:15");
    EXPECT_TRUE(ShownErrors.isEmpty());
}

TEST_F(KAVPanelTest, RenameRefusals)
{
    WriteKAVPanel(QYXD, "A");
    WriteKAVPanel(QYXD, "Taken");
    const std::unique_ptr<TKAVPanel> panel = OpenKAV(QYXD, PanelFile("A"));
    const QByteArray before = ReadWholeFile(PanelFile("A"));
    struct Case
    {
        const char *NewName, *Shown;
    };
    for (const Case c : {Case{"  ", "Panel Name Cannot be Blank"}, Case{"Taken", "Panel name must be unique"},
                         Case{"../Escape", nullptr}}) {
        ShownErrors.clear();
        EXPECT_FALSE(panel->RenamePanel("A", QString::fromLatin1(c.NewName))) << c.NewName;
        ASSERT_EQ(ShownErrors.size(), 1) << c.NewName;
        if (c.Shown) {
            EXPECT_EQ(ShownErrors[0], c.Shown);
        }
    }
    EXPECT_EQ(ReadWholeFile(PanelFile("A")), before);
    EXPECT_TRUE(QFile::exists(ExtFile("A")));
    EXPECT_FALSE(QFile::exists(Project.DataPath() + "/Projects/Alpha/Escape.XML"));

    // A companion whose new name is taken stays where it is; nothing is overwritten.
    WriteWholeFile(Project.Folder() + "A.ACT", "old");
    WriteWholeFile(Project.Folder() + "C.ACT", "keep");
    ASSERT_TRUE(panel->RenamePanel("A", "C"));
    EXPECT_EQ(ReadWholeFile(Project.Folder() + "C.ACT"), "keep");
    EXPECT_EQ(ReadWholeFile(Project.Folder() + "A.ACT"), "old");
}

// A panel with no COM port chosen is reached on the first of the machine's ports (the inspector shows
// it as the panel's, the session opens it); a port chosen stays, present or not; with none present
// none is offered. The document keeps naming no port: saves write only edits, until the technician's
// save stores the port offered (StoreOfferedComPort).
TEST_F(KAVPanelTest, APanelWithNoPortChosenIsOfferedTheFirstPortPresent)
{
    QStringList present;
    Deps.ComPorts = [&present] { return present; };
    const struct
    {
        const char *Stored;
        QStringList Present;
        int Port;
    } cases[] = {
        {"No_Active_ComPort", {}, 0},
        {"No_Active_ComPort", {"COM2", "COM5"}, 2},
        {"No_Active_ComPort", {"CNCA0", "COM4"}, 4},
        {"COM3", {"COM2"}, 3},
        {"COM5", {"COM2", "COM5"}, 5},
    };
    const std::unique_ptr<TKAVPanel> panel = NewKAV(QYXF);
    const auto stored = [&] { return XPathText(Bytes(*panel), "/KAVPanel/ComPort/@ComPortNumber"); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Stored);
        present = c.Present;
        panel->GetPropComPort()->SetPropValue(u"Com_Port_Number", c.Stored);
        EXPECT_EQ(panel->Com_Port_Number(), c.Port) << c.Present.join(' ').toStdString();
        EXPECT_EQ(panel->GetPropComPort()->GetPropValue(u"Com_Port_Number"),
                  c.Port ? QStringLiteral("COM%1").arg(c.Port) : QStringLiteral("No_Active_ComPort"));
        EXPECT_EQ(stored(), c.Stored) << "the offer changed the document";
    }

    // Saves write the edits alone; the technician's save stores the port.
    present = {"COM2"};
    panel->GetPropComPort()->SetPropValue(u"Com_Port_Number", "No_Active_ComPort");
    ASSERT_TRUE(panel->SavePanel());
    const QDateTime past(QDate(2020, 1, 2), QTime(3, 4, 5));
    {
        QFile file(PanelFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(past, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(panel->Com_Port_Number(), 2);
    ASSERT_TRUE(panel->SavePanel());
    EXPECT_EQ(QFileInfo(PanelFile()).lastModified(), past) << "the offer alone wrote the file";
    panel->GetPropZone(1)->SetPropValue(u"ZoneName", "Hall");
    ASSERT_TRUE(panel->SavePanel());
    EXPECT_EQ(XPathText(ReadWholeFile(PanelFile()), "/KAVPanel/ComPort/@ComPortNumber"), "No_Active_ComPort");
    EXPECT_TRUE(panel->StoreOfferedComPort());
    ASSERT_TRUE(panel->SavePanel());
    EXPECT_EQ(XPathText(ReadWholeFile(PanelFile()), "/KAVPanel/ComPort/@ComPortNumber"), "COM2");
    present = {"COM7"};
    EXPECT_FALSE(panel->StoreOfferedComPort()) << "a port chosen is never replaced";
    EXPECT_EQ(panel->Com_Port_Number(), 2);

    // None present: nothing to store.
    present.clear();
    panel->GetPropComPort()->SetPropValue(u"Com_Port_Number", "No_Active_ComPort");
    EXPECT_FALSE(panel->StoreOfferedComPort());
    EXPECT_EQ(stored(), "No_Active_ComPort");
}
