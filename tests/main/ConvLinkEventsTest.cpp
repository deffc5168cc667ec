// The conventional link in the main window: the dialer menu commands run against the simulated
// conventional panel over a pseudo-terminal with the real panel objects of a project on disk, the
// read's overwrite question, the write's tree rebuild, the status facia's rules and the menu table.
#include "PanelOpeningFixture.h"

#include "comm/Comm.h"
#include "comm/ConvRequests.h"
#include "comm/CommunicationModel.h"
#include "foundation/ComPortMap.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/WindowMessages.h"
#include "main/ConvCommunicationMenu.h"
#include "main/ConvLinkEvents.h"
#include "main/NodeNumbers.h"
#include "facia/StatusFacia.h"
#include "main/TransferFirmwareCommand.h"
#include "main/forms/ConvCommunicationUi.h"
#include "facia/forms/FaciaPages.h"
#include "main/forms/QELTForm.h"
#include "comm/forms/CommunicationForm.h"
#include "foundation/forms/ALed.h"
#include "panels/ConvLinkPanel.h"
#include "panels/PLMPanel.h"
#include "property_model/PropertyComPort.h"
#include "property_model/PropertyConvItems.h"
#include "sim/SimConvPanel.h"
#include "sim/SimPanelServer.h"
#include "support/SettledClock.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QSettings>

namespace {

using qelttest::PanelOpeningTest;
using G = TConvGroup;

// Runs menu commands of the main window against a link and records what the presenters ask for. A
// test usually calls Open for a panel, MakeLink for the link and presenters, UseSerialLine to pick
// the line, and then Window->Command. Results are read from Calls, Prompt, the communication log,
// the simulator and the panel itself.
class ConvLinkEventsTest : public PanelOpeningTest
{
protected:
    void SetUp() override
    {
        PanelOpeningTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before more is built on a world that is not complete.
        if (HasFatalFailure())
            return;
        // The port lister returns an empty list, so the result does not depend on the machine's
        // serial ports. The COM1 entry is put into the same PortsFile later, by MakeLink.
        ComPorts = std::make_unique<TComPortMap>(PortsFile, [] { return QStringList(); });
    }

    // Takes things down against the order MakeLink built them: the commands that call Events, then
    // Events, then the model over the link, then the link with its port closed, and the server
    // last. The base class follows, as the window has to be there for the uninstall.
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp failed, so the window may never have been
        // made.
        if (Window)
            UninstallConvCommunication(*Window);
        Events.reset();
        Comm.reset();
        // Link is null in a test that never calls MakeLink, such as the firmware entry's.
        if (Link)
            Link->ClosePort();
        Link.reset();
        Server.reset();
        PanelOpeningTest::TearDown();
    }

    // The panel aName of aType shown, with the simulated panel's passcode.
    TConvLinkPanel &Open(const QString &aName, TPanelType aType)
    {
        // The panel has to be in the project before the tree is built, and the tree built before
        // its node can be found and selected. Selecting the node is what opens the panel in the
        // window.
        AddPanel(aName, aType);
        Build();
        Select(Node(aName));
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns a reference.
        auto *panel = dynamic_cast<TConvLinkPanel *>(Window->Panel());
        EXPECT_NE(panel, nullptr);
        // The current and the old passcode start out equal. The passcode test later changes only
        // "Passcode", which leaves "1234" as the old code and gives the change command two
        // different codes to work with.
        panel->SetValue(G::Panel, 0, QStringLiteral("Passcode"), QStringLiteral("1234"), false);
        panel->SetValue(G::Panel, 0, QStringLiteral("Old_Passcode"), QStringLiteral("1234"), false);
        EXPECT_TRUE(Window->Panel()->SavePanel());
        return *panel;
    }

