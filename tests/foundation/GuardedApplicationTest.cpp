#include "foundation/forms/GuardedApplication.h"

#include "foundation/QeltError.h"
#include "support/ExpectedEscapes.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QEvent>

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// An object whose handler of an event throws what the event carries.
class TThrowingEvent final : public QEvent
{
public:
    explicit TThrowingEvent(std::function<void()> aThrow) : QEvent(Type()), Throw(std::move(aThrow)) {}
    static QEvent::Type Type()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    std::function<void()> Throw;
};

class TRefusingObject final : public QObject
{
protected:
    bool event(QEvent *aEvent) override
    {
        if (aEvent->type() == TThrowingEvent::Type())
            static_cast<TThrowingEvent *>(aEvent)->Throw();
        return QObject::event(aEvent);
    }
};

class GuardedApplicationTest : public ::testing::Test
{
protected:
    // Posts an event whose handler throws aThrow, from the event loop as a user's click comes.
    void Escape(std::function<void()> aThrow)
    {
        QCoreApplication::postEvent(&fTarget, new TThrowingEvent(std::move(aThrow)));
    }
    static std::function<void()> Refusal(const char *aText)
    {
        return [aText] { throw EQeltError(QString::fromLatin1(aText)); };
    }

    const qelttest::TExpectedEscapes fEscapes;
    TRefusingObject fTarget;
    QStringList fTold;
    std::vector<std::function<void()>> fClose; // dismisses what was told, in order
    TRefusalSinkScope fSink{[this](const QString &aText, std::function<void()> aClosed) {
        fTold << aText;
        fClose.push_back(std::move(aClosed));
    }};
};

// A refusal equal to one still on screen (a timer that fails at every tick) is told once; once it has
// been dismissed, the next one is told again. Another refusal meanwhile is told at once.
TEST_F(GuardedApplicationTest, ARefusalEqualToOneOnScreenIsToldOnce)
{
    for (int tick = 0; tick < 3; ++tick)
        Escape(Refusal("Cannot write \"/srv/a.conf\": the disk is full"));
    Escape(Refusal("Another refusal"));
    DrainEvents();
    EXPECT_EQ(fTold, (QStringList{"Cannot write \"/srv/a.conf\": the disk is full", "Another refusal"}));

    fClose.at(0)();
    Escape(Refusal("Another refusal")); // still on screen
    Escape(Refusal("Cannot write \"/srv/a.conf\": the disk is full"));
    DrainEvents();
    EXPECT_EQ(fTold.size(), 3);
    EXPECT_EQ(fTold.value(2), "Cannot write \"/srv/a.conf\": the disk is full");
}

// An error that is not one of the program's own is told as an internal error, with its text where it
// has one; the loop goes on after each.
TEST_F(GuardedApplicationTest, AnErrorNotOfTheProgramsOwnIsToldAsAnInternalError)
{
    Escape(
        [] { throw std::out_of_range("vector::_M_range_check: __n (which is 7) >= this->size() (which is 2)"); });
    Escape([] { throw 42; });
    DrainEvents();
    EXPECT_EQ(fTold,
              (QStringList{"Internal error: vector::_M_range_check: __n (which is 7) >= this->size() (which is 2)",
                           "Internal error: an error of unknown kind"}));
    bool turned = false;
    QMetaObject::invokeMethod(
        &fTarget, [&turned] { turned = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(WaitFor([&turned] { return turned; }));
}

} // namespace
