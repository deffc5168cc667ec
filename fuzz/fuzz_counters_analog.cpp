// Message-counter and analog-status replies come from panels: any reply, of any length, must be
// stored whole or refused with EQeltError before anything changes, never crash or read outside the
// reply, and what is stored must load again from its file. Byte 0 picks the decoder; the rest is
// the reply.
#include "FuzzSupport.h"

#include "diagnostics/uDiagnostics_Advanced.h"
#include "foundation/XMLTemplates.h"

#include <QDateTime>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qeltfuzz::Start(argc, argv, false) != 0)
        return 1;
    const QString folder = qeltfuzz::Folder().path();
    TKAVFiles files(folder);
    QString error;
    if (!WriteReferenceTables(files, DateTimeToDosDateTime(QDateTime::currentDateTime()), error))
        __builtin_trap();
    TDiagnosticsEnvironment env;
    env.DataFolder = folder;
    TMessageCounter::Create(nullptr, env).SetFilename(folder + "/P1.DMC");
    TAnalogStatus::Instance().SetEnvironment(env);
    TAnalogStatus::Instance().SetFilename(folder + "/P1.DAS");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray reply(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QString error;
    if (data[0] % 2 == 0) {
        TMessageCounter &counters = TMessageCounter::Instance();
        const int before = counters.XMLMessageCounters()->Count();
        try {
            counters.FromStream(reply);
        } catch (const EQeltError &) {
            if (counters.XMLMessageCounters()->Count() != before)
                __builtin_trap(); // a refused reply changed the document
            return 0;
        }
        if (counters.XMLMessageCounters()->Count() != before + 4)
            __builtin_trap();
        if (counters.Save(error) && LoadMessageCounters(counters.Filename())->Count() != before + 4)
            __builtin_trap();
        if (before > 400 && !counters.ClearXML(error))
            return 0;
    } else {
        TAnalogStatus &analog = TAnalogStatus::Instance();
        const int before = analog.XMLAnalogStatus()->Count();
        try {
            analog.FromStream(reply);
        } catch (const EQeltError &) {
            if (analog.XMLAnalogStatus()->Count() != before)
                __builtin_trap();
            return 0;
        }
        if (analog.Save(error)
            && LoadAnalogStatus(analog.Filename())->Count() != analog.XMLAnalogStatus()->Count())
            __builtin_trap();
    }
    return 0;
}
