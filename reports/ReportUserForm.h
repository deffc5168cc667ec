#pragma once
// TFormReportUser: the user report ("User Report", upright): one block per user with its details
// deciphered, its role and account state in words, and the projects assigned to it on one line.
// Passwords are not printed (and never reach the report: ReportDataSets.h).
//
// The users document is read in memory, never written: from the users store's document provider
// when the context has one, else deciphered from the file. A file that cannot be read or deciphered
// raises EQeltError naming it, and no report is made. Data sets: "User" (the root row), nesting
// "UserProp" (one row per user), nesting "UserProj" (the user's project entries).
#include "reports/BandReport.h"

class TFormReportUser final : public TBandReport
{
public:
    explicit TFormReportUser(TReportContext &aContext);

    void SetFileName(const QString &aFileName) override;
};
