// The posted window messages of a window: one handler call per post, one per pending text, never
// inside the poster.
#include "comm/CommTexts.h"
#include "comm/KAVLinkHost.h"
#include "comm/KAVSessionHost.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/QeltError.h"
#include "foundation/WindowMessages.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

namespace M = FormQELTMessages;

// The links still name their own numbers; until they post through the dispatcher they must agree.
static_assert(::WM_CONV_AUTO_ANSWER == FormQELTMessages::WM_CONV_AUTO_ANSWER);
// The compiler checks these pairs, so a number changed on one side alone stops the build before a
// test can run.
static_assert(::WM_CONV_HANG_UP == FormQELTMessages::WM_CONV_HANG_UP);
static_assert(::WM_KAV_AUTO_ANSWER == FormQELTMessages::WM_KAV_AUTO_ANSWER);
static_assert(::WM_KAV_PACKET_RECEIVED == FormQELTMessages::WM_KAV_PACKET_RECEIVED);
static_assert(::WM_KAV_HANG_UP == FormQELTMessages::WM_KAV_HANG_UP);
static_assert(::WM_KAV_DISCONNECT_AFTER_READ == FormQELTMessages::WM_KAV_DISCONNECT_AFTER_READ);
static_assert(::WM_KAV_DISCONNECT == FormQELTMessages::WM_KAV_DISCONNECT);

TEST(DeferredDispatcher, TextsPostedBeforeTheLoopRunsAreShownOnceTheLastOne)
{
    TDeferredDispatcher messages;
    QStringList shown;
    messages.SetTextHandler(M::WM_SHOW_ERROR_TEXT, [&](const QString &text) { shown << text; });
    messages.PostText(M::WM_SHOW_ERROR_TEXT, QStringLiteral("Packet CRC Error"));
    messages.PostText(M::WM_SHOW_ERROR_TEXT, QStringLiteral("Write to panel failed!"));
    // PostText only stores the text. The handler is first called when DrainEvents lets the event
    // loop run.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(messages.IsTextPending(M::WM_SHOW_ERROR_TEXT));
    DrainEvents();
    // Two posts give one call carrying the second text, because a newer text replaces the one
    // still pending.
    EXPECT_EQ(shown, QStringList{"Write to panel failed!"});
    EXPECT_FALSE(messages.IsTextPending(M::WM_SHOW_ERROR_TEXT));
    // Delivery has cleared the pending state, so this text needs a call of its own. A state left
    // set would lose it.
    messages.PostText(M::WM_SHOW_ERROR_TEXT, QStringLiteral("again"));
    DrainEvents();
    EXPECT_EQ(shown, (QStringList{"Write to panel failed!", "again"}));
}

TEST(DeferredDispatcher, EveryPlainPostIsOneCallFromTheEventLoop)
{
    TDeferredDispatcher messages;
    int handled = 0;
    // True only while the two outer Post calls run, so a handler called directly from Post would
    // fail the check inside it.
    bool insidePost = false;
    messages.SetHandler(M::WM_KAV_DISCONNECT_AFTER_READ, [&] {
        EXPECT_FALSE(insidePost);
        // Only the first call posts again. Posting on each call would keep the queue from ever
        // running empty.
        if (++handled == 1)
            messages.Post(M::WM_KAV_DISCONNECT_AFTER_READ); // a handler posting again runs later
    });
    insidePost = true;
    messages.Post(M::WM_KAV_DISCONNECT_AFTER_READ);
    messages.Post(M::WM_KAV_DISCONNECT_AFTER_READ);
    insidePost = false;
    EXPECT_EQ(handled, 0);
    DrainEvents();
    // Two posts from the test and one from the first handler call make three. Unlike texts, plain
    // posts are not merged.
    EXPECT_EQ(handled, 3);
}

TEST(DeferredDispatcher, NumbersBelongToTheirWindow)
{
    TDeferredDispatcher mainWindow, loopMap;
    QStringList calls;
    mainWindow.SetHandler(M::WM_CONV_AUTO_ANSWER, [&] { calls << "auto-answer"; });
    loopMap.SetHandler(FormMapMessages::WM_MAPPING_UPLOADED, [&] { calls << "mapping uploaded"; });
    // The equal values give the test its point: a handler table shared between windows could
    // answer the loop map's post with "auto-answer".
    static_assert(M::WM_CONV_AUTO_ANSWER == FormMapMessages::WM_MAPPING_UPLOADED);
    loopMap.Post(FormMapMessages::WM_MAPPING_UPLOADED);
    mainWindow.Post(M::WM_KAV_READ_COMPLETE); // no handler: dropped
    DrainEvents();
    EXPECT_EQ(calls, QStringList{"mapping uploaded"});
}

TEST(DeferredDispatcher, ADispatcherThatIsGoneDropsItsQueueAndNumbersOutOfRangeAreRefused)
{
    int handled = 0;
    {
        // The inner scope destroys the dispatcher before the event loop runs, while its post is
        // still queued. The counter lives outside because it is read afterwards.
        TDeferredDispatcher messages;
        messages.SetHandler(M::WM_REFRESH_INSPECTOR, [&] { ++handled; });
        messages.Post(M::WM_REFRESH_INSPECTOR);
        // One below zero and one above MaxMessage are the nearest numbers outside the range, so an
        // off-by-one in either check shows up.
        EXPECT_THROW(messages.Post(-1), EQeltError);
        EXPECT_THROW(messages.Post(TDeferredDispatcher::MaxMessage + 1), EQeltError);
        messages.Post(FormConfigMessages::WM_CONFIG_SHOW_ERROR); // the largest number in use fits
    }
    DrainEvents();
    EXPECT_EQ(handled, 0);
}