    // The link (over the simulated panel on a pty as "COM1" when aServe) and the presenters.
    void MakeLink(bool aServe, sim::TConvPanelConfig aConfig = {}, bool aEvents = true)
    {
        // Without aServe there is neither simulator nor port entry, so such a test may only use
        // commands that end before a panel has to answer.
        if (aServe) {
            // Shared between the server, which runs it, and the test, which adds faults to it and
            // looks at the writes it received.
            Sim = std::make_shared<sim::TConvPanelSim>(aConfig);
            Server = std::make_unique<sim::TPanelServer>(Sim, sim::TTransport::Pty);
            QString error;
            // ASSERT leaves only MakeLink, not the calling test; the failure is still recorded.
            ASSERT_TRUE(Server->Start(error)) << error.toStdString();
            // The QSettings object is a temporary: it is destroyed at the end of the statement,
            // and that writes the entry to the file. The device path of a pseudo-terminal is known
            // only once the server has started, hence the order.
            QSettings(PortsFile, QSettings::IniFormat)
                .setValue(QStringLiteral("ComPorts/COM1"), Server->DevicePath());
        }
        TConvLinkEnvironment env;
        // The link reaches the window only by posting message numbers, so the window's work is
        // done when the message is delivered and not inside the link's own call.
        env.PostMessage = [this](int aMsg) { Window->Messages().Post(aMsg); };
        env.Settings = ConvLinkSettingsOf(ComPort);
        env.ComPorts = ComPorts.get();
        env.StatusFileName = [this](const QString &aName) { return Files().GetStatusFileName(aName); };
        env.Status = &StatusLink;
        TConvLinkTimings timings;
        timings.SetupPause = 10;
        timings.ReplyTimeOut = 1000;
        env.Timings = timings;
        // The timers come from the test's clock, which therefore has to outlive the link.
        // Resetting Link in TearDown, while the members still exist, sees to that.
        env.Timers = fClock.Timers();
        Link = std::make_unique<TCommunication>(env);
        // For the test that builds TConvCommunicationUi, which brings its own model, events and
        // menu entries; a second set installed here would compete with it.
        if (!aEvents)
            return;
        Comm = std::make_unique<TCommunicationModel>(*Link, Prompt);
        TConvLinkViewHooks hooks;
        // The one hook that does more than note its name: the model is also told that its window
        // is shown. The others leave a word in Calls, whose order the tests compare.
        hooks.ShowCommWindow = [this] {
            Calls << QStringLiteral("show");
            Comm->FormShow();
        };
        hooks.HideCommWindow = [this] { Calls << QStringLiteral("hide"); };
        hooks.StartModemLight = [this] { Calls << QStringLiteral("light on"); };
        hooks.StopModemLight = [this] { Calls << QStringLiteral("light off"); };
        hooks.ReportPanelDifference = [this] { Calls << QStringLiteral("difference"); };
        hooks.ReportPanelStatus = [this] { Calls << QStringLiteral("status report"); };
        hooks.ShowComportDialog = [this] { Calls << QStringLiteral("settings"); };
        hooks.ShowFaciaPage = [this] { Calls << QStringLiteral("facia"); };
        // Asks at the time of the call, since the selected node changes when the tree is rebuilt
        // after a write.
        hooks.PanelNumbers = [this] { return Opening->PanelNumbers(); };
        hooks.ProjectName = [] { return QStringLiteral("Sim"); };
        // Link goes in as a plain pointer, so Events never owns it and has to be reset before it,
        // as TearDown does.
        Events = std::make_unique<TConvLinkEvents>(TConvLinkEventsEnvironment{.Window = *Window,
                                                                              .Comm = *Comm,
                                                                              .ComPort = ComPort,
                                                                              .Files = Files(),
                                                                              .Prompt = Prompt,
                                                                              .Facia = Facia,
                                                                              .Status = &Status,
                                                                              .Link = Link.get()},
                                                   std::move(hooks));
        // From here on Window->Command finds the dialer entries. The entries refer to Events, so
        // they are uninstalled before it is reset.
        InstallConvCommunication(*Window, *Events);
    }

    void UseSerialLine()
    {
        // Every test that calls this does so after MakeLink, so the choice is made on the ComPort
        // object that the link's settings were taken from.
        ComPort.SetUseComPort(Yes);
        ComPort.SetComPort(No_Active_ComPort); // the choice "COM 1": the link opens "COM1"
    }

    static QStringList RemoteModules(TConvLinkPanel &aPanel)
    {
        // The default-made TPropRemoteModule serves only for its property names. Their fixed order
        // lets two lists be compared value by value.
        QStringList values;
        TPropRemoteModule names;
        for (const QString &name : names.AllPropNames())
            values << aPanel.Value(G::RemoteModule, 0, name);
        return values;
    }

    // The banner's flag stands for the whole panel here: the tests take it as the sign that
    // updates are off during a read and on again afterwards.
    bool UpdatesOn() const { return Window->Panel()->GetPropBanner()->EnableUpdate(); }
    QString Orig(const QString &aName) { return Files().GetOrigPanelFileName(aName); }

    QString PortsFile = World.DataPath() + QStringLiteral("/Ports.ini");
    TPropComPort ComPort{World.DataPath() + QStringLiteral("/QELT.INI")};
    std::unique_ptr<TComPortMap> ComPorts;
    // The link's timers and the panel's delays (made before the panel and the link; the link is
    // gone in TearDown).
    qelttest::TSettledClock fClock;
    // Built over the same Status that Events and the facia tests of this fixture use, so what the
    // link reads arrives there.
    TConvStatusObject StatusLink{&Status};
    TStatusFacia Facia{KAV_NRV};
    std::shared_ptr<sim::TConvPanelSim> Sim;
    std::unique_ptr<sim::TPanelServer> Server;
    std::unique_ptr<TCommunication> Link;
    std::unique_ptr<TCommunicationModel> Comm;
    std::unique_ptr<TConvLinkEvents> Events;
    QStringList Calls;
    // What the "Yes" round read, kept for comparison in the "No" round of the same test.
    // GoogleTest makes a new fixture for each test, so nothing carries over to another one.
    QStringList ReadModules;
};

