// What a technician meets at the edges of everyday work: a panel renamed by typing its name and
// pressing Return, a settings file whose values are of the wrong type or whose damage lies far into
// it, and an Operator's dialer-event export.
#include "ProgramFixture.h"

#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"
#include "panels/PanelBase.h"
#include "property_model/PropertyProject.h"
#include "support/TestFiles.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTreeWidgetItem>

namespace qeltprogram {
namespace {

using qelttest::ReadWholeFile;
using qelttest::WriteWholeFile;

class RoughEdgesTest : public ProgramTest
{
protected:
    QString StatusBar() const { return Window().statusBar()->currentMessage(); }
    QString Version(const QString &aFile) const { return Data("Projects/Alpha/01_00_00/" + aFile); }
    // The panel name the project holds in entry 0 of unnamed region aRegion.
    QString StoredName(int aRegion) const
    {
        return PropProject ? PropProject->GetPanelInfo(aRegion, 0, 0, QStringLiteral("ItemName")) : QString();
    }
};

// A name typed and taken by Return or by Tab renames the panel as leaving the field does: its files,
// the project (Project.XML), the tree and the status bar. A taken name is then refused the same way
// and everything, the tree included, stays on the name Return or Tab gave. Deleting the panel asks
// about it by that name, and the status bar no longer names it afterwards. (Tab used to show the name
// in the tree and take it nowhere else until another node was clicked.)
class RenameByKeyTest : public RoughEdgesTest, public ::testing::WithParamInterface<bool> // true: Tab
{};

TEST_P(RenameByKeyTest, ANameTakenByAKeyRenamesThePanelAsLeavingTheFieldDoes)
{
    const TRowEnd end = GetParam() ? TRowEnd::ByTab : TRowEnd::ByReturn;
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString taken = AddPanel({"Alpha"}, "QYXF");
    const QString first = AddPanel({"Alpha"}, "QYXF");
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", first}));

    ASSERT_NO_FATAL_FAILURE(EditRow("Panel_Name", "LOBBY", end));
    DrainEvents();
    EXPECT_TRUE(QFile::exists(Version("LOBBY.XML")));
    EXPECT_TRUE(QFile::exists(Version("LOBBY.EXT")));
    EXPECT_FALSE(QFile::exists(Version(first + ".XML")));
    EXPECT_EQ(StoredName(1).toStdString(), "LOBBY");
    EXPECT_TRUE(ReadWholeFile(Version("Project.XML")).contains("\"LOBBY\"")) << "the project on disk";
    EXPECT_NE(Node({"Alpha", "LOBBY"}), nullptr);
    EXPECT_EQ(Model().Panel()->PanelName(), "LOBBY");
    EXPECT_TRUE(StatusBar().endsWith("LOBBY")) << StatusBar().toStdString();

    Answers().TakeBoxes();
    ASSERT_NO_FATAL_FAILURE(EditRow("Panel_Name", taken, end));
    ASSERT_TRUE(WaitUntil([this] { return Answers().Boxes.contains("Panel name must be unique"); }))
        << Answers().Boxes.join('|').toStdString();
    DrainEvents();
    EXPECT_EQ(RowText("Panel_Name"), "LOBBY");
    EXPECT_EQ(Model().Panel()->PanelName(), "LOBBY");
    EXPECT_NE(Node({"Alpha", "LOBBY"}), nullptr);
    EXPECT_EQ(Node({"Alpha"})->childCount(), 2);
    EXPECT_EQ(StoredName(1), "LOBBY");
    EXPECT_EQ(StoredName(0), taken);
    EXPECT_TRUE(QFile::exists(Version("LOBBY.XML")));
    EXPECT_TRUE(QFile::exists(Version(taken + ".XML")));
    EXPECT_TRUE(StatusBar().endsWith("LOBBY")) << StatusBar().toStdString();

    Answer(QMessageBox::Yes);
    Popup({"Alpha", "LOBBY"}, {"Delete"});
    ASSERT_TRUE(WaitUntil([this] { return Answers().AnswersLeft() == 0; }));
    DrainEvents();
    EXPECT_EQ(Answers().Asked.join('|').toStdString(), "Are you sure to delete the panel LOBBY?");
    EXPECT_EQ(Node({"Alpha", "LOBBY"}), nullptr);
    EXPECT_FALSE(QFile::exists(Version("LOBBY.XML")));
    EXPECT_FALSE(StatusBar().contains("LOBBY")) << StatusBar().toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(Keys, RenameByKeyTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &aInfo) {
                             return aInfo.param ? "Tab" : "Return";
                         });

// Settings files that parse but cannot be used as they are: a value of another type than text where the
// program reads text (the remembered user as bytes, the remember flag as a list), and a file over 4 MiB
// whose damage lies past its first 4 MiB. Each is kept aside with one warning naming it and why, beside
// what earlier starts kept aside ("Halvorn.conf.damaged", then ".2", ".3": nothing kept is lost), the
// program starts with the defaults, and the next start says nothing.
TEST_F(RoughEdgesTest, ASettingsFileOfTheWrongTypeOrTooLargeIsKeptAsideOnceAndTheProgramStarts)
{
    QByteArray large = "[Settings]\nFirmwarePath=/srv/fw\n";
    while (large.size() <= 4 * 1024 * 1024)
        large += "; a note left in the settings file by hand, line after line\n";
    large += "not a value\n";
    const QString damaged =
        QStringLiteral("The settings file \"%1\" is damaged and cannot be read. It has been kept "
                       "as \"%2\"; the program starts with the default settings.");
    const QString tooLarge =
        QStringLiteral("The settings file \"%1\" is larger than 4 MiB and is not read. It has "
                       "been kept as \"%2\"; the program starts with the default settings.");
    const struct
    {
        const char *Name;
        QByteArray Text;
        QString Warning;
        const char *KeptAs;
    } cases[] = {
        {"bytes", "[Settings]\nFirmwarePath=/srv/fw\nQYXTOLC\\LastUser=@ByteArray(xyz)\n", damaged, ".damaged"},
        {"list", "[Settings/QYXTOLC]\nRememberUserName=1,1\n", damaged, ".damaged.2"},
        {"large", large, tooLarge, ".damaged.3"},
    };
    bool first = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteWholeFile(SettingsFile(), c.Text);
        if (first) {
            ASSERT_NO_FATAL_FAILURE(FirstStart());
        } else {
            ASSERT_NO_FATAL_FAILURE(StartAs());
        }
        first = false;
        const QString keptAs = SettingsFile() + c.KeptAs;
        EXPECT_EQ(Answers().TakeBoxes().join('|').toStdString(),
                  c.Warning.arg(SettingsFile(), keptAs).toStdString());
        EXPECT_TRUE(ReadWholeFile(keptAs) == c.Text);
        ASSERT_NO_FATAL_FAILURE(Exit());
        ASSERT_NO_FATAL_FAILURE(StartAs());
        EXPECT_TRUE(Answers().TakeBoxes().isEmpty());
        ASSERT_NO_FATAL_FAILURE(Exit());
    }
    for (const auto &c : cases)
        EXPECT_TRUE(ReadWholeFile(SettingsFile() + c.KeptAs) == c.Text) << c.Name << ": kept to the end";
}

// An Operator exports the IP dialer events of a panel whose connection method it changed for its
// session: the CSV file is written from the panel as it is open, and the panel's file stays as it
// was, through the export and the exit.
TEST_F(RoughEdgesTest, AnOperatorsDialerExportWritesNoPanelFile)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"}, "QYXF");
    auto *kav = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(kav, nullptr);
    // IP account 1 reports to a Vorndal receiver, so that it may be chosen.
    kav->GetPropCMSPath()->SetCMS_Path(cpIPPrimary_TelcoBackup);
    kav->GetPropKAVIPDialers(1)->SetIP_Receiver(rtVorndal);
    kav->GetPropKAVIPDialers(1)->SetReceiver_Type(Active);
    kav->GetPropKAVIPAccounts(1)->SetAccount_ID(QStringLiteral("1234"));
    Menu({"Project", "Save"});
    const auto [user, temporary] = AddOperator();
    ASSERT_FALSE(temporary.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Exit());
    const QByteArray stored = ReadWholeFile(Version(panel + ".XML"));
    ASSERT_TRUE(stored.contains("1234"));

