#pragma once
// XML data binding: the generic layer under every document of the system.
//
// A document kind is bound by declaring, per element type, one class with a member table; the layer
// does the rest (reading forms, creation of missing nodes, lists, errors, loading, saving).
//
//   // IZoneNames.h -- a root "ZoneNames" holding a list "Zones" of "Zone" items. Class names repeat
//   // across document kinds, so each unit's classes go in a namespace named after the unit.
//   namespace IZoneNames {
//   class TXMLZoneType : public TXMLNode {
//   public:
//       using TXMLNode::TXMLNode;
//       static constexpr TXMLMemberDef Members[] = {      // attributes, in member order
//           XMLText("Number"),                            // text read
//           XMLValue("ZoneName"),                         // value read: empty fails
//           XMLDefault("Version", "1"),                   // value read with a default
//           XMLInteger("ID"),                             // 32-bit integer member
//       };
//       static const TXMLElementDef Def;
//       QELT_XML_TEXT(Number)                             // optional named Get_X / Set_X
//       QELT_XML_TEXT(ZoneName)
//   };
//   using IXMLZoneType = TXMLRef<TXMLZoneType>;
//
//   class TXMLZonesType : public TXMLNodeCollectionOf<TXMLZoneType> {
//   public:
//       using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
//       static const TXMLElementDef Def;
//       IXMLZoneType Zone(int index) { return Item(index); }
//   };
//
//   class TXMLZoneNamesType : public TXMLNode {
//   public:
//       using TXMLNode::TXMLNode;
//       static constexpr const TXMLElementDef *Children[] = {&TXMLZonesType::Def};  // registered children
//       static const TXMLElementDef Def;
//       TXMLRef<TXMLZonesType> Zones() { return Child<TXMLZonesType>(); }
//   };
//
//   } // namespace IZoneNames
//
//   // IZoneNames.cpp, inside namespace IZoneNames
//   constinit const TXMLElementDef TXMLZoneType::Def = XMLElement<TXMLZoneType>("Zone");
//   constinit const TXMLElementDef TXMLZonesType::Def = XMLList<TXMLZonesType, TXMLZoneType>("Zones", "Zone");
//   constinit const TXMLElementDef TXMLZoneNamesType::Def = XMLElement<TXMLZoneNamesType>("ZoneNames");
//   TXMLRef<TXMLZoneNamesType> LoadZoneNames(const QString &f) { return XMLLoadDocument<TXMLZoneNamesType>(f); }
//
//   // use
//   auto root = IZoneNames::LoadZoneNames(path);         // throws EQeltError
//   root->Zones()->Zone(2)->Set_ZoneName("Lobby");       // or ->Set(1, "Lobby"), ->SetByName("ZoneName", ...)
//   int n = root->Zones()->Count();                      // also Add, Insert(i), Delete(i), Remove, Clear
//   QString error;
//   if (!root->OwnerDocument().Save(error)) ...          // safe write; false + error text on failure
//
// Rules the layer keeps:
// - Reading an attribute or child element that is missing creates it, empty (attribute appended after
//   the existing ones; child appended as the last child), so the next save writes it.
// - Text crosses into QString at Get/Set. Members are 8-bit (ISO-8859-1) text unless declared wide:
//   a character outside Latin-1 becomes "?" on the way in, as it would in the file.
// - Binding objects are owned by their document; a TXMLRef keeps the whole document alive.
// - All errors are EQeltError with the texts of XMLMessages.h.
// - Structural changes go through the layer (list operations, RemoveChildElement); DOMNode() is for
//   reading or for appending only. After appending through the DOM, call Resync().
#include "file_formats/XMLMessages.h"
#include "foundation/QeltError.h"

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

class TXMLDocument;
class TXMLNode;
struct TXMLElementDef;

// A reference to a binding. It shares ownership of the document: the document lives as long as any
// reference into it is held.
template <class T>
using TXMLRef = std::shared_ptr<T>;

