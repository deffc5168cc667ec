// The conventional communication window, the COM-port setting dialog and the firmware transfer
// window, driven by clicks offscreen: the dialog over a real "QELT.INI" and settings store, the
// firmware window with a real TFTP client on loopback.
#include "TFTPTestDoubles.h"
#include "comm/Comm.h"
#include "comm/CommunicationModel.h"
#include "comm/ComportModel.h"
#include "comm/SimpleTFTServer.h"
#include "comm/forms/ComportForm.h"
#include "comm/forms/CommunicationForm.h"
#include "comm/forms/SimpleTFTServerForm.h"
#include "foundation/ComPortMap.h"
#include "foundation/RegIniComponent.h"
#include "property_model/PropertyComPort.h"
#include "support/FormDriver.h"
#include "support/ScriptedPrompt.h"
#include "support/TFTPTestClient.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using qelttest::TFormDriver;

// Dir is declared first because the paths of ComPort and Settings are built from it, and members
// are set up in order of declaration. Each test gets its own folder, so nothing stored by one is
// seen by another.
class ComportFormTest : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    TPropComPort ComPort{Dir.filePath(QStringLiteral("QELT.INI"))};
    TRegIniObj Settings{ZMB, Dir.filePath(QStringLiteral("Halvorn.conf"))};
    TScriptedPrompt Prompt;
};

// A stored port beyond the four items selects none of them, and OK with the boxes keeps it; the
// port changes only when an item is chosen.
TEST_F(ComportFormTest, APortBeyondTheItemsIsKeptUntilOneIsChosen)
{
    ComPort.SetComPort(TComPort(5));
    ComPort.SetUseComPort(No);
    // The pass without a choice must come first: it needs the stored 5 intact, and the second pass
    // overwrites it with 3.
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "an item chosen" : "the boxes only");
        // A new model and dialog are made in each pass over the same store. The form refers to the
        // model, so the model is declared first and outlives it.
        TComportModel model(ComPort, Settings);
        TFormComport form(model);
        form.show();
        TFormDriver f(form);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("COM Port Setting"));
        for (int i = 0; i < TComportModel::PortCount; ++i)
            EXPECT_FALSE(f.Find<QRadioButton>(QStringLiteral("rgComport%1").arg(i)).isChecked()) << i;
        // Items count from 0 and captions from 1: item 3 reads COM 4 and is stored as TComPort(3).
        EXPECT_EQ(f.Text(QStringLiteral("rgComport3")), QStringLiteral("COM 4"));
        // The port group follows the "use COM port" box: disabled while that is No, enabled by the
        // click below before a port can be picked.
        EXPECT_FALSE(f.Enabled(QStringLiteral("rgComport")));
        f.Click(QStringLiteral("cbUseComPort"));
        EXPECT_TRUE(f.Enabled(QStringLiteral("rgComport")));
        f.Click(QStringLiteral("cbUseNetwork"));
        if (choose)
            f.Click(QStringLiteral("rgComport3"));
        f.Click(QStringLiteral("BitBtnOk"));
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(ComPort.GetComPort(), TComPort(choose ? 3 : 5));
        EXPECT_EQ(ComPort.GetUseComPort(), Yes);
        EXPECT_EQ(ComPort.GetUseNetwork(), Yes);
        // The store outlives the dialog, and a click toggles a box. Left at Yes, the boxes would
        // start ticked in the second pass and the clicks would clear them.
        ComPort.SetUseComPort(No);
        ComPort.SetUseNetwork(No);
    }
}

// "Debug" is written at once: unticked, then Cancel, it stays cleared. Cancel leaves the rest.
TEST_F(ComportFormTest, DebugIsWrittenAtOnceAndCancelDoesNotUndoIt)
{
    Settings.SetDebug(true);
    ComPort.SetComPort(TComPort(1));
    TComportModel model(ComPort, Settings);
    TFormComport form(model);
    form.show();
    TFormDriver f(form);
    EXPECT_TRUE(f.Find<QCheckBox>(QStringLiteral("cbDebug")).isChecked());
    f.Click(QStringLiteral("cbDebug"));
    // This choice is still pending when Cancel is clicked, so the stored port must stay at 1,
    // unlike the debug flag.
    f.Click(QStringLiteral("rgComport2"));
    f.Click(QStringLiteral("BitBtnCancel"));
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(Settings.Debug());
    EXPECT_EQ(ComPort.GetComPort(), TComPort(1));
}

