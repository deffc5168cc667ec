// The spin field, its arrow pair and repeating buttons, driven by keys and clicks (offscreen).
#include "foundation/QeltError.h"
#include "foundation/forms/MySpin.h"
#include "support/FormDriver.h"
#include "support/ScriptedPrompt.h"

#include <QTimer>
#include <gtest/gtest.h>

using qelttest::TCountedBeeps;
using qelttest::TFormDriver;

namespace {

// A field named Name with the given limits, shown so that its arrow pair has its place.
struct TSpin
{
    TSpin(int Min, int Max, const QString &Name = QStringLiteral("seValue"))
    {
        // The driver calls look widgets up by object name, so the name given here is the one the
        // tests pass to Text, Type, Key and Leave.
        Field.setObjectName(Name);
        Field.MinValue = Min;
        Field.MaxValue = Max;
        Field.resize(80, 24);
        Field.show();
    }
    TNRVSpinEdit Field;
    // Declared after Field because it is built from it; members are destroyed in reverse order, so
    // the driver goes before the field it refers to.
    TFormDriver Form{Field};
};

} // namespace

TEST(SpinEdit, LeadingZerosPadTheTextAndLeavingTheFieldAppliesTheLimits)
{
    TSpin spin(0, 99);
    // The number is the total count of digits, not of zeros to add: 7 becomes "07", while a
    // three-digit text is not cut.
    spin.Field.SetLeadingZeros(2);
    spin.Field.SetValue(7);
    EXPECT_EQ(spin.Form.Text("seValue"), "07");
    spin.Form.Type("seValue", "123");
    EXPECT_EQ(spin.Form.Text("seValue"), "123"); // typing alone checks nothing
    spin.Form.Leave("seValue");
    EXPECT_EQ(spin.Form.Text("seValue"), "99");
    spin.Form.Type("seValue", "5");
    // Leaving also rewrites a value that is within the limits, which is how the typed "5" gets its
    // zero back.
    spin.Form.Leave("seValue");
    EXPECT_EQ(spin.Form.Text("seValue"), "05");
}