    ExpectPasswordRenewal();
    ASSERT_NO_FATAL_FAILURE(StartAs(user, temporary));
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode({"Alpha", panel, "Communication"});
    auto *sheet = Window().findChild<QWidget *>(QStringLiteral("tsKAVCommunication"));
    ASSERT_NE(sheet, nullptr);
    qelttest::TFormDriver(*sheet).Click("rbMethod2", QPoint(8, 11));
    kav = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(kav, nullptr);
    ASSERT_EQ(kav->Connection_Type(), ctTcpIp) << "the panel in memory differs from its file";

    QTemporaryDir out;
    On("FormCSVExport", [&](QDialog &d) {
        qelttest::TFormDriver form(d);
        EXPECT_TRUE(ReadWholeFile(Version(panel + ".XML")) == stored) << "saved as the dialog opened";
        form.Click("tbtn1");
        form.Type("edExportFilePath", out.path());
        form.Click("BitBtnExport");
        EXPECT_TRUE(WaitUntil([&] { return !d.isVisible(); })) << Answers().Boxes.join('|').toStdString();
    });
    Popup({"Alpha", panel}, {"Export IP Dialer Events(Vorndal)"});
    ASSERT_TRUE(Answers().Ran.contains("FormCSVExport"));
    const QStringList written = QDir(out.path()).entryList({"*.CSV"}, QDir::Files);
    ASSERT_EQ(written.size(), 1) << written.join(' ').toStdString();
    EXPECT_TRUE(ReadWholeFile(out.filePath(written.first())).startsWith("Contact ID Event Code"))
        << "the export's header";
    EXPECT_TRUE(ReadWholeFile(Version(panel + ".XML")) == stored);
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_TRUE(ReadWholeFile(Version(panel + ".XML")) == stored);
}

} // namespace
} // namespace qeltprogram