// How a member is read.
enum class TXMLRead : std::uint8_t {
    Text,    // text read: missing or empty gives ""
    Value,   // value read: missing or empty fails with the conversion error
    Guarded, // guarded value read: missing or empty gives ""
    Default, // value read with a default: missing or empty stores the default and returns it
    Padded,  // value read; an odd number of characters gets a leading "0"
    OrZero,  // value read; missing or empty gives "0" (the attribute stays as the read left it)
};

// What a member carries across the binding.
enum class TXMLKind : std::uint8_t {
    Text,     // 8-bit (ISO-8859-1) text
    WideText, // 16-bit text, kept as is
    Integer,  // signed 32-bit value stored as decimal text
};

// Where a member lives.
enum class TXMLStore : std::uint8_t {
    Attribute, // an attribute of the element
    ChildText, // the text of a child element of that name (child-element value)
};

// One row of an element's member table.
struct TXMLMemberDef
{
    const char *Name = nullptr;
    TXMLRead Read = TXMLRead::Text;
    TXMLKind Kind = TXMLKind::Text;
    TXMLStore Store = TXMLStore::Attribute;
    const char *Default = nullptr; // the default text of TXMLRead::Default and of WriteDefault
    bool WriteDefault = false;     // write with a default: an empty text stores Default
};

constexpr TXMLMemberDef XMLText(const char *name)
{
    return {name, TXMLRead::Text};
}
constexpr TXMLMemberDef XMLWideText(const char *name)
{
    return {name, TXMLRead::Text, TXMLKind::WideText};
}
constexpr TXMLMemberDef XMLValue(const char *name)
{
    return {name, TXMLRead::Value};
}
constexpr TXMLMemberDef XMLGuarded(const char *name)
{
    return {name, TXMLRead::Guarded};
}
constexpr TXMLMemberDef XMLPadded(const char *name)
{
    return {name, TXMLRead::Padded};
}
constexpr TXMLMemberDef XMLValueOrZero(const char *name)
{
    return {name, TXMLRead::OrZero};
}
// Value read with a default; with writeDefault the write of an empty text also stores the default.
constexpr TXMLMemberDef XMLDefault(const char *name, const char *defaultText, bool writeDefault = false)
{
    return {name, TXMLRead::Default, TXMLKind::Text, TXMLStore::Attribute, defaultText, writeDefault};
}
constexpr TXMLMemberDef XMLInteger(const char *name)
{
    return {name, TXMLRead::Value, TXMLKind::Integer};
}
// Child-element values: the text of child element `name`.
constexpr TXMLMemberDef XMLChildText(const char *name)
{
    return {name, TXMLRead::Text, TXMLKind::Text, TXMLStore::ChildText};
}
constexpr TXMLMemberDef XMLChildInteger(const char *name)
{
    return {name, TXMLRead::Value, TXMLKind::Integer, TXMLStore::ChildText};
}

constexpr int XMLMemberIndex(std::span<const TXMLMemberDef> members, std::string_view name)
{
    for (std::size_t i = 0; i < members.size(); ++i)
        if (std::string_view(members[i].Name) == name)
            return static_cast<int>(i);
    return -1;
}

using TXMLCreateFn = TXMLNode *(*)(TXMLDocument &, pugi::xml_node, const TXMLElementDef &);

// The description of one element type: its tag, member table, registered children, and for a list its
// item tag and item type. One constant per binding class (`TXMLZoneType::Def`).
struct TXMLElementDef
{
    const char *Tag = nullptr;
    std::span<const TXMLMemberDef> Members;
    std::span<const TXMLElementDef *const> Children;
    const char *ItemTag = nullptr;        // list elements only; null: not set
    const TXMLElementDef *Item = nullptr; // the item type of a list
    TXMLCreateFn Create = nullptr;        // makes the binding object of this type

    // Index of the member called name, or -1.
    constexpr int MemberIndex(std::string_view name) const { return XMLMemberIndex(Members, name); }
};

