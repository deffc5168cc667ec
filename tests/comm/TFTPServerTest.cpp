// The firmware TFTP server over loopback, driven by a client of our own (and Debian's tftp when it
// is installed).
#include "ManualClock.h"
#include "TFTPLoopbackFixture.h"
#include "support/WaitFor.h"
#include "comm/TFTPMessages.h"

#include <QDir>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QUdpSocket>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>

namespace {

using TFTPServerLoopback = TFTPLoopback;

// Blocks holds the block numbers in the order the client received them, repeats included, so a
// count above 1 means that the server sent the block again.
int CountOf(const std::vector<std::uint16_t> &blocks, std::uint16_t block)
{
    return int(std::count(blocks.begin(), blocks.end(), block));
}

TEST_F(TFTPServerLoopback, ARequestWithFoldersGetsTheFolderFileByteForByte)
{
    Open();
    const QByteArray image = WriteImage("Image.bin", 4000);
    TTFTPTestClient client(fPort);
    const TTFTPFetchResult r = client.Fetch("fw/Image.bin");
    ASSERT_TRUE(r.Completed) << r.ErrorMessage.toStdString();
    EXPECT_EQ(r.Content, image);
    EXPECT_NE(r.ServerPort, fPort) << "each transfer comes from a port of its own";

    // The client is done as soon as it has the last block, while the server still has to read the
    // final ACK. The outcome is therefore waited for, and the checks below rely on it.
    ASSERT_TRUE(WaitForStatus(TFTPMsg::TransferCompleted));
    EXPECT_FALSE(fModel->TransferInProgress());
    EXPECT_TRUE(fModel->FolderControlsEnabled());
    EXPECT_EQ(fSound.Played, QStringList({"DeviceConnect", "SystemAsterisk"}));
    EXPECT_EQ(fModel->Server().TransferCount(), 0);
}

// The panels are reached directly: the server's sockets ask for no proxy, whatever the environment
// or the desktop names.
TEST_F(TFTPServerLoopback, ItsSocketsAskForNoProxy)
{
    Open();
    // The sockets are found as children of the server object. No transfer is running yet, so this
    // covers those that exist once the server listens.
    const QList<QUdpSocket *> sockets = fModel->Server().findChildren<QUdpSocket *>();
    ASSERT_FALSE(sockets.isEmpty());
    for (const QUdpSocket *socket : sockets)
        EXPECT_EQ(socket->proxy().type(), QNetworkProxy::NoProxy);
}

TEST_F(TFTPServerLoopback, SizesGiveTheirBlockCountsWithAShortLastBlock)
{
    Open();
    // A block shorter than 512 bytes ends the transfer, so an exact multiple needs an empty block
    // after the full ones: 1024 bytes give 512, 512 and 0. An empty file is one empty block.
    const struct
    {
        qsizetype size;
        std::size_t blocks;
    } cases[] = {{0, 1}, {511, 1}, {512, 2}, {1000, 2}, {1024, 3}};
    for (const auto &c : cases) {
        // The same name is written again with new bytes, so the rounds also show that the file's
        // present content is sent.
        const QByteArray image = WriteImage("Image.bin", c.size);
        TTFTPTestClient client(fPort);
        const TTFTPFetchResult r = client.Fetch("Image.bin");
        ASSERT_TRUE(r.Completed) << c.size;
        EXPECT_EQ(r.Content, image) << c.size;
        EXPECT_EQ(r.Blocks.size(), c.blocks) << c.size;
        // One address may have one transfer at a time. Without this wait the next round's request
        // could arrive while the old transfer is still open and be told that the server is busy.
        ASSERT_TRUE(WaitForStatus(TFTPMsg::TransferCompleted)) << c.size;
    }
}

TEST_F(TFTPServerLoopback, ADriveAndBackslashesAreCutToTheBareName)
{
    Open();
    const QByteArray image = WriteImage("Image.bin", 700);
    TTFTPTestClient client(fPort);
    const TTFTPFetchResult r = client.Fetch("C:\\fw\\Image.bin");
    ASSERT_TRUE(r.Completed);
    EXPECT_EQ(r.Content, image);
    // value(0) gives an empty string if no sound was played, so the test fails there instead of
    // reading past the end of the list.
    EXPECT_EQ(fSound.Played.value(0), "DeviceConnect");
}

TEST_F(TFTPServerLoopback, NetasciiConvertsLineEnds)
{
    Open();
    QFile f(fFolder + "notes.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The LF grows to CR LF and the final lone CR to CR NUL, so 14 bytes on disk arrive as 16. The
    // mode is requested in capitals, which also shows that its letter case does not matter.
    f.write("line 1\nline 2\r");
    f.close();
    TTFTPTestClient client(fPort);
    const TTFTPFetchResult r = client.Fetch("notes.txt", "NETASCII");
    ASSERT_TRUE(r.Completed);
    EXPECT_EQ(r.Content, TFTPRaw("line 1\r\nline 2\r\0"));
}

TEST_F(TFTPServerLoopback, RefusalsAnswerWithTheirErrorAndShowTheirState)
{
    Open();
    WriteImage("Image.bin", 10);
    // This file lies one level above the served folder. The table tries to reach it through "../"
    // and through a link inside the folder, and both count as missing.
    QFile outside(fDir.filePath("Secret.bin"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("secret");
    outside.close();
    ASSERT_TRUE(QFile::link(fDir.filePath("Secret.bin"), fFolder + "Linked.bin"));
    QFile tooLarge(fFolder + "Huge.bin");
    ASSERT_TRUE(tooLarge.open(QIODevice::WriteOnly) && tooLarge.resize(TFTP::MaxContentSize + 1)); // sparse
    tooLarge.close();

    // The peer and the window are told different things. For "../Secret.bin" the peer gets the
    // plain "File not found", while the window names the bare "Secret.bin" that was looked for;
    // for the file that is too large the peer gets the reason and the window a general error.
    const struct
    {
        const char *request;
        int code;
        const char *peerMessage;
        QString status;
        const char *sound;
    } cases[] = {
        {"fw/Missing.bin", 1, "File not found",
         "The file \"Missing.bin\" cannot be found at the specified location.", "SystemExclamation"},
        {"../Secret.bin", 1, "File not found",
         "The file \"Secret.bin\" cannot be found at the specified location.", "SystemExclamation"},
        {"Linked.bin", 1, "File not found", "The file \"Linked.bin\" cannot be found at the specified location.",
         "SystemExclamation"},
        {"fw/", 1, "File not found", "The file \"\" cannot be found at the specified location.",
         "SystemExclamation"},
        {"Huge.bin", 0, "File too large", "Unexpected error!", "SystemHand"},
    };
    for (const auto &c : cases) {
        fSound.Played.clear();
        TTFTPTestClient client(fPort);
        const TTFTPFetchResult r = client.Fetch(c.request);
        EXPECT_FALSE(r.Completed) << c.request;
        EXPECT_EQ(r.ErrorCode, c.code) << c.request;
        EXPECT_EQ(r.ErrorMessage, c.peerMessage) << c.request;
        EXPECT_TRUE(r.Blocks.empty()) << c.request;
        // Nothing is waited for here: the window has to show the refusal by the time the client
        // holds its answer.
        EXPECT_EQ(fModel->StatusText(), c.status) << c.request;
        EXPECT_EQ(fSound.Played, QStringList({"DeviceConnect", c.sound})) << c.request;
        EXPECT_FALSE(fModel->TransferInProgress()) << c.request;
        EXPECT_TRUE(fModel->FolderControlsEnabled()) << c.request;
        // A refusal is an outcome like a finished transfer, so the refresh timer runs and will
        // bring "Listening..." back.
        EXPECT_TRUE(fTimer->IsActive()) << c.request;
    }
}

TEST_F(TFTPServerLoopback, AWriteRequestIsRefusedAndCreatesNothing)
{
    Open();
    TTFTPTestClient client(fPort);
    // The third argument is the opcode: 2 makes this a write request in the layout of a read
    // request.
    const TTFTPFetchResult r = client.Exchange(TTFTPTestClient::ReadRequest("New.bin", "octet", 2));
    EXPECT_EQ(r.ErrorCode, 2);
    EXPECT_EQ(r.ErrorMessage, "Access violation");
    EXPECT_FALSE(QFile::exists(fFolder + "New.bin"));
    // The whole folder is listed, so a file created under some other name would be noticed as
    // well.
    EXPECT_EQ(QDir(fFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(fModel->StatusText(), "Listening...") << "write requests are not the window's business";
    EXPECT_TRUE(fSound.Played.isEmpty());
}

TEST_F(TFTPServerLoopback, BadDatagramsGetErrorFourAndChangeNothing)
{
    Open();
    // "\11" is octal, so the unknown opcode is 9. The DATA and ACK packets are well formed but
    // belong to a transfer's own port, and the mail request parses but names a mode that is not
    // served; these get ERROR 4 as well.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"three bytes", TFTPRaw("\0\1a")},
        {"517 bytes", TFTPRaw("\0\3\0\1") + QByteArray(513, 'x')},
        {"unknown opcode", TFTPRaw("\0\11\0\1")},
        {"request without terminators", TFTPRaw("\0\1Image.bin")},
        {"request without the mode's terminator", TFTPRaw("\0\1Image.bin\0octet")},
        {"DATA to the server port", TFTPRaw("\0\3\0\1abc")},
        {"ACK to the server port", TFTPRaw("\0\4\0\1")},
        {"mode mail", TTFTPTestClient::ReadRequest("Image.bin", "mail")},
    };
    for (const auto &c : cases) {
        TTFTPTestClient client(fPort);
        const TTFTPFetchResult r = client.Exchange(c.bytes);
        EXPECT_EQ(r.ErrorCode, 4) << c.what;
        EXPECT_EQ(fModel->StatusText(), "Listening...") << c.what;
    }
    // An ERROR is never answered: the next reply is that to the write request sent after it.
    TTFTPTestClient client(fPort);
    // This goes out through the socket directly, because Exchange() would wait for a reply that
    // must not come. Had the server answered, that reply would be first in the queue and
    // Exchange() would return it in place of the ERROR 2.
    client.Socket().writeDatagram(TFTPRaw("\0\5\0\0x\0"), QHostAddress::LocalHost, fPort);
    const TTFTPFetchResult r = client.Exchange(TTFTPTestClient::ReadRequest("x", "octet", 2));
    EXPECT_EQ(r.ErrorCode, 2);
    EXPECT_FALSE(client.Socket().hasPendingDatagrams());
    EXPECT_TRUE(fSound.Played.isEmpty());
}

TEST_F(TFTPServerLoopback, AWithheldAckGetsTheBlockResent)
{
    // The short resend interval keeps the wait for the repeated block to about 50 ms.
    Open(50);
    // 1500 bytes make blocks of 512, 512 and 476, so the withheld ACK 2 falls in the middle of the
    // transfer and block 3 can follow only after the resend.
    const QByteArray image = WriteImage("Image.bin", 1500);
    TTFTPTestClient client(fPort);
    client.WithholdAckOnce = {2};
    const TTFTPFetchResult r = client.Fetch("Image.bin");
    ASSERT_TRUE(r.Completed);
    EXPECT_EQ(r.Content, image);
    EXPECT_EQ(CountOf(r.Blocks, 2), 2) << "block 2 sent again once its ACK did not come";
    EXPECT_EQ(CountOf(r.Blocks, 3), 1);
    EXPECT_TRUE(WaitForStatus(TFTPMsg::TransferCompleted));
}

TEST_F(TFTPServerLoopback, ALastBlockNeverAcknowledgedIsResentFiveTimesThenTheTransferFails)
{
    Open(20);
    WriteImage("Image.bin", 600);
    TTFTPTestClient client(fPort);
    // The client has the whole file and reports Completed, while the server cannot know that block
    // 2 arrived. The two sides therefore end with different outcomes.
    client.AckLastBlock = false;
    ASSERT_TRUE(client.Fetch("Image.bin").Completed);
    // The event loop runs during this wait, so the client goes on recording resent blocks. The
    // time-outs come to about 6 * 20 = 120 ms.
    ASSERT_TRUE(WaitForStatus(TFTPMsg::TransferFailed));
    // 600 bytes make two blocks, and the second is sent once and then repeated MaxResends times,
    // which is 5 by default.
    EXPECT_EQ(CountOf(client.Result().Blocks, 2), 1 + 5);
    EXPECT_EQ(fSound.Played.last(), "DeviceFail");
    EXPECT_FALSE(fModel->TransferInProgress());
    EXPECT_EQ(fModel->Server().TransferCount(), 0);
}

// The resend timer runs on the clock the transfer is given: a block is sent again exactly when the
// interval has passed, five times, and the next time-out ends the transfer with ERROR 0.
TEST(TFTPTransferClock, AnUnacknowledgedBlockIsResentOnTheClockThenTheTransferFails)
{
    // The transfer gets its timers from this clock, so no real minute passes. The sockets are
    // real, which is why datagrams are still waited for through the event loop.
    TManualClock clock;
    constexpr int kMinute = 60000;
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress::LocalHost, 0));
    // 100 bytes fit in one block, so block 1 is also the last one and the peer has nothing else to
    // expect before the ERROR.
    TTFTPTransfer transfer({QHostAddress::LocalHost, peer.localPort()}, QByteArray(100, 'x'), kMinute, 5,
                           clock.Timers());
    // Empty until OnFinished is called, which keeps "not finished yet" apart from "finished and
    // failed".
    std::optional<bool> finished;
    transfer.OnFinished = [&](bool success) { finished = success; };
    QString error;
    ASSERT_TRUE(transfer.Start(QHostAddress::LocalHost, error)) << error.toStdString();
    // The first pass receives what Start() sent, and passes two to six receive the five resends.
    // The last Advance(1) of the sixth pass is the time-out that ends the transfer.
    for (int sent = 1; sent <= 6; ++sent) {
        SCOPED_TRACE(sent);
        ASSERT_TRUE(WaitFor([&] { return peer.hasPendingDatagrams(); }));
        TFTP::TPacket data;
        QString reason;
        ASSERT_TRUE(TFTP::ParsePacket(peer.receiveDatagram().data(), data, reason)) << reason.toStdString();
        EXPECT_EQ(data.Opcode, TFTP::TOpcode::opDATA);
        EXPECT_EQ(data.Block, 1);
        // One millisecond short of the interval nothing may be sent. The events are drained before
        // looking, so that a datagram sent too early would have arrived.
        clock.Advance(kMinute - 1);
        DrainEvents();
        EXPECT_FALSE(peer.hasPendingDatagrams());
        EXPECT_FALSE(finished.has_value());
        clock.Advance(1);
    }
    EXPECT_EQ(finished, std::optional<bool>(false));
    ASSERT_TRUE(WaitFor([&] { return peer.hasPendingDatagrams(); }));
    TFTP::TPacket last;
    QString reason;
    ASSERT_TRUE(TFTP::ParsePacket(peer.receiveDatagram().data(), last, reason));
    EXPECT_EQ(last.Opcode, TFTP::TOpcode::opERROR);
    // A timer still running here could fire for a transfer that has already reported its end.
    EXPECT_EQ(clock.ActiveTimers(), 0);
}

// If a repeated ACK made the server send a block again, each copy would bring further ACKs and the
// rest of the file would travel twice. The resend interval stays at 1000 ms, so that time-outs are
// unlikely to add repeats of their own.
TEST_F(TFTPServerLoopback, DuplicateAcksNeverCauseAResend)
{
    Open();
    const QByteArray image = WriteImage("Image.bin", 10 * 512 + 5);
    TTFTPTestClient client(fPort);
    client.DuplicateAcks = true;
    const TTFTPFetchResult r = client.Fetch("Image.bin");
    ASSERT_TRUE(r.Completed);
    EXPECT_EQ(r.Content, image);
    // 10 * 512 + 5 bytes make ten full blocks and one of 5 bytes, so the expected list is 1 to 11
    // in order.
    std::vector<std::uint16_t> once(11);
    std::iota(once.begin(), once.end(), std::uint16_t(1));
    EXPECT_EQ(r.Blocks, once) << "every block exactly once";
}

TEST_F(TFTPServerLoopback, APacketFromAnUnknownTransferIdGetsErrorFiveAndChangesNothing)
{
    Open(50);
    const QByteArray image = WriteImage("Image.bin", 1200);
    TTFTPTestClient client(fPort);
    // Its port differs from the client's, and it is the port that tells the server that a packet
    // does not belong to the transfer.
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress::LocalHost, 0));
    // The client's own ACK 1 is withheld, and a stranger acknowledges block 1 in its place: the
    // server must not move on, but send block 1 again to its peer.
    client.WithholdAckOnce = {1};
    // The size check limits this to the first arrival of block 1, so the resent block does not set
    // off a second ACK. The ACK goes to the transfer's own port, which the client learned from
    // that first block.
    client.OnData = [&](std::uint16_t block) {
        if (block == 1 && client.Result().Blocks.size() == 1)
            stranger.writeDatagram(TTFTPTestClient::Ack(1), QHostAddress::LocalHost, client.Result().ServerPort);
    };
    const TTFTPFetchResult r = client.Fetch("Image.bin");
    ASSERT_TRUE(r.Completed);
    EXPECT_EQ(r.Content, image);
    ASSERT_GE(r.Blocks.size(), 2u);
    // Had the stranger's ACK counted, the second packet received would have been block 2.
    EXPECT_EQ(r.Blocks[1], 1) << "the stranger's ACK did not count";
    ASSERT_TRUE(TFTPWaitUntil([&] { return stranger.hasPendingDatagrams(); }));
    const QByteArray reply = stranger.receiveDatagram().data();
    // The first four bytes are the opcode 5 and the error code 5. The text after them is left
    // open.
    EXPECT_EQ(reply.left(4), TFTPRaw("\0\5\0\5"));
}

TEST_F(TFTPServerLoopback, SeveralTransfersRunAtOnce)
{
    Open(50);
    const QByteArray a = WriteImage("A.bin", 20000);
    const QByteArray b = WriteImage("B.bin", 30000);
    // Two peer addresses: one address has one transfer at a time.
    TTFTPTestClient clientA(fPort), clientB(fPort, QHostAddress::LocalHost, QHostAddress("127.0.0.2"));
    // Both hold back their first ACK, so both transfers are open at the same moment.
    clientA.WithholdAckOnce = clientB.WithholdAckOnce = {1};
    // Start() sends the request and returns, and Wait() below runs the exchange to its end.
    // Calling Fetch() twice would run the transfers one after the other.
    clientA.Start(TTFTPTestClient::ReadRequest("A.bin"));
    clientB.Start(TTFTPTestClient::ReadRequest("B.bin"));
    ASSERT_TRUE(
        TFTPWaitUntil([&] { return !clientA.Result().Blocks.empty() && !clientB.Result().Blocks.empty(); }));
    EXPECT_EQ(fModel->Server().TransferCount(), 2);
    const TTFTPFetchResult ra = clientA.Wait(), rb = clientB.Wait();
    ASSERT_TRUE(ra.Completed && rb.Completed);
    EXPECT_EQ(ra.Content, a);
    EXPECT_EQ(rb.Content, b);
    // The server tells the transfers apart by a port for each, so the two must not share one.
    EXPECT_NE(ra.ServerPort, rb.ServerPort);
    EXPECT_TRUE(TFTPWaitUntil([&] { return fModel->Server().TransferCount() == 0; }));
}

// At most four transfers at once, and one per peer address: any other request is told the server is
// busy (ERROR 0) before its file is looked at, and is served once a transfer has ended.
TEST_F(TFTPServerLoopback, FourTransfersAtMostAndOnePerAddressOthersAreToldTheServerIsBusy)
{
    Open();
    const QByteArray image = WriteImage("Image.bin", 3000);
    std::vector<std::unique_ptr<TTFTPTestClient>> running;
    for (int a = 2; a <= 5; ++a) {
        running.push_back(std::make_unique<TTFTPTestClient>(fPort, QHostAddress::LocalHost,
                                                            QHostAddress(QStringLiteral("127.0.0.%1").arg(a))));
        running.back()->WithholdAckOnce = {1}; // holds the transfer open for a resend interval
        running.back()->Start(TTFTPTestClient::ReadRequest("Image.bin"));
    }
    // A first block received means that the transfer exists on the server, so the count that
    // follows does not depend on how fast the requests were read.
    ASSERT_TRUE(TFTPWaitUntil([&] {
        return std::all_of(running.begin(), running.end(),
                           [](const auto &c) { return !c->Result().Blocks.empty(); });
    }));
    EXPECT_EQ(fModel->Server().TransferCount(), 4);
    // Kept for comparison after the refusals, since the running transfers have already played
    // their sounds.
    const QStringList soundsBefore = fSound.Played;

    const struct
    {
        const char *what;
        const char *address;
    } refused[] = {{"a second transfer to one address", "127.0.0.2"}, {"a fifth transfer", "127.0.0.6"}};
    for (const auto &c : refused) {
        TTFTPTestClient client(fPort, QHostAddress::LocalHost, QHostAddress(QString::fromLatin1(c.address)));
        const TTFTPFetchResult r = client.Fetch("Image.bin");
        EXPECT_EQ(r.ErrorCode, 0) << c.what;
        EXPECT_EQ(r.ErrorMessage, "Server busy, try again later") << c.what;
        EXPECT_TRUE(r.Blocks.empty()) << c.what;
    }
    EXPECT_EQ(fSound.Played, soundsBefore) << "a refused request shows nothing in the window";

    // The withheld ACKs are given when block 1 is resent, so the four transfers go on from there.
    // Their content shows that the refusals did not disturb them.
    for (auto &client : running) {
        const TTFTPFetchResult r = client->Wait();
        EXPECT_TRUE(r.Completed);
        EXPECT_EQ(r.Content, image);
    }
    ASSERT_TRUE(TFTPWaitUntil([&] { return fModel->Server().TransferCount() == 0; }));
    TTFTPTestClient later(fPort, QHostAddress::LocalHost, QHostAddress("127.0.0.6"));
    EXPECT_EQ(later.Fetch("Image.bin").Content, image);
}

// The descriptors open in this process (/proc/self/fd).
int OpenDescriptors()
{
    // The entries are links, and those of sockets point to no real path; QDir::System is what
    // makes QDir list them. A descriptor opened for the listing itself would count alike in both
    // figures and leaves their difference unchanged.
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

// A burst of a thousand read requests from 32 peers on 8 addresses, none acknowledged: the server
// runs four transfers at most, tells the others it is busy, and once the transfers have timed out
// holds as many descriptors as before the burst.
TEST_F(TFTPServerLoopback, ABurstOfRequestsLeavesTheDescriptorsAtTheirIdleFigure)
{
    // With 100 ms an unacknowledged transfer ends after six time-outs, about 600 ms, so places
    // become free again soon after the burst.
    Open(100);
    const QByteArray image = WriteImage("Image.bin", 1024);
    std::vector<std::unique_ptr<QUdpSocket>> peers;
    // Eight addresses with four sockets each give 32 peers. They are opened before the idle count,
    // so that they do not show up as growth later.
    for (int a = 2; a < 10; ++a)
        for (int p = 0; p < 4; ++p) {
            peers.push_back(std::make_unique<QUdpSocket>());
            ASSERT_TRUE(peers.back()->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(a)), 0));
        }
    // One whole transfer first, so that what is opened once for good is open before the idle count.
    TTFTPTestClient probe(fPort);
    ASSERT_EQ(probe.Fetch("Image.bin").Content, image);
    const auto idleAgain = [&] {
        return TFTPWaitUntil([&] {
            // Objects released with deleteLater() are destroyed here, before the transfers are
            // counted. Their sockets would otherwise still be open when the descriptors are
            // compared.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return fModel->Server().TransferCount() == 0;
        });
    };
    ASSERT_TRUE(idleAgain());
    const int idle = OpenDescriptors();

