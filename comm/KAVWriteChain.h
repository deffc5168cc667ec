#pragma once
// The write to an addressable panel (TKAVWriteChain): once the configuration check has passed, the
// configured panel (the session's ExpectedPanel) goes to the connected panel one block per
// configuration-download request (command 131), each encoded by the panel object, which keeps its
// copy under "Downloaded". The panel acknowledges every block; the acknowledgement is the cue for
// the next request. Between the blocks the chain asks for the internal-point ranges and, per loop,
// the valid device list, to address the internal points and to delete the devices the panel holds
// but the configuration lacks.
//
// Order on the wire: panel block; the ranges (requests); every internal point of every non-empty
// category, address by address; per loop the valid device list (request), every configured device
// in the panel's order, a delete record for each device the panel lists that the configuration
// lacks; the off-premises block; the receiver blocks (accounts 1 to 8 from version 15, one before);
// the dialer block; user keys 1 and 2 (from version 14).
//
// Download request (kind, LoopNum, DeviceID):
//   0 panel block (0, 0)      1 dialer block (0, 0)     3 off-premises block (0, 0)
//   2 device record: a loop device or delete record (loop, address − 1), an internal point
//     (0, its address; the point at address 0 is the first point sent)
//   4 receiver block of IP account n (n, 0)             5 user-key block (0, 0)
//
// A half-done write never looks done: every failure (a block that cannot be encoded, a reply the
// chain cannot use, a panel object missing) stops the chain with the session marked failed
// (SessionError) through the session's error handler; only the last acknowledgement ends the
// operation through its normal end (EndOperation), which closes a session the write opened. The
// write's Ready event fires only after that end: the disconnect that a failure or a cancel brings
// about runs the same final step, which then fires nothing. Blocks already acknowledged stay
// written in the panel.
#include "comm/KAVChainHelpers.h"
#include "comm/uKAVSessionManager.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TKAVPanel;

// The block copies ("Downloaded"), the record catalogue of the device records and the program files
// ("InternatlPoints.XML", rebuilt from the ranges), as every chain takes them.
using TKAVWriteChainEnvironment = TKAVChainEnvironment;

class TKAVWriteChain
{
public:
    // Throws EQeltError when a required part of Env is missing. Registers no start step: the
    // configuration check owns the write's start step and calls Start once it has passed.
    TKAVWriteChain(TKAVSessionManager &Manager, TKAVWriteChainEnvironment Env);
    TKAVWriteChain(const TKAVWriteChain &) = delete;
    TKAVWriteChain &operator=(const TKAVWriteChain &) = delete;

    // The first step: the panel block encoded, the question about the connection address when it
    // differs from the panel's (asked without waiting), then the write's changes to the settings,
    // "Sending Panel Configuration" and the panel block.
    void Start();

private:
    // The continuations, in the order of the wire.
    void OnPanelBlockAcknowledged(const QByteArray &aReply);
    void OnInternalPointRange(const QByteArray &aReply);
    void OnInternalPointAcknowledged(const QByteArray &aReply);
    void OnValidDeviceList(const QByteArray &aReply);
    void OnDeviceAcknowledged(const QByteArray &aReply);
    void OnDeleteAcknowledged(const QByteArray &aReply);
    void OnOPBlockAcknowledged(const QByteArray &aReply);
    void OnReceiverAcknowledged(const QByteArray &aReply);
    void OnDACTBlockAcknowledged(const QByteArray &aReply);
    void OnUserKeyAcknowledged(const QByteArray &aReply);

    // Steps that several continuations share.
    void SendFirstInternalPoint();
    void RequestValidDeviceList(bool aInfoFirst);
    void SendLoopDevice(bool aFirst);
    void WalkDeletes();
    void NextLoop();
    void FinishDownload();

    // Builds block Kind and sends it (ConfigurationDownload); False when it could not be built (the
    // chain has then failed).
    bool SendConfigurationBlock(uint8_t Kind, uint8_t Index, int Value);
    // Builds block Kind into aBlock; False when it could not be built (the chain has then failed).
    bool EncodeBlock(uint8_t Kind, uint8_t Index, int Value, QByteArray &aBlock);
    // The write's changes to the settings (the connection address on Yes, the password), then the
    // panel block.
    void SendPanelBlock(const QByteArray &aBlock, bool aOverwriteConnectionAddress);
    // The block's bytes; raises EQeltError with the encoder's reason.
    QByteArray BuildBlock(TKAVPanel &aPanel, uint8_t Kind, uint8_t Index, int Value);
    // Stops the chain as a failed write: the reason as an information line, no continuation, and the
    // session's error handler (SessionError, "Communication Error", the disconnect).
    void Fail(const QString &aReason) { fHelpers.FailOperation(aReason); }
    void Info(const QString &aText) { fHelpers.Info(aText); }
    void Announce(const QString &aText) { fHelpers.Announce(aText); }
    // The next continuation. A reply handed to it acknowledges the block sent last, which the
    // session is told of (how far the write got).
    void Expect(void (TKAVWriteChain::*aStep)(const QByteArray &));
    // The name of block Kind (as SendConfigurationBlock takes it) in the closing line of a write.
    QString BlockName(uint8_t Kind, uint8_t Index, int Value) const;
    TKAVPanel *Expected() const;
    // The connected panel's database version (the actual panel's; 0 when it is no number).
    int PanelVersion() const;

    TKAVSessionManager &fManager;
    TKAVChainHelpers fHelpers;
    std::shared_ptr<int> fAlive = std::make_shared<int>(0); // the continuations' test that the chain lives
};
