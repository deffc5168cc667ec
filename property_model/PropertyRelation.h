#pragma once
// Relation membership sets of the addressable panel's objects.
//
// An addressable panel relates its objects through three kinds of membership: software zones,
// correlation groups (199 per panel, each with input and output members) and user keys.
//  - A correlation set is hexadecimal text of a bit field: correlation n is bit n − 1, most
//    significant digit first, "0" for the empty set (199 bits unless a caller passes another length).
//  - A zone set, a user-key set and the other 64-bit relation values are signed 64-bit integers:
//    zone z is bit z − 1. Through the hooks they travel as decimal text, the sets as their hex text.
//
// TPropRelation carries one object's memberships; every addressable object that can take part in a
// relation descends from it. TPropUserKey carries the two sets one user key controls. The set
// operations read each set through its getter, so the owner refreshes it first. Text that is not
// hexadecimal contributes no bits, and bits beyond the length are never read or written.
#include "foundation/uT_BitA.h"
#include "property_model/PropertyComponent.h"

// Panels have 199 correlation groups.
inline constexpr int kCorrelationBits = 199;

class TPropRelation : public TPropBase
{
    QELT_PROP_CLASS(TPropRelation)
public:
    explicit TPropRelation(QObject *aOwner = nullptr);

    QELT_PUBLISHED(qint64, Zone, 0);
    QELT_PUBLISHED(qint64, SecZone, 0);
    QELT_PUBLISHED(QString, Correlation_IN1, QStringLiteral("0"));
    QELT_PUBLISHED(QString, Correlation_IN2, QStringLiteral("0"));
    QELT_PUBLISHED(QString, Correlation_OUT, QStringLiteral("0"));
    QELT_PUBLISHED(qint64, Trouble_Correlation, 0);
    QELT_PUBLISHED_KEY(qint64, PRE_ALARM_Correlation, "Pre_Alarm_Correlation", 0);
    QELT_PUBLISHED(qint64, User_Key, 0);
    QELT_PUBLISHED(TUserKeyType, User_Key_Type, NACs);
    QELT_PUBLISHED(qint64, User_Key_Function, 0);

    // Correlation_IN1 combined with Correlation_OUT (then with Correlation_IN2 when aIncludeIN2),
    // over aBitLength bits, without leading zeros.
    QString Correlation(TLogicOperation aLogicOperation, int aBitLength, bool aIncludeIN2);
    // Correlation_IN2 combined with the empty set (then once more with itself when aIncludeIN2):
    // Correlation_IN2 without leading zeros for logOR, "0" for logAND.
    QString CorrelationDuplicate(TLogicOperation aLogicOperation, int aBitLength, bool aIncludeIN2);
    // Correlation_IN1, respectively Correlation_IN2, combined with the empty set over 199 bits,
    // without leading zeros.
    QString CorrelationIN(TLogicOperation aLogicOperation);
    QString CorrelationIN2(TLogicOperation aLogicOperation);
    // Whether correlation aCorrelationNum (1 … 199) is in the set of aMemberType: 1 Correlation_IN1,
    // 2 Correlation_OUT, 3 either. False for any other number or member type.
    bool IsCorrelationMember(int aCorrelationNum, quint8 aMemberType);
};

class TPropUserKey : public TPropBase
{
    QELT_PROP_CLASS(TPropUserKey)
public:
    using TPropBase::TPropBase;

    QELT_PUBLISHED(TUserKeyFunction, User_Key_Function, ufNone);
    QELT_PUBLISHED(QString, Correlation_Groups);
    QELT_PUBLISHED(QString, Correlation_Devices);

    // The key's number (1 or 2), set by the panel model.
    quint8 UserKeyNumber = 0;

    // Correlation_Devices combined with Correlation_Groups, leading zeros kept: one digit for every
    // four bits of aBitLength, rounded up.
    QString Correlation(TLogicOperation aLogicOperation, int aBitLength);
};

// Whether bit aBit (0 is the lowest) is set in the hexadecimal text aHex, read as the bit fields do:
// characters that are not hex digits are skipped. False for a bit the text does not reach.
bool HexTextBit(QStringView aHex, int aBit);