    const QByteArray request = TTFTPTestClient::ReadRequest("Image.bin");
    // peak starts at the idle figure and most at 0; both only rise, so they keep the highest value
    // seen by any call of observe().
    int most = 0, peak = idle;
    const auto observe = [&] {
        most = std::max(most, fModel->Server().TransferCount());
        peak = std::max(peak, OpenDescriptors());
    };
    for (int i = 0; i < 1000; ++i) {
        // The peers take turns, so neighbouring requests come from different sockets and the
        // addresses change after every fourth request.
        peers[std::size_t(i) % peers.size()]->writeDatagram(request, QHostAddress::LocalHost, fPort);
        if (i % 20 == 0) {
            // The server runs in this thread and reads nothing until events are processed. Doing
            // so every 20 requests keeps unread datagrams from piling up in its receive buffer,
            // where they could be dropped.
            QCoreApplication::processEvents();
            observe();
        }
    }
    // The probe's request is read after every request of the burst: once it is answered (served, or
    // told the server is busy), so were they.
    probe.Start(request);
    ASSERT_TRUE(TFTPWaitUntil([&] {
        // Observing inside the condition takes samples during the wait too, when requests left
        // over from the burst are still being read.
        observe();
        return probe.Finished();
    }));
    // Exactly 4, so the burst did reach the limit and did not pass it.
    EXPECT_EQ(most, 4);
    EXPECT_LE(peak, idle + 4) << "one socket a running transfer";
    // No peer acknowledges anything, so the remaining transfers have to run through their resends
    // before the count falls to 0.
    ASSERT_TRUE(idleAgain());
    EXPECT_EQ(OpenDescriptors(), idle);

