#include "main/forms/QELTForm.h"
#include "property_model/StatusComponent.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

TEST(MainWindowTest, ShowsAndClosesCleanly)
{
    QPointer<TFormQELT> window = new TFormQELT;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST(MainWindowTest, MakesTheProgramsStatusObjectForItsLifetime)
{
    ASSERT_EQ(Status, nullptr);
    {
        TFormQELT window;
        ASSERT_NE(Status, nullptr);
        EXPECT_FALSE(Status->XMLStatus());
        EXPECT_EQ(Status->System()->GetWalk_Test(), "");
    }
    EXPECT_EQ(Status, nullptr);
}
