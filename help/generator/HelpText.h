#pragma once
// The texts the help pages are made from (help/text): one file per group of settings and one per
// window page, in a small plain-text form.
//
// A group file:
//   group: KAV/Panel_              the group's help folder and prefix ("/" between folders; "-" for
//                                  none); several groups that read the same may share a file
//   title: Panel settings          the group's title
//   base: KRO_CONV/IDCs_           optional: groups whose entries stand in for those not written here,
//                                  tried in order
//   (blank line)
//   what the group is, in paragraphs
//   == Panel_Name                  one entry per property (several names share an entry); a page
//   what the setting does …        named after a value takes "Name=Value" first ("*" in it stands
//                                  for any text: "Event=Loop_*_Fault"), then "Name"
//   see: Firmware_Version          related settings of the group, or any link target
//
// A window page file:
//   topic: KRO_CONV/IDCs           a window topic (HelpTopics.h), or
//   context: 4                     a help context, or
//   full: About_the_User_Manager.htm   a page of the full help opened by name
//   title: Zones of a KRO panel
//   see: …                         optional links below the page
//   (blank line)
//   the page, in paragraphs
//
// The paragraphs: a blank line separates them; "## Heading"; lines beginning "- " make a list,
// "1. " a numbered one; **bold**; [[target]] or [[target|text]] a link. A target is a page below the
// embedded topics without ".HTM" ("KAV/Panel_AC_Fail_Delay", "Project"), a property of the file's
// group by its name, "context:N", "full:Page.htm", "group:KEY" or "index". Lines starting with "#"
// (but not "##") are comments.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct THelpEntry
{
    QStringList Names;
    QString Text;
    QStringList See;
};

struct THelpGroupText
{
    QString File;
    QStringList Keys;
    QString Title;
    QStringList Bases;
    QString Intro;
    QList<THelpEntry> Entries;

    // The entry of aName (letter case ignored), or of aName=aValue when there is one; null when none.
    const THelpEntry *Find(const QString &aName, const QString &aValue = QString()) const;
};

struct THelpPageText
{
    QString File;
    QString Topic; // a window topic, "/" between folders
    int Context = 0;
    QString Full;
    QString Title;
    QString Text;
    QStringList See;
};

struct THelpTexts
{
    QList<THelpGroupText> Groups;
    QList<THelpPageText> Pages;
    QStringList Errors;
};

// Reads every "*.txt" below aFolder ("groups/" and "pages/").
THelpTexts ReadHelpTexts(const QString &aFolder);

// A link target resolved: the page's path below the help folder and its title; empty when unknown.
struct THelpLink
{
    QString Path;
    QString Title;
};
using THelpResolver = std::function<THelpLink(const QString &aTarget)>;

// The paragraphs of aText as HTML, links made relative to aFromPath (a page's path below the help
// folder). Unknown targets are named in aUnknown and shown as plain text.
QString HelpMarkup(const QString &aText, const QString &aFromPath, const THelpResolver &aResolve,
                   QStringList &aUnknown);
// The href from the page at aFromPath to the page at aToPath (both below the help folder).
QString HelpRelativeHref(const QString &aFromPath, const QString &aToPath);
