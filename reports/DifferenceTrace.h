#pragma once
// The difference report's trace lines (rows pruned, time taken, values it could not read): a debug
// logging category, off unless enabled ("qelt.reports.difference.debug=true"); never shown to the user.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDifference)
