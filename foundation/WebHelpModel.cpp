#include "foundation/WebHelpModel.h"

#include "foundation/StringResource.h"

#include <QFileInfo>

namespace {

constexpr char kHelpCaption[] = "Help";
constexpr char kNoHelpPageTitle[] = "No help page";
constexpr char kNoHelpPageText[] = "There is no help page for this topic.";
constexpr char kShortcutTopics[] = "Shortcut_topics";

// The part of Address after Marker and the one character after it ("Help_topics\page" → "page").
QString After(const QString &Address, const QString &Marker)
{
    return Address.mid(Address.indexOf(Marker) + Marker.size() + 1);
}

} // namespace

TWebHelpModel::TWebHelpModel(const THelpAddress &Address) : fAddress(Address) {}

QString TWebHelpModel::Caption()
{
    return TranslateText(QString::fromLatin1(kHelpCaption));
}

QString TWebHelpModel::NoHelpPageHtml(const QString &Topic)
{
    return QStringLiteral("<html><head><title>%1</title></head><body><h3>%1</h3><p>%2</p><p><small>%3</small></p>"
                          "</body></html>")
        .arg(TranslateText(QString::fromLatin1(kNoHelpPageTitle)).toHtmlEscaped(),
             TranslateText(QString::fromLatin1(kNoHelpPageText)).toHtmlEscaped(), Topic.toHtmlEscaped());
}

void TWebHelpModel::Show(const QString &Address)
{
    const QUrl url = fAddress.PageUrl(Address);
    fShown = Address;
    fPage = url.isValid() && QFileInfo(url.toLocalFile()).isFile() ? url : QUrl();
    if (OnChange)
        OnChange();
}

void TWebHelpModel::ShowHelp(const QString &Topic)
{
    fLastHelpTopic = Topic;
    Show(Topic);
}

void TWebHelpModel::ShowLastHelpTopic()
{
    if (!fLastHelpTopic.isEmpty())
        ShowHelp(fLastHelpTopic);
}

void TWebHelpModel::FollowLink(const QString &Address)
{
    const QString helpTopics = QString::fromLatin1(kHelpTopicsFolder);
    const QString shortcutTopics = QString::fromLatin1(kShortcutTopics);
    if (Address.contains(helpTopics)) {
        if (OnShowFullHelp)
            OnShowFullHelp(fAddress.FullHelpTopic(After(Address, helpTopics)));
        return;
    }
    if (Address.contains(shortcutTopics)) {
        if (OnGoTo) {
            const QString page = After(Address, shortcutTopics);
            OnGoTo(page.left(page.indexOf(QLatin1Char('.'))).toInt()); // 0 when not a number
        }
        return;
    }
    Show(Address);
}

void TWebHelpModel::SetDocked(bool Value)
{
    fDocked = Value;
    fTolerance = Value ? DockedTolerance : FloatingTolerance;
}

void TWebHelpModel::CountMove()
{
    if (!OnDock)
        return;
    if (++fSkipFactor <= fTolerance)
        return;
    OnDock(fDocked);
    fSkipFactor = 0;
    fTolerance = DockedTolerance;
}
