// An error that escapes a window's handler while a dialog runs its own loop: the program tells it in a
// warning, and the dialog and the main window go on.
#include "ProgramFixture.h"

#include "foundation/QeltError.h"
#include "support/ExpectedEscapes.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>

namespace {
using namespace qeltprogram;

// A handler of the dialog's events whose work is refused: it throws on the event it is given.
class TRefusingHandler final : public QObject
{
public:
    TRefusingHandler(QObject *aWatched, QEvent::Type aType, QString aRefusal)
        : QObject(aWatched), fType(aType), fRefusal(std::move(aRefusal))
    {
        aWatched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override
    {
        if (aEvent->type() == fType)
            throw EQeltError(fRefusal);
        return QObject::eventFilter(aWatched, aEvent);
    }

private:
    QEvent::Type fType;
    QString fRefusal;
};

TEST_F(ProgramTest, ARefusalThatEscapesAWindowsHandlerIsToldAndTheWindowGoesOn)
{
    const qelttest::TExpectedEscapes escapes;
    FirstStart("Alpha");
    const QString refusal = QStringLiteral("Cannot write \"/nowhere/Halvorn.conf\": the file is damaged");
    const auto type = QEvent::Type(QEvent::registerEventType());
    bool stillOpen = false;
    On("AboutBox", [&](QDialog &d) {
        new TRefusingHandler(&d, type, refusal);
        // The event comes from the event loop, as a user's click does.
        QCoreApplication::postEvent(&d, new QEvent(type));
        ASSERT_TRUE(WaitUntil([&] { return Answers().Boxes.contains(refusal); }))
            << "boxes: " << Answers().Boxes.join(QStringLiteral(" | ")).toStdString();
        stillOpen = d.isVisible();
        d.close();
    });
    Menu({"Help", "About"});
    EXPECT_TRUE(stillOpen) << "the dialog did not survive the refusal";
    EXPECT_EQ(Answers().Boxes.count(refusal), 1);
    // The main window still answers its menus.
    Menu({"Project", "Save"});
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
