#pragma once
// The correlation document of the addressable configuration report (ICorrelations.h): the panel's
// correlation sets turned round, built from the data sets of the panel document as "KAVPanel.xtr"
// reads it, written beside the panel's files (".COR") and read back through "Correlations.xtr".
//
// The document is built whole in memory from the empty one and written through the safe write, so
// the ".COR" on disk is always a whole document: the one before or the new one.
#include "foundation/PropertyType.h"

#include <QString>

class TKAVFiles;
class TKAVPanel;
class TReportData;

// The data sets the correlation document is read into: the correlations, their member groups, and
// below each group its members of each kind.
namespace kavcorr {
inline const QString Correlations = QStringLiteral("Correlations");
inline const QString Members = QStringLiteral("CorrMembers");
inline const QString Detectors = QStringLiteral("CorrDetector");
inline const QString Modules = QStringLiteral("CorrModule");
inline const QString Zones = QStringLiteral("CorrZone");
inline const QString NACZones = QStringLiteral("CorrNACZone");
inline const QString SystemEvents = QStringLiteral("CorrSystemEvent");
} // namespace kavcorr

// The display text of the device at aLoop and aAddress (decimal texts): its Device_Type as the
// device shows it; "" when there is no panel, no such device or it cannot say.
QString KAVDeviceTypeText(TKAVPanel *aPanel, const QString &aLoop, const QString &aAddress);

// Builds the document of panel aPanelName from aData's panel data sets ("Correlation", "Loop" with
// "Detector" and "Module", "SystemEvent", "NACZone", "Zone"), with the panel object for its input
// counts and its devices (without one: the stored activation counts, no device types) and the
// member models named as edition aEdition names them; writes "Correlations.xtr" when older than the
// program; saves the document to the panel's ".COR"; opens it as the data sets above; and prunes
// from those the member groups without members and the correlations without groups (the file keeps
// them). Raises EQeltError naming the file that could not be written or read.
void BuildCorrelationsDocument(TKAVPanel *aPanel, const QString &aPanelName, TReportData &aData,
                               const TKAVFiles &aFiles, TChannel aEdition);
