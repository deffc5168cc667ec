#pragma once
// A real new addressable panel for the block tests: the built-in document of a model written to the
// test project, opened and initialised as the main window does, the installation key in place, and
// the block codecs' context over it with the copies in a temporary folder.
#include "PanelFixture.h"

#include "devices/BlockCopy.h"
#include "panels/KAVBlockPanelAdapter.h"
#include "panels/KAVPanelModels.h"

#include "support/SuiteCrypto.h"

#include <QTemporaryDir>

#include <memory>

class KAVBlockPanelTest : public PanelTest
{
protected:
    static void SetUpTestSuite() { qelttest::TSuiteCrypto::Start(); }
    static void TearDownTestSuite() { qelttest::TSuiteCrypto::Stop(); }

    // A new panel of aModel at database version aVersion, as panel aName.
    std::unique_ptr<TKAVPanel> NewKAV(TPanelType aModel, const QString &aVersion = QStringLiteral("22"),
                                      const QString &aName = QStringLiteral("P1"));
    // The codecs' context over aPanel (made anew for each panel).
    TKAVBlockContext &Context(TKAVPanel &aPanel);

    QTemporaryDir Data;
    TBlockCopies Copies{Data.path()};

private:
    std::vector<std::unique_ptr<TKAVPanelBlockAccess>> fAccess;
    std::vector<std::unique_ptr<TKAVBlockContext>> fContexts;
};
