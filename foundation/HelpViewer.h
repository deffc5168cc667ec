#pragma once
// What model code and windows ask of a help pane: show a help topic, or show again the topic shown
// last. A topic is the full address of a page as the property objects and windows build it
// ("its:" + TKAVFiles::EmbbedTopic() + folder + prefix + name + ".HTM"; THelpAddress maps it to a
// page file). The help window's presenter (TWebHelpModel) implements it; a presenter that shows help
// takes an IHelpViewer & and never a window.
#include <QString>

class IHelpViewer
{
public:
    virtual ~IHelpViewer() = default;
    // Remembers Topic and shows it; a topic without a page shows the "no help page" page.
    virtual void ShowHelp(const QString &Topic) = 0;
    // ShowHelp of the topic remembered last; nothing when none was shown.
    virtual void ShowLastHelpTopic() = 0;
};
