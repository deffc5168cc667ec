// Element bindings: member reads and writes, child elements, lists.
#include "file_formats/XMLBinding.h"

#include <cstring>

namespace {

// DOM text (UTF-8) to QString. 8-bit members keep only what ISO-8859-1 holds.
QString FromDom(const char *utf8, TXMLKind kind)
{
    const qsizetype length = qsizetype(std::strlen(utf8));
    // Pure ASCII reads the same in UTF-8 and ISO-8859-1, so such text needs neither the UTF-8
    // decoding nor the narrowing below.
    bool ascii = true;
    for (qsizetype i = 0; i < length && ascii; ++i)
        ascii = static_cast<unsigned char>(utf8[i]) < 0x80;
    if (ascii)
        return QString::fromLatin1(utf8, length);
    QString text = QString::fromUtf8(utf8, length);
    if (kind != TXMLKind::WideText)
        text = QString::fromLatin1(text.toLatin1());
    return text;
}

// QString to DOM text (UTF-8). 8-bit members: characters outside ISO-8859-1 become "?".
QByteArray ToDom(const QString &text, TXMLKind kind)
{
    if (kind == TXMLKind::WideText)
        return text.toUtf8();
    // The same narrowing as in FromDom, done before storing, so the text in memory already equals
    // what a later read returns.
    return QString::fromLatin1(text.toLatin1()).toUtf8();
}

// A strict decimal 32-bit integer: optional sign, digits; no blanks, no other base.
bool ParseInt32(const char *text, qint32 &value)
{
    const char *p = text;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (*p++ == '-');
    if (*p == '\0')
        return false;
    qint64 v = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + (*p - '0');
        // Checking after each digit keeps the 64-bit sum from overflowing however long the text
        // is. The limit is one above the largest positive value so that "-2147483648" passes;
        // without the minus sign, 2147483648 is refused after the sign is applied.
        if (v > qint64(2147483648LL))
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return false;
    value = static_cast<qint32>(v);
    return true;
}

// The first child element named tag. A plain child(tag) would also find a processing instruction of
// that name, which can hold neither attributes nor children.
pugi::xml_node ChildElement(pugi::xml_node parent, const char *tag)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && std::strcmp(child.name(), tag) == 0)
            return child;
    return {};
}

} // namespace

// ---- TXMLNode ----

TXMLNode::TXMLNode(TXMLDocument &doc, pugi::xml_node node, const TXMLElementDef &def)
    : fDoc(&doc), fNode(node), fDef(&def)
{}

TXMLNode::~TXMLNode() = default;

QString TXMLNode::NodeName() const
{
    // Works on a removed element too, by falling back to the tag of its definition. It must not go
    // through Node(), which calls this method to build its error text.
    return fNode ? QString::fromUtf8(fNode.name()) : QString::fromUtf8(fDef->Tag ? fDef->Tag : "");
}

// Member and child access passes through here, so using a binding whose element was removed raises
// an error instead of silently working on a null node.
pugi::xml_node TXMLNode::Node() const
{
    if (!fNode)
        throw EQeltError(XMLMsg::NodeRemoved(NodeName()));
    return fNode;
}

const TXMLMemberDef &TXMLNode::Member(int index) const
{
    if (index < 0 || std::size_t(index) >= fDef->Members.size())
        throw EQeltError(XMLMsg::NoSuchMember(NodeName(), QString::number(index)));
    return fDef->Members[std::size_t(index)];
}

int TXMLNode::MemberIndexOrFail(std::string_view name) const
{
    const int index = fDef->MemberIndex(name);
    if (index < 0)
        throw EQeltError(XMLMsg::NoSuchMember(NodeName(), QString::fromUtf8(name.data(), qsizetype(name.size()))));
    return index;
}

bool TXMLNode::HasAttribute(const char *name) const
{
    return bool(Node().attribute(name));
}

bool TXMLNode::HasChildElement(const char *tag) const
{
    return bool(ChildElement(Node(), tag));
}

// The text node of a child-element value, creating the child (last) and an empty text node as needed.
pugi::xml_node TXMLNode::TextNodeOf(const TXMLMemberDef &m)
{
    pugi::xml_node element = ChildElement(Node(), m.Name);
    if (!element) {
        element = fNode.append_child(m.Name);
        // A value's child element may carry the item tag when this element is a list, so the
        // cached item lists have to learn of it.
        ChildrenChanged(m.Name);
    }
    pugi::xml_node first = element.first_child();
    if (!first)
        return element.append_child(pugi::node_pcdata);
    const bool isText = first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata;
    // A value must be the only node in its element. Text next to a comment, or a nested element,
    // fails here rather than being read or overwritten in part.
    if (!isText || first.next_sibling())
        throw EQeltError(XMLMsg::NotSingleTextNode(QString::fromUtf8(m.Name)));
    return first;
}

