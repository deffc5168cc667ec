// qelt_helpgen TEXTS OUT: makes the program's help pages into the folder OUT (the build's "help",
// installed beside the program), from the texts in TEXTS (help/text, HelpText.h) and the property
// tables of the core.
//
//   - one page per property topic of the help catalogue (main/HelpCatalog.h): the setting's caption,
//     what it does (the group text's entry), and what the tables say of it (kind of value, choices,
//     range, length, the value a new panel or object has); a page named after a value (a device's
//     model, an event) takes the value's own entry when there is one;
//   - one page per group of settings, listing its settings;
//   - the event column's pages of the event-notification grids;
//   - the window pages (the window topics, help contexts and full-help pages of HelpTopics.h);
//   - the index (the full help's "index.htm", which the Help menu opens), listing every page.
// Only the pages whose bytes changed are written, and files OUT holds that are no page any more
// are removed. Problems (a text that cannot be read, a link to no page, a topic without
// text) are printed; a text or catalogue that cannot be read fails the run.
#include "foundation/HelpTopics.h"
#include "help/generator/HelpText.h"
#include "main/HelpCatalog.h"
#include "property_model/PropertyComponent.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

// Page paths are kept relative to the output folder, so the same string serves as the key of the
// page maps, as an end point for relative links and, with OUT put before it, as the file to write.
const QString kEmbedded = QStringLiteral("EN_US_KAV_TOLC_EMBED/Embedded_Topics/");
const QString kFull = QStringLiteral("EN_US_KAV_TOLC/Help_topics/");
const QString kIndex = QStringLiteral("EN_US_KAV_TOLC/index.htm");
// Built from kEmbedded, so it must stay below it: globals of one source file are initialised in
// the order they are written.
const QString kGroups = kEmbedded + QStringLiteral("Groups/");

// The title goes in twice, escaped. The body goes in as it is, so callers must hand over finished
// HTML. Both are filled by one two-argument arg() call, which leaves a "%1" inside a title or body
// alone; chained calls would replace it.
QString PageHtml(const QString &aTitle, const QString &aBody)
{
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
               "<style>body{font-family:sans-serif;font-size:10pt;margin:8px} h1{font-size:12pt;color:#006060} "
               "h2{font-size:10pt;color:#006060;margin-top:10px;margin-bottom:4px} p{margin:4px 0} "
               "td{padding:1px 8px 1px 0;vertical-align:top} .group{color:#555555} .nav{margin-top:10px}</style>"
               "</head>\n<body>\n<h1>%1</h1>\n%2</body></html>\n")
        .arg(aTitle.toHtmlEscaped(), aBody);
}

// Turns an identifier into words: "Low__Battery_" becomes "Low Battery", since simplified() also
// trims the ends and folds runs of spaces.
QString Spaced(QString aText)
{
    return aText.replace(QLatin1Char('_'), QLatin1Char(' ')).simplified();
}

// ---- What the property tables say of one property of one object ----

struct TFacts
{
    // An empty string in these fields means there is nothing to say, and FactsTable then leaves
    // the row out.
    QString Type;
    QString Choices;
    QString Range;
    QString Length;
    QString Default;
    QString Hint;
    bool ReadOnly = false;
    // The labels belong to the comparison below, which compares them as pointers and not as text.
    // Assign them string literals from one place, or equal facts may count as different.
    const char *ChoicesLabel = "Choices";
    const char *DefaultLabel = "New value";
    // MakePropertyPages relies on this to give objects with the same answers one shared table, so
    // a new field takes part in that grouping by itself.
    bool operator==(const TFacts &) const = default;
};