// A KRO panel dials only with a phone number: COM-port use is switched off first. The read still
// left its ".ORG" copy, and the panel's updates are on again (the interlocks keep working).
TEST_F(ConvLinkEventsTest, AKROPanelWithoutPhoneNumberIsNotDialledAndKeepsItsUpdates)
{
    Open(QStringLiteral("Hall"), KROA);
    MakeLink(false);
    // Set to Yes first so that the No found after the command is the command's own doing.
    ComPort.SetUseComPort(Yes);
    // Any earlier copy is removed, so that finding the file after the command proves this read
    // made it.
    QFile::remove(Orig(QStringLiteral("Hall")));

    Window->Command(QStringLiteral("mnuReadFromPanel"));

    EXPECT_EQ(Prompt.Informed, QStringList{QStringLiteral("Please enter phone number")});
    EXPECT_EQ(ComPort.GetUseComPort(), No);
    EXPECT_TRUE(QFile::exists(Orig(QStringLiteral("Hall"))));
    EXPECT_TRUE(UpdatesOn());
    EXPECT_EQ(Calls, QStringList{QStringLiteral("light on")}) << "no window shown, nothing dialled";
    EXPECT_EQ(Link->Command(), 0);
}

// Read, answered Yes and No. Either way the panel keeps the remote modules and versions the panel
// reported; No brings the rest of the configuration back from the ".ORG" copy.
TEST_F(ConvLinkEventsTest, ReadAnsweredYesTakesThePanelNoRestoresTheCopyButKeepsWhatThePanelSaid)
{
    // Yes has to come first: that round fills ReadModules, and the No round checks its own modules
    // against it. Each round uses a panel with a name of its own, so the files of one do not
    // affect the other.
    for (const TPromptAnswer answer : {TPromptAnswer::paYes, TPromptAnswer::paNo}) {
        SCOPED_TRACE(answer == TPromptAnswer::paYes ? "Yes" : "No");
        const QString name = answer == TPromptAnswer::paYes ? QStringLiteral("Yes") : QStringLiteral("No");
        TConvLinkPanel &panel = Open(name, PLMA);
        // A value the simulated panel does not report, which tells the two outcomes apart: gone
        // after Yes, back after No. It is saved so that the panel file, and with it the \".ORG\"
        // copy, holds it before the read starts.
        ASSERT_TRUE(panel.SetValue(G::IDCZone, 2, QStringLiteral("Description"), QStringLiteral("Lobby"), false));
        ASSERT_TRUE(Window->Panel()->SavePanel());
        // The link, the simulator and the presenters are made in the first round and serve both;
        // only the panel is new in the second.
        if (!Link) {
            sim::TConvPanelConfig config;
            config.TypeCode = 4; // PLMA
            // Each number becomes a two-digit part of the text checked below: {2, 1, 0} is stored
            // as "02.01.00", and the firmware {7, 8, 9} as "07.08.09".
            config.DialerVersion = {2, 1, 0};
            config.Firmware = {7, 8, 9};
            config.RemoteModules = {0x01, 0x00};
            MakeLink(true, config);
            UseSerialLine();
        }
        const QStringList before = RemoteModules(panel);
        Comm->SetPanel(nullptr);
        // Cleared because the waits below count the calls of this round only; the first round has
        // left two "show" entries behind.
        Calls.clear();
        Prompt.Answers = {answer};

        Window->Command(QStringLiteral("pmReadFromPanel"));
        EXPECT_FALSE(UpdatesOn()) << "off while the panel is read";
        // The difference report comes after the answer has been dealt with. The second wait is for
        // the window to be shown again: the first "show" belongs to the start of the read, the
        // second to its end.
        ASSERT_TRUE(WaitFor([&] { return Calls.contains(QStringLiteral("difference")); }, kGuardMs))
            << Comm->Lines().join('\n').toStdString();
        ASSERT_TRUE(WaitFor([&] { return Calls.count(QStringLiteral("show")) == 2; }));

        EXPECT_EQ(Prompt.Asked.last(), QStringLiteral("Overwrite TOLC data with panel data?"));
        EXPECT_TRUE(QFile::exists(Orig(name)));
        // The panel is fetched from the window again, because the one opened at the top of the
        // round need not be the current one after the copy was brought back.
        auto &open = dynamic_cast<TConvLinkPanel &>(*Window->Panel());
        const QString description = open.Value(G::IDCZone, 2, QStringLiteral("Description")).trimmed();
        if (answer == TPromptAnswer::paYes)
            EXPECT_NE(description, QStringLiteral("Lobby"));
        else
            EXPECT_EQ(description, QStringLiteral("Lobby"));
        EXPECT_EQ(open.Value(G::Panel, 0, QStringLiteral("Version")), QStringLiteral("07.08.09"));
        EXPECT_EQ(open.Value(G::Panel, 0, QStringLiteral("Dialer_Version")), QStringLiteral("02.01.00"));
        const QStringList modules = RemoteModules(open);
        // Guards the comparison that follows: had the read changed no module, equal lists in both
        // rounds would prove nothing.
        EXPECT_NE(modules, before) << "the panel reported a module";
        if (answer == TPromptAnswer::paYes)
            ReadModules = modules;
        else
            EXPECT_EQ(modules, ReadModules);
        EXPECT_TRUE(UpdatesOn());
        // What the panel file holds is what the panel object shows.
        auto reread = std::make_unique<TPanelPLMA>(TPanelDeps{Files(), Prompt, Status, Reports});
        // A second object opened from the file shows what was really saved, free of any value that
        // lives only in the window's panel.
        ASSERT_TRUE(reread->OpenPanel(Files().GetPanelFileName(name)));
        reread->Initialize();
        EXPECT_EQ(reread->Value(G::Panel, 0, QStringLiteral("Version")), QStringLiteral("07.08.09"));
        // Compares two truths, so one line covers both rounds: after Yes both sides are false,
        // after No both are true.
        EXPECT_EQ(reread->Value(G::IDCZone, 2, QStringLiteral("Description")).trimmed() == QStringLiteral("Lobby"),
                  answer == TPromptAnswer::paNo);
        // The log shows no passcode: the initiate request's code is masked.
        const QString log = Comm->Lines().join(QString());
        EXPECT_TRUE(log.contains(QStringLiteral("[**]")));
        // The two forms in which "1234" could show up: two digits to a byte, or one digit to a
        // byte.
        EXPECT_FALSE(log.contains(QStringLiteral("[12][34]")) || log.contains(QStringLiteral("[01][02][03][04]")));
    }
}

