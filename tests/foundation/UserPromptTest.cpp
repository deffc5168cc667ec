#include "foundation/UserPrompt.h"
#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

TEST(UserPromptTest, HeadlessDefaultNeverAgrees)
{
    SetUserPrompt(nullptr);
    EXPECT_EQ(UserPrompt().Ask("Overwrite?", true), TPromptAnswer::paCancel);
    EXPECT_EQ(UserPrompt().Ask("Overwrite?", false), TPromptAnswer::paNo);
}

TEST(UserPromptTest, ScriptedPromptAnswersInOrderAndRestores)
{
    {
        TScriptedPrompt prompt;
        prompt.Answers = {TPromptAnswer::paYes, TPromptAnswer::paNo};
        UserPrompt().Warn("careful");
        EXPECT_EQ(UserPrompt().Ask("first", true), TPromptAnswer::paYes);
        EXPECT_EQ(UserPrompt().Ask("second", true), TPromptAnswer::paNo);
        EXPECT_EQ(prompt.Warned, QStringList{"careful"});
        EXPECT_EQ(prompt.Asked, (QStringList{"first", "second"}));
    }
    EXPECT_EQ(UserPrompt().Ask("after", true), TPromptAnswer::paCancel);
}