// The communication window over the link's log: lines as the link reports them, a passcode never,
// Exit only hides, the memo keeps as many lines as the log.
TEST(CommunicationFormTest, TheMemoFollowsTheLogAndExitOnlyHides)
{
    QTemporaryDir dir;
    // The port lister returns an empty list, so the test doesn't depend on the serial ports of the
    // machine it runs on.
    TComPortMap ports(dir.filePath(QStringLiteral("ports.ini")), [] { return QStringList(); });
    // The link gets only stub callbacks, as nothing is dialled here: the test raises the link's
    // events itself.
    TConvLinkEnvironment env;
    env.PostMessage = [](int) {};
    env.Settings = [] { return TConvLinkSettings{}; };
    env.ComPorts = &ports;
    env.StatusFileName = [](const QString &aName) { return aName; };
    TCommunication link(env);
    TScriptedPrompt prompt;
    TCommunicationModel model(link, prompt);
    TFormCommunication form(model);
    form.show();
    TFormDriver f(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Communication"));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    auto &memo = f.Find<QPlainTextEdit>(QStringLiteral("MemoComm"));
    EXPECT_TRUE(memo.isReadOnly());
    EXPECT_TRUE(memo.font().bold());
    // The calls below go straight through these events, so the test must stop here if they are not
    // bound.
    ASSERT_TRUE(link.OnPacket) << "showing the window binds the link's events";
    link.OnPacket(QByteArray("\x7E\x81", 2), true);
    link.OnInfo(QStringLiteral("Reading panel"));
    link.OnError(2, QStringLiteral("Transmission Failed"), false);
    // A frame makes two lines, a heading and its bytes. The last argument of OnError picks the
    // place: false puts the text in the log, true in a pop-up.
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Received:\n[7E][81]\nReading panel\nTransmission Failed"));
    link.OnError(5, QStringLiteral("Panel refused"), true);
    EXPECT_EQ(prompt.Informed, QStringList{QStringLiteral("Panel refused")});

    for (int i = 0; i < TCommunicationModel::MaxLines; ++i)
        link.OnInfo(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(memo.blockCount(), TCommunicationModel::MaxLines);
    EXPECT_EQ(memo.document()->firstBlock().text(), QStringLiteral("line 0"));

    f.Click(QStringLiteral("btnExit"));
    EXPECT_FALSE(form.isVisible());
    // The hidden window is still bound to the link, so the memo goes on filling and is up to date
    // when shown again.
    link.OnInfo(QStringLiteral("still logging"));
    EXPECT_EQ(memo.document()->lastBlock().text(), QStringLiteral("still logging"));
}

// The firmware window with a real client on loopback.
class TFTPFormTest : public ::testing::Test
{
protected:
    // The order matters: the folder, the image and the stored path exist before the model is made,
    // and the server's address, port and resend interval are set before the form is shown, after
    // which the server must be active.
    void SetUp() override
    {
        ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("fw")));
        // The closing slash is needed because file names are appended to Folder as they are.
        Folder = Dir.filePath(QStringLiteral("fw")) + QLatin1Char('/');
        Settings.SetFirmwarePath(Folder);
        QFile image(Folder + QStringLiteral("Image.bin"));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        // With TFTP's standard block of 512 bytes, 1500 bytes make two full blocks and one of 476;
        // a block shorter than full marks the end of the transfer.
        image.write(QByteArray(1500, 'x'));
        image.close();
        Model = std::make_unique<TTFTPServerModel>(Settings, Prompt, &Sound, nullptr,
                                                   Dir.filePath(QStringLiteral("data")));
        Model->Server().Settings().Address = QHostAddress::LocalHost;
        // Port 0 lets the system pick a free port, so runs can't clash over a fixed one. The
        // clients ask BoundPort for the number.
        Model->Server().Settings().Port = 0;
        Model->Server().Settings().ResendInterval = 200;
        Form = std::make_unique<TFormTFTPServer>(*Model);
        Form->show();
        ASSERT_TRUE(Model->Server().Active());
    }
    void TearDown() override
    {
        // The form was built on a reference to the model, so it must go first.
        Form.reset();
        Model.reset();
    }
    QString Status() { return TFormDriver(*Form).Text(QStringLiteral("pnlStatus")); }

    QTemporaryDir Dir;
    QString Folder;
    TRegIniObj Settings{KAV_QYX, Dir.filePath(QStringLiteral("Halvorn.conf"))};
    TScriptedPrompt Prompt;
    TRecordedSound Sound;
    std::unique_ptr<TTFTPServerModel> Model;
    std::unique_ptr<TFormTFTPServer> Form;
};

