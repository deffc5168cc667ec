// The diagnostics' environment without a data folder: every keeper that loads its lookup tables
// refuses it by name instead of reading whatever lies in the working directory, and the
// diagnostics window's presenter reports that as its error.
#include "DiagnosticsFixture.h"
#include "diagnostics/DiagnosticsPresenter.h"
#include "foundation/QeltError.h"
#include "support/ScriptedPrompt.h"

#include <functional>

namespace {

const QString kNoFolder = QStringLiteral("The diagnostics need the program's data folder");

class DiagnosticsEnvironment : public qelttest::TDiagnosticsTest
{
protected:
    TDiagnosticsEnvironment WithoutFolder()
    {
        TDiagnosticsEnvironment env = Environment();
        env.DataFolder.clear();
        return env;
    }
};

TEST_F(DiagnosticsEnvironment, EveryLookupLoadRefusesAnEnvironmentWithoutFolder)
{
    const TDiagnosticsEnvironment env = WithoutFolder();
    const std::pair<const char *, std::function<void()>> loads[] = {
        {"panel status", [&] { TPanelStatus::Create(nullptr, env); }},
        {"mapping errors", [&] { TMappingError::Create(nullptr, env); }},
        {"message counters", [&] { TMessageCounter::Create(nullptr, env); }},
        {"device status bits", [&] { LoadDeviceStatusLookups(nullptr, PanelFile(".DSH"), env); }},
    };
    for (const auto &[name, load] : loads) {
        try {
            load();
            ADD_FAILURE() << name << " loaded without a data folder";
        } catch (const EQeltError &e) {
            EXPECT_EQ(e.Message(), kNoFolder) << name;
        }
    }
    EXPECT_TRUE(DeviceStateBitsData.isNull());
}

TEST_F(DiagnosticsEnvironment, ThePresenterShowsTheRefusalAsItsError)
{
    TScriptedPrompt prompt(TScriptedPrompt::psLocal);
    TDiagnosticsPresenter presenter(TDiagnosticsHost{}, WithoutFolder(), fFiles, prompt);
    EXPECT_FALSE(presenter.SetDiagnosticsPanel(QStringLiteral("P1")));
    EXPECT_TRUE(presenter.Error().contains(kNoFolder)) << presenter.Error().toStdString();
}

} // namespace