// The member's stored text, created empty when missing (attribute appended after the others).
const char *TXMLNode::RawRead(const TXMLMemberDef &m)
{
    // The returned pointer belongs to the DOM and holds only until that text changes, so callers
    // convert it before they write anything.
    if (m.Store == TXMLStore::ChildText)
        return TextNodeOf(m).value();
    pugi::xml_node node = Node();
    pugi::xml_attribute attribute = node.attribute(m.Name);
    if (!attribute)
        attribute = node.append_attribute(m.Name);
    return attribute.value();
}

// pugixml copies the text, which is why callers may pass the data of a temporary byte array.
void TXMLNode::RawWrite(const TXMLMemberDef &m, const char *utf8)
{
    if (m.Store == TXMLStore::ChildText) {
        TextNodeOf(m).set_value(utf8);
        return;
    }
    pugi::xml_node node = Node();
    pugi::xml_attribute attribute = node.attribute(m.Name);
    if (!attribute)
        attribute = node.append_attribute(m.Name);
    attribute.set_value(utf8);
}

// A value read: empty counts as no value. `as` names the type asked for in the conversion error.
QString TXMLNode::ReadValue(const TXMLMemberDef &m, TXMLKind as)
{
    const char *raw = RawRead(m);
    // Text that is present is returned whatever the read form; the forms below differ only in how
    // they treat an empty value.
    if (*raw != '\0')
        return FromDom(raw, m.Kind);
    switch (m.Read) {
    case TXMLRead::Text:
    case TXMLRead::Guarded:
        // An integer read of an empty text member leaves the switch and fails as a conversion from
        // Null. Returning "" would make GetInt report a failed conversion from String instead.
        if (as != TXMLKind::Integer)
            return QString();
        break;
    case TXMLRead::OrZero: return QStringLiteral("0");
    case TXMLRead::Default:
        if (m.Default) {
            // The default goes into the document, so a mere read changes what the next save
            // writes.
            RawWrite(m, m.Default);
            return QString::fromUtf8(m.Default);
        }
        break;
    case TXMLRead::Value:
    case TXMLRead::Padded: break;
    }
    throw EQeltError(XMLMsg::CouldNotConvert(XMLMsg::TypeNull,
                                             as == TXMLKind::Integer ? XMLMsg::TypeInteger : XMLMsg::TypeString));
}

QString TXMLNode::Get(int member)
{
    const TXMLMemberDef &m = Member(member);
    QString text = ReadValue(m, TXMLKind::Text);
    // Only the returned text is padded: a stored "123" reads as "0123" and stays "123" in the
    // document.
    if (m.Read == TXMLRead::Padded && text.size() % 2 != 0)
        text.prepend(QLatin1Char('0'));
    return text;
}

qint32 TXMLNode::GetInt(int member)
{
    const TXMLMemberDef &m = Member(member);
    const QString text = ReadValue(m, TXMLKind::Integer);
    qint32 value = 0;
    // Characters outside ISO-8859-1 turn into "?" here, which the parser refuses, so they cannot
    // pass as digits.
    if (!ParseInt32(text.toLatin1().constData(), value))
        throw EQeltError(XMLMsg::CouldNotConvert(XMLMsg::TypeString, XMLMsg::TypeInteger));
    return value;
}

// Bypasses ReadValue, so no default is stored and an empty value raises no conversion error. A
// missing attribute or child is still created by RawRead.
QString TXMLNode::GetText(int member)
{
    const TXMLMemberDef &m = Member(member);
    return FromDom(RawRead(m), m.Kind);
}

void TXMLNode::Set(int member, const QString &value)
{
    const TXMLMemberDef &m = Member(member);
    // Without WriteDefault an empty text is stored as it is, even for a member read with a
    // default; the next Get then replaces it with that default.
    if (value.isEmpty() && m.WriteDefault && m.Default) {
        RawWrite(m, m.Default);
        return;
    }
    RawWrite(m, ToDom(value, m.Kind).constData());
}

void TXMLNode::SetInt(int member, qint32 value)
{
    RawWrite(Member(member), QByteArray::number(value).constData());
}

TXMLRef<TXMLNode> TXMLNode::ChildNode(std::string_view tag)
{
    pugi::xml_node node = Node();
    // Creation happens only after a registered tag has matched, so asking for an unregistered one
    // fails without altering the document.
    for (const TXMLElementDef *child : fDef->Children) {
        if (std::string_view(child->Tag) != tag)
            continue;
        pugi::xml_node element = ChildElement(node, child->Tag);
        if (!element) {
            element = node.append_child(child->Tag);
            ChildrenChanged(child->Tag);
        }
        return fDoc->Bind(element, *child);
    }
    throw EQeltError(XMLMsg::InterfaceNotSupported());
}