    int busy = 0;
    for (const auto &peer : peers)
        while (peer->hasPendingDatagrams()) {
            const QByteArray reply = peer->receiveDatagram().data();
            // A peer's queue may hold DATA blocks and time-out errors as well, so the start of the
            // message picks out the busy replies. Their number is not fixed, as UDP may drop
            // datagrams from a full queue.
            busy += reply.startsWith(TFTPRaw("\0\5\0\0Server busy"));
        }
    EXPECT_GT(busy, 0);
}

TEST_F(TFTPServerLoopback, ClosingDuringATransferEndsItAndStoresTheFolder)
{
    Open();
    WriteImage("Image.bin", 100000);
    TTFTPTestClient client(fPort);
    // The held ACK stops the transfer at block 3 of 196, so it is surely still open when the
    // window is asked to close.
    client.WithholdAckOnce = {3};
    client.Start(TTFTPTestClient::ReadRequest("Image.bin"));
    ASSERT_TRUE(TFTPWaitUntil([&] { return client.Result().Blocks.size() >= 3; }));
    EXPECT_TRUE(fModel->TransferInProgress());
    fPrompt.Answers = {TPromptAnswer::paNo};
    EXPECT_FALSE(fModel->FormCloseQuery());
    EXPECT_EQ(fPrompt.Asked,
              QStringList({"A file transfer is in progress.  Are you sure that you want to exit?"}));
    EXPECT_TRUE(fModel->Server().Active()) << "No keeps the server running";
    fModel->SetFilePath(fDir.filePath("other/"));
    // Closing stops the server and stores the folder set just before. TearDown() calls FormClose()
    // again on the same model, so a second call has to be harmless.
    fModel->FormClose();
    EXPECT_FALSE(fModel->Server().Active());
    // The client has received three blocks and no last one, so what ends its wait is the ERROR
    // sent when the server closed.
    const TTFTPFetchResult r = client.Wait();
    EXPECT_EQ(r.ErrorCode, 0) << "the peer is told";
    EXPECT_EQ(fSettings->FirmwarePath(), fDir.filePath("other/"));
}

