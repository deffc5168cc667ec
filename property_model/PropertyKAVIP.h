#pragma once
// IP reporting of an addressable panel: its eight IP dialers (receivers) and eight IP reporting
// accounts. Each stands for one element of a numbered set and fires its own indexed pair, the
// index first and the object after it (OnSetIPDialer(IPDialerIndex, Sender, …)), never
// OnSetProperty/OnGetProperty; unassigned, nothing is fired or refreshed.
//
// Switch properties show and hide their dependants after the owner was told; they do so on a
// refresh from the owner too, so the visible set follows the document whenever a switch is read.
// Where two switches govern one property, the one that runs last decides.
//
// The two encryption keys are secrets (32 hex digits; all zeros means no key is set): the object
// holds them only as the owner hands them and puts them in no error text or trace.
#include "property_model/PropertyComponent.h"

class TPropKAVIPDialer : public TPropBase
{
    QELT_PROP_CLASS(TPropKAVIPDialer)
public:
    explicit TPropKAVIPDialer(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TReceiverType, Receiver_Type, Active);
    // rtVorndal hides the Sur-Gard settings and shows receiver and line number; rtSurGard the reverse.
    QELT_PUBLISHED_RW(TIPReceiverType, IP_Receiver);
    QELT_PUBLISHED(qint32, Receiver_Number, 0);
    QELT_PUBLISHED(qint32, Line_Number, 0);
    QELT_PUBLISHED(TProtocolType, Protocol, ptCID);
    // Yes shows DNIS_Num, No hides it.
    QELT_PUBLISHED_RW(TNoYes, DNIS);
    QELT_PUBLISHED(QString, DNIS_Num);
    QELT_PUBLISHED(qint32, Maximum_Attempts, 0);
    QELT_PUBLISHED(qint32, Hello_Time, 0);
    QELT_PUBLISHED(qint32, Time_Out, 0);
    // Yes shows the five test-message properties, No hides them.
    QELT_PUBLISHED_RW(TNoYes, Test_Mode);
    QELT_PUBLISHED(QString, Normal_Message);
    QELT_PUBLISHED(QString, Abnormal_Message);
    QELT_PUBLISHED(qint32, Transmission_Test_Frequency, 0);
    QELT_PUBLISHED(QString, Transmission_Test_Time);
    QELT_PUBLISHED(TNoYes, Mask_Out_Monitor_Events, No);
    QELT_PUBLISHED(QString, Byte_Pool);

    int IPDialerIndex = 0; // 1 … 8, set by the owner
    TSetIPDialerProperty OnSetIPDialer;
    TGetIPDialerProperty OnGetIPDialer;

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;

private:
    TIPReceiverType ReadIP_Receiver() const { return fIPReceiver; }
    void WriteIP_Receiver(TIPReceiverType aValue, TPropSetHook &aHook);
    TNoYes ReadDNIS() const { return fDNIS; }
    void WriteDNIS(TNoYes aValue, TPropSetHook &aHook);
    TNoYes ReadTest_Mode() const { return fTestMode; }
    void WriteTest_Mode(TNoYes aValue, TPropSetHook &aHook);

    TIPReceiverType fIPReceiver = rtSurGard;
    TNoYes fDNIS = No;
    TNoYes fTestMode = No;
};

class TPropKAVIPAccount : public TPropBase
{
    QELT_PROP_CLASS(TPropKAVIPAccount)
public:
    explicit TPropKAVIPAccount(QObject *aOwner = nullptr);

    QELT_PUBLISHED(qint32, Account_Index, 0);
    QELT_PUBLISHED(QString, Account_ID);
    QELT_PUBLISHED(TNoYes, Account_Restoration, No);
    QELT_PUBLISHED(TAccountNotification, Account_Reporting, Device);
    QELT_PUBLISHED(qint32, IP1, 0);
    QELT_PUBLISHED(qint32, IP2, 0);
    QELT_PUBLISHED(qint32, IP3, 0);
    QELT_PUBLISHED(qint32, IP4, 0);
    QELT_PUBLISHED(qint32, TCP_IP_Port, 0);
    QELT_PUBLISHED(qint32, Response_Time, 0);
    QELT_PUBLISHED(QString, Receiver_Account_Code);
    // Yes shows Encryption_Key, No hides it.
    QELT_PUBLISHED_RW(TNoYes, Secure_Communication);
    // Shown exactly when Secure_Communication is shown (whatever its value), after each store.
    QELT_PUBLISHED_RW(QString, Encryption_Key);
    // Yes shows the secondary receiver's settings (only address and port when the receiver make
    // offers no secure communication); No hides all nine.
    QELT_PUBLISHED_RW(TNoYes, SecReceiver);
    QELT_PUBLISHED(qint32, SecIP1, 0);
    QELT_PUBLISHED(qint32, SecIP2, 0);
    QELT_PUBLISHED(qint32, SecIP3, 0);
    QELT_PUBLISHED(qint32, SecIP4, 0);
    QELT_PUBLISHED(qint32, Sec_TCP_IP_Port, 0);
    QELT_PUBLISHED(qint32, Sec_Response_Time, 0);
    QELT_PUBLISHED(QString, Sec_Receiver_Account_Code);
    QELT_PUBLISHED_RW(TNoYes, Sec_Secure_Communication);
    QELT_PUBLISHED_RW(QString, Sec_Encryption_Key);

    int IPAccountIndex = 0; // 1 … 8, set by the owner (which writes it into Account_Index too)
    TSetIPAccountProperty OnSetIPAccount;
    TGetIPAccountProperty OnGetIPAccount;

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;

private:
    TNoYes ReadSecure_Communication() const { return fSecureCommunication; }
    void WriteSecure_Communication(TNoYes aValue, TPropSetHook &aHook);
    QString ReadEncryption_Key() const { return fEncryptionKey; }
    void WriteEncryption_Key(const QString &aValue, TPropSetHook &aHook);
    TNoYes ReadSecReceiver() const { return fSecReceiver; }
    void WriteSecReceiver(TNoYes aValue, TPropSetHook &aHook);
    TNoYes ReadSec_Secure_Communication() const { return fSecSecureCommunication; }
    void WriteSec_Secure_Communication(TNoYes aValue, TPropSetHook &aHook);
    QString ReadSec_Encryption_Key() const { return fSecEncryptionKey; }
    void WriteSec_Encryption_Key(const QString &aValue, TPropSetHook &aHook);

    TNoYes fSecureCommunication = No;
    QString fEncryptionKey;
    TNoYes fSecReceiver = No;
    TNoYes fSecSecureCommunication = No;
    QString fSecEncryptionKey;
};
