// Language-module reader against arbitrary bytes: it must accept or refuse, never crash or read
// out of bounds, and whatever it accepts must encode back to a module that reads the same.
#include "foundation/LanguageModule.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (qsizetype expected : {0, 1, 3, 927}) {
        QStringList entries;
        QString reason;
        if (!ParseLanguageModule(bytes, expected, entries, reason))
            continue;
        QStringList again;
        if (!ParseLanguageModule(EncodeLanguageModule(entries), expected, again, reason) || again != entries)
            std::abort();
    }
    return 0;
}