TEST_F(TFTPServerLoopback, APortInUseShowsStateThreeAndTellsWhy)
{
    QUdpSocket holder;
    // DontShareAddress keeps the port to this socket, so the server's own bind to it has to fail.
    ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
    auto timer = std::make_unique<TFakeRefreshTimer>();
    TFakeRefreshTimer *t = timer.get();
    // The model is built here because the fixture's Open() asserts that the server is active and
    // asks for port 0, which would find a free one. The timer now belongs to the model, and t may
    // be used as long as the model lives.
    TTFTPServerModel model(*fSettings, fPrompt, &fSound, std::move(timer), fDir.filePath("data"));
    model.Server().Settings().Address = QHostAddress::LocalHost;
    model.Server().Settings().Port = holder.localPort();
    model.FormCreate();
    EXPECT_FALSE(model.Server().Active());
    EXPECT_EQ(model.StatusText(), "Unexpected error!");
    EXPECT_EQ(fSound.Played, QStringList({"SystemHand"}));
    ASSERT_EQ(fPrompt.Errors.size(), 1);
    // Only the beginning is compared, since the rest is the reason for the failure and its wording
    // is not fixed here.
    EXPECT_TRUE(fPrompt.Errors[0].startsWith(QString("Cannot listen on UDP port %1: ").arg(holder.localPort())))
        << fPrompt.Errors[0].toStdString();
    EXPECT_FALSE(t->IsActive()) << "no refresh may claim \"Listening...\" while nothing listens";
    // The stored folder is shown even though listening failed.
    EXPECT_EQ(model.FilePath(), fFolder);
}

