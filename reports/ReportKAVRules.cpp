/*
 * Turns stored panel values into report texts and decodes correlation sets, working only on its
 * arguments and constant tables. Model names go through two routes: ReportModelText strips the
 * prefix and applies the edition's name, while ZoneModelText also adds a suffix for the sensor
 * reading, found in one suffix table. Both take the full stored model; the multi-sensor functions
 * expect it already stripped.
 */
#include "reports/ReportKAVRules.h"

#include "editors/ModelFamilyPrefix.h"
#include "foundation/QELTGlobal.h"
#include "foundation/uT_BitA.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>

namespace {

bool OneOf(const QString &text, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char *n) { return text == QLatin1String(n); });
}

// Wider than the test in HasHeatOperation: "Heat_Smoke_Alarm" counts as heat for the suffix but
// has no heat operation.
bool IsHeatDeviceType(const QString &deviceType)
{
    return OneOf(deviceType, {"Heat_Supv_Smoke_Latching", "Heat_Smoke_Alarm", "Heat_Supv_Smoke_Non_Latching"});
}

QString RemoveFirst(const QString &text, const char *what)
{
    return RemoveFirstIgnoringCase(text, QLatin1StringView(what));
}

// The suffixes of a multi-sensor model's two readings; First null: the "VQ23"/"VQ12" rule (heat
// device types read "-HEAT", others nothing; FirstOther the other device types' suffix).
struct TSensorSuffixes
{
    const char *Models[2];
    const char *First;
    const char *Second;
};
// clang-format off
constexpr TSensorSuffixes kInputSuffixes[] = {
    {{"VQ34", "VQ41"}, "-HEAT", "-CO"},
    {{"VQ32", "VQ43"}, "-SMK/HEAT ", "-CO"},
    {{"VQ33", "VQ42"}, "-SMOKE", "-CO"},
    {{"VQ23", "VQ12"}, nullptr, "-SMOKE"},
};
// clang-format on

const TSensorSuffixes *SuffixesOf(const QString &stripped)
{
    // The match is exact, so a model still carrying its prefix, such as "KOVA_VQ34", is not found.
    for (const TSensorSuffixes &s : kInputSuffixes)
        if (stripped == QLatin1String(s.Models[0]) || stripped == QLatin1String(s.Models[1]))
            return &s;
    return nullptr;
}

} // namespace

TCorrelationBits CorrelationBits(const QString &aHex, const QString &aWhat)
{
    // The pattern also accepts empty text, so an empty set passes without a warning.
    static const QRegularExpression kHex(QStringLiteral("^[0-9A-Fa-f]*$"));
    TCorrelationBits bits;
    const QString text = aHex.trimmed();
    if (!kHex.match(text).hasMatch()) {
        qWarning().noquote()
            << QStringLiteral("The correlation set %1 of %2 is not hexadecimal; read as empty").arg(aHex, aWhat);
        return bits;
    }
    const TBitArrayHelper helper(text.toLatin1(), kReportCorrelations);
    for (int k = 0; k < kReportCorrelations; ++k)
        bits[size_t(k)] = helper.GetBit(k);
    return bits;
}

// Numbers start at 1 and bits at 0, so correlation 1 is bit 0. The range is tested first, which
// keeps 0 and numbers above kReportCorrelations from indexing the set.
bool InCorrelationSet(const TCorrelationBits &aBits, int aNumber)
{
    return aNumber >= 1 && aNumber <= kReportCorrelations && aBits[size_t(aNumber - 1)];
}

QString RemoveModelPrefixes(const QString &aModel)
{
    return RemoveFirst(RemoveFirst(RemoveFirst(aModel, "KOVA_"), "QYX_"), "KOVB_");
}

QString ReportModelText(const QString &aModel, TChannel aEdition)
{
    QString text = RemoveModelPrefixes(aModel);
    // The rename comes before the edition lookup, so the lookup receives the name with "VM36".
    if (aEdition == KAV_DRL) {
        const qsizetype at = text.indexOf(QLatin1String("VM35"));
        if (at >= 0)
            text.replace(at, 4, QStringLiteral("VM36"));
    }
    return ChannelDeviceTypeName(aEdition, text);
}

bool IsMultiSensorModel(const QString &aStripped)
{
    return SuffixesOf(aStripped) != nullptr;
}

QString MultiSensorInputModel(const QString &aStripped, TSensorReading aReading, const QString &aDeviceType)
{
    const TSensorSuffixes *s = SuffixesOf(aStripped);
    if (!s)
        return aStripped;
    if (aReading == TSensorReading::srSecond)
        return aStripped + QLatin1String(s->Second);
    // "VQ34" gives "VQ34-HEAT" as first reading and "VQ34-CO" as second. For "VQ12" First is null,
    // so only a heat device type adds "-HEAT".
    if (s->First)
        return aStripped + QLatin1String(s->First);
    return IsHeatDeviceType(aDeviceType) ? aStripped + QStringLiteral("-HEAT") : aStripped;
}

QString ZoneModelText(const QString &aModel, TSensorReading aReading, const QString &aDeviceType,
                      TChannel aEdition)
{
    if (!aModel.contains(QLatin1String("KOVB")) && !aModel.contains(QLatin1String("KOVA"))
        && !aModel.contains(QLatin1String("QYX")))
        return aModel;
    // Cuts through the first underscore: "QYX_VQ23" becomes "VQ23". Without an underscore indexOf
    // gives -1, the cut starts at 0 and the whole name stays.
    const QString t = ChannelDeviceTypeName(aEdition, aModel.mid(aModel.indexOf(QLatin1Char('_')) + 1));
    // In the zone section "VQ33"/"VQ42" read "-SMOKE" as their first reading unless heat-typed.
    if (aReading == TSensorReading::srFirst && (t == QLatin1String("VQ33") || t == QLatin1String("VQ42")))
        return t + (IsHeatDeviceType(aDeviceType) ? QStringLiteral("-HEAT") : QStringLiteral("-SMOKE"));
    return MultiSensorInputModel(t, aReading, aDeviceType);
}

// Needs the model with its prefix; a stripped "VQ12" never matches.
bool HasHeatOperation(const QString &aModel, const QString &aDeviceType)
{
    return OneOf(aModel, {"KOVA_VQ12", "QYX_VQ23"})
           && OneOf(aDeviceType, {"Heat_Supv_Smoke_Latching", "Heat_Supv_Smoke_Non_Latching"});
}

// The word is matched after underscores have become blanks, with letter case respected and at
// every occurrence; a word containing an underscore would never be found.
QString WithoutWord(const QString &aValue, const char *aWord)
{
    QString text = aValue;
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    text.remove(QLatin1String(aWord));
    return text.trimmed();
}

QString SilenceTimerText(const QString &aValue)
{
    // Surrounding blanks are ignored: " off " gives "Off" and "5" gives "5 minutes".
    const QString text = aValue.trimmed();
    // "off" in any letter case is the value "Off" (the panel's own documents store it in lower case).
    return text.compare(QLatin1String("Off"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Off")
                                                                        : text + QStringLiteral(" minutes");
}

bool IsModelWithoutMapping(const QString &aModel)
{
    return OneOf(aModel, {"QYXD", "QYXE", "ZFRA", "ZFRB"});
}
