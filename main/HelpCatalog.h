#pragma once
// THelpCatalog: every help topic the program can open, found from the code. The help pages are made
// from it at build time (help/generator), and a test checks that each topic has its page.
//
// Property topics: every published property of every property object the program makes, its page
// named by the object's HelpFileName. The objects are real ones, made as the program makes them, in
// a folder of their own: a new panel of every addressable model (in its brand's edition, with the
// edition's device catalogue), of every KRO and PLM model, the project with a region and a site, a
// user with its details, every device of each edition's catalogue (both sensor families, every
// marketplace), and a fresh object of every other registered class that can be made alone and has no
// descendant among those (whose pages then hold the class's properties). A page
// that follows the property's value (a device's model and type, an event) is listed once per value
// the objects hold.
//
// Event topics: the event column of the event-notification grids, once per kind of event a row
// routes. Window topics and help contexts: the lists of HelpTopics.h.
//
// While it lives the catalogue's folder holds the cipher key (InitCrypto): it is made by the help
// generator and the tests, never inside the running program.
#include "foundation/PropertyType.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QObject;
class TPropBase;

struct THelpPropertyTopic
{
    // The page below the embedded topics' folder, "/" between folders ("KAV/Panel_AC_Fail_Delay.HTM").
    QString Page;
    // The object's help folder and prefix, "/" between folders: the group of settings the page
    // belongs to ("KAV/Panel_").
    QString Group;
    QString Property;
    // The value the page is named after (a device's model, an event); empty for a page of the property.
    QString Value;
    // An object naming the page; it lives as long as the catalogue.
    TPropBase *Object = nullptr;
    // Where the object belongs: a panel model ("QYXE", "KROB") or an edition's device catalogue
    // ("WXL-TOLC"); empty for the objects of the project, the users and the classes made alone.
    QString Where;
    TChannel Edition = ZMB;
};

class THelpCatalog
{
public:
    // Makes the objects in a temporary folder; what could not be made is named in Error().
    THelpCatalog();
    ~THelpCatalog();
    THelpCatalog(const THelpCatalog &) = delete;
    THelpCatalog &operator=(const THelpCatalog &) = delete;

    const QString &Error() const { return fError; }
    // Every property topic, one entry per object and property (a page is named by several).
    const QList<THelpPropertyTopic> &PropertyTopics() const { return fTopics; }
    // The event column's pages, below the embedded topics' folder ("KAV/System_EventAlarm.HTM").
    const QStringList &EventColumnPages() const { return fEventPages; }
    // The names of the property classes the objects belong to (their ancestors not counted).
    const QSet<QString> &ReachedClasses() const { return fClasses; }

    // Every page below the embedded topics' folder a window opens: the property topics' and the
    // event column's pages, and the window topics (".HTM" appended), "/" between folders; sorted,
    // each once.
    QStringList EmbeddedPages() const;

    // A topic's page below the embedded topics' folder, "/" for "\".
    static QString Slashed(QString aPage);

private:
    struct TWorld;
    void Walk(TPropBase &aObject, const QString &aWhere, TChannel aEdition);
    void WalkTree(QObject &aRoot, const QString &aWhere, TChannel aEdition);

    std::unique_ptr<TWorld> fWorld;
    QList<THelpPropertyTopic> fTopics;
    QStringList fEventPages;
    QSet<QString> fClasses;
    QSet<const TPropBase *> fWalked;
    QString fError;
};