bool TXMLNode::RemoveChildElement(const char *tag)
{
    pugi::xml_node element = ChildElement(Node(), tag);
    if (!element)
        return false;
    // Bindings are found by node address. They must be detached while the subtree still exists,
    // because remove_child frees its nodes and pugixml may give the same address to a new element.
    fDoc->Detach(element);
    fNode.remove_child(element);
    ChildrenChanged(tag);
    return true;
}

QString TXMLNode::AttributeText(const char *name) const
{
    return FromDom(Node().attribute(name).value(), TXMLKind::Text);
}

bool TXMLNode::RemoveAttribute(const char *name)
{
    return Node().remove_attribute(name);
}

// Attributes that earlier reads created empty are counted too, so the result equals the file's own
// number only before missing members are read.
int TXMLNode::AttributeCount() const
{
    int count = 0;
    for (pugi::xml_attribute a = Node().first_attribute(); a; a = a.next_attribute())
        ++count;
    return count;
}

// A child element bound as the registered child of its tag, or as a plain node.
TXMLRef<TXMLNode> TXMLNode::BindChild(pugi::xml_node element)
{
    for (const TXMLElementDef *child : fDef->Children)
        if (std::strcmp(child->Tag, element.name()) == 0)
            return fDoc->Bind(element, *child);
    return fDoc->Bind(element, XMLPlainNode);
}

TXMLRef<TXMLNode> TXMLNode::FindChildNode(const char *tag)
{
    const pugi::xml_node element = ChildElement(Node(), tag);
    return element ? BindChild(element) : TXMLRef<TXMLNode>();
}

TXMLRef<TXMLNode> TXMLNode::AppendCopyOf(const TXMLNode &source)
{
    const pugi::xml_node copy = Node().append_copy(source.Node());
    if (!copy)
        throw EQeltError(XMLMsg::NodeRemoved(source.NodeName()));
    ChildrenChanged(copy.name());
    Resync(); // the copy's own lists are new to the document
    return BindChild(copy);
}

// Only a child carrying this element's own item tag changes an item list (nested lists are bound to
// other elements). Item lists elsewhere stay valid, so walking a list while reading its items' missing
// children stays linear.
void TXMLNode::ChildrenChanged(const char *tag)
{
    // The generation is shared by the document, so one step here makes each cached item list
    // rebuild at its next use, not just this one.
    if (fDef->ItemTag && std::strcmp(tag, fDef->ItemTag) == 0)
        fDoc->fGeneration++;
}

void TXMLNode::Resync()
{
    fDoc->fGeneration++;
}

// ---- TXMLNodeCollection ----

QString TXMLNodeCollection::ItemTag() const
{
    return QString::fromUtf8(ElementDef().ItemTag ? ElementDef().ItemTag : "");
}

const std::vector<pugi::xml_node> &TXMLNodeCollection::Items()
{
    // Fetching the node first makes a removed list fail even when its cached items would still
    // count as valid.
    pugi::xml_node node = Node();
    TXMLDocument &doc = OwnerDocument();
    // The cache holds while the generation is unchanged. The collection's own edits update fItems
    // directly and leave the generation alone. Callers receive a reference to fItems itself, so
    // its contents change with the next edit or rebuild.
    if (fItemsValid && fItemsGeneration == doc.fGeneration)
        return fItems;
    fItems.clear();
    if (const char *tag = ElementDef().ItemTag) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element && std::strcmp(child.name(), tag) == 0)
                fItems.push_back(child);
    }
    fItemsGeneration = doc.fGeneration;
    fItemsValid = true;
    return fItems;
}

// The limit is exclusive: access and removal pass the item count, while insertion passes one more
// so that the index just past the last item is accepted.
void TXMLNodeCollection::CheckIndex(int index, int limit) const
{
    if (index < 0 || index >= limit)
        throw EQeltError(XMLMsg::ListIndexOutOfBounds(index));
}

int TXMLNodeCollection::Count()
{
    return int(Items().size());
}

TXMLRef<TXMLNode> TXMLNodeCollection::ItemNode(int index)
{
    const auto &items = Items();
    CheckIndex(index, int(items.size()));
    const TXMLElementDef *itemDef = ElementDef().Item;
    return OwnerDocument().Bind(items[std::size_t(index)], itemDef ? *itemDef : XMLPlainNode);
}

// A new empty item before `before`, or as the last child when `before` is null.
pugi::xml_node TXMLNodeCollection::NewItem(pugi::xml_node before)
{
    const char *tag = ElementDef().ItemTag;
    if (!tag)
        throw EQeltError(XMLMsg::ItemTagNotInitialized());
    pugi::xml_node node = Node();
    return before ? node.insert_child_before(tag, before) : node.append_child(tag);
}

