#pragma once
// The four reports of an addressable panel's report data files, Letter:
//
//   form                         title                                          page       file   transform
//   TFormReportKAVHistory        "Panel History Report"                         landscape  ".HST" "HistoryKAV.xtr"
//   TFormReportKAVWalkTest       "Walk Test Report"                             landscape  ".WAT" "WalkTestKAV.xtr"
//   TFormReportKAVDeviceStatus   "Panel Device Status Report"                   upright    ".ADS" "DeviceStatusKAV.xtr"
//   TFormReportKAVSensitivity    "Panel Device Maintenance/Sensitivity Report"  upright    ".SEN" "SensitivityKAV.xtr"
//
// Every page's header holds the title and the lines "Project:", "Date:" (the date and time),
// "Panel Name:" (the data file's name with its extension), "Panel Version:" and "Report Filter:",
// then the column captions on a button-face bar with a thick line below; one shaded line per row
// follows. The page number is in the page footer (history, device status) or beside the date.
//
// Values: the history's and walk test's Time re-written "HH:MM:SS" when it reads as a time; the
// history's Address zero-padded to three digits (0 for no number); Dirty as "85%"; the sensitivity's
// CO-life column hidden in the KAV_WRT edition and "N/A" for a detector of no CO model. Texts the
// decoders store untranslated print translated; the walk test's filter caption prints as it stands.
//
// The filter (ReportKAVFilters.h) is applied after the data file is read: SetRowFilter.
#include "property_model/PropertyType.h"
#include "reports/BandReport.h"

#include <functional>
#include <span>

class TKAVFiles;
class TKAVPanel;
class TRecordView;
struct TReportRowFilter;

namespace kavdatareport {
// The data set of the rows.
inline const QString kRows = QStringLiteral("Rows");
} // namespace kavdatareport

// What the four share: the header, the column bar, the detail line, the filter.
class TKAVDataReport : public TBandReport
{
public:
    struct TColumn
    {
        const char *Caption; // display text
        const char *Field;
        double X;
        bool Translated;
    };

    void SetFileName(const QString &aFileName) override;
    // The caption after "Report Filter:" and the rows shown (Accept empty: every row).
    void SetRowFilter(const TReportRowFilter &aFilter);
    const QString &FilterText() const { return fFilterText; }

protected:
    // aTransform: the TKAVFiles name of the form's transform.
    TKAVDataReport(TReportContext &aContext, const char *aTitle, TReportOrientation aOrientation,
                   QString (TKAVFiles::*aTransform)() const, std::span<const TColumn> aColumns,
                   bool aPageBesideDate, bool aFilterTranslated);
    TReportElement &Field(const char *aField);
    TReportElement &Caption(const char *aField);

private:
    QString (TKAVFiles::*fTransform)() const;
    QString fFilterText;
};

class TFormReportKAVHistory : public TKAVDataReport
{
public:
    explicit TFormReportKAVHistory(TReportContext &aContext);
    // The state the history filter asks for ("" none).
    QString fPrevFilter;

protected:
    TFormReportKAVHistory(TReportContext &aContext, bool aWalkTest);
};

class TFormReportKAVWalkTest final : public TFormReportKAVHistory
{
public:
    explicit TFormReportKAVWalkTest(TReportContext &aContext);
};

class TFormReportKAVDeviceStatus final : public TKAVDataReport
{
public:
    explicit TFormReportKAVDeviceStatus(TReportContext &aContext);
};

class TFormReportKAVSensitivity final : public TKAVDataReport
{
public:
    explicit TFormReportKAVSensitivity(TReportContext &aContext);
    // The panel whose devices the CO-life column consults (not owned; none: the stored values).
    TKAVPanel *fPanel = nullptr;
    // The project name, the panel, the file, the version.
    void Fill(const TReportRequest &aRequest) override;

private:
    QString COLifeText(TReportPrintContext &aContext, const QString &aValue) const;
    TChannel fEdition = ZMB; // read when the header prints
};

// The history's Time rule: "HH:MM:SS" (24-hour) when aText reads as a time, else aText.
QString KAVHistoryTimeText(const QString &aText);
// The history's Address rule: the integer (0 for no number) zero-padded to three digits.
QString KAVHistoryAddressText(const QString &aText);
