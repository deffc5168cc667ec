// Status, loop-progress and mapping-error replies come from panels: any reply, of any length, must be
// stored or refused with EQeltError, never crash or read outside the reply, and what is stored must
// load again from its file. Byte 0 picks the record (and the database version of the status record);
// the rest is the reply.
#include "FuzzSupport.h"

#include "diagnostics/uDiagnostics_MappingErrors.h"
#include "diagnostics/uDiagnostics_SystemStatus.h"
#include "foundation/XMLTemplates.h"

#include <QDateTime>

namespace {

int Version = 18;

} // namespace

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
    env.DatabaseVersion = [] { return Version; };
    env.Channel = [] { return ZMB; };
    TPanelStatus::Create(nullptr, env).SetFileName(folder + "/P1.DLS");
    TLoopProgress::Instance().SetEnvironment(env);
    TLoopProgress::Instance().SetFilename(folder + "/P1.DLP");
    TMappingError::Create(nullptr, env).SetFilename(folder + "/P1.DME");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray reply(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        switch (data[0] % 4) {
        case 0:
        case 1: {
            Version = data[0] % 4 == 0 ? 17 : 18;
            TPanelStatus &status = TPanelStatus::Instance();
            status.FromStream(reply); // saves
            if (LoadLoopStatus(status.FileName())->Count() != status.XMLLoopStatus()->Count())
                __builtin_trap();
            TListViewModel list;
            status.ShowHistory(list);
            if (status.XMLLoopStatus()->Count() > 50)
                status.ClearXML();
            break;
        }
        case 2:
            TLoopProgress::Instance().FromStream(reply);
            TLoopProgress::Instance().Save();
            break;
        case 3: {
            TMappingError &errors = TMappingError::Instance();
            errors.FromStream(reply);
            TListItemModel item;
            item.Data = errors.XMLMappingErrors()->MappingError(errors.XMLMappingErrors()->Count() - 1);
            (void)errors.GetMappingErrorDescription(item);
            if (errors.XMLMappingErrors()->Count() > 400)
                errors.ClearXML();
            break;
        }
        }
    } catch (const EQeltError &) {
    }
    return 0;
}
