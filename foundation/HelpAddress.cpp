/*
 * Builds help addresses and turns an address into the file URL of its page. The builders join
 * names from the file-naming object with a topic or page; PageUrl recognises those same
 * beginnings, swaps them for folders below the help root, and hands the path to Inside. Inside
 * makes the final check for every form of address, so a new form must go through it too.
 */
#include "foundation/HelpAddress.h"

#include "foundation/HelpTopics.h"
#include "foundation/KAVFiles.h"
#include "foundation/ProgramFiles.h"

#include <QDir>

namespace {

constexpr char kItsScheme[] = "its:";
constexpr char kEmbeddedFolder[] = "KAV_TOLC_EMBED/Embedded_Topics";
constexpr char kFullHelpFolder[] = "KAV_TOLC";
constexpr char kFullHelpIndex[] = "index.htm";
constexpr char kTopicSeparator[] = "::/";

QString Slashed(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

THelpAddress::THelpAddress(const TKAVFiles &Files, const QString &HelpRoot)
    : fFiles(&Files), fHelpRoot(QDir::cleanPath(HelpRoot))
{}

QString THelpAddress::ProgramHelpRoot(const QString &aProgramFolder)
{
    return FindProgramFile(aProgramFolder, QStringLiteral("help"));
}

QString THelpAddress::FullHelpTopic(const QString &Page) const
{
    return fFiles->HelpFile() + QStringLiteral("::\\") + QLatin1String(kHelpTopicsFolder) + QLatin1Char('\\')
           + Page;
}

QString THelpAddress::WindowTopic(const QString &Topic) const
{
    return EmbeddedTopicBase() + Topic + QStringLiteral(".HTM");
}

QString THelpAddress::ContextTopic(int Context) const
{
    const QString page = HelpContextPage(Context);
    return page.isEmpty() ? IndexTopic() : FullHelpTopic(page);
}

QString THelpAddress::IndexTopic() const
{
    return fFiles->HelpFile();
}

QUrl THelpAddress::Inside(const QString &Path) const
{
    QString path = Path;
    QString fragment;
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    // The anchor is cut off before cleaning, since cleanPath would treat slashes and dots in it as
    // path parts and fromLocalFile would encode the "#" as part of the file name.
    if (hash >= 0) {
        fragment = path.mid(hash + 1);
        path.truncate(hash);
    }
    const QString file = QDir::cleanPath(path);
    // The check follows cleaning, so ".." parts are already folded. The added "/" keeps a sibling
    // out: with root "/app/help", "/app/help2/a.htm" does not match.
    if (!file.startsWith(fHelpRoot + QLatin1Char('/')))
        return {};
    QUrl url = QUrl::fromLocalFile(file);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return url;
}

QString THelpAddress::EmbeddedTopicBase() const
{
    return QLatin1String(kItsScheme) + fFiles->EmbbedTopic();
}

QUrl THelpAddress::PageUrl(const QString &Address) const
{
    const QString address = Slashed(Address);
    const QString prefix = fFiles->HelpLangPrefix();

    const QString embedded = Slashed(EmbeddedTopicBase());
    if (address.startsWith(embedded))
        return Inside(fHelpRoot + QLatin1Char('/') + prefix + QLatin1String(kEmbeddedFolder) + QLatin1Char('/')
                      + address.mid(embedded.size()));

    const QString full = Slashed(fFiles->HelpFile());
    if (address.startsWith(full)) {
        const QString folder =
            fHelpRoot + QLatin1Char('/') + prefix + QLatin1String(kFullHelpFolder) + QLatin1Char('/');
        // For "::/Help_topics/Loop_Map.htm" the three separator characters go and the rest is
        // joined to the folder. Any other non-empty tail gives an empty URL.
        const QString tail = address.mid(full.size());
        if (tail.isEmpty())
            return Inside(folder + QLatin1String(kFullHelpIndex));
        const QLatin1String separator(kTopicSeparator);
        return tail.startsWith(separator) ? Inside(folder + tail.mid(separator.size())) : QUrl();
    }

    // The pages' own links arrive resolved against the page shown: file: URLs, or plain paths.
    const QUrl url(Address);
    // toLocalFile drops the fragment, so it is put back for Inside to split off again.
    if (url.isLocalFile())
        return Inside(url.toLocalFile() + (url.hasFragment() ? QLatin1Char('#') + url.fragment() : QString()));
    return address.startsWith(QLatin1Char('/')) ? Inside(address) : QUrl();
}
