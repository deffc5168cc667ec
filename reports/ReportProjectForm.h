#pragma once
// TFormReportProject: the project report ("Project Report", upright): the project's own block, then
// each region, its sites and their panel entries, with the rules by which the project document keeps
// sites outside regions and panels outside sites (in a region or site whose Name is empty): such a
// site prints as a stand-alone site under the project, such a panel as a stand-alone panel line.
// The panel's Status is not printed.
//
// Data sets: "Project" (the root row, read through "Project.xtr") nesting "Region", "Site", "Panel".
// Start dates print as local short dates ("N/A" as it stands, an unreadable value as "Conversion
// Error"); comments print with their line breaks, or broken every 60 characters (project, region) or
// 40 (sites) when they hold none.
#include "reports/BandReport.h"

class TFormReportProject final : public TBandReport
{
public:
    explicit TFormReportProject(TReportContext &aContext);

    // Reads the project file through "Project.xtr".
    void SetFileName(const QString &aFileName) override;
};

// The comment rule: every "&#13;&#10;" (or line break the document holds) becomes a line break;
// a comment without any gets one after every Width characters (a text of exactly Width characters
// ends with one).
QString ProjectCommentLines(const QString &aComment, int aWidth);
