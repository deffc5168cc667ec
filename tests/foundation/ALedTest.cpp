// The lamp control: its pictures, size by style, recolouring and blink timer, checked on the pixels it
// paints (offscreen).
#include "foundation/forms/ALed.h"
#include "support/FormDriver.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Lime and silver are the body colours of a new lamp, lit and dark, and white is the corner of its
// raised frame. The tests compare them exactly, so any smoothing of the picture at a probed pixel
// would fail them.
const QColor kLime(0, 255, 0), kSilver(192, 192, 192), kRed(255, 0, 0), kWhite(255, 255, 255);

// Every call renders the widget anew, so the pixel shows the lamp's state at that moment, and the
// lamp need not be shown on screen.
QColor Pixel(ThhALed &Led, int x, int y)
{
    return Led.grab().toImage().pixelColor(x, y);
}

QColor Centre(ThhALed &Led)
{
    return Pixel(Led, Led.width() / 2, Led.height() / 2);
}

} // namespace

TEST(LedPictures, EveryPictureKeepsTheConventionsTheRecolouringRestsOn)
{
    // Counts through the enumeration, so it relies on the styles being consecutive from LEDSmall
    // to LEDHorizontal.
    for (int s = LEDSmall; s <= LEDHorizontal; ++s) {
        for (const bool bordered : {true, false}) {
            const QString name = LedPictureName(TLEDStyle(s), bordered);
            SCOPED_TRACE(name.toStdString());
            QImage picture = LedPicture(name).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(picture.size(), LedStyleSize(TLEDStyle(s)));
            EXPECT_LE(picture.colorCount(), 16);
            const QPoint centre(picture.width() / 2, picture.height() / 2);
            EXPECT_EQ(picture.pixelColor(centre), kLime);
            EXPECT_EQ(picture.pixelColor(0, 0), bordered ? kWhite : kSilver);
            // The whole lamp body is one area: filled from the centre, no lime is left.
            FloodFill(picture, centre, kRed);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    ASSERT_NE(picture.pixelColor(x, y), kLime) << x << "," << y;
        }
    }
    // An unknown name gives a null image, not an error.
    EXPECT_TRUE(LedPicture(QStringLiteral("BXX")).isNull());
}

TEST(Led, NewLampIsSmallDarkAndHasNoTimerThoughItBlinks)
{
    ThhALed led;
    EXPECT_EQ(led.size(), QSize(16, 16));
    EXPECT_TRUE(led.Blink());
    EXPECT_TRUE(led.Bordered());
    EXPECT_EQ(Centre(led), kSilver);
    EXPECT_EQ(Pixel(led, 0, 0), kWhite); // the raised frame
    EXPECT_EQ(led.LedTimer(), nullptr);
}

TEST(Led, LitLampBlinksFromTheLitPictureAndFiresOnTimerAfterEachStep)
{
    ThhALed led;
    int timerEvents = 0;
    bool darkAtEvent = false;
    // Reads the lamp's state from inside the handler, which tells a call made after the step
    // (dark) from one made before it (still lit).
    led.OnTimer = [&](ThhALed *sender) {
        EXPECT_EQ(sender, &led);
        ++timerEvents;
        darkAtEvent = led.ShowsDark();
    };
    led.SetValue(true);
    EXPECT_EQ(Centre(led), kLime);
    ASSERT_NE(led.LedTimer(), nullptr);
    EXPECT_EQ(led.LedTimer()->interval(), 1000);
    EXPECT_TRUE(led.LedTimer()->isActive());

    qelttest::TFormDriver::Fire(*led.LedTimer());
    EXPECT_EQ(Centre(led), kSilver);
    EXPECT_EQ(timerEvents, 1);
    EXPECT_TRUE(darkAtEvent); // fired after the step
    qelttest::TFormDriver::Fire(*led.LedTimer());
    EXPECT_EQ(Centre(led), kLime);
    EXPECT_EQ(timerEvents, 2);

    led.SetValue(false);
    // Switching off removes the timer altogether; it is not merely stopped.
    EXPECT_EQ(led.LedTimer(), nullptr);
    EXPECT_EQ(Centre(led), kSilver);
}