// Tells by the property's name whether its value must stay off the page. The search finds the
// words anywhere and ignores case, so "Access_Code" and "AccessCode" both match, while "pin"
// counts only as a word of its own and "Spinner" does not match.
bool IsSecret(const QString &aName)
{
    static const QRegularExpression secret(QStringLiteral(
                                               "password|access_?code|encryption_?key|answer|\\bpin\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return secret.match(aName).hasMatch();
}

// The object's own base type is asked first, because it says more than the stored kind: a date or
// a telephone number may be held as plain text. The kind decides when the base type has no wording
// here.
QString TypeText(TPropBase &aObject, const QString &aName, const TPropInfo &aInfo)
{
    switch (aObject.BaseType(aName)) {
    case btMemo: return QStringLiteral("Text of several lines");
    case btPhone: return QStringLiteral("Telephone number");
    case btModemPhone: return QStringLiteral("Telephone number of the modem");
    case btHex: return QStringLiteral("Hexadecimal digits");
    case btDate: return QStringLiteral("Date");
    case btTime: return QStringLiteral("Time of day (hh:mm)");
    case btCoder: return QStringLiteral("Coder digits (four numbers, edited in one cell)");
    case btIP:
    case btIPAddress: return QStringLiteral("IP address (four numbers, 0 to 255)");
    case btSubnetMask: return QStringLiteral("Subnet mask");
    case btCorrelationZone:
    case btZone: return QStringLiteral("Zone numbers");
    case btCID: return QStringLiteral("Contact ID event code");
    case btDaylightSaving: return QStringLiteral("Daylight-saving rule (edited in its own dialog)");
    case btCheckBox: return QStringLiteral("Yes or No (a check box)");
    case btName: return QStringLiteral("Name");
    case btSerialNumber: return QStringLiteral("Serial number");
    case btpassword: return QStringLiteral("Password (typed hidden)");
    case btIPConfig: return QStringLiteral("IP settings (edited in the IP configuration dialog)");
    case btDecimal: return QStringLiteral("Number");
    default: break;
    }
    switch (aInfo.Kind()) {
    case TPropKind::Text: return QStringLiteral("Text");
    case TPropKind::Boolean: return QStringLiteral("Yes or No");
    case TPropKind::Float: return QStringLiteral("Number");
    case TPropKind::Enum:
        // The names must be exactly No, Yes in that order. FactsOf compares the returned text with
        // "Yes or No" to leave out a pointless list of choices, so change the wording in both
        // places.
        if (aInfo.Enum() && aInfo.Enum()->Names() == QStringList{QStringLiteral("No"), QStringLiteral("Yes")})
            return QStringLiteral("Yes or No");
        return QStringLiteral("A choice from a list");
    default: return QStringLiteral("Whole number");
    }
}

// Asks the live object about one property and returns what its tables answer. An unknown property
// gives empty facts, which later make no table at all.
TFacts FactsOf(TPropBase &aObject, const THelpPropertyTopic &aTopic)
{
    TFacts facts;
    const QString &name = aTopic.Property;
    const TPropInfo *info = aObject.FindProp(name);
    // A page named after an event is the event's own: the row's name says nothing more.
    if (!info || (!aTopic.Value.isEmpty() && name.compare(QLatin1String("Event"), Qt::CaseInsensitive) == 0))
        return facts;
    facts.Type = TypeText(aObject, name, *info);
    // Two sources make a setting read-only: the property's declaration and the object's permanent
    // disabling of it. Either one also keeps the default value off the page below.
    facts.ReadOnly = info->IsReadOnly() || aObject.IsPermanentDisable(name);
    facts.Hint = aObject.Hint(name);
    const bool valuePage = !aTopic.Value.isEmpty();
    // A page about one model would gain nothing from the list of all the other models, so its
    // choices are left out.
    if (info->Enum() && !(valuePage && (name == QLatin1String("Model") || name == QLatin1String("Event")))) {
        // A fixed sentence replaces the names, because the list of ports depends on the computer
        // and the help is made beforehand.
        if (name == QLatin1String("Com_Port_Number")) {
            facts.Choices = QStringLiteral("The serial ports of this computer");
        } else {
            QStringList shown;
            for (const QString &value : info->Enum()->Names())
                if (!aObject.IsEnumHidden(name, value))
                    shown << aObject.DisplayValue(name, value);
            // Different stored values can have the same display text, and the reader should see it
            // once. This must come before the size test, which counts what is shown.
            shown.removeDuplicates();
            // Up to 80 choices are written out; 81 become "81 values". A Yes or No property meets
            // neither condition and gets no row, as its type already says it.
            if (shown.size() <= 80 && facts.Type != QLatin1String("Yes or No"))
                facts.Choices = shown.join(QStringLiteral(", "));
            else if (shown.size() > 80)
                facts.Choices = QStringLiteral("%1 values").arg(shown.size());
        }
    }
    if (aObject.CheckMinMax(name))
        facts.Range = QStringLiteral("%1 to %2").arg(aObject.MinValue(name)).arg(aObject.MaxValue(name));
    // With a least and most of 4 and 4 the text is "4 characters", with 1 and 16 "1 to 16
    // characters", with 0 and 16 "Up to 16 characters". A most of 0 gives no text.
    if (aObject.CheckLength(name)) {
        const int most = aObject.MaxLength(name, 0);
        const int least = aObject.MinLength(name);
        if (least > 0 && least == most)
            facts.Length = QStringLiteral("%1 characters").arg(most);
        else if (least > 0 && most > 0)
            facts.Length = QStringLiteral("%1 to %2 characters").arg(least).arg(most);
        else if (most > 0)
            facts.Length = QStringLiteral("Up to %1 characters").arg(most);
    }
    // The value read here is whatever the catalogue's object holds now, shown as what a new one
    // starts with. Text properties, pages about one value, secrets and read-only settings are left
    // out; the secrets test keeps numeric codes from being printed in the help.
    if (info->Kind() != TPropKind::Text && !valuePage && !IsSecret(name) && !facts.ReadOnly) {
        try {
            facts.Default = aObject.DisplayValue(name, aObject.GetPropValue(name));
        } catch (const std::exception &) {
            // A value its owner cannot give now: the page goes without it.
        }
    }
    return facts;
}

// Builds the rows first, so that facts with nothing to show give an empty string and not an empty
// table.
QString FactsTable(const TFacts &aFacts)
{
    QString rows;
    // The text is escaped but the label is not, so labels must be valid HTML as they stand.
    const auto row = [&rows](const char *aLabel, const QString &aText) {
        if (!aText.isEmpty())
            rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>\n")
                        .arg(QString::fromLatin1(aLabel), aText.toHtmlEscaped());
    };
    row("Value", aFacts.Type);
    row(aFacts.ChoicesLabel, aFacts.Choices);
    row("Range", aFacts.Range);
    row("Length", aFacts.Length);
    row(aFacts.DefaultLabel, aFacts.Default);
    row("Hint", aFacts.Hint);
    if (aFacts.ReadOnly)
        row("Editing", QStringLiteral("Shown only: the program or the panel sets it."));
    return rows.isEmpty() ? QString() : QStringLiteral("<table>\n") + rows + QStringLiteral("</table>\n");
}

// ---- The pages ----

struct TPropPage
{
    // Several topics can share one page, for instance the same setting on different models. The
    // strings here are those of the first topic; the list keeps them all.
    QString Page; // below the embedded topics
    QString Group;
    QString Property;
    QString Value;
    // Points at the catalogue's own topics, which must stay in place as long as the pages are
    // used.
    QList<const THelpPropertyTopic *> Topics;
};

// Collects the whole help in memory and then brings the folder into line with it. Make first
// registers the title of each page, then builds the HTML into fHtml; Write compares that with the
// disk. Links are resolved against the registered titles, so a page that was not registered cannot
// be linked to.
class TGenerator
{
public:
    // Both arguments are kept by reference, and pointers into them are stored as well, so they
    // must outlive the generator.
    TGenerator(const THelpTexts &aTexts, const THelpCatalog &aCatalog) : fTexts(aTexts), fCatalog(aCatalog) {}

    void Make();
    // Returns false at the first file it cannot write or remove, with the reason added to
    // Problems. Files already handled keep their new state.
    bool Write(const QString &aOut);
    int PageCount() const { return int(fHtml.size()); }
    // Filled by Make and Write and printed by main, which tells missing texts from other problems
    // by the opening words "no text:". Keep that prefix on messages of this kind.
    QStringList Problems;
    int MissingTexts = 0;

private:
    const THelpGroupText *Group(const QString &aKey) const;
    const THelpEntry *Entry(const QString &aGroup, const QString &aName, const QString &aValue) const;
    QString GroupTitle(const QString &aKey) const;
    static QString GroupPath(const QString &aKey);
    THelpLink Resolve(const QString &aTarget, const QString &aGroup) const;
    QString Markup(const QString &aText, const QString &aFrom, const QString &aGroup);
    QString SeeAlso(const QStringList &aSee, const QString &aFrom, const QString &aGroup);
    QString Nav(const QString &aFrom, const QString &aGroup) const;
    void Add(const QString &aPath, const QString &aTitle, const QString &aBody);
    QString Caption(const TPropPage &aPage) const;
    // Whether aWhere holds every model or edition of each kind (addressable models, conventional
    // models, editions' catalogues) it names one of.
    bool Everywhere(const QStringList &aWhere) const;

    void Title(const QString &aPath, const QString &aTitle);
    void Titles();
    void MakePropertyPages();
    void MakeEventPages();
    void MakeGroupPages();
    void MakeWindowPages();
    void MakeIndex();

    // References, not copies: fWindowTexts and the topic lists of the pages point into these two
    // objects.
    const THelpTexts &fTexts;
    const THelpCatalog &fCatalog;
    QMap<QString, TPropPage> fPropPages;               // by the page's path below the embedded topics, lower case
    QMap<QString, QString> fEventPages;                // page below the embedded topics → event name
    QMap<QString, QString> fTitles;                    // path below the help folder, lower case → title
    QMap<QString, QString> fPaths;                     // path lower case → path
    QMap<QString, QString> fHtml;                      // path → whole page
    QMap<QString, const THelpPageText *> fWindowTexts; // path lower case → text
    // Holds the addresses of values inside fPropPages. That map must therefore not be copied and
    // changed, or have entries removed, once this one is filled.
    QMap<QString, QList<const TPropPage *>> fByGroup;
    QMap<QString, QStringList> fGroupWhere; // group → every model or edition its objects belong to
    QStringList fWindowPaths;
};

// Finds the text of a group without regard to case. One text may carry several keys, and the first
// match in reading order wins; nullptr means that nothing was written for the group.
const THelpGroupText *TGenerator::Group(const QString &aKey) const
{
    for (const THelpGroupText &group : fTexts.Groups)
        for (const QString &key : group.Keys)
            if (key.compare(aKey, Qt::CaseInsensitive) == 0)
                return &group;
    return nullptr;
}

const THelpEntry *TGenerator::Entry(const QString &aGroup, const QString &aName, const QString &aValue) const
{
    // The group's own entries, then its bases' in order (and theirs), each group once.
    QStringList keys{aGroup};
    // The list grows while it is walked, hence the index: appending would invalidate an iterator.
    // If A has bases B and C, and B has base D, the order is A, B, C, D. The contains test stops
    // circular bases, and no more than 16 groups are looked at.
    for (qsizetype i = 0; i < keys.size() && i < 16; ++i) {
        const THelpGroupText *group = Group(keys[i]);
        if (!group)
            continue;
        // The nearest group wins, so a group can replace the wording of its base by having an
        // entry of its own.
        if (const THelpEntry *entry = group->Find(aName, aValue))
            return entry;
        for (const QString &base : group->Bases)
            if (!keys.contains(base))
                keys << base;
    }
    return nullptr;
}

// A group without a text still gets a readable title, made from its key.
QString TGenerator::GroupTitle(const QString &aKey) const
{
    const THelpGroupText *group = Group(aKey);
    return group ? group->Title : Spaced(aKey);
}

// Flattens a group key into one file name: "KAV/Zone/" becomes "KAV_Zone_", then "KAV_Zone.HTM". A
// key that is empty or holds nothing but slashes becomes "General.HTM".
QString TGenerator::GroupPath(const QString &aKey)
{
    QString name = aKey;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    while (name.endsWith(QLatin1Char('_')))
        name.chop(1);
    return kGroups + (name.isEmpty() ? QStringLiteral("General") : name) + QStringLiteral(".HTM");
}

// Turns a link target from the texts into a path and title. A result with an empty path means
// there is no such page, and the callers report it. The answer depends on fTitles, so Titles must
// have run.
THelpLink TGenerator::Resolve(const QString &aTarget, const QString &aGroup) const
{
    // The lookup ignores case but returns the path as it was registered, so that links match the
    // file names on systems where case matters.
    const auto known = [this](const QString &aPath) -> THelpLink {
        const QString lower = aPath.toLower();
        if (!fTitles.contains(lower))
            return {};
        return {fPaths.value(lower), fTitles.value(lower)};
    };
    if (aTarget == QLatin1String("index"))
        return known(kIndex);
    // The numbers given to mid() here and below are the lengths of the prefixes: 8, 5 and 6.
    // Change them together with the words.
    if (aTarget.startsWith(QLatin1String("context:")))
        return known(kFull + HelpContextPage(aTarget.mid(8).toInt()));
    if (aTarget.startsWith(QLatin1String("full:")))
        return known(kFull + aTarget.mid(5));
    if (aTarget.startsWith(QLatin1String("group:"))) {
        // A lone "-" stands for the group with the empty key, which could not be written after the
        // colon.
        const QString key = aTarget.mid(6);
        return known(GroupPath(key == QLatin1String("-") ? QString() : key));
    }
    QString target = aTarget;
    target.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A bare name is tried within the page's own group first, then below the embedded topics. The
    // key is joined without adding a slash: from "KAV/Zone/", the target "Zone_Name" is looked up
    // as "KAV/Zone/Zone_Name.HTM".
    if (!aGroup.isEmpty() && !target.contains(QLatin1Char('/')))
        if (THelpLink link = known(kEmbedded + aGroup + target + QStringLiteral(".HTM")); !link.Path.isEmpty())
            return link;
    return known(kEmbedded + target + QStringLiteral(".HTM"));
}

// HelpMarkup asks back for each link through the lambda and gathers the targets it could not
// place. These become problems, but the page is made all the same.
QString TGenerator::Markup(const QString &aText, const QString &aFrom, const QString &aGroup)
{
    QStringList unknown;
    const QString html = HelpMarkup(
        aText, aFrom, [&](const QString &aTarget) { return Resolve(aTarget, aGroup); }, unknown);
    for (const QString &target : unknown)
        Problems << QStringLiteral("%1: a link to no page: %2").arg(aFrom, target);
    return html;
}

// Unknown targets are reported and skipped. When none is left the result is empty, so no bare "See
// also:" appears.
QString TGenerator::SeeAlso(const QStringList &aSee, const QString &aFrom, const QString &aGroup)
{
    QStringList links;
    for (const QString &target : aSee) {
        const THelpLink link = Resolve(target, aGroup);
        if (link.Path.isEmpty()) {
            Problems << QStringLiteral("%1: a link to no page: %2").arg(aFrom, target);
            continue;
        }
        links << QStringLiteral("<a href=\"%1\">%2</a>")
                     .arg(HelpRelativeHref(aFrom, link.Path).toHtmlEscaped(), link.Title.toHtmlEscaped());
    }
    return links.isEmpty()
               ? QString()
               : QStringLiteral("<p>See also: ") + links.join(QStringLiteral(", ")) + QStringLiteral(".</p>\n");
}

QString TGenerator::Nav(const QString &aFrom, const QString &aGroup) const
{
    QStringList links;
    // The test is for null, not for empty. QString() means that the page has no group to lead back
    // to, while an empty key that is not null still gets its link to General.HTM.
    if (!aGroup.isNull())
        links << QStringLiteral("<a href=\"%1\">%2</a>")
                     .arg(HelpRelativeHref(aFrom, GroupPath(aGroup)), GroupTitle(aGroup).toHtmlEscaped());
    links << QStringLiteral("<a href=\"%1\">Help contents</a>").arg(HelpRelativeHref(aFrom, kIndex));
    return QStringLiteral("<p class=\"nav\">") + links.join(QStringLiteral(" &middot; "))
           + QStringLiteral("</p>\n");
}

// A page added under a path already in use replaces the earlier one, so the order of the steps in
// Make decides which of two stays.
void TGenerator::Add(const QString &aPath, const QString &aTitle, const QString &aBody)
{
    fHtml[aPath] = PageHtml(aTitle, aBody);
}

namespace {

// Sorts a model or edition name into its kind by spelling alone. The "TOLC" test comes first and
// wins over the two prefixes; a name that fits no test counts as addressable.
QString KindOf(const QString &aWhere)
{
    if (aWhere.contains(QLatin1String("TOLC")))
        return QStringLiteral("edition");
    if (aWhere.startsWith(QLatin1String("KRO")) || aWhere.startsWith(QLatin1String("PLM")))
        return QStringLiteral("conventional");
    return QStringLiteral("addressable");
}

} // namespace

// Compares within kinds only. Suppose the groups know X1, X2 and KRO1: a page found on X1 and X2
// is everywhere, since it names no conventional model, but a page found on X1 alone is not, since
// X2 is of the same kind. An empty list gives true.
bool TGenerator::Everywhere(const QStringList &aWhere) const
{
    QStringList all;
    for (const QStringList &where : fGroupWhere)
        for (const QString &w : where)
            if (!all.contains(w))
                all << w;
    for (const QString &w : all)
        if (!aWhere.contains(w) && std::any_of(aWhere.begin(), aWhere.end(), [&](const QString &aMine) {
                return KindOf(aMine) == KindOf(w);
            }))
            return false;
    return true;
}

// The first topic's object speaks for the whole page. The call to first() needs a page with at
// least one topic, which Titles ensures by adding the topic as soon as it creates the page.
QString TGenerator::Caption(const TPropPage &aPage) const
{
    TPropBase &object = *aPage.Topics.first()->Object;
    const QString caption = object.DisplayDesc(aPage.Property).simplified();
    return aPage.Value.isEmpty() ? caption : caption + QStringLiteral(": ") + Spaced(aPage.Value);
}

void TGenerator::MakePropertyPages()
{
    for (const TPropPage &page : std::as_const(fPropPages)) {
        const QString path = kEmbedded + page.Page;
        QString body =
            QStringLiteral("<p class=\"group\">In <a href=\"%1\">%2</a>.</p>\n")
                .arg(HelpRelativeHref(path, GroupPath(page.Group)), GroupTitle(page.Group).toHtmlEscaped());
        // A missing text does not stop the page: it is counted and reported, and the facts from
        // the tables still make it useful.
        const THelpEntry *entry = Entry(page.Group, page.Property, page.Value);
        if (entry) {
            body += QStringLiteral("<div class=\"meaning\">\n") + Markup(entry->Text, path, page.Group)
                    + QStringLiteral("</div>\n");
        } else {
            ++MissingTexts;
            Problems << QStringLiteral("no text: %1 %2%3")
                            .arg(page.Group, page.Property,
                                 page.Value.isEmpty() ? QString() : QLatin1Char('=') + page.Value);
        }
        // What the tables say, once per distinct answer.
        QList<QPair<TFacts, QStringList>> facts;
        // Gathers the models and editions over all the topics of the page, while the lists within
        // facts keep them apart by answer.
        QStringList everywhere;
        for (const THelpPropertyTopic *topic : page.Topics) {
            TFacts f = FactsOf(*topic->Object, *topic);
            // A device model's page: the device types the model takes, and the one it starts as.
            if (!topic->Value.isEmpty() && topic->Property == QLatin1String("Model")
                && topic->Object->FindProp(QStringLiteral("Device_Type"))) {
                // The copy asks about another property of the same object. Its value is cleared
                // because FactsOf gives no default for a page about one value.
                THelpPropertyTopic type = *topic;
                type.Property = QStringLiteral("Device_Type");
                type.Value.clear();
                const TFacts types = FactsOf(*topic->Object, type);
                f.Choices = types.Choices;
                f.Default = types.Default;
                // These rows now describe Device_Type and not Model, so they need labels that say
                // so.
                f.ChoicesLabel = "Device types";
                f.DefaultLabel = "A new device's type";
            }
            // Looks for a table with the same content, so that models which agree share it. If two
            // models agree and a third differs, the page gets two tables: one headed by both
            // names, one by the third.
            auto it = std::find_if(facts.begin(), facts.end(), [&](const auto &p) { return p.first == f; });
            if (it == facts.end()) {
                facts.append({f, {}});
                // Appending may move the list's storage, so the iterator is taken afresh.
                it = facts.end() - 1;
            }
            if (!topic->Where.isEmpty() && !it->second.contains(topic->Where))
                it->second << topic->Where;
            if (!topic->Where.isEmpty() && !everywhere.contains(topic->Where))
                everywhere << topic->Where;
        }
        for (const auto &[f, where] : std::as_const(facts)) {
            // Headings are needed only to tell several tables apart; a single table stands without
            // one.
            if (facts.size() > 1 && !where.isEmpty())
                body +=
                    QStringLiteral("<p><b>%1:</b></p>\n").arg(where.join(QStringLiteral(", ")).toHtmlEscaped());
            body += FactsTable(f);
        }
        // Where the page applies, when not to every model (or edition) of the kinds it is found on.
        if (facts.size() == 1 && !everywhere.isEmpty() && !Everywhere(everywhere))
            body += QStringLiteral("<p class=\"group\">Found on: %1.</p>\n")
                        .arg(everywhere.join(QStringLiteral(", ")).toHtmlEscaped());
        if (entry)
            body += SeeAlso(entry->See, path, page.Group);
        body += Nav(path, page.Group);
        Add(path, Caption(page), body);
    }
}

// An event page is made of two texts: the introduction of its group, then the event's own entry.
// If either is missing the page is counted once as lacking its text, and is written with what
// there is.
void TGenerator::MakeEventPages()
{
    const QString prefix = QStringLiteral("KAV/") + QString::fromLatin1(HelpTopic::SystemEventPrefix);
    for (auto it = fEventPages.cbegin(); it != fEventPages.cend(); ++it) {
        const QString &page = it.key();
        const QString &name = it.value();
        // The system events have a group of their own, whose key is the page prefix itself; the
        // remaining event pages use the entries under "KAV/".
        const QString group = page.startsWith(prefix) ? prefix : QStringLiteral("KAV/");
        const QString path = kEmbedded + page;
        const QString title = QStringLiteral("Event: ") + Spaced(name);
        QString body;
        const THelpGroupText *text = Group(group);
        const THelpEntry *entry = Entry(group, name, QString());
        if (text)
            body += Markup(text->Intro, path, QString());
        // Without a group, a bare link target is looked up directly below the embedded topics.
        if (entry)
            body += Markup(entry->Text, path, QString());
        if (!text || !entry) {
            ++MissingTexts;
            Problems << QStringLiteral("no text: event %1 %2").arg(group, name);
        }
        body += Nav(path, QString());
        Add(path, title, body);
    }
}

void TGenerator::MakeGroupPages()
{
    for (auto it = fByGroup.cbegin(); it != fByGroup.cend(); ++it) {
        const QString path = GroupPath(it.key());
        const THelpGroupText *text = Group(it.key());
        QString body;
        if (text) {
            body += Markup(text->Intro, path, it.key());
        } else {
            ++MissingTexts;
            Problems << QStringLiteral("no text: group %1").arg(it.key());
        }
        // A copy, so that sorting by caption leaves the order in fByGroup as it was.
        QList<const TPropPage *> pages = it.value();
        std::sort(pages.begin(), pages.end(), [this](const TPropPage *a, const TPropPage *b) {
            return Caption(*a).compare(Caption(*b), Qt::CaseInsensitive) < 0;
        });
        body += QStringLiteral("<h2>Settings</h2>\n<ul>\n");
        for (const TPropPage *page : pages)
            body += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n")
                        .arg(HelpRelativeHref(path, kEmbedded + page->Page), Caption(*page).toHtmlEscaped());
        body += QStringLiteral("</ul>\n") + Nav(path, QString());
        Add(path, GroupTitle(it.key()), body);
    }
}

// Registers a page so that links can find it. Both maps use the lower-case path as key and must be
// filled together, as Resolve reads the path from one and the title from the other.
void TGenerator::Title(const QString &aPath, const QString &aTitle)
{
    fTitles[aPath.toLower()] = aTitle;
    fPaths[aPath.toLower()] = aPath;
}

// Fills all the lookup maps the page makers read. It makes no HTML itself, apart from what goes
// into titles as plain text.
void TGenerator::Titles()
{
    // The window pages.
    for (const THelpPageText &text : fTexts.Pages) {
        // A window text names its page in one of three ways, tried in this order: by embedded
        // topic, by a help context number other than 0, or by the file name of a full-help page.
        QString path;
        if (!text.Topic.isEmpty())
            path = kEmbedded + text.Topic + QStringLiteral(".HTM");
        else if (text.Context != 0)
            path = HelpContextPage(text.Context).isEmpty() ? QString() : kFull + HelpContextPage(text.Context);
        else
            path = kFull + text.Full;
        // Empty when the context number has no page. The text is then reported and left out, as
        // there is no file to put it in.
        if (path.isEmpty()) {
            Problems << text.File + QStringLiteral(": no such help context");
            continue;
        }
        // The second text is reported but takes the place of the first, in the map and in the
        // title.
        if (fWindowTexts.contains(path.toLower()))
            Problems << text.File + QStringLiteral(": a second text of ") + path;
        fWindowTexts[path.toLower()] = &text;
        Title(path, text.Title);
        fWindowPaths << path;
    }
    Title(kIndex, QStringLiteral("Help contents"));
    // The property pages, by page, and their groups.
    for (const THelpPropertyTopic &topic : fCatalog.PropertyTopics()) {
        // The lower-case key brings together topics whose page names differ only in case; the
        // spelling of the first one is used for the file.
        TPropPage &page = fPropPages[topic.Page.toLower()];
        if (page.Topics.isEmpty()) {
            page.Page = topic.Page;
            page.Group = topic.Group;
            page.Property = topic.Property;
            page.Value = topic.Value;
        }
        page.Topics << &topic;
    }
    // A separate pass, because the captions need the topics and fByGroup needs addresses in a map
    // that no longer grows.
    for (const TPropPage &page : std::as_const(fPropPages)) {
        Title(kEmbedded + page.Page, Caption(page));
        fByGroup[page.Group] << &page;
        QStringList &where = fGroupWhere[page.Group];
        for (const THelpPropertyTopic *topic : page.Topics)
            if (!topic->Where.isEmpty() && !where.contains(topic->Where))
                where << topic->Where;
    }
    for (auto it = fByGroup.cbegin(); it != fByGroup.cend(); ++it)
        Title(GroupPath(it.key()), GroupTitle(it.key()));
    // The event column's pages.
    const QString prefix = QStringLiteral("KAV/") + QString::fromLatin1(HelpTopic::SystemEventPrefix);
    for (const QString &page : fCatalog.EventColumnPages()) {
        // Cuts 4 characters from each end: "KAV/Alarm.HTM" has 13, so mid(4, 5) gives "Alarm".
        QString name = page.mid(4, page.size() - 8); // "KAV/" … ".HTM"
        if (page.startsWith(prefix))
            name = name.mid(prefix.size() - 4);
        // The prefix includes the "KAV/" already cut off, hence the 4 less: a prefix of 10
        // characters takes 6 more off the name.
        fEventPages[page] = name;
        Title(kEmbedded + page, QStringLiteral("Event: ") + Spaced(name));
    }
}

void TGenerator::MakeWindowPages()
{
    // This list serves as a check only. A window page the program asks for without a text is
    // reported but not made, and a text outside the list still gets its page below.
    QStringList wanted;
    for (const char *topic : WindowHelpTopics())
        wanted << kEmbedded + THelpCatalog::Slashed(QString::fromLatin1(topic)) + QStringLiteral(".HTM");
    for (const QString &page : FullHelpPages())
        wanted << kFull + page;
    for (const QString &path : std::as_const(wanted))
        if (!fWindowTexts.contains(path.toLower())) {
            ++MissingTexts;
            Problems << QStringLiteral("no text: window page ") + path;
        }
    for (auto it = fWindowTexts.cbegin(); it != fWindowTexts.cend(); ++it) {
        // The map's key is in lower case; the file must be written with the registered spelling.
        const QString path = fPaths.value(it.key());
        const THelpPageText &text = *it.value();
        Add(path, text.Title,
            Markup(text.Text, path, QString()) + SeeAlso(text.See, path, QString()) + Nav(path, QString()));
    }
}

// Lists pages from the maps and not from fHtml, so it does not depend on the other pages being
// built already, only on Titles.
void TGenerator::MakeIndex()
{
    const auto link = [](const QString &aTo, const QString &aTitle) {
        return QStringLiteral("<a href=\"%1\">%2</a>").arg(HelpRelativeHref(kIndex, aTo), aTitle.toHtmlEscaped());
    };
    QString body = QStringLiteral("<p>Every page of the help, by the window it belongs to and by the group of "
                                  "settings. In the object inspector, the page of the selected setting is shown "
                                  "below the settings.</p>\n<h2>Windows and tasks</h2>\n<ul>\n");
    QStringList windows = fWindowPaths;
    // Sorted by the titles the reader sees, not by path; the titles are stored under lower-case
    // paths.
    std::sort(windows.begin(), windows.end(), [this](const QString &a, const QString &b) {
        return fTitles.value(a.toLower()).compare(fTitles.value(b.toLower()), Qt::CaseInsensitive) < 0;
    });
    for (const QString &path : std::as_const(windows))
        body += QStringLiteral("<li>") + link(path, fTitles.value(path.toLower())) + QStringLiteral("</li>\n");
    body += QStringLiteral("</ul>\n<h2>Settings</h2>\n");
    QStringList groups = fByGroup.keys();
    std::sort(groups.begin(), groups.end(), [this](const QString &a, const QString &b) {
        return GroupTitle(a).compare(GroupTitle(b), Qt::CaseInsensitive) < 0;
    });
    for (const QString &group : std::as_const(groups)) {
        QList<const TPropPage *> pages = fByGroup.value(group);
        std::sort(pages.begin(), pages.end(), [this](const TPropPage *a, const TPropPage *b) {
            return Caption(*a).compare(Caption(*b), Qt::CaseInsensitive) < 0;
        });
        QStringList links;
        for (const TPropPage *page : pages)
            links << link(kEmbedded + page->Page, Caption(*page));
        body += QStringLiteral("<p><b>") + link(GroupPath(group), GroupTitle(group)) + QStringLiteral("</b>: ")
                + links.join(QStringLiteral(" &middot; ")) + QStringLiteral("</p>\n");
    }
    body += QStringLiteral("<h2>Events of the notification grids</h2>\n<p>");
    QStringList events;
    // Events keep the map's order, which is that of their page names.
    for (auto it = fEventPages.cbegin(); it != fEventPages.cend(); ++it)
        events << link(kEmbedded + it.key(), fTitles.value((kEmbedded + it.key()).toLower()));
    body += events.join(QStringLiteral(" &middot; ")) + QStringLiteral("</p>\n");
    Add(kIndex, QStringLiteral("Help contents"), body);
}

void TGenerator::Make()
{
    // Every title is known before any page links to it.
    Titles();
    MakeWindowPages();
    MakePropertyPages();
    MakeEventPages();
    MakeGroupPages();
    MakeIndex();
}

bool TGenerator::Write(const QString &aOut)
{
    // A page whose bytes are already there is left as it is (a change to the core seldom changes a
    // page, and the build runs the generator after every such change); a file no page is made for
    // any more is removed.
    QSet<QString> made;
    for (auto it = fHtml.cbegin(); it != fHtml.cend(); ++it) {
        const QString file = aOut + QLatin1Char('/') + it.key();
        // Cleaned the same way as the names found on disk further down, so that the two compare
        // equal even when OUT has a trailing slash or doubled separators.
        made.insert(QDir::cleanPath(file));
        const QByteArray bytes = it.value().toUtf8();
        QFile old(file);
        // The size is compared first to spare reading files that must differ. A missing file has
        // size 0, which never equals a page, as each page has its fixed HTML frame.
        if (old.size() == bytes.size() && old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
            continue;
        // Closed before the file is replaced, since some systems refuse to replace an open file.
        old.close();
        if (!QDir().mkpath(QFileInfo(file).path())) {
            Problems << file + QStringLiteral(": no folder");
            return false;
        }
        // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
        // leaves the old page whole.
        QSaveFile page(file);
        if (!page.open(QIODevice::WriteOnly) || page.write(bytes) < 0 || !page.commit()) {
            Problems << file + QStringLiteral(": ") + page.errorString();
            return false;
        }
    }
    // Covers hidden files and all subfolders, and removes whatever was not made in this run. OUT
    // must therefore be a folder of the generator's own. It is reached only after all pages are
    // written, and emptied folders stay.
    QDirIterator files(aOut, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = QDir::cleanPath(files.next());
        // A file named ".made" is spared in whichever folder it lies, as it is not a page.
        if (!made.contains(file) && QFileInfo(file).fileName() != QLatin1String(".made") && !QFile::remove(file)) {
            Problems << file + QStringLiteral(": cannot be removed");
            return false;
        }
    }
    return true;
}

} // namespace

// Exit codes: 2 for wrong arguments, 1 when the texts or the catalogue have errors or the folder
// could not be brought up to date, 0 otherwise. Missing texts and dead links are printed but do
// not fail the run.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Three, because the first argument is the program's own name.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: qelt_helpgen TEXTS OUT\n");
        return 2;
    }
    const THelpTexts texts = ReadHelpTexts(args[1]);
    for (const QString &error : texts.Errors)
        std::fprintf(stderr, "qelt_helpgen: %s\n", qPrintable(error));
    const THelpCatalog catalog;
    if (!catalog.Error().isEmpty())
        std::fprintf(stderr, "qelt_helpgen: %s\n", qPrintable(catalog.Error()));
    // Tested after both sources have been read, so that one run prints the errors of both. Leaving
    // here, before Write, keeps the pages of an earlier run in place.
    if (!texts.Errors.isEmpty() || !catalog.Error().isEmpty())
        return 1;
    // Declared after texts and catalog, so it is destroyed before the objects it refers to.
    TGenerator generator(texts, catalog);
    generator.Make();
    const bool written = generator.Write(args[2]);
    const bool verbose = qEnvironmentVariableIsSet("QELT_HELPGEN_VERBOSE");
    int shown = 0;
    // Normally the missing texts are left to the count in the last line, and at most 40 other
    // problems are printed. The counter moves only for those others; with the variable set,
    // everything is printed.
    for (const QString &problem : std::as_const(generator.Problems))
        if (verbose || (!problem.startsWith(QLatin1String("no text:")) && shown++ < 40))
            std::fprintf(stderr, "qelt_helpgen: %s\n", qPrintable(problem));
    std::printf("qelt_helpgen: %d pages, %d without their text\n", generator.PageCount(), generator.MissingTexts);
    return written ? 0 : 1;
}