// Neither the passcode of the initiate request nor a new passcode written to the panel reaches the
// communication window's log.
TEST_F(ConvLinkEventsTest, ChangingThePasscodeShowsNoCodeInTheLog)
{
    TConvLinkPanel &panel = Open(QStringLiteral("Code"), PLMA);
    // Only the new code changes; "Old_Passcode" is still the "1234" that Open stored. Both codes
    // take part in the exchange, so both are looked for in the log.
    panel.SetValue(G::Panel, 0, QStringLiteral("Passcode"), QStringLiteral("4321"), false);
    sim::TConvPanelConfig config;
    config.TypeCode = 4;
    config.DialerVersion = {2, 1, 0};
    MakeLink(true, config);
    UseSerialLine();
    Window->Command(QStringLiteral("mnuChangeAccessCode"));
    // The log is judged only when the simulator has received a write to bank 1 and the link waits
    // for no further reply. Checked earlier, the log could lack the very lines that might show the
    // code.
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const sim::TConvWrite &w : Sim->Writes())
                if (w.Bank == 1)
                    return !Link->AwaitingReply();
            return false;
        },
        kGuardMs))
        << Comm->Lines().join('\n').toStdString();
    // Writes bytes the way the log does, so that a search can match: 0x4A becomes "[4A]" and 5
    // becomes "[05]". The cast to quint8 keeps a byte above 0x7F from turning negative where char
    // is signed.
    const auto hex = [](const QByteArray &aBytes) {
        QString out;
        for (char b : aBytes)
            out += QStringLiteral("[%1]").arg(quint8(b), 2, 16, QLatin1Char('0')).toUpper();
        return out;
    };
    const QString log = Comm->Lines().join(QString());
    EXPECT_TRUE(log.contains(QStringLiteral("[**]")));
    // The code is packed by the same function the requests have, and the search uses its first two
    // bytes. The mask found above shows that the request was logged at all, so a log without the
    // code is no empty success.
    for (const char *code : {"1234", "4321"})
        EXPECT_FALSE(log.contains(hex(ConvPackPasscode(QLatin1String(code)).left(2)))) << code;
}

// A ".ORG" that went missing while the question was open: the panel keeps what was read, and the
// user is told.
TEST_F(ConvLinkEventsTest, AMissingCopyOnNoLeavesThePanelAsReadAndSaysSo)
{
    TConvLinkPanel &panel = Open(QStringLiteral("Gone"), PLMA);
    ASSERT_TRUE(panel.SetValue(G::IDCZone, 2, QStringLiteral("Description"), QStringLiteral("Lobby"), false));
    sim::TConvPanelConfig config;
    config.TypeCode = 4;
    config.DialerVersion = {2, 1, 0};
    MakeLink(true, config);
    UseSerialLine();
    // Holding the question gives the test a moment in which the copy exists and no answer has been
    // given; the file is removed just then.
    Prompt.HoldQuestions = true;
    Window->Command(QStringLiteral("mnuReadFromPanel"));
    ASSERT_TRUE(WaitFor([&] { return Prompt.OpenQuestions() == 1; }, kGuardMs));
    ASSERT_TRUE(QFile::remove(Orig(QStringLiteral("Gone"))));
    // The answer has to be in place before AnswerOpen, which gives it to the question held open.
    Prompt.Answers = {TPromptAnswer::paNo};
    Prompt.AnswerOpen();
    ASSERT_TRUE(WaitFor([&] { return !Prompt.Errors.isEmpty(); }));
    EXPECT_TRUE(Prompt.Errors.first().contains(Orig(QStringLiteral("Gone"))))
        << Prompt.Errors.first().toStdString();
    auto &open = dynamic_cast<TConvLinkPanel &>(*Window->Panel());
    // The description is what the simulated panel reported, an empty one, and not the "Lobby" set
    // before the read: without a copy nothing is put back.
    EXPECT_EQ(open.Value(G::IDCZone, 2, QStringLiteral("Description")).trimmed(), QString());
}

