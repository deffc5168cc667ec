// The UL 864 rules after a read: a smoke-verified VQ12 below database version 20 becomes smoke-heat
// with the notice shown once; at 20 it stays.
#include "facia/UL864DeviceRules.h"

#include "devices/PropDetector.h"
#include "foundation/QELTGlobal.h"
#include "sim/SimKAVWorld.h"
#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace {

// Each row builds a new world and panel, so neither the device types nor the notice count carry
// over from one version to the next.
TEST(UL864DeviceRules, VerifiedVQ12BelowVersion20BecomesSmokeHeatOnce)
{
    struct
    {
        int Version;
        TDeviceTypes Expected;
        int Notices;
    } cases[] = {{19, dtSmoke_Heat, 1}, {20, dtSmoke_Verified, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Version);
        sim::TKAVWorld world(KAV_NRV);
        QString error;
        ASSERT_TRUE(world.Valid(error)) << error.toStdString();
        std::unique_ptr<TKAVPanel> panel = world.NewPanel(WXLC, c.Version, 1, QStringLiteral("U"), error);
        ASSERT_TRUE(panel) << error.toStdString();
        for (int address : {1, 2})
            ASSERT_TRUE(panel->AddDevice(1, address, KOVA_VQ12, true, 1));
        // AddDevice took addresses 1 and 2, while GetDevice counts from 0, so indexes 0 and 1 are
        // the two detectors just added.
        for (int i = 0; i < 2; ++i)
            panel->GetDevice(1, i)->SetDevice_Type(dtSmoke_Verified);
        // If the type had not been set, the version 19 row could pass without any conversion.
        ASSERT_EQ(panel->GetDevice(1, 0)->GetDevice_Type(), dtSmoke_Verified);
        // The prompt is not passed to the rules, yet its Informed list is read after them, so it
        // must exist before the call.
        TScriptedPrompt prompt;
        TDisplayMsg notice;
        EXPECT_EQ(ApplyUL864DeviceRules(*panel, nullptr, nullptr, &notice), c.Notices > 0);
        EXPECT_EQ(panel->GetDevice(1, 0)->GetDevice_Type(), c.Expected);
        EXPECT_EQ(panel->GetDevice(1, 1)->GetDevice_Type(), c.Expected);
        // Two detectors change but one notice is expected. The check is an ASSERT because
        // Informed[0] is read next.
        ASSERT_EQ(prompt.Informed.size(), c.Notices);
        if (c.Notices) {
            EXPECT_TRUE(prompt.Informed[0].contains(QStringLiteral("UL 864 10th") + QChar(0x00A0)
                                                    + QStringLiteral("edition")));
        }
    }
}

} // namespace
