/*
 * Turns the main window's help requests into calls on the collaborators held in fEnv, and works
 * out heights for the docked help pane. The viewer, files and window are borrowed, so they must
 * outlive this object.
 */
#include "main/MainWindowHelp.h"

#include "foundation/HelpAddress.h"
#include "foundation/HelpViewer.h"
#include "foundation/KAVFiles.h"
#include "main/MainWindowModel.h"

TMainWindowHelp::TMainWindowHelp(TMainWindowHelpEnvironment aEnv) : fEnv(std::move(aEnv)) {}

bool TMainWindowHelp::FormKeyDown(int aKey, Qt::KeyboardModifiers aShift)
{
    // The modifiers are not looked at, so Shift+F1 opens help too.
    if (aKey == Qt::Key_F1) {
        if (fEnv.Help)
            fEnv.Help->ShowHelp(fEnv.Files.HelpFile());
        return true;
    }
    // An empty handler leaves the key untaken; calling it unchecked would throw
    // std::bad_function_call.
    return fEnv.InspectorKeyDown && fEnv.InspectorKeyDown(aKey, aShift);
}

QString TMainWindowHelp::HelpContextTopic(const TKAVFiles &aFiles, int aContext)
{
    return THelpAddress(aFiles, QString()).ContextTopic(aContext); // no page looked up: no folder needed
}

void TMainWindowHelp::ShowHelpContext(int aContext)
{
    if (fEnv.Help)
        fEnv.Help->ShowHelp(HelpContextTopic(fEnv.Files, aContext));
}

void TMainWindowHelp::BitBtnHelpClick()
{
    ShowHelpContext(CommunicationHelpContext);
}

void TMainWindowHelp::OnWebHelpGoTo(int aNodeCode)
{
    if (fEnv.PageShown && fEnv.PageShown())
        fEnv.Window.Tree().SelectPanelNode(aNodeCode, false);
}

std::optional<int> TMainWindowHelp::MinimizedPaneHeight(bool aPaneVisible, int aCaptionHeight)
{
    return aPaneVisible ? std::optional<int>(aCaptionHeight) : std::nullopt;
}

std::optional<int> TMainWindowHelp::RestoredPaneHeight(bool aPaneVisible, int aProjectViewerHeight)
{
    // Integer division drops the remainder: 401 gives 200.
    return aPaneVisible ? std::optional<int>(aProjectViewerHeight / 2) : std::nullopt;
}