// A read whose call fails (the panel never answers): the panel's updates come back on.
TEST_F(ConvLinkEventsTest, AFailedReadSwitchesThePanelsUpdatesBackOn)
{
    Open(QStringLiteral("Mute"), PLMA);
    sim::TConvPanelConfig config;
    config.TypeCode = 4;
    MakeLink(true, config);
    UseSerialLine();
    // Three silences, numbered 1 to 3, are enough for the link to use up its attempts and report a
    // failed transmission.
    for (int i = 0; i < 3; ++i)
        Sim->AddFault({sim::TConvFaultKind::Silence, 0, i + 1});
    Window->Command(QStringLiteral("mnuReadFromPanel"));
    EXPECT_FALSE(UpdatesOn());
    // The failure line is the sign that the read has ended. The updates are checked straight after
    // it with no further wait, so they have to be on again by the time the line is in the log.
    ASSERT_TRUE(WaitFor([&] { return Comm->Lines().join('\n').contains(QStringLiteral("Transmission Failed")); },
                        kGuardMs))
        << Comm->Lines().join('\n').toStdString();
    EXPECT_TRUE(UpdatesOn());
}

// After a write the tree is rebuilt and the written panel's node is selected again (it reopens).
TEST_F(ConvLinkEventsTest, AfterAWriteTheWrittenPanelIsSelectedAgain)
{
    // Puts another panel in the project, so that a rebuild which merely selected the first panel
    // would be noticed.
    AddPanel(QStringLiteral("First"), PLMB);
    Open(QStringLiteral("Second"), PLMA);
    // Taken before the write, because the nodes themselves are replaced by the rebuild. Numbers
    // and name can be compared across it, node pointers cannot.
    const TNodeNumbers numbers = Opening->PanelNumbers();
    sim::TConvPanelConfig config;
    config.TypeCode = 4;
    config.DialerVersion = {2, 1, 0};
    MakeLink(true, config);
    UseSerialLine();

    Window->Command(QStringLiteral("mnuWriteToPanel"));
    const QPointer<const TPanelBase> written = Window->Panel(); // watched: a new panel may take its address
    // The facia page is the last step waited for. The tree is examined without another wait, so
    // the rebuild and the new selection have to be finished before that hook is called.
    ASSERT_TRUE(WaitFor([&] { return Calls.contains("facia"); }, kGuardMs))
        << Comm->Lines().join('\n').toStdString();
    ASSERT_NE(Window->Tree().Selected(), nullptr);
    EXPECT_EQ(Window->Tree().Selected()->Text, QStringLiteral("Second"));
    ASSERT_NE(Window->Panel(), nullptr);
    EXPECT_TRUE(written.isNull()) << "the panel was freed by the rebuild and opened again";
    EXPECT_EQ(GetNodeNumbers(Window->Tree().Selected()), numbers);
    EXPECT_EQ(Window->Panel()->PanelName(), QStringLiteral("Second"));
    EXPECT_FALSE(Sim->Writes().isEmpty());
}

// The status read: the report, the upload event unbound, the window shown again.
TEST_F(ConvLinkEventsTest, StatusReadShowsTheReportAndUnbindsTheUpload)
{
    Open(QStringLiteral("Stat"), PLMA);
    sim::TConvPanelConfig config;
    config.TypeCode = 4;
    config.DialerVersion = {2, 1, 0};
    MakeLink(true, config);
    UseSerialLine();
    Window->Command(QStringLiteral("mnuReadPanelStatus"));
    // The command binds the upload event at once, before any reply has come in. This check gives
    // the later one its meaning: the event was set and has been cleared.
    ASSERT_TRUE(Link->OnUpLoad);
    ASSERT_TRUE(WaitFor([&] { return Calls.contains(QStringLiteral("status report")); }, kGuardMs))
        << Comm->Lines().join('\n').toStdString();
    EXPECT_FALSE(Link->OnUpLoad);
    // Starts one entry before the report and runs to the end of the list, so it also proves that
    // nothing follows the last "show". The window is hidden before the report and shown after it.
    EXPECT_EQ(Calls.mid(Calls.indexOf("status report") - 1), (QStringList{"hide", "status report", "show"}));
}

// Hang Up without a call: the light goes off, nothing fails. The hidden entries leave the light.
TEST_F(ConvLinkEventsTest, HangUpWithoutACallAndTheModemLightByEntry)
{
    Open(QStringLiteral("Idle"), PLMA);
    MakeLink(false);
    Window->Command(QStringLiteral("mnuHangUp"));
    // The order counts: the light goes off first, then the window is hidden.
    EXPECT_EQ(Calls, (QStringList{"light off", "hide"}));
    EXPECT_TRUE(Prompt.Errors.isEmpty());

    Calls.clear();
    // These entries are not visible in the menu but can still be run by name. They set the link's
    // filter even though there is no panel to answer, which is why the fields are checked
    // directly.
    Window->Command(QStringLiteral("mnuSensitivityDirty80"));
    Window->Command(QStringLiteral("mnuDeviceStatusSupervisory"));
    EXPECT_FALSE(Calls.contains("light on"));
    EXPECT_EQ(Link->DeviceSensitivity, dsGT80);
    EXPECT_EQ(Link->DeviceStatus, dsSupervisory);
    Window->Command(QStringLiteral("pmComPort"));
    EXPECT_TRUE(Calls.contains("settings"));
}