TEST(TFTPServerAlone, ContentGrownPastTheBlockLimitByNetasciiIsRefusedAndEndsAsFailed)
{
    // The server runs without the window's model; the handlers below take the model's place and
    // record what the server reports.
    TTFTPServer server;
    server.Settings().Address = QHostAddress::LocalHost;
    server.Settings().Port = 0;
    // Every LF becomes CR LF: half the limit and one byte more outgrows it.
    server.OnReadFile = [](QString &, const TTFTPPeer &, bool &grant, QByteArray &content, TTFTPRefusal &) {
        // The limit is 33553919, so half of it plus one is 16776960 line feeds. That passes as it
        // stands, but doubled it is 33553920, one byte too many, so the size has to be checked
        // after the conversion.
        grant = true;
        content = QByteArray(TFTP::MaxContentSize / 2 + 1, '\n');
    };
    QList<bool> outcomes;
    server.OnTransferComplete = [&](bool success, const TTFTPPeer &) { outcomes << success; };
    QString error;
    ASSERT_TRUE(server.Activate(error)) << error.toStdString();
    TTFTPTestClient client(server.BoundPort());
    // 32 MiB of converted content is made before the refusal: on a loaded machine (or under the
    // sanitizers) that takes longer than a block's usual wait.
    const TTFTPFetchResult r = client.Fetch("Image.bin", "netascii", 60000);
    EXPECT_FALSE(r.TimedOut);
    EXPECT_EQ(r.ErrorCode, 0);
    EXPECT_EQ(r.ErrorMessage, "File too large");
    EXPECT_TRUE(r.Blocks.empty()) << "block numbers never wrap";
    // The request had been granted, so the refusal must still be reported once as a failed
    // transfer; otherwise the window would go on showing a transfer in progress.
    EXPECT_EQ(outcomes, QList<bool>({false}));
    EXPECT_EQ(server.TransferCount(), 0);
}