template <class T>
TXMLNode *XMLCreate(TXMLDocument &doc, pugi::xml_node node, const TXMLElementDef &def)
{
    return new T(doc, node, def);
}

// The definition of element class T, from its Members and Children when it declares them.
template <class T>
constexpr TXMLElementDef XMLElement(const char *tag)
{
    TXMLElementDef def;
    def.Tag = tag;
    if constexpr (requires { T::Members; })
        def.Members = T::Members;
    if constexpr (requires { T::Children; })
        def.Children = T::Children;
    def.Create = &XMLCreate<T>;
    return def;
}

// The definition of list class T whose items carry itemTag and are bound to TItem.
template <class T, class TItem>
constexpr TXMLElementDef XMLList(const char *tag, const char *itemTag)
{
    TXMLElementDef def = XMLElement<T>(tag);
    def.ItemTag = itemTag;
    def.Item = &TItem::Def;
    return def;
}

// The type of an element reached without a registration: no members, no children.
extern const TXMLElementDef XMLPlainNode;

// Named accessors over the member table, checked at compile time against it.
#define QELT_XML_TEXT(Name) \
    QString Get_##Name() \
    { \
        constexpr int index_ = XMLMemberIndex(Members, #Name); \
        static_assert(index_ >= 0, "no member " #Name); \
        return Get(index_); \
    } \
    void Set_##Name(const QString &value) \
    { \
        constexpr int index_ = XMLMemberIndex(Members, #Name); \
        static_assert(index_ >= 0, "no member " #Name); \
        Set(index_, value); \
    }
#define QELT_XML_INTEGER(Name) \
    qint32 Get_##Name() \
    { \
        constexpr int index_ = XMLMemberIndex(Members, #Name); \
        static_assert(index_ >= 0, "no member " #Name); \
        return GetInt(index_); \
    } \
    void Set_##Name(qint32 value) \
    { \
        constexpr int index_ = XMLMemberIndex(Members, #Name); \
        static_assert(index_ >= 0, "no member " #Name); \
        SetInt(index_, value); \
    }

// The binding of one element.
class TXMLNode
{
public:
    TXMLNode(TXMLDocument &doc, pugi::xml_node node, const TXMLElementDef &def);
    virtual ~TXMLNode();
    TXMLNode(const TXMLNode &) = delete;
    TXMLNode &operator=(const TXMLNode &) = delete;

    const TXMLElementDef &ElementDef() const { return *fDef; }
    QString NodeName() const;
    TXMLDocument &OwnerDocument() const { return *fDoc; }
    // The DOM element; null once the element was removed from its document.
    pugi::xml_node DOMNode() const { return fNode; }
    bool IsRemoved() const { return !fNode; }

    // Members, by index into the member table. Get/GetInt apply the member's read form; all may fail
    // with the conversion error. Indexes outside the table are a programming error (EQeltError).
    QString Get(int member);
    qint32 GetInt(int member);
    // The member's stored text whatever its read form (a text read: missing or empty gives "").
    QString GetText(int member);
    void Set(int member, const QString &value);
    void SetInt(int member, qint32 value);
    // The same by member name; a name outside the table fails with "... has no member ...".
    QString GetByName(std::string_view name) { return Get(MemberIndexOrFail(name)); }
    qint32 GetIntByName(std::string_view name) { return GetInt(MemberIndexOrFail(name)); }
    QString GetTextByName(std::string_view name) { return GetText(MemberIndexOrFail(name)); }
    void SetByName(std::string_view name, const QString &value) { Set(MemberIndexOrFail(name), value); }
    void SetIntByName(std::string_view name, qint32 value) { SetInt(MemberIndexOrFail(name), value); }
    int MemberIndex(std::string_view name) const { return fDef->MemberIndex(name); }

    // Queries that do not create anything.
    bool HasAttribute(const char *name) const;
    bool HasChildElement(const char *tag) const;

    // The registered child of class T (first child element with T's tag), appended empty as the last
    // child when missing. A class not registered here fails with "Interface not supported".
    template <class T>
    TXMLRef<T> Child();
    // The registered child with that tag, whatever its class.
    TXMLRef<TXMLNode> ChildNode(std::string_view tag);
    // Removes the first child element with that tag and its subtree; false when there is none.
    bool RemoveChildElement(const char *tag);

    // Attributes by name, in the table or not (what older layouts carried). None of these creates
    // anything: a missing attribute reads "".
    QString AttributeText(const char *name) const;
    // Removes the attribute; false when there is none.
    bool RemoveAttribute(const char *name);
    // The number of attributes the element has.
    int AttributeCount() const;
    // The first child element with that tag, bound as the registered child of that tag or, when none
    // is registered, as a plain node (no members); null when there is no such child. Creates nothing.
    TXMLRef<TXMLNode> FindChildNode(const char *tag);
    // Appends a deep copy of source (an element of this or another document) as this element's last
    // child and returns its binding as FindChildNode would. The source is left as it was.
    TXMLRef<TXMLNode> AppendCopyOf(const TXMLNode &source);

    // Drops the cached item lists of the whole document; they are rebuilt at next use.
    void Resync();

    // The binding as class T; "Interface not supported" when it is of another class.
    template <class T>
    static TXMLRef<T> Cast(TXMLRef<TXMLNode> node);

protected:
    pugi::xml_node Node() const; // fails once removed

private:
    friend class TXMLDocument;
    int MemberIndexOrFail(std::string_view name) const;
    const TXMLMemberDef &Member(int index) const;
    pugi::xml_node TextNodeOf(const TXMLMemberDef &m);
    const char *RawRead(const TXMLMemberDef &m);
    void RawWrite(const TXMLMemberDef &m, const char *utf8);
    QString ReadValue(const TXMLMemberDef &m, TXMLKind as);
    void ChildrenChanged(const char *tag);
    TXMLRef<TXMLNode> BindChild(pugi::xml_node element);

    TXMLDocument *fDoc;
    pugi::xml_node fNode;
    const TXMLElementDef *fDef;
};

// A list element: the children with the item tag are its items, in document order. Other children
// are kept and have no index. Indexed access is O(1) through a cached item list.
class TXMLNodeCollection : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;

    int Count();
    TXMLRef<TXMLNode> ItemNode(int index);   // 0-based; "List index out of bounds (%d)"
    TXMLRef<TXMLNode> AddNode();             // new empty item as the last child
    TXMLRef<TXMLNode> InsertNode(int index); // before item index; index == Count appends
    void Delete(int index);                  // removes item index and its subtree
    int Remove(const TXMLNode &item);        // the index it had, or -1 when not an item here
    void Clear();                            // removes every item
    // Moves item index behind the last item, keeping its subtree and its binding; the items after it
    // move up by one. "List index out of bounds (%d)" for a bad index.
    void MoveToEnd(int index);
    // The index of the last item whose member (of the item type's table) holds exactly value; -1 when
    // none does. Looks without creating: an item lacking the member does not match and stays as it
    // was. A member outside the table fails with "... has no member ...".
    int LastIndexOf(std::string_view member, const QString &value);
    QString ItemTag() const;

private:
    const std::vector<pugi::xml_node> &Items();
    void CheckIndex(int index, int limit) const;
    pugi::xml_node NewItem(pugi::xml_node before);

    std::vector<pugi::xml_node> fItems;
    std::uint64_t fItemsGeneration = 0;
    bool fItemsValid = false;
};

// A list whose items are bound to TItem.
template <class TItem>
class TXMLNodeCollectionOf : public TXMLNodeCollection
{
public:
    using TXMLNodeCollection::TXMLNodeCollection;
    TXMLRef<TItem> Item(int index) { return Cast<TItem>(ItemNode(index)); }
    TXMLRef<TItem> Add() { return Cast<TItem>(AddNode()); }
    TXMLRef<TItem> Insert(int index) { return Cast<TItem>(InsertNode(index)); }
};

// One XML document in memory with the name of its file. Created by the load routines; shared by all
// bindings of its nodes.
class TXMLDocument : public std::enable_shared_from_this<TXMLDocument>
{
public:
    ~TXMLDocument();
    TXMLDocument(const TXMLDocument &) = delete;
    TXMLDocument &operator=(const TXMLDocument &) = delete;

    // Reads and parses the file at once. Fails (EQeltError) when the file cannot be read, is not
    // well-formed, names an encoding other than UTF-8 or ISO-8859-1, or carries a DTD.
    static std::shared_ptr<TXMLDocument> LoadFromFile(const QString &fileName);
    // The same for bytes already in memory; fileName becomes the document's FileName.
    static std::shared_ptr<TXMLDocument> LoadFromXML(const QByteArray &data, const QString &fileName = {});

    const QString &FileName() const { return fFileName; }
    void SetFileName(const QString &fileName) { fFileName = fileName; }

    // The whole document as it would be written: in the encoding of its declaration (UTF-8 without
    // one), no byte-order mark, no line break or indentation added.
    QByteArray SaveToXML() const;
    // Writes the whole document to fileName through the safe-write helper. On failure returns false
    // with the reason in errorText and the old file is untouched. FileName does not change.
    bool SaveToFile(const QString &fileName, QString &errorText) const;
    bool Save(QString &errorText) const { return SaveToFile(fFileName, errorText); }
    // SaveToFile and Save, but a file that holds the very bytes the document would write already is
    // left untouched (not written, its time kept): SafeWriteFileIfChanged.
    bool SaveToFileIfChanged(const QString &fileName, QString &errorText) const;
    bool SaveIfChanged(QString &errorText) const { return SaveToFileIfChanged(fFileName, errorText); }
    // Whether the document's file holds the very bytes the document would write.
    bool HoldsItsFile() const;

    // The root element bound to Root; appended when the document has none. A root of another tag
    // fails with "Interface not supported".
    template <class Root>
    TXMLRef<Root> GetDocBinding();

    pugi::xml_document &DOM() { return fDom; }

private:
    friend class TXMLNode;
    friend class TXMLNodeCollection;
    TXMLDocument() = default;
    void Parse(const QByteArray &data);
    TXMLRef<TXMLNode> Bind(pugi::xml_node node, const TXMLElementDef &def);
    TXMLRef<TXMLNode> RootNode(const TXMLElementDef &def);
    void Detach(pugi::xml_node subtree);

    pugi::xml_document fDom;
    QString fFileName;
    pugi::xml_encoding fEncoding = pugi::encoding_utf8;
    std::unordered_map<pugi::xml_node_struct *, std::unique_ptr<TXMLNode>> fBindings;
    std::vector<std::unique_ptr<TXMLNode>> fRemoved; // bindings of removed elements, kept for holders
    std::uint64_t fGeneration = 1;                   // bumped by Resync: item lists rebuild
};

// Loads fileName and returns its root bound to Root. The load routines of the document kinds are this.
template <class Root>
TXMLRef<Root> XMLLoadDocument(const QString &fileName)
{
    return TXMLDocument::LoadFromFile(fileName)->GetDocBinding<Root>();
}

// ---- template bodies ----

template <class T>
TXMLRef<T> TXMLNode::Cast(TXMLRef<TXMLNode> node)
{
    if (!node || &node->ElementDef() != &T::Def)
        throw EQeltError(XMLMsg::InterfaceNotSupported());
    return TXMLRef<T>(node, static_cast<T *>(node.get()));
}

template <class T>
TXMLRef<T> TXMLNode::Child()
{
    return Cast<T>(ChildNode(T::Def.Tag));
}

template <class Root>
TXMLRef<Root> TXMLDocument::GetDocBinding()
{
    return TXMLNode::Cast<Root>(RootNode(Root::Def));
}
