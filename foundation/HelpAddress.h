#pragma once
// THelpAddress: where the page of a help address lies. The help pages are our own HTML files in the
// folder "help" beside the executable:
//   "its:" + EmbbedTopic() + REST          → HelpRoot/PREFIXKAV_TOLC_EMBED/Embedded_Topics/REST
//   HelpFile()                              → HelpRoot/PREFIXKAV_TOLC/index.htm
//   HelpFile() + "::\" + REST               → HelpRoot/PREFIXKAV_TOLC/REST
//   a file (path or file: URL) in HelpRoot  → itself (links between the pages)
// PREFIX is the help language prefix of the file-naming object ("EN_US_"). Either slash is taken in
// an address, and "\" becomes "/". A "#anchor" is kept on the page's URL.
//
// Only pages inside HelpRoot are ever given: any other address (another scheme, another folder, a
// path that leaves the folder through "..") gives an empty URL, and the help pane then shows its
// "no help page" page. Nothing here reads the disk.
#include <QString>
#include <QUrl>

class TKAVFiles;

// The folder of the full help's pages, which the embedded pages link to ("Help_topics\page").
inline constexpr char kHelpTopicsFolder[] = "Help_topics";

class THelpAddress
{
public:
    // Files gives EmbbedTopic(), HelpFile() and the language prefix, read at every call; it must
    // outlive this object. HelpRoot: the folder of the help pages.
    THelpAddress(const TKAVFiles &Files, const QString &HelpRoot);

    // The program's help folder: "help" among the program's own files (ProgramFiles.h) for a program
    // file in aProgramFolder.
    static QString ProgramHelpRoot(const QString &aProgramFolder);

    const QString &HelpRoot() const { return fHelpRoot; }
    // The file: URL of the page Address stands for; an empty URL when it stands for none that may
    // be opened.
    QUrl PageUrl(const QString &Address) const;
    // The address of Page in the full help: HelpFile() + "::\Help_topics\" + Page.
    QString FullHelpTopic(const QString &Page) const;
    // "its:" + EmbbedTopic(): the base of the embedded pages' addresses.
    QString EmbeddedTopicBase() const;
    // The address of a window topic (HelpTopics.h): EmbeddedTopicBase() + Topic + ".HTM".
    QString WindowTopic(const QString &Topic) const;
    // The address of a help context's page in the full help (HelpTopics.h); the full help's index
    // (HelpFile()) for a number that is no help context.
    QString ContextTopic(int Context) const;
    // The full help's index: HelpFile().
    QString IndexTopic() const;

private:
    // The file: URL of Path ("#anchor" kept) when it lies inside HelpRoot once cleaned; else empty.
    QUrl Inside(const QString &Path) const;

    const TKAVFiles *fFiles;
    QString fHelpRoot; // cleaned, without a trailing "/"
};