TEST(SpinEdit, FormatsAndReadsBackTheValue)
{
    struct TCase
    {
        const char *Name;
        int Min, Max, LeadingZeros;
        bool Hex;
        int Set;
        const char *Shown;
    };
    // Equal limits are a real range of one value, not a sign for "no limits", so 50 between 1 and
    // 1 shows "1". Padding counts digits and leaves the sign outside: -7 with three digits is
    // "-007", four characters.
    const TCase cases[] = {
        {"hex", 0, 4095, 0, true, 255, "FF"},
        {"hex with four zeros", 0, 4095, 4, true, 255, "00FF"},
        {"equal limits pin the value", 1, 1, 0, false, 50, "1"},
        {"below the range", 10, 20, 0, false, 3, "10"},
        {"negative, zero-padded", -50, 50, 3, false, -7, "-007"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TSpin spin(c.Min, c.Max);
        spin.Field.SetShowHex(c.Hex);
        // Base and padding are set before the value, so the text that SetValue writes already has
        // its final form.
        spin.Field.SetLeadingZeros(c.LeadingZeros);
        spin.Field.SetValue(c.Set);
        EXPECT_EQ(spin.Form.Text("seValue"), c.Shown);
        // Value parses the shown text again, so this also proves that hex digits and padding zeros
        // survive the way back: "00FF" must read 255.
        EXPECT_EQ(spin.Field.Value(), std::clamp(c.Set, c.Min, c.Max));
    }
}

TEST(SpinEdit, TextThatIsNotANumberReadsZeroOrTheMinimumInHex)
{
    // A minimum other than 0 tells the two fallbacks apart: 0 for unreadable decimal text, 16 for
    // unreadable hex text.
    TSpin spin(16, 4095);
    // The last text is a number, but too large for a 32-bit int, so it counts as unreadable. The
    // result 0 lies below the minimum of 16: reading does not apply the limits.
    for (const char *text : {"", "12a", "1.5", "99999999999"}) {
        spin.Field.setText(QString::fromLatin1(text));
        EXPECT_EQ(spin.Field.Value(), 0) << text;
    }
    spin.Field.setText(QStringLiteral("  42"));
    EXPECT_EQ(spin.Field.Value(), 42);
    spin.Field.SetShowHex(true);
    // A sign is refused in hex, and "1FFFFFFFF" needs 33 bits.
    for (const char *text : {"", "ZZ", "-1", "1FFFFFFFF"}) {
        spin.Field.setText(QString::fromLatin1(text));
        EXPECT_EQ(spin.Field.Value(), 16) << text;
    }
    // Eight hex digits fill all 32 bits and are taken as a signed int, hence -1, again without
    // being raised to the minimum.
    spin.Field.setText(QStringLiteral("ffffffff"));
    EXPECT_EQ(spin.Field.Value(), -1);
}

TEST(SpinEdit, DefaultTextStandsForNoValue)
{
    TSpin spin(1, 10);
    spin.Field.UseDefaultText = true;
    spin.Field.DefaultText = QStringLiteral("None");
    // One step below the minimum is the place of "no value": 0 with a minimum of 1 shows the
    // default text instead of being clamped to "1".
    spin.Field.SetValue(0);
    EXPECT_EQ(spin.Form.Text("seValue"), "None");
    EXPECT_EQ(spin.Field.Value(), 0); // MinValue - Increment
    // Stepping starts from the value behind "None", 0, so one step up lands on the minimum; the
    // Down key below takes the same way back.
    spin.Form.Click("FUpButton");
    EXPECT_EQ(spin.Form.Text("seValue"), "1");
    spin.Form.Key("seValue", Qt::Key_Down);
    EXPECT_EQ(spin.Form.Text("seValue"), "None");
}

TEST(SpinEdit, LinkedFieldsCountLikeOneCounter)
{
    struct TCase
    {
        int A, B;
        bool Up;
        int ExpectA, ExpectB;
    };
    // The lower field wraps and carries: 10 and 59 step up to 11 and 0. When the carry brings the
    // upper field to its own limit, the lower one keeps its value: 22 and 59 become 23 and 59, and
    // 1 and 0 become 0 and 0. With the upper field already at 23, neither moves.
    const TCase cases[] = {{10, 59, true, 11, 0},
                           {22, 59, true, 23, 59},
                           {23, 59, true, 23, 59},
                           {10, 0, false, 9, 59},
                           {1, 0, false, 0, 0}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "A " << c.A << " B " << c.B << (c.Up ? " up" : " down"));
        // The upper field is declared first and so outlives the lower one that links to it.
        TSpin a(0, 23, QStringLiteral("seHours")), b(0, 59, QStringLiteral("seMinutes"));
        b.Field.SetLinkSpinUpper(&a.Field);
        a.Field.SetValue(c.A);
        b.Field.SetValue(c.B);
        b.Form.Click(c.Up ? "FUpButton" : "FDownButton");
        EXPECT_EQ(a.Field.Value(), c.ExpectA);
        EXPECT_EQ(b.Field.Value(), c.ExpectB);
    }
}

TEST(SpinEdit, LeavingALinkedFieldOutOfRangeStepsItsPartnerOnce)
{
    TSpin a(0, 23, QStringLiteral("seHours")), b(0, 59, QStringLiteral("seMinutes"));
    b.Field.SetLinkSpinUpper(&a.Field);
    a.Field.SetValue(10);
    // However far the text is past the limit, the carry is a single step: 75 gives 11 and 0, not
    // 11 and 15.
    b.Form.Type("seMinutes", "75");
    b.Form.Leave("seMinutes");
    EXPECT_EQ(a.Field.Value(), 11);
    EXPECT_EQ(b.Form.Text("seMinutes"), "0");
}

