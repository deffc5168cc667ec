#pragma once
// TPropAccount: one reporting account of a conventional panel's dialer (a panel has two), and
// TPropPLMAccount, the same group of a PLM-series panel. The owner sets AccountNum (1 or 2) and
// binds the indexed pair OnSetAccount/OnGetAccount; OnSetProperty and OnGetProperty are never fired.
#include "property_model/PropertyComponent.h"

class TPropAccount : public TPropBase
{
    QELT_PROP_CLASS(TPropAccount)
public:
    explicit TPropAccount(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TEventFormat, Event_Format, rfCID);
    QELT_PUBLISHED(QString, Account_ID, QStringLiteral("FFFF"));
    QELT_PUBLISHED(QString, Primary_Phone);
    QELT_PUBLISHED(QString, Secondary_Phone);
    QELT_PUBLISHED(qint32, Retry_Count, 5);
    QELT_PUBLISHED(qint32, Retry_Time, 5);
    QELT_PUBLISHED(TNoYes, Send_Restoral, Yes);

    // The account's number (1 or 2), set by the owner right after construction.
    int AccountNum = 0;
    TSetAccountProperty OnSetAccount;
    TGetAccountProperty OnGetAccount;

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;
};

class TPropPLMAccount : public TPropAccount
{
    QELT_PROP_CLASS(TPropPLMAccount)
public:
    explicit TPropPLMAccount(QObject *aOwner = nullptr);
};
