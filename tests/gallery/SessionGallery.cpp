// The windows of an addressable session in the gallery: the communication-status window during a
// read of the simulated panel, after the panel refused a request, and at the end of a write whose
// replies the panel lost (what the panel may hold), the please-wait box, the
// Communication page with each connection method, and the project validation report.
#include "comm/KAVSessionTexts.h"
#include "comm/PleaseWait.h"
#include "devices/PropDevice.h"
#include "comm/forms/BusyForm.h"
#include "comm/forms/CommStatusForm.h"
#include "reports/ProjectValidationReport.h"
#include "editors/ValidateProject.h"
#include "foundation/XMLTemplates.h"
#include "gallery/Gallery.h"
#include "main/SessionCommandsRig.h"
#include "main/forms/KAVCommunicationPage.h"
#include "reports/ReportPreviewModel.h"
#include "reports/ReportRegistry.h"
#include "reports/forms/ReportPreviewForm.h"

namespace {

using rwtest::TSessionRig;

TSessionRig *ConnectedRig(qelttest::TGalleryFixture &f)
{
    auto &rig = f.Keep(std::make_unique<TSessionRig>(false, 20, 20));
    if (!rig.Ready() || !rig.Connect())
        return nullptr;
    return &rig;
}

std::unique_ptr<QWidget> StatusMidRead(qelttest::TGalleryFixture &f)
{
    TSessionRig *rig = ConnectedRig(f);
    if (!rig)
        return {};
    // The read goes on after the picture; when it ends while the gallery still runs, its question is
    // answered No (the configuration stays as it is).
    rig->Prompt.Answers.push_back(TPromptAnswer::paNo);
    rig->Commands->btnReadFromPanelClick();
    const int start = rig->Server->Panel().RequestCount();
    if (!GalleryReached(
            [&] {
                return rig->Server->Panel().RequestCount() > start + 30
                       && rig->Session->StatusLog().MultiButton() == TMultiButton::mbCancel;
            },
            "the read under way"))
        return {};
    return std::make_unique<TCommStatusForm>(rig->Session->StatusLog());
}

std::unique_ptr<QWidget> StatusAfterError(qelttest::TGalleryFixture &f)
{
    TSessionRig *rig = ConnectedRig(f);
    if (!rig)
        return {};
    rig->Server->Panel().AddFault({sim::TFaultKind::Nak, 1, rig->Server->Panel().RequestCount() + 12});
    // The request refused is sent again and answered: the read goes on, after the picture, to its end.
    rig->Prompt.Answers.push_back(TPromptAnswer::paNo);
    rig->Commands->btnReadFromPanelClick();
    if (!GalleryReached([&] { return rig->Session->StatusLog().ErrorCount() > 0; },
                        "the panel's refusal in the log"))
        return {};
    return std::make_unique<TCommStatusForm>(rig->Session->StatusLog());
}

// A write whose panel stores its blocks but loses its replies from the eighth request on: after the
// tries, the window's closing lines: the write failed, and what the panel acknowledged last.
std::unique_ptr<QWidget> StatusWriteRepliesLost(qelttest::TGalleryFixture &f)
{
    TSessionRig *rig = ConnectedRig(f);
    if (!rig)
        return {};
    rig->Prompt.Answers = {TPromptAnswer::paYes, TPromptAnswer::paYes, TPromptAnswer::paYes};
    rig->Commands->btnWriteToPanelClick();
    const int start = rig->Server->Panel().RequestCount();
    if (!GalleryReached([&] { return rig->Server->Panel().RequestCount() >= start + 8; }, "the eighth request"))
        return {};
    rig->Server->Panel().SetDropReplies(true);
    // The closing lines: the write failed, then what the panel acknowledged last and may hold (how far
    // the write got before the replies were lost depends on the machine).
    const auto closed = [&log = rig->Session->StatusLog()] {
        const QStringList texts = log.Texts();
        return log.MultiButton() == TMultiButton::mbClose
               && texts.mid(texts.size() - 3).contains(QString::fromLatin1(kWriteFailedLine));
    };
    if (!GalleryReached(closed, "the write's closing lines"))
        return {};
    return std::make_unique<TCommStatusForm>(rig->Session->StatusLog());
}

std::unique_ptr<QWidget> PleaseWaitBox(qelttest::TGalleryFixture &f)
{
    auto &log = f.Keep(std::make_unique<TKAVCommStatusLog>(f.Prompt()));
    auto &box = f.Keep(std::make_unique<TPleaseWait>(log));
    return std::make_unique<TBusyForm>(box);
}

// aWriteHint: the pointer rests on "Write to panel", so the level 2 password hint shows.
std::unique_ptr<QWidget> CommunicationPage(qelttest::TGalleryFixture &f, TConnectionType aMethod,
                                           bool aWriteHint = false)
{
    auto &rig = f.Keep(std::make_unique<TSessionRig>());
    if (!rig.Ready())
        return {};
    rig.Configured->GetPropPanel()->SetConnection_Type(aMethod);
    auto page = std::make_unique<TKAVCommunicationPage>(*rig.Control, *rig.Commands);
    page->show(); // showing the page hides the hints
    if (aWriteHint)
        rig.Control->btnWriteToPanelMouseMove();
    return page;
}

std::unique_ptr<QWidget> ValidationReport(qelttest::TGalleryFixture &f)
{
    auto &rig = f.Keep(std::make_unique<TSessionRig>(true, 4, 2));
    QString error;
    if (!rig.Ready()
        || !WriteTransformFiles(rig.World.Files(), DateTimeToDosDateTime(QDateTime::currentDateTime()), error))
        return {};
    TKAVPanel &panel = *rig.Configured;
    panel.GetDevice(1, 1)->SetCorrelation_IN1(QStringLiteral("5"));
    TValidateProject validation(rig.World.Files(), KAV_NRV);
    validation.SetKAVActualPanel(rig.Map.get());
    if (!validation.SetKAVPanel(&panel) || !validation.Validate())
        return {};
    auto &windows = f.Keep(std::make_unique<THeadlessReportWindows>());
    auto &registry = f.Keep(std::make_unique<TReportRegistry>(
        windows, TReportContext{rig.World.Files(), nullptr, [] { return qelttest::TGalleryFixture::Now(); }}));
    RegisterProjectValidationReport(registry);
    TReportRequest request;
    request.Form = TReportForm::rfKAVProjectValidation;
    request.ProjectName = QStringLiteral("Harbour Front");
    request.Panel = &panel;
    auto &pages = f.Keep(std::make_unique<TReportPages>(registry.PrepareReport(request)));
    auto &model = f.Keep(std::make_unique<TReportPreviewModel>(pages));
    auto form = std::make_unique<TFormReportPreview>(model);
    form->setWindowState(Qt::WindowNoState);
    form->resize(1000, 800);
    return form;
}

} // namespace

// The write first: a session left running (the reads go on after their pictures) would keep the
// write's clock from running its time-outs, which count on a quiet program.
QELT_GALLERY_WINDOW("comm_status_write_replies_lost", StatusWriteRepliesLost);
QELT_GALLERY_WINDOW("comm_status_mid_read", StatusMidRead);
QELT_GALLERY_WINDOW("comm_status_after_error", StatusAfterError);
QELT_GALLERY_WINDOW("please_wait_box", PleaseWaitBox);
QELT_GALLERY_WINDOW("comm_page_modem", [](qelttest::TGalleryFixture &f) { return CommunicationPage(f, ctModem); });
QELT_GALLERY_WINDOW("comm_page_serial",
                    [](qelttest::TGalleryFixture &f) { return CommunicationPage(f, ctComPort, true); });
QELT_GALLERY_WINDOW("comm_page_tcpip", [](qelttest::TGalleryFixture &f) { return CommunicationPage(f, ctTcpIp); });
QELT_GALLERY_WINDOW("validation_report", ValidationReport);