// Without an open panel the messages only hide the communication window.
TEST_F(ConvLinkEventsTest, MessagesWithoutAPanelOnlyHideTheWindow)
{
    // No panel is opened, so each handler has to cope with a window whose Panel() is null.
    MakeLink(false);
    for (int msg : {FormQELTMessages::WM_CONV_READ_COMPLETE, FormQELTMessages::WM_CONV_HISTORY_READY,
                    FormQELTMessages::WM_CONV_STATUS_READY, FormQELTMessages::WM_CONV_STATUS_UPDATE})
        Window->Messages().Post(msg);
    // Posted messages wait until they are run. Four were posted and four "hide" entries come out,
    // so none is dropped or merged with another.
    RunPosted();
    EXPECT_EQ(Calls, (QStringList{"hide", "hide", "hide", "hide"}));
    EXPECT_TRUE(Prompt.Asked.isEmpty());
}

// The running window: the added Communication entries in their places (the hidden ones hidden), and
// the modem picture's pop-up reading the panel's status through the communication window.
TEST_F(ConvLinkEventsTest, TheWindowsMenusAndTheModemPopupRunTheCommands)
{
    Open(QStringLiteral("Shown"), PLMA);
    sim::TConvPanelConfig config;
    config.TypeCode = 4;
    config.DialerVersion = {2, 1, 0};
    config.StatusBytes[0] = 0x01; // zone 1 in alarm
    // Made without presenters, since the TConvCommunicationUi below makes its own.
    MakeLink(true, config, false);
    UseSerialLine();
    // With no Events from MakeLink, the test connects the link's status change to the window
    // itself. It posts the message, so the facia is updated later from the queue; that is why the
    // LED is waited for further down.
    Link->OnUpdateStatus = [this](TConvLinkStatus *) {
        Window->Messages().Post(FormQELTMessages::WM_CONV_STATUS_UPDATE);
    };
    TFormQELT form(*Window);
    TConvCommunicationUi ui(form, {.ComPort = ComPort,
                                   .Settings = Settings,
                                   .Files = Files(),
                                   .Prompt = Prompt,
                                   .Status = &Status,
                                   .Link = Link.get()});
    ASSERT_NE(ui.Events(), nullptr);
    int reports = 0;
    // Replaces the report by a counter after the hooks were installed, which works because Hooks()
    // gives access to the set in use.
    ui.Events()->Hooks().ReportPanelStatus = [&] { ++reports; };

    auto *menu = form.findChild<QMenu *>(QStringLiteral("mnuCommunication"));
    ASSERT_NE(menu, nullptr);
    // Joining name and visibility in one text lets a single comparison check the order, the
    // completeness and the hidden state of the entries.
    QStringList shown;
    for (QAction *action : menu->actions())
        shown << action->objectName() + (action->isVisible() ? QString() : QStringLiteral("(hidden)"));
    EXPECT_EQ(shown, (QStringList{"mnuReadFromPanel", "mnuWriteToPanel", "mnuReadPanelStatus",
                                  "mnuReadAddrAnalogSystemStatus(hidden)", "mnuReadPanelHistory",
                                  "mnuReadSensitivity(hidden)", "mnuReadDeviceStatus(hidden)",
                                  "mnuReadWalkTest(hidden)", "mnuChangeAccessCode", "mnuComPort", "mnuHangUp"}));

    auto *popup = form.findChild<QMenu *>(QLatin1String(kModemPopupMenu));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->actions().size(), 7);
    QAction *status = nullptr;
    // Found by object name and not by position, so the caption can be checked as a separate fact.
    for (QAction *action : popup->actions())
        if (action->objectName() == QLatin1String("pmReadPanelStatus"))
            status = action;
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("Read Panel Status"));
    status->trigger();
    // No wait here: the window and the light have to be there as soon as the entry is triggered.
    ASSERT_TRUE(ui.CommWindow()->isVisible());
    EXPECT_TRUE(form.FaciaPages().ModemLight()->isActive());
    ASSERT_TRUE(WaitFor([&] { return reports == 1; }, kGuardMs))
        << ui.CommModel()->Lines().join('\n').toStdString();
    EXPECT_TRUE(ui.CommWindow()->isVisible()) << "shown again after the report";
    // The status read-out reached the facia: the Alarm LED lit red, the Power LED lit grey.
    auto *alarm = dynamic_cast<ThhALed *>(form.FaciaPages().TableEntry(TFaciaTable::LEDAlarm, PLMA));
    auto *power = dynamic_cast<ThhALed *>(form.FaciaPages().TableEntry(TFaciaTable::LEDPower, PLMA));
    ASSERT_TRUE(alarm && power);
    // The report alone does not mean that the facia was repainted, so the LED gets a wait of its
    // own. The Power LED belongs to the same update and needs none.
    ASSERT_TRUE(WaitFor([&] { return alarm->Value(); }));
    EXPECT_EQ(alarm->TrueColor(), FaciaColour::Red);
    EXPECT_TRUE(power->Value());
    EXPECT_FALSE(ui.CommModel()->Lines().isEmpty());

    // "Hang Up" from the main menu: the light stops and the window goes.
    for (QAction *action : menu->actions())
        if (action->objectName() == QLatin1String("mnuHangUp"))
            action->trigger();
    EXPECT_FALSE(form.FaciaPages().ModemLight()->isActive());
    EXPECT_FALSE(ui.CommWindow()->isVisible());
}

// ---- The menu table ----

