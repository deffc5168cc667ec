#pragma once
// A real addressable panel (made, saved and opened as the main window does, with devices on loop 1)
// and an inspector presenter over a recording help pane and the scripted prompt, for the inspector
// and editor tests.
#include "editors/ObjectInspectorModel.h"
#include "foundation/KAVFiles.h"
#include "panels/KAVPanel.h"
#include "property_model/PropertyKAVIP.h"
#include "sim/SimKAVWorld.h"
#include "support/FormDriver.h"
#include "support/RecordingHelp.h"
#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <memory>

namespace qelttest {

// A property object with a memo row.
class TPropNote : public TPropBase
{
    QELT_PROP_CLASS(TPropNote)
public:
    explicit TPropNote(QObject *aOwner = nullptr) : TPropBase(aOwner)
    {
        AddBaseType(QStringLiteral("Comment"), btMemo);
    }
    QELT_PUBLISHED(QString, Comment);
};

class InspectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(World.Valid(error)) << error.toStdString();
        Panel = World.NewPanel(QYXE, 10, 2, QStringLiteral("P1"), error);
        ASSERT_TRUE(Panel) << error.toStdString();
        ASSERT_TRUE(World.AddDevices(*Panel, 1, 3, 0, error)) << error.toStdString();
        Model = std::make_unique<TObjectInspectorModel>(Help, Prompt, Services);
        Model->OnShowError = [this](TPropEditorModel &, const QString &aMessage) { Shown << aMessage; };
    }

    TPropKAVIPAccount &Account(int aNum = 1) { return *Panel->GetPropKAVIPAccounts(aNum); }
    // The row of a property in the inspector, −1 when it is not shown.
    int RowOf(const QString &aName) const
    {
        for (int row = 0; row < Model->PropCount(); ++row)
            if (Model->GetPropName(row) == aName)
                return row;
        return -1;
    }
    // Selects the row of aName as a click on its value cell does.
    TPropEditorModel &Select(const QString &aName)
    {
        const int row = RowOf(aName);
        EXPECT_GE(row, 0) << aName.toStdString();
        Model->SelectCell(row);
        return Model->Editor(Model->ActiveEditor() == TPropEditorKind::ekNone ? TPropEditorKind::ekString
                                                                              : Model->ActiveEditor());
    }

    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
    TRecordingHelp Help{QStringLiteral("its:") + World.Files().EmbbedTopic()};
    TScriptedPrompt Prompt;
    TInspectorServices Services;
    std::unique_ptr<TObjectInspectorModel> Model;
    QStringList Shown;
};

} // namespace qelttest
