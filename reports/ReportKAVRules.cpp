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
    for (const TSensorSuffixes &s : kInputSuffixes)
        if (stripped == QLatin1String(s.Models[0]) || stripped == QLatin1String(s.Models[1]))
            return &s;
    return nullptr;
}

} // namespace

TCorrelationBits CorrelationBits(const QString &hex, const QString &what)
{
    static const QRegularExpression kHex(QStringLiteral("^[0-9A-Fa-f]*$"));
    TCorrelationBits bits;
    const QString text = hex.trimmed();
    if (!kHex.match(text).hasMatch()) {
        qWarning().noquote() << QStringLiteral("The correlation set %1 of %2 is not hexadecimal; read as empty")
                                    .arg(hex, what);
        return bits;
    }
    const TBitArrayHelper helper(text.toLatin1(), kReportCorrelations);
    for (int k = 0; k < kReportCorrelations; ++k)
        bits[size_t(k)] = helper.GetBit(k);
    return bits;
}

bool InCorrelationSet(const TCorrelationBits &bits, int number)
{
    return number >= 1 && number <= kReportCorrelations && bits[size_t(number - 1)];
}

QString RemoveModelPrefixes(const QString &model)
{
    return RemoveFirst(RemoveFirst(RemoveFirst(model, "KOVA_"), "QYX_"), "KOVB_");
}

QString ReportModelText(const QString &model)
{
    QString text = RemoveModelPrefixes(model);
    if (CurrentChannel == KAV_DRL) {
        const qsizetype at = text.indexOf(QLatin1String("VM35"));
        if (at >= 0)
            text.replace(at, 4, QStringLiteral("VM36"));
    }
    return ChannelDeviceTypeName(text);
}

bool IsMultiSensorModel(const QString &stripped)
{
    return SuffixesOf(stripped) != nullptr;
}

QString MultiSensorInputModel(const QString &stripped, TSensorReading reading, const QString &deviceType)
{
    const TSensorSuffixes *s = SuffixesOf(stripped);
    if (!s)
        return stripped;
    if (reading == TSensorReading::srSecond)
        return stripped + QLatin1String(s->Second);
    if (s->First)
        return stripped + QLatin1String(s->First);
    return IsHeatDeviceType(deviceType) ? stripped + QStringLiteral("-HEAT") : stripped;
}

QString ZoneModelText(const QString &model, TSensorReading reading, const QString &deviceType)
{
    if (!model.contains(QLatin1String("KOVB")) && !model.contains(QLatin1String("KOVA"))
        && !model.contains(QLatin1String("QYX")))
        return model;
    const QString t = ChannelDeviceTypeName(model.mid(model.indexOf(QLatin1Char('_')) + 1));
    // In the zone section "VQ33"/"VQ42" read "-SMOKE" as their first reading unless heat-typed.
    if (reading == TSensorReading::srFirst && (t == QLatin1String("VQ33") || t == QLatin1String("VQ42")))
        return t + (IsHeatDeviceType(deviceType) ? QStringLiteral("-HEAT") : QStringLiteral("-SMOKE"));
    return MultiSensorInputModel(t, reading, deviceType);
}

bool HasHeatOperation(const QString &model, const QString &deviceType)
{
    return OneOf(model, {"KOVA_VQ12", "QYX_VQ23"})
           && OneOf(deviceType, {"Heat_Supv_Smoke_Latching", "Heat_Supv_Smoke_Non_Latching"});
}

QString WithoutWord(const QString &value, const char *word)
{
    QString text = value;
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    text.remove(QLatin1String(word));
    return text.trimmed();
}

QString SilenceTimerText(const QString &value)
{
    const QString text = value.trimmed();
    return text.compare(QLatin1String("Off"), Qt::CaseInsensitive) == 0 ? text : text + QStringLiteral(" minutes");
}

bool IsModelWithoutMapping(const QString &model)
{
    return OneOf(model, {"QYXD", "QYXE", "ZFRA", "ZFRB"});
}