TEST(ConvCommunicationMenuTest, EntriesCodesAndHiddenOnes)
{
    // The four lists are filled in the order of the table, so the comparisons below also fix the
    // order of its entries.
    QStringList hidden, popups, sensitivity, devices;
    for (const TDialerItem &item : ConvDialerItems()) {
        if (!item.Visible)
            hidden << QLatin1String(item.Item);
        if (item.PopupItem)
            popups << QLatin1String(item.PopupCaption);
        if (item.Filter == TDialerFilter::Sensitivity)
            sensitivity << QString::number(item.FilterValue);
        if (item.Filter == TDialerFilter::DeviceStatus)
            devices << QString::number(item.FilterValue);
        // Only the status, history, write, read and passcode entries start the modem light.
        EXPECT_EQ(item.Light == TModemLight::On,
                  item.Visible && item.Action != TDialerAction::Settings && item.Action != TDialerAction::HangUp)
            << item.Item;
    }
    EXPECT_EQ(hidden, (QStringList{"mnuReadAddrAnalogSystemStatus", "mnuSensitivityAll", "mnuSensitivityDirty20",
                                   "mnuSensitivityDirty80", "mnuDeviceStatusAll", "mnuDeviceStatusActive",
                                   "mnuDeviceStatusAlarm", "mnuDeviceStatusSupervisory", "mnuDeviceStatusTrouble",
                                   "mnuDeviceStatusDisabled", "mnuDeviceStatusOther", "mnuReadWalkTest"}));
    EXPECT_EQ(popups, (QStringList{"Read From Panel", "Write To Panel", "Read Panel Status", "Read Panel History",
                                   "Change Passcode", "Settings", "Hang Up"}));
    EXPECT_EQ(sensitivity, (QStringList{"0", "1", "2"}));
    // Seven values for the seven device-status entries, from "All" to "Other", as the sensitivity
    // values 0 to 2 are for three entries. A gap or a duplicate would show here.
    EXPECT_EQ(devices, (QStringList{"0", "1", "2", "3", "4", "5", "6"}));
}

// ---- The status facia ----

class StatusFaciaTest : public ::testing::Test
{
protected:
    TStatus Status;
    TStatusFacia Facia{KAV_QYX};
};

// Status values are stored as text, so a test sets them by property name just as they would be
// kept.
void Set(TPropBase *aPart, const char *aName, const char *aValue)
{
    aPart->SetPropValue(QString::fromLatin1(aName), QString::fromLatin1(aValue));
}

TEST_F(StatusFaciaTest, ConventionalRules)
{
    using enum TFaciaTable;
    // One rule per row: Given changes an otherwise empty status, and Led with Index names the
    // facia part to look at. Index is 0 for a part that exists once. An invalid QColor() as the
    // colour stands for the caption's own.
    struct TCase
    {
        const char *Name;
        TPanelType Type;
        std::function<void(TStatus &)> Given;
        TFaciaTable Led;
        int Index;
        QColor Colour;
    };
    // The rows spell their values "no", "YES", "yes" and "Yes", so the rules have to compare
    // without regard to case.
    const TCase cases[] = {
        {"AC failure 'no' in any case: Power green", KROA, [](TStatus &s) { Set(s.System(), "AC_Failure", "no"); },
         LEDPower, 0, FaciaColour::Green},
        {"empty AC failure: Power grey", KROA, [](TStatus &) {}, LEDPower, 0, FaciaColour::Grey},
        {"NAC 4 over-current on a 2-NAC panel: Trouble", KROA,
         [](TStatus &s) { Set(s.GetStatusNAC(4), "Over_Current", "YES"); }, LEDTrouble, 0, FaciaColour::Yellow},
        {"nothing: Trouble grey", KROA, [](TStatus &) {}, LEDTrouble, 0, FaciaColour::Grey},
        {"zone 2 water flow: Alarm red", PLMA, [](TStatus &s) { Set(s.GetStatusIDC(2), "WaterFlow", "Yes"); },
         LEDAlarm, 0, FaciaColour::Red},
        {"zone 2 water flow: its alarm LED red", PLMA,
         [](TStatus &s) { Set(s.GetStatusIDC(2), "WaterFlow", "Yes"); }, LEDIDCAlarm, 2, FaciaColour::Red},
        {"zone 2 water flow on a PLM: Water flow red", PLMA,
         [](TStatus &s) { Set(s.GetStatusIDC(2), "WaterFlow", "Yes"); }, LEDWaterFlow, 0, FaciaColour::Red},
        {"alarm wins over trouble on a zone", KROB,
         [](TStatus &s) {
             // Both are set on the same zone and the row looks at the Trouble LED, which has to
             // stay grey because the alarm comes first.
             Set(s.GetStatusIDC(1), "Alarm", "Yes");
             Set(s.GetStatusIDC(1), "Trouble", "Yes");
         },
         LEDIDCTrouble, 1, FaciaColour::Grey},
        {"zone 3 disabled: its button red", KROA, [](TStatus &s) { Set(s.GetStatusIDC(3), "Disabled", "yes"); },
         BtnIDCDisable, 3, FaciaColour::Red},
        {"zone 1 not disabled: its button the caption colour", KROA, [](TStatus &) {}, BtnIDCDisable, 1, QColor()},
        {"service detector on a PLM zone: its supervisory LED yellow", PLMC,
         [](TStatus &s) { Set(s.GetStatusIDC(7), "Service_Detector", "Yes"); }, LEDIDCSupervisory, 7,
         FaciaColour::Yellow},
        {"annunciator disabled: Disable", KROC, [](TStatus &s) { Set(s.System(), "Annunciator_Disabled", "Yes"); },
         LEDDisable, 0, FaciaColour::Yellow},
        {"NAC 1 shorted: its LED yellow", KROA, [](TStatus &s) { Set(s.GetStatusNAC(1), "Shorted", "Yes"); },
         LEDNACTrouble, 1, FaciaColour::Yellow},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new status and a new facia for each row, so no colour left by one case can satisfy the
        // next.
        TStatus status;
        c.Given(status);
        TStatusFacia facia(KAV_QYX);
        facia.SetPanelType(c.Type);
        // Rests on the order of the TPanelType values: the KRO types come before QYXA. A type
        // added to the enumeration has to go on the right side of it.
        const bool plm = c.Type >= QYXA;
        facia.UpdateConvFacia(status, TProjectTreeModel::ZoneCount(c.Type), TProjectTreeModel::NACCount(c.Type),
                              plm);
        const auto look = facia.Look(c.Led, c.Index);
        // Look gives nothing for a part the panel type does not have, and a look may come without
        // a colour. Both are checked before they are dereferenced below.
        ASSERT_TRUE(look && look->Colour);
        EXPECT_EQ(*look->Colour, c.Colour);
    }
    // Nil entries are skipped: a KROA has no zone 4 and no water-flow LED.
    Facia.SetPanelType(KROA);
    // The counts given, 10 zones and 4 NACs with the PLM rules on, go beyond what a KROA has, so
    // the update meets parts that are not there.
    Facia.UpdateConvFacia(Status, 10, 4, true);
    EXPECT_FALSE(Facia.Look(TFaciaTable::LEDIDCAlarm, 4));
    EXPECT_FALSE(Facia.Look(TFaciaTable::LEDWaterFlow));
}