// Lit and blinking must both hold for a timer to exist, whichever is set last. Here the lamp is
// lit first and blinking follows.
TEST(Led, TimerExistsExactlyWhileLitAndBlinking)
{
    ThhALed led;
    led.SetBlink(false);
    led.SetValue(true);
    EXPECT_EQ(led.LedTimer(), nullptr);
    EXPECT_EQ(Centre(led), kLime);
    led.SetBlink(true);
    EXPECT_NE(led.LedTimer(), nullptr);

    // Blink switched off in the dark phase: lit and steady.
    qelttest::TFormDriver::Fire(*led.LedTimer());
    // The lamp has to be dark at this point, or finding it lit after SetBlink(false) would prove
    // nothing.
    ASSERT_EQ(Centre(led), kSilver);
    led.SetBlink(false);
    EXPECT_EQ(led.LedTimer(), nullptr);
    EXPECT_EQ(Centre(led), kLime);
}

TEST(Led, SameValueDoesNotRestartTheBlinkButAColourChangeDoes)
{
    ThhALed led;
    led.SetValue(true);
    // Kept to compare identity: the same pointer together with a lamp that is still dark means
    // that setting the same value left the running blink alone.
    QTimer *timer = led.LedTimer();
    qelttest::TFormDriver::Fire(*timer); // now dark
    led.SetValue(true);
    EXPECT_EQ(led.LedTimer(), timer);
    EXPECT_TRUE(led.ShowsDark());

    // A new colour starts the blink again from the lit phase, so the change shows at once instead
    // of after the next step.
    led.SetTrueColor(kRed);
    EXPECT_FALSE(led.ShowsDark());
    EXPECT_EQ(Centre(led), kRed);
    ASSERT_NE(led.LedTimer(), nullptr);
    EXPECT_TRUE(led.LedTimer()->isActive());
}

TEST(Led, IntervalTakesEffectAtOnceWhileBlinkingAndAtTheNextStartOtherwise)
{
    ThhALed led;
    // No timer exists yet, so the lamp must remember the 500 until SetValue(true) creates one.
    led.SetInterval(500);
    led.SetValue(true);
    EXPECT_EQ(led.LedTimer()->interval(), 500);
    led.SetInterval(250);
    EXPECT_EQ(led.LedTimer()->interval(), 250);
}

TEST(Led, StyleForcesTheSizeWhateverItWas)
{
    struct TCase
    {
        TLEDStyle Style;
        QSize Size;
    };
    const TCase cases[] = {{LEDLarge, {22, 22}},
                           {LEDSqSmall, {16, 16}},
                           {LEDSqLarge, {22, 22}},
                           {LEDVertical, {16, 22}},
                           {LEDHorizontal, {22, 16}}};
    for (const TCase &c : cases) {
        ThhALed led;
        // No style has the size 40 × 30, so the size found afterwards can only come from
        // SetLEDStyle. Without this, LEDSqSmall would pass merely because a new lamp is already 16
        // × 16. The fixed size also sets minimum and maximum limits which the style has to
        // override.
        led.setFixedSize(40, 30);
        led.SetLEDStyle(c.Style);
        EXPECT_EQ(led.size(), c.Size) << c.Style;
        EXPECT_EQ(Centre(led), kSilver) << c.Style;
    }
}

TEST(Led, BorderColourShowsAroundAnUnborderedLampOnly)
{
    ThhALed led;
    led.SetBorderColor(kRed);
    EXPECT_EQ(Pixel(led, 0, 0), kWhite);
    led.SetBordered(false);
    EXPECT_EQ(Pixel(led, 0, 0), kRed);
    EXPECT_EQ(Centre(led), kSilver); // the dark body keeps its own colour
    // Recolouring the dark body must not touch the surround: the corner stays red although both
    // areas belong to one picture.
    led.SetFalseColor(QColor(0, 0, 128));
    EXPECT_EQ(Centre(led), QColor(0, 0, 128));
    EXPECT_EQ(Pixel(led, 0, 0), kRed);
}
