// Documents: parsing with the system's options, checks of well-formedness that the DOM leaves to us,
// encoding, saving through the safe-write helper, and the binding cache.
#include "file_formats/XMLBinding.h"
#include "foundation/SafeWrite.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <vector>

constinit const TXMLElementDef XMLPlainNode = XMLElement<TXMLNode>(nullptr);

namespace {

// Parsed at once; whitespace-only text between elements is not kept; declaration, comments and
// processing instructions are kept so that a save writes them back. A DOCTYPE is parsed only to be
// refused: no DTD and no external entity is ever read or expanded. Parsing as a fragment lets us see
// text and extra elements at the top level, which the checks below refuse.
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype
                                  | pugi::parse_comments | pugi::parse_pi | pugi::parse_fragment;

// No indentation, no line breaks, no byte-order mark; the document's own declaration node is written
// back as it stands and none is added.
constexpr unsigned SaveOptions = pugi::format_raw | pugi::format_no_declaration;

bool IsLatin1Name(const QString &name)
{
    static const QStringList names = {QStringLiteral("ISO-8859-1"), QStringLiteral("ISO8859-1"),
                                      QStringLiteral("ISO_8859-1"), QStringLiteral("LATIN1"),
                                      QStringLiteral("LATIN-1"),    QStringLiteral("L1")};
    return names.contains(name.toUpper());
}

bool IsUtf8Name(const QString &name)
{
    const QString upper = name.toUpper();
    return upper == QLatin1String("UTF-8") || upper == QLatin1String("UTF8");
}

// 16- and 32-bit encodings announce themselves by a byte-order mark or by zero bytes around the first
// "<"; pugixml recognises those. Everything else is 8-bit and is decided by the declaration.
bool LooksWide(const QByteArray &data)
{
    if (data.size() < 2)
        return false;
    const auto b0 = static_cast<unsigned char>(data[0]);
    const auto b1 = static_cast<unsigned char>(data[1]);
    return (b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE) || b0 == 0 || b1 == 0;
}

// Where an 8-bit document's own text begins: after a UTF-8 byte-order mark.
qsizetype TextStart(const QByteArray &data)
{
    return data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

// The encoding named by an 8-bit document's declaration, or empty text when it names none. Blanks
// before the declaration are passed over here so that the encoding is known; the parse then refuses
// them, as a declaration must be the very first text.
QString DeclaredEncoding(const QByteArray &data)
{
    qsizetype start = TextStart(data);
    while (start < data.size()
           && (data[start] == ' ' || data[start] == '\t' || data[start] == '\r' || data[start] == '\n'))
        ++start;
    if (data.mid(start, 5) != "<?xml")
        return {};
    const qsizetype end = data.indexOf("?>", start);
    if (end < 0)
        return {};
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const auto match = re.match(QString::fromLatin1(data.mid(start, end - start)));
    return match.hasMatch() ? match.captured(1) : QString();
}

// Whether an 8-bit document read in `used` declares that encoding (no encoding named means UTF-8).
bool SameEncoding(pugi::xml_encoding used, const char *declared)
{
    const QString name = QString::fromUtf8(declared);
    if (IsLatin1Name(name))
        return used == pugi::encoding_latin1;
    return (name.isEmpty() || IsUtf8Name(name)) && used == pugi::encoding_utf8;
}

bool HasHighBytes(const QByteArray &data)
{
    for (char c : data)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

bool IsValidUtf8(const QByteArray &data)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(data);
    return !decoder.hasError();
}

// 1-based line and column of a byte offset, for the parse error.
void LineAndColumn(const QByteArray &data, qint64 offset, qint64 &line, qint64 &column)
{
    line = 1;
    column = 1;
    const qint64 limit = qMin<qint64>(offset, data.size());
    for (qint64 i = 0; i < limit; ++i) {
        if (data[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// XML allows an attribute name once per element; the DOM does not check it. A file that repeats one
// is refused rather than read with one of its two values chosen silently.
struct DuplicateAttributeFinder : pugi::xml_tree_walker
{
    pugi::xml_node element;
    const char *name = nullptr;
    std::vector<const char *> names;

    bool for_each(pugi::xml_node &node) override
    {
        if (node.type() != pugi::node_element || !node.first_attribute())
            return true;
        names.clear();
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
            names.push_back(a.name());
        const auto less = [](const char *a, const char *b) { return std::strcmp(a, b) < 0; };
        std::sort(names.begin(), names.end(), less);
        for (std::size_t i = 1; i < names.size(); ++i) {
            if (std::strcmp(names[i - 1], names[i]) == 0) {
                element = node;
                name = names[i];
                return false;
            }
        }
        return true;
    }
};

struct ByteArrayWriter : pugi::xml_writer
{
    QByteArray out;
    void write(const void *data, size_t size) override
    {
        out.append(static_cast<const char *>(data), qsizetype(size));
    }
};

} // namespace

TXMLDocument::~TXMLDocument() = default;

std::shared_ptr<TXMLDocument> TXMLDocument::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EQeltError(XMLMsg::CannotOpen(fileName, file.errorString()));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EQeltError(XMLMsg::CannotOpen(fileName, file.errorString()));
    return LoadFromXML(data, fileName);
}

std::shared_ptr<TXMLDocument> TXMLDocument::LoadFromXML(const QByteArray &data, const QString &fileName)
{
    std::shared_ptr<TXMLDocument> doc(new TXMLDocument);
    doc->fFileName = fileName;
    doc->Parse(data);
    return doc;
}

void TXMLDocument::Parse(const QByteArray &data)
{
    auto fail = [&](const QString &reason, qint64 offset, const QByteArray &text) {
        qint64 line = 0, column = 0;
        LineAndColumn(text, offset, line, column);
        throw EQeltError(XMLMsg::ParseError(fFileName, reason, line, column));
    };

    pugi::xml_encoding encoding = pugi::encoding_auto;
    const bool wide = LooksWide(data);
    if (!wide) {
        const QString declared = DeclaredEncoding(data);
        if (IsLatin1Name(declared))
            encoding = pugi::encoding_latin1;
        else if (declared.isEmpty() || IsUtf8Name(declared))
            encoding = pugi::encoding_utf8;
        else
            fail(XMLMsg::ReasonUnsupportedEncoding(declared), 0, data);
        if (encoding == pugi::encoding_utf8 && HasHighBytes(data) && !IsValidUtf8(data))
            fail(XMLMsg::ReasonInvalidUtf8(), 0, data);
    }

    const pugi::xml_parse_result result =
        fDom.load_buffer(data.constData(), size_t(data.size()), ParseOptions, encoding);
    // Offsets of a converted buffer count UTF-8 bytes; line numbers are the same either way.
    const QByteArray &text = data;
    if (!result)
        fail(QString::fromUtf8(result.description()), result.offset, text);
    fEncoding = result.encoding;

    int elements = 0;
    bool first = true;
    for (pugi::xml_node node : fDom.children()) {
        switch (node.type()) {
        case pugi::node_element:
            if (++elements > 1)
                fail(XMLMsg::ReasonManyRoots(), node.offset_debug(), text);
            break;
        case pugi::node_doctype: fail(XMLMsg::ReasonDTD(), node.offset_debug(), text); break;
        case pugi::node_pcdata:
        case pugi::node_cdata: fail(XMLMsg::ReasonTopLevelText(), node.offset_debug(), text); break;
        case pugi::node_declaration:
            // Not even blanks may precede it: the parser drops them, and the encoding it names
            // must be the one the whole file was read in.
            if (!first || (!wide && data.mid(TextStart(data), 5) != "<?xml"))
                fail(XMLMsg::ReasonLateDeclaration(), node.offset_debug(), text);
            // The encoding was taken from the text before parsing; the declaration as parsed is
            // what a save writes back, so the two must agree or the saved file would not read.
            if (!wide && !SameEncoding(encoding, node.attribute("encoding").value()))
                fail(XMLMsg::ReasonBadDeclaration(), node.offset_debug(), text);
            break;
        default: break;
        }
        first = false;
    }
    if (elements == 0)
        fail(XMLMsg::ReasonNoRoot(), data.size(), text);

    DuplicateAttributeFinder duplicates;
    if (!fDom.traverse(duplicates))
        fail(XMLMsg::ReasonDuplicateAttribute(QString::fromUtf8(duplicates.name)),
             duplicates.element.offset_debug(), text);
}

QByteArray TXMLDocument::SaveToXML() const
{
    ByteArrayWriter writer;
    fDom.save(writer, "", SaveOptions, fEncoding);
    return writer.out;
}

bool TXMLDocument::SaveToFile(const QString &fileName, QString &errorText) const
{
    return SafeWriteFile(fileName, SaveToXML(), errorText);
}

bool TXMLDocument::SaveToFileIfChanged(const QString &fileName, QString &errorText) const
{
    return SafeWriteFileIfChanged(fileName, SaveToXML(), errorText);
}

bool TXMLDocument::HoldsItsFile() const
{
    return FileHolds(fFileName, SaveToXML());
}

TXMLRef<TXMLNode> TXMLDocument::Bind(pugi::xml_node node, const TXMLElementDef &def)
{
    auto found = fBindings.find(node.internal_object());
    TXMLNode *binding = nullptr;
    if (found != fBindings.end()) {
        binding = found->second.get();
    } else {
        const TXMLCreateFn create = def.Create ? def.Create : &XMLCreate<TXMLNode>;
        std::unique_ptr<TXMLNode> created(create(*this, node, def));
        binding = created.get();
        fBindings.emplace(node.internal_object(), std::move(created));
    }
    return TXMLRef<TXMLNode>(shared_from_this(), binding);
}

TXMLRef<TXMLNode> TXMLDocument::RootNode(const TXMLElementDef &def)
{
    pugi::xml_node root = fDom.document_element();
    if (!root)
        root = fDom.append_child(def.Tag);
    if (std::string_view(root.name()) != def.Tag)
        throw EQeltError(XMLMsg::InterfaceNotSupported());
    return Bind(root, def);
}

// Bindings of removed elements stay alive for whoever holds them, cut off from the DOM.
void TXMLDocument::Detach(pugi::xml_node subtree)
{
    if (fBindings.empty())
        return;
    pugi::xml_node node = subtree;
    for (;;) {
        if (auto found = fBindings.find(node.internal_object()); found != fBindings.end()) {
            found->second->fNode = pugi::xml_node();
            fRemoved.push_back(std::move(found->second));
            fBindings.erase(found);
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != subtree && !node.next_sibling())
            node = node.parent();
        if (node == subtree)
            break;
        node = node.next_sibling();
    }
}
