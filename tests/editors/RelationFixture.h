#pragma once
// A real addressable panel (made, saved and opened as the main window does) with the devices a test
// places, and a zone editor presenter over it answering through the scripted prompt.
#include "devices/PropDevice.h"
#include "panels/KAVDeviceList.h"
#include "editors/ZoneModel.h"
#include "foundation/KAVFiles.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"
#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qelttest {

class RelationTest : public ::testing::Test
{
protected:
    // A WXLC panel (32 zones, 4 NAC circuits) with aLoops loops.
    void MakePanel(int aLoops = 4, TPanelType aModel = WXLC)
    {
        QString error;
        ASSERT_TRUE(World.Valid(error)) << error.toStdString();
        Panel = World.NewPanel(aModel, 10, aLoops, QStringLiteral("P1"), error);
        ASSERT_TRUE(Panel) << error.toStdString();
    }
    void SetUp() override { MakePanel(); }

    // A device of aModel at aAddr on aLoop, of aType (none: the catalogue's).
    TPropDevice &Add(int aLoop, int aAddr, TDeviceModel aModel, std::optional<TDeviceTypes> aType = {})
    {
        TPropDevice *d = Panel->AddDevice(aLoop, aAddr, aModel, true, 1);
        EXPECT_NE(d, nullptr) << Panel->DeviceList().LastError().toStdString();
        if (aType)
            d->SetDevice_Type(*aType);
        return *d;
    }

    // The zone editor opened as the window opens it.
    TZoneModel &Open(int aLastSelZone = 1, bool aMayEdit = true)
    {
        Model = std::make_unique<TZoneModel>(*Panel, aMayEdit, KAV_NRV, Prompt, aLastSelZone);
        Model->ShowZones();
        return *Model;
    }

    // The row of aView for aObj with aDescription (any description when empty); -1 when none.
    int RowOf(TRelationView aView, const TPropBase &aObj, const QString &aDescription = {}) const
    {
        const auto &rows = Model->Rows(aView);
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].Obj == &aObj && (aDescription.isEmpty() || rows[i].Description == aDescription))
                return i;
        return -1;
    }
    int CountRows(TRelationView aView, const TPropBase &aObj) const
    {
        int n = 0;
        for (const auto &r : Model->Rows(aView))
            n += r.Obj == &aObj ? 1 : 0;
        return n;
    }
    // Selects the source rows and drops them on the destination inputs.
    void DropSource(std::initializer_list<int> aRows)
    {
        for (int r : aRows) {
            ASSERT_GE(r, 0);
            Model->SelectRow(rvSourceInputs, r, true);
        }
        Model->Drop(rvSourceInputs);
    }
    const TRelationEntry &Zone(int aNum) const { return *Model->Relation(aNum); }

    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
    TScriptedPrompt Prompt;
    std::unique_ptr<TZoneModel> Model;
};

} // namespace qelttest
