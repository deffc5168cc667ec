#pragma once
// The fixed texts of the XML data binding layer, in one place.
#include <QString>

namespace XMLMsg {

// A root or child element that is not of the class asked for.
inline QString InterfaceNotSupported()
{
    return QStringLiteral("Interface not supported");
}

// An item index outside a list.
inline QString ListIndexOutOfBounds(int index)
{
    return QStringLiteral("List index out of bounds (%1)").arg(index);
}

// A value read of an absent, empty or unconvertible value. Types are "Null", "String", "Integer".
inline QString CouldNotConvert(const QString &from, const QString &to)
{
    return QStringLiteral("Could not convert variant of type (%1) into type (%2)").arg(from, to);
}
inline const QString TypeNull = QStringLiteral("Null");
inline const QString TypeString = QStringLiteral("String");
inline const QString TypeInteger = QStringLiteral("Integer");

// Add or Insert on a list without item tag.
inline QString ItemTagNotInitialized()
{
    return QStringLiteral("ItemTag property is not initialized");
}

// A child-element value whose element holds more than a single text node.
inline QString NotSingleTextNode(const QString &element)
{
    return QStringLiteral("Element \"%1\" does not contain a single text node").arg(element);
}

// Programming errors of a binding: a member index or name outside the element's table.
inline QString NoSuchMember(const QString &element, const QString &member)
{
    return QStringLiteral("Element \"%1\" has no member \"%2\"").arg(element, member);
}

// Use of a binding whose element was removed from the document.
inline QString NodeRemoved(const QString &element)
{
    return QStringLiteral("Element \"%1\" has been removed from its document").arg(element);
}

// Loading. The file name comes first so that the owner can show the text as it stands.
inline QString CannotOpen(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Cannot open \"%1\": %2").arg(fileName, reason);
}
inline QString ParseError(const QString &fileName, const QString &reason, qint64 line, qint64 column)
{
    return QStringLiteral("\"%1\" is not well-formed XML: %2 (line %3, column %4)")
        .arg(fileName, reason)
        .arg(line)
        .arg(column);
}
inline QString ReasonNoRoot()
{
    return QStringLiteral("No document element found");
}
inline QString ReasonManyRoots()
{
    return QStringLiteral("Only one top level element is allowed");
}
inline QString ReasonTopLevelText()
{
    return QStringLiteral("Text is not allowed outside the document element");
}
inline QString ReasonLateDeclaration()
{
    return QStringLiteral("The XML declaration must come first");
}
inline QString ReasonDuplicateAttribute(const QString &name)
{
    return QStringLiteral("Duplicate attribute \"%1\"").arg(name);
}
inline QString ReasonBadDeclaration()
{
    return QStringLiteral("Malformed XML declaration");
}
inline QString ReasonDTD()
{
    return QStringLiteral("DTD is prohibited");
}
inline QString ReasonInvalidUtf8()
{
    return QStringLiteral("Invalid character for the UTF-8 encoding");
}
inline QString ReasonUnsupportedEncoding(const QString &encoding)
{
    return QStringLiteral("Unsupported encoding \"%1\"").arg(encoding);
}

} // namespace XMLMsg
