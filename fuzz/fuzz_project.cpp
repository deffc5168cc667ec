// Feeds arbitrary bytes, as the project file, to the project object: it opens the file, reads every
// field of every region, site and panel the way the project tree does, saves the document under
// another name and opens that again. OpenProject answering False, or EQeltError from a field, is the
// expected answer to bad input; a crash, a sanitizer report, or a saved project that does not open
// again (the user's project would be lost) is a fault.
#include "foundation/QeltError.h"
#include "fuzz/FuzzSupport.h"
#include "property_model/PropertyProject.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

// The names the project tree asks for (project, region and site fields; panel fields).
const char *const kNodeFields[] = {"ItemName",       "Version",        "Start_Date", "Contact_Name",
                                   "Address_Line_1", "Address_Line_2", "City",       "State",
                                   "Postal_Code",    "Country",        "Phone",      "Fax",
                                   "E_Mail_Address", "Comment",        "Changes",    "RegionCounter",
                                   "SiteCounter",    "PanelCounter"};
const char *const kPanelFields[] = {"ItemName", "PanelType", "Status"};

// The tree is bounded by the input's size; a cap keeps each run short all the same.
constexpr int kMaxNodes = 64;

template <class F>
void Guarded(F &&f)
{
    try {
        f();
    } catch (const EQeltError &) {
    }
}

void ReadTree(TPropProject &project)
{
    for (const char *field : kNodeFields)
        Guarded([&] { project.GetProjectInfo(QString::fromLatin1(field)); });
    int regions = 0;
    Guarded([&] { regions = qMin(project.NumRegion(), kMaxNodes); });
    for (int r = 0; r < regions; ++r) {
        for (const char *field : kNodeFields)
            Guarded([&] { project.GetRegionInfo(r, QString::fromLatin1(field)); });
        int sites = 0;
        Guarded([&] { sites = qMin(project.NumSite(r), kMaxNodes); });
        for (int s = 0; s < sites; ++s) {
            for (const char *field : kNodeFields)
                Guarded([&] { project.GetSiteInfo(r, s, QString::fromLatin1(field)); });
            int panels = 0;
            Guarded([&] { panels = qMin(project.NumPanel(r, s), kMaxNodes); });
            for (int p = 0; p < panels; ++p)
                for (const char *field : kPanelFields)
                    Guarded([&] { project.GetPanelInfo(r, s, p, QString::fromLatin1(field)); });
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return qeltfuzz::Start(argc, argv, false);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = qeltfuzz::WriteInput("Project.XML", data, size);
    const QString saved = qeltfuzz::Folder().filePath(QStringLiteral("Saved.XML"));
    const auto project = qeltfuzz::NewProject();
    if (!project->OpenProject(input))
        return 0;
    ReadTree(*project);
    if (!project->SaveProjectAs(saved))
        return 0; // a refused save is reported, and the file on disk stays as it was
    const auto again = qeltfuzz::NewProject();
    if (!again->OpenProject(saved)) {
        std::fprintf(stderr, "a saved project does not open again: %s\n", qPrintable(again->LastError()));
        __builtin_trap();
    }
    ReadTree(*again);
    return 0;
}
