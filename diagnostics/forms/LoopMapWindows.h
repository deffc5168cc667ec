#pragma once
// The loop mapping windows as one piece: the map ("Map"), its comparison window ("Actual vs Expected
// Data") docked or floating beside it, and their presenters. The map opens modally; the comparison
// shows whenever a device is selected on the map and lives as long as the map.
//
// Everything the windows use comes in: the environment (the two panels, the edition, the session
// parts, the notice sink), the prompt and the help address. The main window opens it with OpenLoopMap
// over its configured panel and its actual-map panel:
//   TMapEnvironment env = KAVMapEnvironment(expected, actualMap, edition, readOnlyUser);
//   env.AcceptActual = ...;          // TPropDevice::AcceptActual in a record context, then
//                                    //   TDefaultDevices::SetProperties(expected, false)
//   env.StartMappingRead = ...;      // the session's expected and mapping panels, Mapping_Upload
//   env.StatusLog = ...;             // the communication-status log
//   env.ShowHelp = ...;              // the help pane at a context
//   env.ShowSmokeVerificationNotice = [&notice] { notice.DisplayInformation({}); };
//   OpenLoopMap(std::move(env), prompt, parentWindow, &helpAddress);
#include "diagnostics/ComparisonPresenter.h"
#include "diagnostics/MappingPresenter.h"

#include <memory>

class QWidget;
class TFormActualExpected;
class TFormMap;
class TFormWebHelp;
class THelpAddress;

class TLoopMapWindows
{
public:
    // With aHelp the comparison shows the help of the property on its current row in a help pane.
    TLoopMapWindows(TMapEnvironment aEnvironment, TUserPrompt &aPrompt, QWidget *aParent = nullptr,
                    const THelpAddress *aHelp = nullptr);
    ~TLoopMapWindows();

    TMapPresenter &Presenter() { return fMap; }
    TComparisonPresenter &ComparisonPresenter() { return fComparison; }
    TFormMap &Map() { return *fMapForm; }
    TFormActualExpected &Comparison() { return *fComparisonForm; }

    // Shows the selected pair in the comparison window.
    void Compare(const TMapPresenter::TSelection &aSelection);

private:
    TMapPresenter fMap;
    TFormWebHelp *fHelpPane; // made first for its viewer; the comparison window owns it
    TComparisonPresenter fComparison;
    std::unique_ptr<TFormMap> fMapForm; // owns the comparison window
    TFormActualExpected *fComparisonForm = nullptr;
};

// Opens the loop mapping window modally (through the dialog runner); when it closes the actual
// panel is saved, unless a mapping read started from it is still under way or ended unfinished
// (TMapPresenter::SavesActualOnClose). The dialog's result.
int OpenLoopMap(TMapEnvironment aEnvironment, TUserPrompt &aPrompt, QWidget *aParent = nullptr,
                const THelpAddress *aHelp = nullptr);
