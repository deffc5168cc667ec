// Feeds arbitrary bytes, as the activity log, to the project object: it opens the log, reads every
// entry (deciphering its user name with the installation key, as the log viewer does), adds an entry,
// which saves the log, and loads the saved file again. OpenActivity answering False is the expected
// answer to a bad file; a crash, a sanitizer report, a saved log that does not load again or an entry
// that went missing is a fault.
#include "foundation/QeltError.h"
#include "fuzz/FuzzSupport.h"
#include "property_model/PropertyProject.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

// A log holds at most this many entries after an addition (the oldest go).
constexpr int kMaxEntries = 1001;

void ReadEntries(const IXMLActivities &log)
{
    for (int i = 0; i < log->Count(); ++i) {
        try {
            const IXMLActivity entry = log->Activity(i);
            entry->Get_Date();
            entry->Get_Time();
            DecryptWithInstallKey(entry->Get_UserName());
            entry->Get_Action();
        } catch (const EQeltError &) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return qeltfuzz::Start(argc, argv, true); // an installation key of the run's own
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString log = qeltfuzz::WriteInput("Activity.XML", data, size);
    const auto project = qeltfuzz::NewProject();
    if (!project->OpenActivity(log))
        return 0;
    ReadEntries(project->Activities());
    const int before = project->Activities()->Count();
    if (!project->AddActivity(QStringLiteral("fuzz"), QStringLiteral("Logged in")))
        return 0; // a refused save is reported
    try {
        const IXMLActivities saved = LoadActivities(log);
        const int expected = qMin(before + 1, kMaxEntries);
        if (saved->Count() != expected
            || DecryptWithInstallKey(saved->Activity(0)->Get_UserName()) != QLatin1String("fuzz")) {
            std::fprintf(stderr, "the saved log holds %d entries, %d expected, or lost the new one\n",
                         saved->Count(), expected);
            __builtin_trap();
        }
        ReadEntries(saved);
    } catch (const EQeltError &e) {
        std::fprintf(stderr, "a saved log does not load again: %s\n", qPrintable(e.Message()));
        __builtin_trap();
    }
    return 0;
}
