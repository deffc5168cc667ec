#include "diagnostics/forms/LoopMapWindows.h"

#include "diagnostics/forms/ActualExpectedForm.h"
#include "diagnostics/forms/MapForm.h"
#include "foundation/UserPrompt.h"
#include "foundation/forms/Clrgrid.h"
#include "foundation/forms/DialogRunner.h"
#include "foundation/forms/WebHelpForm.h"

TLoopMapWindows::TLoopMapWindows(TMapEnvironment aEnvironment, TUserPrompt &aPrompt, QWidget *aParent,
                                 const THelpAddress *aHelp)
    : fMap(std::move(aEnvironment), aPrompt),
      fHelpPane(aHelp ? new TFormWebHelp(*aHelp) : nullptr),
      fComparison(fMap, aPrompt, fHelpPane ? &fHelpPane->Viewer() : nullptr),
      fMapForm(std::make_unique<TFormMap>(fMap, aParent))
{
    fComparisonForm = new TFormActualExpected(fComparison, fMapForm.get(), fHelpPane);
    fComparisonForm->ShowHelp = fMap.Environment().ShowHelp;
    fComparisonForm->OnChanged = [this] { fMapForm->Grid()->viewport()->update(); };
    fComparisonForm->OnDockRequest = [this](TFormActualExpected &aWindow) {
        fMapForm->DockWindow(aWindow);
        aWindow.SetDocked(true);
    };
    fMapForm->OnFloated = [this](QWidget &) { fComparisonForm->SetDocked(false); };
    fMapForm->OnCompare = [this](const TMapPresenter::TSelection &aSelection) { Compare(aSelection); };
    const auto rebuilt = fMap.OnMapRebuilt;
    fMap.OnMapRebuilt = [this, rebuilt] {
        // The devices a rebuilt map was made from may be new objects: the comparison lets go.
        fComparison.SetDevices(nullptr, nullptr);
        fComparisonForm->Refresh();
        if (rebuilt)
            rebuilt();
    };
}

TLoopMapWindows::~TLoopMapWindows() = default;

void TLoopMapWindows::Compare(const TMapPresenter::TSelection &aSelection)
{
    // The pair on show again (a click after the selection moved to it): brought forward as it is.
    const bool shown = fComparisonForm->isVisible() && fComparison.Actual() == aSelection.Actual
                       && fComparison.Expected() == aSelection.Expected;
    if (!shown) {
        fComparison.SetDevices(aSelection.Actual, aSelection.Expected);
        fComparisonForm->Refresh();
    }
    fComparisonForm->show();
    fComparisonForm->raise();
}

int OpenLoopMap(TMapEnvironment aEnvironment, TUserPrompt &aPrompt, QWidget *aParent, const THelpAddress *aHelp)
{
    TLoopMapWindows windows(std::move(aEnvironment), aPrompt, aParent, aHelp);
    const int result = DialogRunner().Run(windows.Map());
    // A mapping read still under way has filled part of the actual panel (a failed end puts it
    // back), and one that failed has put it back to its file: this close writes neither.
    if (!windows.Presenter().SavesActualOnClose())
        return result;
    QString error;
    const TMapEnvironment &env = windows.Presenter().Environment();
    if (env.SaveActualPanel && !env.SaveActualPanel(error))
        aPrompt.Error(error);
    return result;
}
