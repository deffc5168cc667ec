#pragma once
// Text building shared by the built-in documents: one element per line, attributes in the order given.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Kept in their own namespace: only the built-in documents use them.
namespace xmltemplates {

using TAttrList = QList<QPair<QString, QString>>;

inline const QString XmlDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");

// The value for a double-quoted attribute: &, <, > and " written as entities, so that any name stays
// one attribute value, and CR, LF and TAB as character references, which a reader would otherwise
// turn into blanks (a comment's line breaks would be lost). The one escaper of the built-in documents.
QString XmlAttrEscape(const QString &value);

// A start tag, or an empty element ending in " />", with the attributes in the order given.
QString XmlElement(const QString &tag, const TAttrList &attributes, bool empty);

// The lines joined by CR LF, with no line break after the last.
QString JoinLines(const QStringList &lines);

} // namespace xmltemplates
