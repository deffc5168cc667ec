// Event history, device-status and sensitivity replies come from panels: any reply, of any length,
// must be stored or refused with EQeltError, never crash or read outside the reply, and what is
// stored must load again from its file with as many records. Byte 0 picks the decoder; the rest is
// the reply.
#include "FuzzSupport.h"

#include "reports/uReports_History.h"
#include "reports/uReports_Sensitivity.h"
#include "reports/uReports_Status.h"
#include "../tests/support/LoopDevicePanel.h" // header only: no test library in a fuzz build

namespace {

TReports_History *History = nullptr;
TReports_DeviceStatus *DeviceStatus = nullptr;
TReports_Sensitivity *Sensitivity = nullptr;

// Saves the document, loads the file again and compares the counts; then the document is empty.
template <class TData, class TLoad>
void SaveAndReload(TData &aData, TLoad aLoad)
{
    const int count = aData.Document()->Count();
    QString error;
    if (!aData.Save(error))
        return; // a full disk is no finding
    if (aLoad(aData.Filename())->Count() != count || aData.Document()->Count() != 0)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qeltfuzz::Start(argc, argv, false) != 0)
        return 1;
    const QString folder = qeltfuzz::Folder().path();
    static qelttest::TLoopDevicePanel panel(4);
    panel.AddDetector(1, 6).SetModel(KOVB_VQ32);
    panel.AddDetector(2, 1).SetModel(KOVA_VQ12);
    History = new TReports_History;
    History->FKAVPanel = &panel;
    History->SetFilename(folder + "/P1.HST");
    DeviceStatus = new TReports_DeviceStatus;
    DeviceStatus->SetFilename(folder + "/P1.ADS");
    Sensitivity = new TReports_Sensitivity;
    Sensitivity->SetFilename(folder + "/P1.SEN");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray reply(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        switch (data[0] % 3) {
        case 0:
            History->FromStream(reply);
            SaveAndReload(*History, LoadReportHistory);
            break;
        case 1:
            DeviceStatus->FromStream(reply);
            SaveAndReload(*DeviceStatus, LoadReportStatus);
            break;
        case 2:
            Sensitivity->FromStream(reply);
            SaveAndReload(*Sensitivity, LoadReportSensitivity);
            break;
        }
    } catch (const EQeltError &) {
    }
    return 0;
}
