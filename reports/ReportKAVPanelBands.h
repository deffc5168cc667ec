#pragma once
// The building blocks of the addressable configuration report's bands (ReportKAVPanelBands.cpp and
// ReportKAVPanelLists.cpp): positions, data access from a print context, column heads, and the bands
// that print once and that continue a section at the top of the next page.
#include "file_formats/ClientDataSet.h"
#include "foundation/StringResource.h"
#include "reports/ReportDefinition.h"

#include <functional>
#include <initializer_list>
#include <span>

namespace kavbands {

constexpr double kLine = 17;
constexpr double kWidth = 960; // Letter across, between the margins
constexpr double kRight = 480; // the right-hand column of the caption blocks
inline const QString kHeader = QStringLiteral("QRBandPageHeader");

// The columns of a detector row (three lines), shared by its heading and its continuation.
inline constexpr double kLoopX = 0, kAddressX = 38, kModelX = 100, kSecondX = 245, kMessagesX = 330, kSensX = 480,
                        kVerifyX = 565, kPreX = 650, kFollowsX = 735, kOperationX = 845;
// The columns of a module row.
inline constexpr double kModuleTypeX = 180, kModuleSerialX = 370, kModuleMessagesX = 480, kModuleMessage2X = 630,
                        kModuleVerifyX = 770, kModuleAltX = 850;

inline QString Text(const char *text)
{
    return QString::fromUtf8(text);
}

inline TClientDataSet &Set(TReportPrintContext &c, const char *name)
{
    return c.DataSet(QString::fromLatin1(name));
}

inline QString Value(TReportPrintContext &c, const char *set, const char *field)
{
    return Set(c, set).AsString(QString::fromLatin1(field));
}

// "Zone" n's single-bit value, 2 ^ (n - 1); 0 for a number outside 1 ... 64.
inline quint64 ZoneBit(TReportPrintContext &c)
{
    const int n = Value(c, "Zone", "Number").toInt();
    return n >= 1 && n <= 64 ? quint64(1) << (n - 1) : 0;
}

inline bool InZone(TReportPrintContext &c, const char *set, const char *field)
{
    const quint64 m = ZoneBit(c);
    return m != 0 && Value(c, set, field).toULongLong() == m;
}

inline bool IsSurGard(TReportPrintContext &c)
{
    return Value(c, "IPSetting", "IPReceiver").compare(QLatin1String("SurGard"), Qt::CaseInsensitive) == 0;
}

inline TReportElement &Element(TReportBand &band, const char *field)
{
    return *band.Find(QStringLiteral("QRDBText") + Text(field));
}

// Column heads in a row at y: each caption at its x.
struct THead
{
    const char *Caption;
    double X;
};
inline void Heads(TReportBand &band, double y, std::initializer_list<THead> heads, const char *suffix = "")
{
    for (const THead &h : heads)
        band.Label(h.X, y, Text(h.Caption))
            .Bold()
            .Size(9)
            .Named(QStringLiteral("QRLabel%1Head%2")
                       .arg(Text(h.Caption).remove(QLatin1Char(' ')).remove(QLatin1Char('.')), Text(suffix)));
}

// A band printed once where it stands (no data set of its own) while when holds.
inline TReportBand &Once(TReportDefinition &def, const char *name, double height, TBandBeforePrint when = {})
{
    TReportBand &band = def.AddBand(TBandKind::bkSubDetail, Text(name), height);
    band.BeforePrint = std::move(when);
    return band;
}

// The heading a section repeats at the top of a page it goes on to, in master's place (a header) or
// below the page header while master's row goes on (a data band).
inline TReportBand &Continued(TReportDefinition &def, const char *name, double height, const QString &master)
{
    TReportBand &band = def.AddBand(TBandKind::bkContinued, Text(name), height);
    band.Master = master;
    return band;
}

inline TReportElement &ContinuedLabel(TReportBand &band, double x, double y)
{
    return band.Label(x, y, QStringLiteral(QELT_TR_NOOP("(continued)"))).Bold();
}

inline void HeadRow(TReportBand &band, double y, std::span<const THead> heads, const char *suffix = "")
{
    for (const THead &h : heads)
        Heads(band, y, {h}, suffix);
}

// The detector heads, three lines from y, each caption over the value it names.
inline void DetectorHeads(TReportBand &band, double y, const char *suffix)
{
    Heads(band, y,
          {{QELT_TR_NOOP("Loop"), kLoopX},
           {QELT_TR_NOOP("Address"), kAddressX},
           {QELT_TR_NOOP("Model"), kModelX},
           {QELT_TR_NOOP("Base Type"), kSecondX},
           {QELT_TR_NOOP("Messages"), kMessagesX},
           {QELT_TR_NOOP("Sensitivity"), kSensX},
           {QELT_TR_NOOP("Verification"), kVerifyX},
           {QELT_TR_NOOP("Pre Alarm"), kPreX},
           {QELT_TR_NOOP("Follows"), kFollowsX},
           {QELT_TR_NOOP("Operation"), kOperationX}},
          suffix);
    Heads(band, y + kLine,
          {{QELT_TR_NOOP("Device Type"), kModelX},
           {QELT_TR_NOOP("Serial Number"), kSecondX},
           {QELT_TR_NOOP("Alt. Sens."), kSensX},
           {QELT_TR_NOOP("Alt. Verify"), kVerifyX},
           {QELT_TR_NOOP("Alt. Pre"), kPreX},
           {QELT_TR_NOOP("Latched"), kFollowsX},
           {QELT_TR_NOOP("Alt Operation"), kOperationX}},
          suffix);
    Heads(band, y + 2 * kLine, {{QELT_TR_NOOP("Follow CO"), kFollowsX}}, suffix);
}
inline constexpr THead kModuleHeads[] = {{QELT_TR_NOOP("Loop"), kLoopX},
                                         {QELT_TR_NOOP("Address"), kAddressX},
                                         {QELT_TR_NOOP("Model"), kModelX},
                                         {QELT_TR_NOOP("Device Type"), kModuleTypeX},
                                         {QELT_TR_NOOP("Serial Number"), kModuleSerialX},
                                         {QELT_TR_NOOP("Messages"), kModuleMessagesX},
                                         {QELT_TR_NOOP("Verify"), kModuleVerifyX},
                                         {QELT_TR_NOOP("Alt. Vfy"), kModuleAltX}};
inline constexpr THead kMemberHeads[] = {{QELT_TR_NOOP("Group"), 0},  {QELT_TR_NOOP("Description"), 100},
                                         {QELT_TR_NOOP("Loop"), 260}, {QELT_TR_NOOP("Address"), 310},
                                         {QELT_TR_NOOP("Type"), 380}, {QELT_TR_NOOP("Messages"), 620}};
inline constexpr THead kAnnunciatorHeads[] = {{QELT_TR_NOOP("No"), 0},
                                              {QELT_TR_NOOP("Type"), 60},
                                              {QELT_TR_NOOP("Expanders"), 260},
                                              {QELT_TR_NOOP("Message Line 1"), 380},
                                              {QELT_TR_NOOP("Message Line 2"), 600}};


} // namespace kavbands