TEST(SpinEdit, LinkKeepsOnlyASpinField)
{
    TSpin spin(0, 9);
    // A plain line edit is accepted as an argument but not kept as a link, since it cannot be
    // stepped.
    QLineEdit plain;
    spin.Field.SetLinkSpinUpper(&plain);
    EXPECT_EQ(spin.Field.LinkSpinUpper(), nullptr);
    {
        // The inner block ends the linked field's life while the field that links to it lives on.
        TSpin upper(0, 9);
        spin.Field.SetLinkSpinUpper(&upper.Field);
        EXPECT_EQ(spin.Field.LinkSpinUpper(), &upper.Field);
    }
    EXPECT_EQ(spin.Field.LinkSpinUpper(), nullptr); // a destroyed field is forgotten
    // With the link gone, an excessive value is simply clamped and no destroyed field is touched.
    spin.Field.SetValue(12);
    EXPECT_EQ(spin.Field.Value(), 9);
}

TEST(SpinEdit, RefusedKeysBeepAndTheButtonsOfAReadOnlyFieldOnlyBeep)
{
    TSpin spin(0, 300);
    spin.Field.SetValue(5);
    TCountedBeeps beeps;
    // Typing replaces the old "5"; the "1" is taken and the "x" is dropped with one beep.
    spin.Form.Type("seValue", "1x");
    EXPECT_EQ(spin.Form.Text("seValue"), "1");
    EXPECT_EQ(beeps.Count, 1);

    spin.Field.EditorEnabled = false;
    spin.Form.Type("seValue", "7");
    EXPECT_EQ(spin.Form.Text("seValue"), "1");
    EXPECT_EQ(beeps.Count, 2);
    spin.Form.Key("seValue", Qt::Key_Backspace);
    EXPECT_EQ(beeps.Count, 3);
    spin.Form.Key("seValue", Qt::Key_Up); // keys and buttons still step it
    // The key takes the value from 1 to 2 and this click from 2 to 3, both without a beep.
    spin.Form.Click("FUpButton");
    EXPECT_EQ(spin.Form.Text("seValue"), "3");

    spin.Field.setReadOnly(true);
    spin.Form.Click("FUpButton");
    spin.Form.Click("FDownButton");
    EXPECT_EQ(spin.Form.Text("seValue"), "3");
    // Three beeps came from refused keys, and the two clicks on the read-only field add one each.
    EXPECT_EQ(beeps.Count, 5);
}

TEST(SpinEdit, ValidCharacters)
{
    TNRVSpinEdit spin;
    const auto valid = [&](const QString &chars) {
        QString out;
        for (const QChar c : chars)
            out += spin.IsValidChar(c) ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    };
    // Each character of the result answers for the one at the same place here. Decimal accepts "."
    // as a key although a text such as "1.5" reads 0; hex trades sign and point for the letters A
    // to F in either case. Tab and Escape pass in all three modes, Return in none.
    const QString probe = QStringLiteral("09+-.aFg\b\t\r\x1b ");
    EXPECT_EQ(valid(probe), "1111100011010");
    spin.SetShowHex(true);
    EXPECT_EQ(valid(probe), "1100011011010");
    spin.EditorEnabled = false; // control characters only, not backspace
    EXPECT_EQ(valid(probe), "0000000001010");
}

