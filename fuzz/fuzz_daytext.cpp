// Day numbers, dates and version texts arrive in panel documents and device records: any text must give
// a date text, "Conversion Error" or EQeltError, never a crash; any format a caller passes is formatted
// without reading past its end.
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // First byte: where the text ends and the format begins.
    const std::size_t split = 1 + (data[0] % size);
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(split - 1));
    const QString format =
        QString::fromLatin1(reinterpret_cast<const char *>(data + split), qsizetype(size - split));
    (void)DateTimeTextToLocal(text, format);
    (void)DateTextToLocal(text, QString());
    (void)VersionTextToWord(text);
    (void)HexVersionTextToWord(text);
    try {
        (void)USDateToLocal(text);
    } catch (const EQeltError &) {
    }
    return 0;
}
