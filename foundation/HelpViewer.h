#pragma once
// What model code and windows ask of a help pane: show a help topic, or show again the topic shown
// last. A topic is the full address of a page: the pane's HelpTopicBase() ("its:" +
// TKAVFiles::EmbbedTopic()) joined to a property's HelpFileName (folder + prefix + name + ".HTM")
// or a window topic (HelpTopics.h); a Help button asks for its help context's page instead
// (ShowHelpContext). THelpAddress maps it to a page file. The help window's presenter
// (TWebHelpModel) implements it; a presenter that shows help takes an IHelpViewer & and never a
// window, and asks it for the base instead of reading the program's file-naming object.
#include <QString>

class IHelpViewer
{
public:
    virtual ~IHelpViewer() = default;
    // Remembers Topic and shows it; a topic without a page shows the "no help page" page.
    virtual void ShowHelp(const QString &Topic) = 0;
    // ShowHelp of the topic remembered last; nothing when none was shown.
    virtual void ShowLastHelpTopic() = 0;
    // The base the help file names of the property objects are joined to ("its:" + the embedded
    // help's path); empty for a pane without the embedded pages.
    virtual QString HelpTopicBase() const { return QString(); }
    // Shows the page of a help context (HelpContext:: in HelpTopics.h); nothing for a pane without
    // the full help.
    virtual void ShowHelpContext(int Context) { (void)Context; }
};
