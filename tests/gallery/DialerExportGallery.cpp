// The dialer-event export dialog in its two modes.
#include "Gallery.h"
#include "reports/CSVExportModel.h"
#include "reports/DialerExport.h"
#include "reports/forms/CSVExportForm.h"

namespace {

std::unique_ptr<QWidget> ExportDialog(qelttest::TGalleryFixture &f, bool all)
{
    TdmExport &exporter = f.Keep(std::make_unique<TdmExport>(f.Files()));
    // The folder first offered is the program's data folder as a technician has it, whatever the name
    // of the temporary folder the gallery's files lie in.
    const QString dataFolder = QStringLiteral("/home/technician/.local/share/NRV/Halvorn/");
    auto &model = f.Keep(
        std::make_unique<TCSVExportModel>(TCSVExportModelDeps{f.Files(), f.Prompt(), exporter, {}, dataFolder},
                                          all));
    for (int n : {1, 3, 4})
        model.SetIPAccountStatus(n, true);
    model.SetExpCSVFileName(QStringLiteral("Harbour_P1"));
    model.Show();
    if (!all) {
        model.ToggleAccount(1, true);
        model.ToggleAccount(3, true);
    }
    return std::make_unique<TFormCSVExport>(model);
}

} // namespace

QELT_GALLERY_WINDOW("csv_export_dialer_events",
                    [](qelttest::TGalleryFixture &f) { return ExportDialog(f, false); });
QELT_GALLERY_WINDOW("csv_export_all_system_events",
                    [](qelttest::TGalleryFixture &f) { return ExportDialog(f, true); });
