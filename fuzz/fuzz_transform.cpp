// A transformation document and the document it reads both come from files a user can change: any
// pair must give rows or EQeltError, never a crash, a hang or a read outside a buffer. The first two
// bytes give the length of the transform; the rest after it is the document. Every row of every
// level is then walked through the data set, as a report walks it.
#include "file_formats/XMLBinding.h"
#include "file_formats/XmlTransform.h"

#include <cstddef>
#include <cstdint>

namespace {

int Walk(TClientDataSet &data, int depth)
{
    int values = 0;
    for (data.First(); !data.Eof(); data.Next())
        for (const TFieldDef &field : data.FieldDefs()) {
            if (field.DataType == TFieldType::ftDataSet) {
                if (depth < 8)
                    values += Walk(*data.NestedDataSet(field.Name), depth + 1);
            } else {
                values += data.AsString(field.Name).size();
            }
        }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t split = std::min<std::size_t>(size - 2, std::size_t(data[0]) << 8 | data[1]);
    const char *bytes = reinterpret_cast<const char *>(data + 2);
    try {
        const TXmlTransformation transform =
            TXmlTransformation::LoadFromXML(QByteArray(bytes, qsizetype(split)), QStringLiteral("fuzz.xtr"));
        const std::shared_ptr<TXMLDocument> document =
            TXMLDocument::LoadFromXML(QByteArray(bytes + split, qsizetype(size - 2 - split)),
                                      QStringLiteral("fuzz.xml"));
        TClientDataSet rows(transform.Transform(*document));
        (void)Walk(rows, 0);
        if (!rows.FieldDefs().empty() && rows.FieldDefs()[0].DataType != TFieldType::ftDataSet) {
            rows.AddIndex(QStringLiteral("first"), {rows.FieldDefs()[0].Name});
            (void)rows.FindKey(qint32(1));
        }
    } catch (const EQeltError &) {
    }
    return 0;
}