TEST(SpinEdit, ArrowPairAndGlyphs)
{
    TNRVSpinEdit spin;
    EXPECT_EQ(spin.Button()->size(), QSize(15, 11));
    EXPECT_EQ(spin.text(), "0");
    EXPECT_EQ(spin.Button()->UpGlyph().size(), QSize(9, 6));
    EXPECT_EQ(spin.Button()->DownGlyph(), SpinGlyph(QStringLiteral("MSpinDown")));
    // A picture file that cannot be read leaves the built-in glyph.
    spin.Button()->SetUpGlyph(QImage(QStringLiteral("/nonexistent/MSpinUp.bmp")));
    EXPECT_EQ(spin.Button()->UpGlyph(), SpinGlyph(QStringLiteral("MSpinUp")));

    spin.resize(80, 31);
    spin.show();
    // The height is read back from the shown field, and the expected rectangles follow from it.
    const int h = spin.height();
    EXPECT_EQ(spin.Button()->geometry(), QRect(80 - 15 - 2, 0, 15, h));
    EXPECT_EQ(spin.Button()->UpButton()->geometry(), QRect(0, 0, 15, h / 2));
    // With a height of 31 the upper button covers rows 0 to 14 and the lower one starts at row 14
    // with a height of 17, so they share one row and still end at the field's edge.
    EXPECT_EQ(spin.Button()->DownButton()->geometry(), QRect(0, h / 2 - 1, 15, h - h / 2 + 1)); // one pixel over
    // The pair refuses to become narrower than its 15 pixels.
    spin.Button()->resize(9, h);
    EXPECT_EQ(spin.Button()->width(), 15);
}

TEST(SpinButton, HeldButtonRepeatsFasterAndFaster)
{
    // The upper limit is far above the number of repeats, so clamping cannot hide a missed or
    // doubled click.
    TSpin spin(0, 1000);
    auto &up = spin.Form.Find<TMyTimerSpeedButton>(QStringLiteral("FUpButton"));
    spin.Form.Press("FUpButton");
    ASSERT_NE(up.RepeatTimer(), nullptr);
    EXPECT_TRUE(up.RepeatTimer()->isActive());
    // The first wait is longer than the repeats that follow, so a short click does not repeat.
    EXPECT_EQ(up.RepeatTimer()->interval(), 170);

    std::vector<int> intervals, expected;
    // Every repeat shortens the interval by 3 ms until it reaches 4, where it stays. The loop
    // gives 32 values and the three fours make 35, so the field stands at 35 before the release
    // and at 36 after it.
    for (int i = 100; i > 5; i -= 3)
        expected.push_back(i); // 100, 97, … 7
    expected.insert(expected.end(), {4, 4, 4});
    for (size_t i = 0; i < expected.size(); ++i) {
        TFormDriver::Fire(*up.RepeatTimer());
        intervals.push_back(up.RepeatTimer()->interval());
    }
    EXPECT_EQ(intervals, expected);
    EXPECT_EQ(spin.Field.Value(), int(expected.size())); // one click per repeat while held
    spin.Form.Release("FUpButton");
    EXPECT_FALSE(up.RepeatTimer()->isActive());
    EXPECT_EQ(spin.Field.Value(), int(expected.size()) + 1); // and the release's own click
}

TEST(SpinButton, AFailingRepeatStopsTheTimer)
{
    TMyTimerSpeedButton button;
    button.TimeBtnState = tbAllowTimer;
    button.resize(15, 12);
    // Pressing does not call the handler by itself, so the error first arises when the timer
    // expires.
    button.OnClick = [] { throw EQeltError("Out of range"); };
    QTest::mousePress(&button, Qt::LeftButton);
    ASSERT_NE(button.RepeatTimer(), nullptr);
    // Called directly, the method lets the error through to its caller, but stops the timer first;
    // otherwise a held button would raise the same error again and again.
    EXPECT_THROW(button.TimerExpired(), EQeltError);
    EXPECT_FALSE(button.RepeatTimer()->isActive());

    // From the timer the error is shown as an unhandled one would be.
    button.RepeatTimer()->start();
    // Has to be in place before the timer fires, since it is what records the message.
    TScriptedPrompt prompt;
    TFormDriver::Fire(*button.RepeatTimer());
    EXPECT_EQ(prompt.Errors, QStringList{"Out of range"});
    EXPECT_FALSE(button.RepeatTimer()->isActive());
}
