// An error that escapes a window's handler while a dialog runs its own loop: the program tells it in a
// warning, and the dialog and the main window go on.
#include "ProgramFixture.h"

#include "foundation/QeltError.h"

#include <QDialog>
#include <QPushButton>

namespace {
using namespace qeltprogram;

TEST_F(ProgramTest, ARefusalThatEscapesAWindowsHandlerIsToldAndTheWindowGoesOn)
{
    FirstStart("Alpha");
    const QString refusal = QStringLiteral("Cannot write \"/nowhere/Halvorn.conf\": the file is damaged");
    bool stillOpen = false;
    On("AboutBox", [&](QDialog &d) {
        auto *button = d.findChild<QPushButton *>();
        ASSERT_NE(button, nullptr);
        // The button now refuses, as a handler whose write is refused does.
        QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        QObject::connect(button, &QPushButton::clicked, &d, [refusal] { throw EQeltError(refusal); },
                         Qt::DirectConnection);
        // The click comes from the event loop, as a user's does.
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        ASSERT_TRUE(WaitUntil([&] { return Answers().Boxes.contains(refusal); }, 5000))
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
