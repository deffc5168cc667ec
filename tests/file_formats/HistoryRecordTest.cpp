// The panel's 8-byte history record decoded into the fields of an "EventHistory" element.
#include "file_formats/HistoryRecord.h"
#include "foundation/QeltError.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The record in a heap block of exactly its own size, so a read past its end is caught.
THistoryRecord Decode(std::vector<unsigned char> aBytes, THistoryCodeColumn aColumn = THistoryCodeColumn::KRO)
{
    // The view only points into aBytes, a by-value parameter that stays alive until decoding is
    // done.
    return DecodeHistoryRecord(QByteArrayView(aBytes.data(), qsizetype(aBytes.size())), aColumn);
}

// The year byte counts from 2001, so 23 gives 2024. In 0x8C the top bit is set, giving Activation,
// and the rest is event 12, whose name depends on the column. 0x31 splits into high nibble 3 for
// Success (Both) and low nibble 1 for Delivery (Account 1).
TEST(HistoryRecord, DecodesEveryField)
{
    const std::vector<unsigned char> bytes{12, 31, 23, 7, 5, 0x8C, 42, 0x31};
    const THistoryRecord kro = Decode(bytes);
    EXPECT_EQ(kro.Date, "12/31/2024");
    EXPECT_EQ(kro.Time, "07:05");
    EXPECT_EQ(kro.State, "Activation");
    EXPECT_EQ(kro.Code, "Drill");
    EXPECT_EQ(kro.ID, 42);
    EXPECT_EQ(kro.Success, "Both");
    EXPECT_EQ(kro.Delivery, "Account 1");
    EXPECT_EQ(Decode(bytes, THistoryCodeColumn::PLM).Code, "Alarm ON / Drill");
}

TEST(HistoryRecord, FieldCases)
{
    // Rows are filled by position, so a new field needs its value at the same place in each row.
    // Success stands before Delivery: 0x12 reads Account 1, then Account 2.
    const struct
    {
        std::vector<unsigned char> bytes;
        THistoryCodeColumn column;
        const char *date, *time, *state, *code, *success, *delivery;
    } cases[] = {
        // Accounts 0x00 and a nibble above 3 are "None"; 0x2F: Success account 2, Delivery none.
        {{1, 2, 0, 0, 0, 0x01, 0, 0x00},
         THistoryCodeColumn::KRO,
         "01/02/2001",
         "00:00",
         "Restoration",
         "Internal Comm Trouble",
         "None",
         "None"},
        {{1, 2, 0, 0, 0, 0x81, 0, 0x2F},
         THistoryCodeColumn::KRO,
         "01/02/2001",
         "00:00",
         "Activation",
         "Internal Comm Trouble",
         "Account 2",
         "None"},
        // Event numbers 0 and 31 (with and without the activation bit) have no name.
        {{1, 1, 1, 1, 1, 0x00, 0, 0x12},
         THistoryCodeColumn::KRO,
         "01/01/2002",
         "01:01",
         "Restoration",
         "",
         "Account 1",
         "Account 2"},
        {{1, 1, 1, 1, 1, 0x9F, 0, 0x33},
         THistoryCodeColumn::PLM,
         "01/01/2002",
         "01:01",
         "Activation",
         "",
         "Both",
         "Both"},
        // The last names of each column; numbers as they come, no calendar check.
        {{0, 0, 255, 99, 200, 0x1E, 0, 0},
         THistoryCodeColumn::KRO,
         "00/00/2256",
         "99:200",
         "Restoration",
         "NAC Disabled",
         "None",
         "None"},
        {{13, 32, 0, 24, 60, 0x9D, 0, 0},
         THistoryCodeColumn::PLM,
         "13/32/2001",
         "24:60",
         "Activation",
         "NAC Trouble",
         "None",
         "None"},
    };
    for (const auto &c : cases) {
        const THistoryRecord r = Decode(c.bytes, c.column);
        // The std::string in the middle is needed because two char pointers can't be added.
        SCOPED_TRACE(c.date + std::string(" ") + c.code);
        EXPECT_EQ(r.Date, c.date);
        EXPECT_EQ(r.Time, c.time);
        EXPECT_EQ(r.State, c.state);
        EXPECT_EQ(r.Code, c.code);
        EXPECT_EQ(r.Success, c.success);
        EXPECT_EQ(r.Delivery, c.delivery);
    }
}

TEST(HistoryRecord, ShortRecordIsRefusedAndLongerReadsOnlyEightBytes)
{
    for (std::size_t n : {0u, 1u, 7u}) {
        // Parentheses give n bytes of value 1; braces would be taken as a list of two elements.
        const std::vector<unsigned char> bytes(n, 1);
        EXPECT_THROW(Decode(bytes), EQeltError) << n << " bytes";
    }
    try {
        Decode({1, 2, 3});
        // Reached only when Decode did not throw. EXPECT_THROW can't look at the message, which
        // must give the length received, hence the try block.
        ADD_FAILURE() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_TRUE(e.Message().contains("3 bytes")) << e.Message().toStdString();
    }
    const THistoryRecord eight = Decode({12, 31, 23, 7, 5, 0x8C, 42, 0x31});
    // Delivery must come from the eighth byte. Taken from the last one, 0xFF would give None
    // instead of Account 1.
    const THistoryRecord longer = Decode({12, 31, 23, 7, 5, 0x8C, 42, 0x31, 0xFF, 0xFF});
    EXPECT_EQ(longer.Date, eight.Date);
    EXPECT_EQ(longer.Delivery, eight.Delivery);
}

// The number passed here no longer carries the activation bit. Event 22 is named differently in
// each column, and a number out of range, negative included, gives an empty name rather than an
// error.
TEST(HistoryRecord, EventNamesOnlyForOneToThirty)
{
    EXPECT_EQ(HistoryEventName(1, THistoryCodeColumn::PLM), "Internal Comm Trouble");
    EXPECT_EQ(HistoryEventName(22, THistoryCodeColumn::KRO), "Alarm");
    EXPECT_EQ(HistoryEventName(22, THistoryCodeColumn::PLM), "DZW Disable");
    for (int event : {-1, 0, 31, 127})
        EXPECT_EQ(HistoryEventName(event, THistoryCodeColumn::KRO), "") << event;
}

} // namespace
