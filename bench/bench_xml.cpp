// Load, walk every attribute of, and save a panel-sized document: 1,300 elements of 70 attributes
// each (a full four-loop panel). The median of load + save must stay under 60 ms on one core.
#include "file_formats/XMLBinding.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

// Builds a generated document as bytes, writes it to a temporary file, and times loading it
// through the typed XML binding and saving it again. One list of generated names feeds both the
// document text and the binding's member table, so an attribute's position in the file is also its
// index for Get. Two benchmarks share the same routine and differ only in whether they read the
// attributes, so the gap between their times is the cost of the walk.
constexpr int ElementCount = 1300;
constexpr int AttributeCount = 70;

// Attribute names of realistic length and spread ("ShortAddress00", "CorrelationIN01", ...).
const std::array<std::string, AttributeCount> &Names()
{
    // Static, so the c_str() pointers that MakeMembers takes stay valid until the program exits.
    static const std::array<std::string, AttributeCount> names = [] {
        static const char *stems[] = {"ShortAddress", "CorrelationIN", "Model",   "DeviceType",
                                      "Sensitivity",  "MessageLine",   "BytePool"};
        std::array<std::string, AttributeCount> n;
        // The stems repeat every 7 and the index keeps the names unique: 1 gives "CorrelationIN1"
        // and 8 gives "CorrelationIN8".
        for (int i = 0; i < AttributeCount; ++i)
            n[std::size_t(i)] = std::string(stems[i % 7]) + std::to_string(i);
        return n;
    }();
    return names;
}

std::array<TXMLMemberDef, AttributeCount> MakeMembers()
{
    std::array<TXMLMemberDef, AttributeCount> members;
    for (int i = 0; i < AttributeCount; ++i)
        members[std::size_t(i)] = XMLText(Names()[std::size_t(i)].c_str());
    return members;
}
const std::array<TXMLMemberDef, AttributeCount> DeviceMembers = MakeMembers();

class TXMLDeviceType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static const TXMLElementDef Def;
};
class TXMLDevicesType : public TXMLNodeCollectionOf<TXMLDeviceType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
};

// Must stay below DeviceMembers: objects at this level are initialised in the order they stand in
// the file, and an earlier Def would copy from members not yet filled.
const TXMLElementDef TXMLDeviceType::Def = [] {
    TXMLElementDef def = XMLElement<TXMLDeviceType>("Device");
    def.Members = DeviceMembers;
    return def;
}();
const TXMLElementDef TXMLDevicesType::Def = XMLList<TXMLDevicesType, TXMLDeviceType>("Devices", "Device");

QByteArray PanelDocument()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Devices>\r\n";
    for (int e = 0; e < ElementCount; ++e) {
        xml += "  <Device";
        // Every tenth value carries an accented letter as the single byte E9, which matches the
        // ISO-8859-1 declaration. For e = 2 and a = 10 the value is "Zone détecteur 20"; for a =
        // 11 it is just "22".
        for (int a = 0; a < AttributeCount; ++a)
            xml += " " + QByteArray::fromStdString(Names()[std::size_t(a)]) + "=\""
                   + (a % 10 == 0 ? QByteArray("Zone d\xE9tecteur ") : QByteArray()) + QByteArray::number(e * a)
                   + "\"";
        xml += "/>\r\n";
    }
    return xml + "</Devices>";
}

void LoadWalkSave(benchmark::State &state, bool walk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Panel.XML");
    const QByteArray data = PanelDocument();
    {
        // The inner scope closes the file, and so flushes it, before the first load. After a
        // failed write, SkipWithError makes the timed loop run no iterations.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            state.SkipWithError("cannot write the document");
    }
    state.counters["bytes"] = double(data.size());
    qint64 chars = 0;
    for (auto _ : state) {
        TXMLRef<TXMLDevicesType> devices = XMLLoadDocument<TXMLDevicesType>(path);
        if (walk) {
            const int count = devices->Count();
            for (int e = 0; e < count; ++e) {
                TXMLRef<TXMLDeviceType> device = devices->Item(e);
                for (int a = 0; a < AttributeCount; ++a)
                    chars += device->Get(a).size();
            }
        }
        QString error;
        if (!devices->OwnerDocument().Save(error))
            state.SkipWithError(error.toStdString().c_str());
    }
    // Using the sum keeps the compiler from dropping the attribute reads as dead code.
    benchmark::DoNotOptimize(chars);
}

void BM_XMLLoadWalkSave(benchmark::State &state)
{
    LoadWalkSave(state, true);
}
void BM_XMLLoadSave(benchmark::State &state)
{
    LoadWalkSave(state, false);
}

} // namespace

BENCHMARK(BM_XMLLoadWalkSave)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_XMLLoadSave)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
