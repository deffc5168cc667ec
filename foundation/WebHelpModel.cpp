/*
 * Turns help topics, context numbers and followed links into a page file for the help pane.
 * Whatever stays in the pane ends in Show, which finds the file through ExistingPage, stores
 * address and page, and then calls OnChange so the window can read them back. An invalid fPage
 * means no page was found, and BaseUrl then falls back to the index page. SetDocked and CountMove
 * run the docking poll on fields of their own, apart from the pages. Each callback is tested
 * before use, so an unset one is skipped.
 */
#include "foundation/WebHelpModel.h"

#include "foundation/StringResource.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr char kHelpCaption[] = "Help";
constexpr char kNoHelpPageTitle[] = "No help page";
constexpr char kNoHelpPageText[] = "There is no help page for this topic.";
constexpr char kShortcutTopics[] = "Shortcut_topics";

// The part of Address after Marker and the one character after it ("Help_topics\page" → "page").
QString After(const QString &Address, const QString &Marker)
{
    // Marker must occur in Address, which FollowLink checks first; the first occurrence counts.
    // When nothing follows the marker the result is empty.
    return Address.mid(Address.indexOf(Marker) + Marker.size() + 1);
}

} // namespace

TWebHelpModel::TWebHelpModel(const THelpAddress &Address) : fAddress(Address) {}

QString TWebHelpModel::Caption()
{
    return TranslateText(QString::fromLatin1(kHelpCaption));
}

QString TWebHelpModel::NoHelpPageHtml(const QString &IndexHtml)
{
    // The index page's body, without its own heading (the sentence stands above it).
    QString index;
    // The tag is searched without its ">" so that a body tag with attributes is found too.
    const qsizetype bodyTag = IndexHtml.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    const qsizetype bodyStart = bodyTag < 0 ? -1 : IndexHtml.indexOf(QLatin1Char('>'), bodyTag);
    const qsizetype bodyEnd = IndexHtml.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (bodyStart >= 0 && bodyEnd > bodyStart) {
        index = IndexHtml.mid(bodyStart + 1, bodyEnd - bodyStart - 1);
        const qsizetype h1 = index.indexOf(QLatin1String("<h1"), 0, Qt::CaseInsensitive);
        const qsizetype h1End = index.indexOf(QLatin1String("</h1>"), 0, Qt::CaseInsensitive);
        if (h1 >= 0 && h1End > h1)
            index.remove(h1, h1End + 5 - h1);
    }
    // The index's look with it.
    QString style;
    const qsizetype styleStart = IndexHtml.indexOf(QLatin1String("<style"), 0, Qt::CaseInsensitive);
    const qsizetype styleEnd = IndexHtml.indexOf(QLatin1String("</style>"), 0, Qt::CaseInsensitive);
    // A style block inside the body is already part of index, so only one ending before the body
    // tag is copied. The 8 is the length of the closing style tag.
    if (styleStart >= 0 && styleEnd > styleStart && (bodyTag < 0 || styleEnd < bodyTag))
        style = IndexHtml.mid(styleStart, styleEnd + 8 - styleStart);
    // One arg call with four texts replaces the markers in a single pass, so a "%1" or "%2" inside
    // the index text stays as it is.
    return QStringLiteral("<html><head><title>%1</title>%4</head><body><h3>%1</h3><p>%2</p>%3</body></html>")
        .arg(TranslateText(QString::fromLatin1(kNoHelpPageTitle)).toHtmlEscaped(),
             TranslateText(QString::fromLatin1(kNoHelpPageText)).toHtmlEscaped(), index, style);
}

QString TWebHelpModel::NoHelpPage() const
{
    // No index (a help folder without it): the sentence alone.
    const QString file = ExistingPage(fAddress.PageUrl(fAddress.IndexTopic())).toLocalFile();
    QFile index(file);
    return NoHelpPageHtml(!file.isEmpty() && index.open(QIODevice::ReadOnly) ? QString::fromUtf8(index.readAll())
                                                                             : QString());
}

QUrl TWebHelpModel::BaseUrl() const
{
    return fPage.isValid() ? fPage : ExistingPage(fAddress.PageUrl(fAddress.IndexTopic()));
}

QUrl TWebHelpModel::ExistingPage(const QUrl &Url) const
{
    if (!Url.isValid())
        return {};
    const QString file = Url.toLocalFile();
    if (QFileInfo(file).isFile())
        return Url;
    // Walk down from the help folder, matching each step with letter case ignored.
    const QString root = fAddress.HelpRoot();
    // The added slash keeps out sibling folders: with root "/app/help", "/app/help2/a.htm" is
    // refused.
    if (!file.startsWith(root + QLatin1Char('/')))
        return {};
    QString path = root;
    const QStringList steps = file.mid(root.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const bool last = i == steps.size() - 1;
        // Every step but the last must be a folder and the last a file. Excluding the dot entries
        // means a ".." step matches nothing in this walk.
        const QStringList entries = QDir(path).entryList(last ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot);
        const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString &entry) {
            return entry.compare(steps[i], Qt::CaseInsensitive) == 0;
        });
        if (match == entries.end())
            return {};
        // The name as found on disk is appended, so the next listing also works on a
        // case-sensitive file system.
        path += QLatin1Char('/') + *match;
    }
    QUrl url = QUrl::fromLocalFile(path);
    // The local path carries no fragment, so it is copied over to keep a jump to an anchor within
    // the page.
    if (Url.hasFragment())
        url.setFragment(Url.fragment());
    return url;
}

void TWebHelpModel::Show(const QString &Address)
{
    // Both fields are set before OnChange, because its handler reads them through Shown and Page.
    fShown = Address;
    fPage = ExistingPage(fAddress.PageUrl(Address));
    if (OnChange)
        OnChange();
}

void TWebHelpModel::ShowHelpContext(int Context)
{
    ShowHelp(fAddress.ContextTopic(Context));
}

void TWebHelpModel::ShowHelp(const QString &Topic)
{
    // Only this method stores the topic, so links followed in the pane do not change what
    // ShowLastHelpTopic returns to.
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
            // "Shortcut_topics/12.htm" gives "12.htm" and then 12. Without a "." indexOf returns
            // -1, for which left returns the whole text.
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
    // With a tolerance of 15, moves 1 to 15 return here and the 16th asks OnDock.
    if (++fSkipFactor <= fTolerance)
        return;
    OnDock(fDocked);
    fSkipFactor = 0;
    fTolerance = DockedTolerance;
}
