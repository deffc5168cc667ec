#pragma once
// The help window: a browser pane over the help pages, the view of TWebHelpModel (which holds every
// rule: the page of a topic, what a followed link does, the docking poll). Its owner (the object
// inspector, the actual-against-expected device window) docks it into itself, hands Viewer() to
// whatever shows help, and may set the model's OnGoTo and OnDock.
//
// The browser "wbHelp" follows no link itself and opens no window: each followed link goes to the
// model. A "Help_topics" page opens in a second help window of this one's own ("FormFullHelp"), and
// so does what ShownViewer() is asked to show while this window is not on screen.
// The window shows its last topic again whenever it is shown (the page without a topic when none
// was shown yet), and counts its moves for the docking poll. Top-level, it is captioned "Help", stays on top and has no border icons.
#include "foundation/WebHelpModel.h"

#include <QWidget>

#include <memory>

class QTextBrowser;
class QUrl;

class TFormWebHelp final : public QWidget
{
public:
    explicit TFormWebHelp(const THelpAddress &Address, QWidget *parent = nullptr);
    ~TFormWebHelp() override;

    TWebHelpModel &Model() { return fModel; }
    IHelpViewer &Viewer() { return fModel; }
    // Shows help where the user sees it: in this window while it is on screen, else (its owner
    // hidden, as the inspector is while no project is on show) in the full help's own window. For
    // the commands that must always show something (Help Topics, F1).
    IHelpViewer &ShownViewer() { return fShownViewer; }
    void ShowHelp(const QString &Topic) { fModel.ShowHelp(Topic); }
    bool Docked() const { return fModel.Docked(); }
    void SetDocked(bool Value) { fModel.SetDocked(Value); }

    // The full help's own window, once a "Help_topics" link was followed; null before.
    TFormWebHelp *FullHelpWindow() const { return fFullHelp.get(); }

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    class TShownViewer final : public IHelpViewer
    {
    public:
        explicit TShownViewer(TFormWebHelp &aForm) : fForm(aForm) {}
        void ShowHelp(const QString &Topic) override;
        void ShowLastHelpTopic() override { fForm.fModel.ShowLastHelpTopic(); }
        QString HelpTopicBase() const override { return fForm.fModel.HelpTopicBase(); }
        void ShowHelpContext(int Context) override;

    private:
        TFormWebHelp &fForm;
    };

    void Refresh();
    void LinkClicked(const QUrl &Link);
    void ShowFullHelp(const QString &Topic);

    THelpAddress fAddress;
    TWebHelpModel fModel;
    QTextBrowser *wbHelp;
    bool fDrawn = false;       // the pane shows a page (a topic's, or the one without a topic)
    bool fShownBefore = false; // the window has been shown
    std::unique_ptr<TFormWebHelp> fFullHelp;
    TShownViewer fShownViewer{*this};
};