TXMLRef<TXMLNode> TXMLNodeCollection::AddNode()
{
    return InsertNode(Count());
}

TXMLRef<TXMLNode> TXMLNodeCollection::InsertNode(int index)
{
    if (!ElementDef().ItemTag)
        throw EQeltError(XMLMsg::ItemTagNotInitialized());
    // Brings fItems up to date before it is used directly. The DOM and the cache then receive the
    // same change, so adding many items in a row does not rescan the children each time.
    Items();
    CheckIndex(index, int(fItems.size()) + 1);
    // Appending goes behind the last child of the element, not the last item, so the new item also
    // follows any children that carry another tag.
    const bool append = std::size_t(index) == fItems.size();
    pugi::xml_node item = NewItem(append ? pugi::xml_node() : fItems[std::size_t(index)]);
    fItems.insert(fItems.begin() + index, item);
    return ItemNode(index);
}

void TXMLNodeCollection::Delete(int index)
{
    Items();
    CheckIndex(index, int(fItems.size()));
    pugi::xml_node item = fItems[std::size_t(index)];
    // Same order as in RemoveChildElement: bindings are detached before the nodes are freed. The
    // handle was copied out of fItems, so it does not depend on the entry erased last.
    OwnerDocument().Detach(item);
    DOMNode().remove_child(item);
    fItems.erase(fItems.begin() + index);
}

int TXMLNodeCollection::Remove(const TXMLNode &item)
{
    const auto &items = Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Compares node identity, not content. A binding whose element was already removed holds a
        // null node, matches nothing and gives -1.
        if (items[i] == item.DOMNode()) {
            // Delete changes the very vector being walked, so the loop has to end here.
            Delete(int(i));
            return int(i);
        }
    }
    return -1;
}

void TXMLNodeCollection::Clear()
{
    Items();
    pugi::xml_node node = DOMNode();
    // Walks the cached handles rather than the DOM's sibling links, which removal would break.
    // Children with another tag stay in place.
    for (pugi::xml_node item : fItems) {
        OwnerDocument().Detach(item);
        node.remove_child(item);
    }
    fItems.clear();
}

void TXMLNodeCollection::MoveToEnd(int index)
{
    Items();
    CheckIndex(index, int(fItems.size()));
    const pugi::xml_node item = fItems[std::size_t(index)];
    const pugi::xml_node last = fItems.back();
    // The node itself moves and keeps its address, so its binding stays valid and nothing is
    // detached. With items A, B, C, moving index 0 gives B, C, A in the DOM, and the two cache
    // steps below produce the same order.
    if (item != last)
        DOMNode().insert_move_after(item, last);
    fItems.erase(fItems.begin() + index);
    fItems.push_back(item);
}

int TXMLNodeCollection::LastIndexOf(std::string_view member, const QString &value)
{
    const TXMLElementDef *itemDef = ElementDef().Item;
    const int index = itemDef ? itemDef->MemberIndex(member) : -1;
    if (index < 0)
        throw EQeltError(
            XMLMsg::NoSuchMember(ItemTag(), QString::fromUtf8(member.data(), qsizetype(member.size()))));
    const TXMLMemberDef &m = itemDef->Members[std::size_t(index)];
    // The value is converted to its stored form once and compared as bytes. For an 8-bit member a
    // character outside ISO-8859-1 therefore searches for "?". Read forms play no part: an item
    // with an empty member does not match that member's default.
    const QByteArray wanted = ToDom(value, m.Kind);
    const auto &items = Items();
    // Counts down with an unsigned index: the test comes before the decrement, so three items are
    // visited as 2, 1, 0 and an empty list is skipped.
    for (std::size_t i = items.size(); i-- > 0;) {
        const char *stored = nullptr;
        if (m.Store == TXMLStore::ChildText) {
            // Only a child holding a single text node (or none) has a value, as for a read.
            if (const pugi::xml_node element = ChildElement(items[i], m.Name)) {
                const pugi::xml_node text = element.first_child();
                const bool isText = text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata;
                // An element with no content counts as holding "", while one with mixed or several
                // nodes has no value and is passed over instead of failing as a read would.
                stored = !text ? "" : (isText && !text.next_sibling() ? text.value() : nullptr);
            }
        } else if (const pugi::xml_attribute attribute = items[i].attribute(m.Name)) {
            stored = attribute.value();
        }
        // A null pointer means the item has no such value, so it cannot match even when the text
        // looked for is empty.
        if (stored && wanted == stored)
            return int(i);
    }
    return -1;
}