TEST_F(TFTPFormTest, ARequestWithFoldersGetsTheBareNameFromTheFolder)
{
    TFormDriver f(*Form);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("TFTP Firmware Transfer"));
    EXPECT_EQ(f.Text(QStringLiteral("edFilePath")), Folder);
    EXPECT_EQ(Status(), QStringLiteral("Listening..."));
    QStringList shown;
    // Assigning OnStatusText replaces any handler set before, so this one refreshes the form
    // itself; otherwise the status panel read by Status could lag behind the model.
    Model->OnStatusText = [&](const QString &aText) {
        shown << aText;
        Form->Refresh();
    };
    TTFTPTestClient client(Model->Server().BoundPort());
    // The image lies directly in Folder, which has no "fw" inside it, so this request succeeds
    // only if the server drops the folder part of the name.
    const TTFTPFetchResult result = client.Fetch("fw/Image.bin");
    ASSERT_TRUE(result.Completed);
    EXPECT_EQ(result.Content, QByteArray(1500, 'x'));
    // The status can change after the client has its data, so it is polled instead of read once.
    ASSERT_TRUE(TFTPWaitUntil([&] { return Status() == QStringLiteral("Transfer completed successfully"); }));
    // The status shows the name as the client sent it, folder included, while the error for a
    // missing file below shows the bare name.
    EXPECT_EQ(shown.first(), QStringLiteral("Transferring: fw/Image.bin"));
    EXPECT_EQ(Sound.Played, (QStringList{"DeviceConnect", "SystemAsterisk"}));
    EXPECT_TRUE(f.Enabled(QStringLiteral("edFilePath")));

    // A Windows path with a drive and backslashes is cut down to "Missing.bin" in the same way.
    const TTFTPFetchResult missing = client.Fetch("C:\\fw\\Missing.bin");
    EXPECT_FALSE(missing.Completed);
    ASSERT_TRUE(TFTPWaitUntil([&] {
        return Status() == QStringLiteral("The file \"Missing.bin\" cannot be found at the specified location.");
    })) << Status().toStdString();
}

// A firmware folder in a user's home shows whole in the field; any folder, a longer one too, shows
// whole on hover, typed or chosen.
TEST_F(TFTPFormTest, AFolderInTheHomeFitsTheFieldAndShowsWholeOnHover)
{
    auto &field = TFormDriver(*Form).Find<QLineEdit>(QStringLiteral("edFilePath"));
    const QString home = QStringLiteral("/home/technician/Firmware/QYX-TOLC 4.41/");
    field.setText(QString());
    // The path is typed key by key, so the model and the tooltip have to follow the field's own
    // edits, with no call to Refresh.
    QTest::keyClicks(&field, home);
    EXPECT_EQ(Model->FilePath(), home);
    EXPECT_EQ(field.toolTip(), home);
    QStyleOptionFrame option;
    option.initFrom(&field);
    // The style gives the space inside the frame for the current font and theme. The path must fit
    // in that width less 4 pixels, so widening the margins or narrowing the field can break this.
    const QRect room = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    EXPECT_LE(field.fontMetrics().horizontalAdvance(home), room.width() - 4);
    Model->SetFilePath(Folder + QString(120, QLatin1Char('f')) + QLatin1Char('/'));
    // The path was set on the model and not typed, so the field and its tooltip are brought up to
    // date by Refresh.
    Form->Refresh();
    EXPECT_EQ(field.toolTip(), Folder + QString(120, QLatin1Char('f')) + QLatin1Char('/'));
}

// Closing during a transfer asks; No keeps the window and the server, Yes closes and keeps the folder.
TEST_F(TFTPFormTest, ClosingDuringATransferAsksAndNoKeepsServing)
{
    TTFTPTestClient client(Model->Server().BoundPort());
    // Without the last acknowledgement the server can't finish the transfer, which keeps it in
    // progress while the closing prompt is tested.
    client.AckLastBlock = false;
    client.Start(TTFTPTestClient::ReadRequest("Image.bin"));
    ASSERT_TRUE(TFTPWaitUntil([&] { return Model->TransferInProgress(); }));
    TFormDriver f(*Form);
    EXPECT_FALSE(f.Enabled(QStringLiteral("edFilePath")));
    Prompt.Answers = {TPromptAnswer::paNo};
    Form->close();
    // One question was asked, and the answer No cancelled the close before anything was stopped.
    EXPECT_EQ(Prompt.Asked,
              QStringList{QStringLiteral("A file transfer is in progress.  Are you sure that you want to exit?")});
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(Model->Server().Active());

    // The transfer is still under way, so the second close needs an answer of its own.
    Prompt.Answers = {TPromptAnswer::paYes};
    Form->close();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(Model->Server().Active());
    EXPECT_EQ(Settings.FirmwarePath(), Folder);
}

} // namespace
