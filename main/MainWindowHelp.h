#pragma once
// TMainWindowHelp: the main window's help and key handlers, headless.
//   - A key of the window or its children (FormKeyDown) that no control took: F1 opens the help
//     file (TKAVFiles::HelpFile) at its default topic; every other key goes to the object
//     inspector's key handler with the same arguments.
//   - The Communication tab's help button (BitBtnHelpClick) opens the help file at help context 4.
//   - A help link that names a node code (OnWebHelpGoTo): while a facia page is open, that node of
//     the open panel is selected, not added to the selection.
//   - The caption buttons of the docked help pane (sbMinimizeClick, sbMaxRestoreClick): while the
//     pane is visible, its new height is the caption bar's height, or half the project viewer's.
#include "foundation/HelpTopics.h"

#include <QString>
#include <Qt>

#include <functional>
#include <optional>

class IHelpViewer;
class TKAVFiles;
class TMainWindowModel;

struct TMainWindowHelpEnvironment
{
    TMainWindowModel &Window;
    const TKAVFiles &Files;
    IHelpViewer *Help = nullptr; // none: no help shown
    // A facia page is on show (the panel opening's PageShown); none: never.
    std::function<bool()> PageShown = {};
    // The object inspector's key handler; true when it took the key.
    std::function<bool(int aKey, Qt::KeyboardModifiers aShift)> InspectorKeyDown = {};
};

class TMainWindowHelp
{
public:
    static constexpr int CommunicationHelpContext = HelpContext::Communication;

    explicit TMainWindowHelp(TMainWindowHelpEnvironment aEnv);

    // True when the key was taken (F1 always).
    bool FormKeyDown(int aKey, Qt::KeyboardModifiers aShift);
    void BitBtnHelpClick();
    // The help file at aContext; a context without a page of its own shows the help file's
    // default topic.
    void ShowHelpContext(int aContext);
    // The help address of aContext: the help file's page of that context, or the help file itself.
    static QString HelpContextTopic(const TKAVFiles &aFiles, int aContext);
    void OnWebHelpGoTo(int aNodeCode);

    // The docked help pane's new height for its caption buttons; none while the pane is hidden.
    static std::optional<int> MinimizedPaneHeight(bool aPaneVisible, int aCaptionHeight);
    static std::optional<int> RestoredPaneHeight(bool aPaneVisible, int aProjectViewerHeight);

private:
    TMainWindowHelpEnvironment fEnv;
};