TEST_F(TFTPServerLoopback, DebianTftpClientFetchesTheImage)
{
    const QString tftp = QStandardPaths::findExecutable("tftp");
    // The test is skipped and not failed on a machine without the client, since the other tests do
    // not depend on it.
    if (tftp.isEmpty())
        GTEST_SKIP() << "Debian's tftp client (package tftp-hpa) is not installed";
    Open();
    const QByteArray image = WriteImage("Image.bin", 3000);
    const QString out = fDir.filePath("fetched.bin");
    QProcess process;
    process.setProgram(tftp);
    // Binary is this client's name for octet mode. The -c option takes everything after it as the
    // command, so it has to come last.
    process.setArguments({"-m", "binary", "127.0.0.1", QString::number(fPort), "-c", "get", "fw/Image.bin", out});
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    // The server lives in this thread, so it can answer only while the event loop runs.
    // QProcess::waitForFinished() would block it, and the client would wait in vain for its data.
    ASSERT_TRUE(TFTPWaitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
    QFile fetched(out);
    ASSERT_TRUE(fetched.open(QIODevice::ReadOnly));
    EXPECT_EQ(fetched.readAll(), image);
    // The process may have ended before the server read the last ACK, so the outcome is waited for
    // here too.
    EXPECT_TRUE(WaitForStatus(TFTPMsg::TransferCompleted));
}

} // namespace
