// Relation membership sets: which correlation a set holds, how sets combine, and sets that are not
// what they should be (non-hex characters, longer than the bit field, numbers outside 1 … 199).
#include "KAVOwnerRecorder.h"

#include "property_model/PropertyRelation.h"

#include <gtest/gtest.h>

namespace {

// One row: the texts of the two sets, the question asked of them and the expected answer. IN2 has
// no column, so it keeps its initial "0" in each case.
struct MemberCase
{
    const char *in1;
    const char *out;
    int number;
    // Wider than the quint8 the method takes; the call below casts it, and the values in the
    // table, 255 included, fit.
    int memberType;
    bool expected;
};

TEST(KAVRelation, CorrelationMembershipByNumberAndType)
{
    // Correlation n is bit n - 1. The 49 zeros cover bits 0 to 195 and the 4 adds bit 2 of the top
    // digit: 196 + 2 = 198, so the set holds correlation 199.
    const QString bit198 = QStringLiteral("4") + QString(49, QLatin1Char('0')); // 50 digits, bit 198 set
    // A named array, because the table keeps only pointers into it; a temporary would be gone
    // before the loop reads them.
    const QByteArray bit198Latin1 = bit198.toLatin1();
    // Type 1 asks IN1, type 2 asks OUT and type 3 accepts either. Non-hex characters take up no
    // digit position: in "5 z" the 5 is still the lowest digit, so correlation 3 is a member.
    const MemberCase cases[] = {
        // "5" holds correlations 1 and 3.
        {"5", "0", 1, 1, true},
        {"5", "0", 3, 1, true},
        {"5", "0", 1, 3, true},
        {"5", "0", 3, 3, true},
        {"5", "0", 2, 1, false},
        {"5", "0", 2, 3, false},
        {"5", "0", 1, 2, false},
        {"0", "5", 1, 2, true},
        {"0", "5", 1, 1, false},
        {"0", "5", 3, 3, true},
        // The last correlation, from either set.
        {bit198Latin1.constData(), "0", 199, 3, true},
        {"0", bit198Latin1.constData(), 199, 3, true},
        {bit198Latin1.constData(), "0", 199, 1, true},
        {bit198Latin1.constData(), "0", 198, 3, false},
        // Member types other than 1 … 3, and numbers outside 1 … 199.
        {"5", "5", 1, 0, false},
        {"5", "5", 1, 4, false},
        {"5", "5", 1, 255, false},
        {"FFFF", "FFFF", 0, 3, false},
        {"FFFF", "FFFF", -1, 1, false},
        // A set longer than the field: bits beyond 199 are no members.
        {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "0", 200, 1, false},
        {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "0", 224, 3, false},
        {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "0", 199, 1, true},
        // Non-hex characters contribute no bits; lower-case digits count.
        {"x5", "0", 1, 1, true},
        {"5 z", "0", 3, 1, true},
        {"zz", "0", 1, 3, false},
        {"a", "0", 2, 1, true},
        {"a", "0", 1, 1, false},
        {"", "", 1, 3, false},
    };
    for (const MemberCase &c : cases) {
        // A new object for each row, so no set is carried over from the row before.
        TPropRelation r;
        r.SetCorrelation_IN1(QString::fromLatin1(c.in1));
        r.SetCorrelation_OUT(QString::fromLatin1(c.out));
        EXPECT_EQ(r.IsCorrelationMember(c.number, quint8(c.memberType)), c.expected)
            << "IN1 " << c.in1 << " OUT " << c.out << " number " << c.number << " type " << c.memberType;
    }
}

TEST(KAVRelation, NewObjectHasEmptySetsAndNoMembers)
{
    TPropRelation r;
    // An empty set reads as "0", not as an empty text.
    EXPECT_EQ(r.GetCorrelation_IN1(), "0");
    EXPECT_EQ(r.GetCorrelation_IN2(), "0");
    EXPECT_EQ(r.GetCorrelation_OUT(), "0");
    // Runs one past the valid numbers and types at both ends. ASSERT stops at the first wrong
    // member instead of reporting up to 1005 of them.
    for (int n = 0; n <= 200; ++n)
        for (quint8 type = 0; type <= 4; ++type)
            ASSERT_FALSE(r.IsCorrelationMember(n, type)) << n << "/" << int(type);
    EXPECT_EQ(r.PropNames(), QStringList({"User_Key", "User_Key_Type", "User_Key_Function"}));
}

TEST(KAVRelation, SetsCombine)
{
    TPropRelation r;
    r.SetCorrelation_IN1(QStringLiteral("1"));
    r.SetCorrelation_OUT(QStringLiteral("2"));
    r.SetCorrelation_IN2(QStringLiteral("4"));
    // The last argument decides whether IN2 joins in: 1 | 2 = 3 without it, 1 | 2 | 4 = 7 with it.
    // The three sets share no bit, so logAND gives "0".
    EXPECT_EQ(r.Correlation(logOR, kCorrelationBits, false), "3");
    EXPECT_EQ(r.Correlation(logOR, kCorrelationBits, true), "7");
    EXPECT_EQ(r.Correlation(logAND, kCorrelationBits, false), "0");
    EXPECT_EQ(r.Correlation(logAND, kCorrelationBits, true), "0");
    // Only the 4 of IN2 appears here; the bits of IN1 and OUT do not, whatever the flag.
    EXPECT_EQ(r.CorrelationDuplicate(logOR, kCorrelationBits, true), "4");
    EXPECT_EQ(r.CorrelationDuplicate(logOR, kCorrelationBits, false), "4");
    EXPECT_EQ(r.CorrelationDuplicate(logAND, kCorrelationBits, true), "0");

    r.SetCorrelation_IN1(QStringLiteral("0005"));
    // The result is written without leading zeros and, as "C0" below shows, in capitals.
    EXPECT_EQ(r.CorrelationIN(logOR), "5");
    r.SetCorrelation_IN2(QStringLiteral("00c0"));
    EXPECT_EQ(r.CorrelationIN2(logOR), "C0");

    // Bits beyond the field and non-hex characters never reach the result.
    r.SetCorrelation_IN1(QStringLiteral("F") + QString(60, QLatin1Char('0')) + QStringLiteral("1"));
    r.SetCorrelation_OUT(QStringLiteral("g2"));
    // The F stands above 61 digits, at bits 244 to 247, and is cut off by the field. What remains
    // is 1 from IN1 and 2 from "g2".
    EXPECT_EQ(r.Correlation(logOR, kCorrelationBits, false), "3");
    EXPECT_EQ(r.Correlation(logOR, 8, false), "3");
}

TEST(KAVRelation, UserKeyCorrelationKeepsLeadingZeros)
{
    TPropUserKey key;
    key.SetCorrelation_Groups(QStringLiteral("1"));
    key.SetCorrelation_Devices(QStringLiteral("2"));
    // 200 bits make 50 hex digits, so the result is padded to that width, unlike the relation's
    // Correlation, which answers "3".
    EXPECT_EQ(key.Correlation(logOR, kCorrelationBits), QString(49, QLatin1Char('0')) + QStringLiteral("3"));
    EXPECT_EQ(key.Correlation(logOR, 200), QString(49, QLatin1Char('0')) + QStringLiteral("3"));
    EXPECT_EQ(key.Correlation(logAND, 8), "00");
    // The width is rounded up to whole digits: 9 bits need three, 8 bits need two.
    EXPECT_EQ(key.Correlation(logOR, 9), "003");
}

TEST(KAVRelation, SetsAreReadThroughTheOwnerAndValuesTravelAsText)
{
    TPropRelation r;
    TKAVOwnerRecorder owner;
    owner.Bind(r);
    owner.doc[QStringLiteral("Correlation_IN1")] = QStringLiteral("4");
    owner.doc[QStringLiteral("Correlation_OUT")] = QStringLiteral("1");
    // The object's own sets are still "0", so the answers come from the owner: OUT "1" holds
    // correlation 1 and IN1 "4" holds correlation 3.
    EXPECT_TRUE(r.IsCorrelationMember(1, 3));
    EXPECT_TRUE(r.IsCorrelationMember(3, 1));
    EXPECT_EQ(r.Correlation(logOR, kCorrelationBits, false), "5");
    // Checked with contains, so neither the order nor the number of reads is fixed.
    EXPECT_TRUE(owner.log.contains("get Correlation_IN1"));
    EXPECT_TRUE(owner.log.contains("get Correlation_OUT"));

    owner.log.clear();
    // The lowest 64-bit value is written as a subtraction because its positive counterpart does
    // not fit the literal's type.
    r.SetPRE_ALARM_Correlation(-9223372036854775807LL - 1);
    r.SetZone(Q_INT64_C(0x8000000000000001));
    r.SetCorrelation_IN2(QStringLiteral("1F"));
    // As a signed number 0x8000000000000001 is one above the lowest value, hence the final 7. The
    // first key is spelled Pre_Alarm_Correlation, unlike its setter.
    EXPECT_EQ(owner.log, QStringList({"set Pre_Alarm_Correlation=-9223372036854775808",
                                      "set Zone=-9223372036854775807", "set Correlation_IN2=1F"}));

    // An owner text that does not fit the type is dropped; the field keeps its value.
    owner.doc[QStringLiteral("Zone")] = QStringLiteral("12abc");
    // The text is dropped whole; its leading 12 is not taken.
    EXPECT_EQ(r.GetZone(), Q_INT64_C(0x8000000000000001));
    owner.doc[QStringLiteral("User_Key_Type")] = QStringLiteral("Relays");
    EXPECT_EQ(r.GetUser_Key_Type(), NACs);
    owner.doc[QStringLiteral("User_Key_Type")] = QStringLiteral("zones");
    // Enumerator names from the owner match regardless of case: "zones" gives Zones.
    EXPECT_EQ(r.GetUser_Key_Type(), Zones);
}

} // namespace
