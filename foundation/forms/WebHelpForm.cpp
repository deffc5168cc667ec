#include "foundation/forms/WebHelpForm.h"

#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <utility>

TFormWebHelp::TFormWebHelp(const THelpAddress &Address, QWidget *parent)
    : QWidget(parent), fAddress(Address), fModel(Address)
{
    setObjectName(QStringLiteral("FormWebHelp"));
    setWindowTitle(TWebHelpModel::Caption());
    if (!parent)
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);

    wbHelp = new QTextBrowser(this);
    wbHelp->setObjectName(QStringLiteral("wbHelp"));
    wbHelp->setOpenLinks(false);
    wbHelp->setOpenExternalLinks(false);
    connect(wbHelp, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) { LinkClicked(link); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wbHelp);

    fModel.OnChange = [this] { Refresh(); };
    fModel.OnShowFullHelp = [this](const QString &topic) { ShowFullHelp(topic); };
    // Nothing is drawn yet: the first topic shown, or else the window's first showing, draws the pane
    // (the page without a topic holds the whole index, which a dialog that shows its own topic at
    // once would lay out for nothing).
}

TFormWebHelp::~TFormWebHelp()
{
    fModel.OnChange = nullptr;
}

void TFormWebHelp::Refresh()
{
    fDrawn = true;
    if (fModel.Page().isValid()) {
        wbHelp->setSource(fModel.Page());
    } else {
        wbHelp->setHtml(fModel.NoHelpPage());
        wbHelp->document()->setBaseUrl(fModel.BaseUrl()); // the index's links
    }
}

void TFormWebHelp::LinkClicked(const QUrl &Link)
{
    const QUrl base = fModel.BaseUrl();
    fModel.FollowLink(Link.isRelative() && base.isValid() ? base.resolved(Link).toString() : Link.toString());
}

void TFormWebHelp::ShowFullHelp(const QString &Topic)
{
    if (!fFullHelp) {
        fFullHelp = std::make_unique<TFormWebHelp>(fAddress);
        fFullHelp->setObjectName(QStringLiteral("FormFullHelp"));
        fFullHelp->setWindowFlags(Qt::Window); // an ordinary window the user closes
        fFullHelp->resize(640, 480);
        // Its own "Help_topics" links stay in it.
        TFormWebHelp *full = fFullHelp.get();
        full->Model().OnShowFullHelp = [full](const QString &topic) { full->ShowHelp(topic); };
    }
    fFullHelp->ShowHelp(Topic);
    fFullHelp->show();
    fFullHelp->raise();
}

void TFormWebHelp::TShownViewer::ShowHelp(const QString &Topic)
{
    if (fForm.isVisible())
        fForm.ShowHelp(Topic);
    else
        fForm.ShowFullHelp(Topic);
}

void TFormWebHelp::TShownViewer::ShowHelpContext(int Context)
{
    ShowHelp(fForm.fAddress.ContextTopic(Context));
}

void TFormWebHelp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // At the first showing, a pane drawn while hidden with its last topic (no link followed since)
    // already shows it from the top: shown again, the browser would only put up the wait cursor.
    const bool firstShowing = !std::exchange(fShownBefore, true);
    if (firstShowing && fDrawn && !fModel.LastHelpTopic().isEmpty() && fModel.Shown() == fModel.LastHelpTopic()
        && wbHelp->source() == fModel.Page())
        return;
    fModel.ShowLastHelpTopic();
    if (!fDrawn)
        Refresh();
}

void TFormWebHelp::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    fModel.CountMove();
}