TEST_F(StatusFaciaTest, AddressableWordAndItsEditionLeds)
{
    using enum TFaciaTable;
    TStatusFacia qyx(KAV_QYX);
    qyx.SetPanelType(QYXD);
    // 0x000F sets bits 0 to 3 and nothing else, so Trouble further down has to stay grey.
    qyx.UpdateKAVFacia(0x000F);
    for (TFaciaTable t : {LEDKAVMonitor, LEDKAVReset, LEDKAVPanelSilence, LEDKAVDrill})
        EXPECT_FALSE(qyx.Look(t)) << "bits 0 to 3 change nothing in KAV_QYX";
    EXPECT_EQ(qyx.Look(LEDTrouble)->Colour, FaciaColour::Grey);

    TStatusFacia nrv(KAV_NRV);
    nrv.SetPanelType(WXLA);
    // 0x80CF is 1000 0000 1100 1111 in binary: bits 15, 7 and 6 for the three named conditions,
    // and bits 0 to 3.
    nrv.UpdateKAVFacia(0x80CF); // Trouble, Alarm, service detector, bits 0 to 3
    for (TFaciaTable t :
         {LEDKAVMonitor, LEDKAVReset, LEDKAVPanelSilence, LEDKAVDrill, LEDTrouble, LEDKAVServiceDetector})
        EXPECT_EQ(nrv.Look(t), (TLedLook{true, FaciaColour::Yellow}));
    EXPECT_EQ(nrv.Look(LEDAlarm), (TLedLook{true, FaciaColour::Red}));
    // Lit and coloured are separate properties: the Power LED is on although its colour is grey.
    EXPECT_EQ(nrv.Look(LEDPower), (TLedLook{true, FaciaColour::Grey}));
    // The reset clears only the lit state, so code that reads Colour afterwards still finds the
    // last one.
    nrv.ResetKAVFacia();
    for (TFaciaTable t : {LEDKAVMonitor, LEDTrouble, LEDAlarm, LEDUserKey2})
        EXPECT_EQ(nrv.Look(t)->Value, false);
    EXPECT_EQ(nrv.Look(LEDAlarm)->Colour, FaciaColour::Red) << "switching off keeps the colour";
}

// "Transfer Firmware" follows its settings value when the addressable Communication menu opens.
TEST_F(ConvLinkEventsTest, TransferFirmwareEntryFollowsItsSetting)
{
    // Counts how often the entry's action runs. This test needs neither a panel nor a link, only
    // the window's menus.
    int shown = 0;
    InstallTransferFirmware(*Window, [&] { ++shown; });
    // The entry starts out hidden; the refresh below makes it visible once the setting is on.
    EXPECT_FALSE(Window->Menus().Visible(kTransferFirmwareItem));
    Settings.SetTransferFirmware(true);
    EXPECT_TRUE(RefreshTransferFirmwareEntry(*Window, Settings));
    EXPECT_TRUE(Window->Menus().Visible(kTransferFirmwareItem));
    Window->Command(kTransferFirmwareItem);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Settings.TFTPPort(), 69);
    // Port numbers have 16 bits and end at 65535, so 70000 is out of range and reading it gives
    // 69, the default seen just before.
    Settings.SetTFTPPort(70000);
    EXPECT_EQ(Settings.TFTPPort(), 69) << "a port that cannot be one reads as the default";
}

} // namespace
