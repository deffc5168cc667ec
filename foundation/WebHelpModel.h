#pragma once
// The presenter of the help window (foundation/forms/WebHelpForm.h): which page the pane shows, what
// a followed link does, and the docking poll. It is the help pane other presenters talk to
// (IHelpViewer).
//
// A link followed in the pane (the window's before-navigate step), by its address:
//   - containing "Help_topics": the page named after "Help_topics" and one character is shown in
//     the full help, in a help window of its own (OnShowFullHelp); the pane stays where it was;
//   - else containing "Shortcut_topics": the page name after it and one character, cut at its first
//     ".", read as a decimal number (0 when it is not one) goes to OnGoTo; without a handler nothing
//     happens; the pane stays;
//   - any other address is shown in the pane, when it is a page of the help folder (THelpAddress);
//     otherwise the pane shows its "no help page" page.
// A page is found with letter case ignored when no file has the exact name (page names come from
// property names and captions, whose case the pages need not follow). The "no help page" page says
// so in a plain sentence above the index of the help (the full help's index page); it never shows
// the address it was given.
//
// Docking poll: while OnDock is set, every counted move of the window (each move the window system
// reports while the pane is dragged) adds one to SkipFactor; when it passes Tolerance, OnDock is asked
// with Docked (which it may change), SkipFactor returns to 0 and Tolerance to 15. SetDocked sets the
// tolerance to 15 (docked) or 100 (floating): a docked window polls at every 16th move, one just
// undocked first after 101.
#include "foundation/HelpAddress.h"
#include "foundation/HelpViewer.h"

#include <QString>
#include <QUrl>

#include <functional>

class TWebHelpModel final : public IHelpViewer
{
public:
    static constexpr int DockedTolerance = 15;
    static constexpr int FloatingTolerance = 100;

    explicit TWebHelpModel(const THelpAddress &Address);

    // "Help", translated.
    static QString Caption();
    // The page shown for a topic or address without a page: the sentence, then the body of
    // IndexHtml (the index page's text; none: the sentence alone).
    static QString NoHelpPageHtml(const QString &IndexHtml = QString());
    // NoHelpPageHtml over the help folder's index page.
    QString NoHelpPage() const;

    // IHelpViewer
    void ShowHelp(const QString &Topic) override;
    void ShowLastHelpTopic() override;
    QString HelpTopicBase() const override { return fAddress.EmbeddedTopicBase(); }
    void ShowHelpContext(int Context) override;

    const QString &LastHelpTopic() const { return fLastHelpTopic; }
    // The address last shown (a topic or a followed link).
    const QString &Shown() const { return fShown; }
    // The page file shown; empty while the "no help page" page is shown.
    const QUrl &Page() const { return fPage; }
    // What the pane's relative links are resolved against: Page(), or the index page while the
    // "no help page" page is shown.
    QUrl BaseUrl() const;

    // A link followed in the pane, resolved against the page shown.
    void FollowLink(const QString &Address);

    bool Docked() const { return fDocked; }
    void SetDocked(bool Value);
    int Tolerance() const { return fTolerance; }
    int SkipFactor() const { return fSkipFactor; }
    // One move of the window: the docking poll.
    void CountMove();

    // The pane must show Page() (or the "no help page" page of Shown()).
    std::function<void()> OnChange;
    // Show Topic, an address of the full help, in a help window of its own.
    std::function<void(const QString &Topic)> OnShowFullHelp;
    std::function<void(int TopicNumber)> OnGoTo;
    std::function<void(bool &Docked)> OnDock;

private:
    void Show(const QString &Address);
    // Url when its file exists, else the file whose path matches it with letter case ignored (below
    // the help folder); empty when there is none.
    QUrl ExistingPage(const QUrl &Url) const;

    THelpAddress fAddress;
    QString fLastHelpTopic;
    QString fShown;
    QUrl fPage;
    bool fDocked = true;
    int fSkipFactor = 0;
    int fTolerance = DockedTolerance;
};
