/*
 * Turns the report's data sets into an XML document of correlations and their members, and that
 * document into nested rows for printing. BuildCorrelationsDocument drives the work: a builder
 * fills the document, it is saved, a transform reads the saved file back as tables, empty groups
 * are pruned, and the result is opened as data sets. The builder creates the correlations first,
 * then visits devices, system events and zones and adds each to the groups of the correlations its
 * bits name. The walks share the data sets in TReportData and move their current rows.
 */
#include "reports/ReportKAVCorrelations.h"

#include "devices/PropDevice.h"
#include "editors/ModelFamilyPrefix.h"
#include "file_formats/ClientDataSet.h"
#include "file_formats/XmlTransform.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesReportTransforms.h"
#include "panels/KAVPanel.h"
#include "reports/ICorrelations.h"
#include "reports/ReportDataSets.h"
#include "reports/ReportKAVRules.h"

using namespace ICorrelations;

namespace {

constexpr int kLastCorrelationRow = 200; // the walk stops at the row of this number

// The two member groups of each correlation element, by correlation number - 1.
struct TSides
{
    IXMLMembersType Input;
    IXMLMembersType Output;
};

// Builds one document for each instance: fSides is not cleared, so a second Build would add
// members to the groups of the first. The panel may be null; the data must outlive the builder.
class TCorrelationsBuilder
{
public:
    TCorrelationsBuilder(TKAVPanel *aPanel, TReportData &aData, TChannel aEdition)
        : fPanel(aPanel), fData(aData), fEdition(aEdition)
    {}

    IXMLCorrelationsType Build(const QString &fileName)
    {
        const std::shared_ptr<TXMLDocument> doc =
            TXMLDocument::LoadFromXML(GetEmptyCorrelationsXML().toLatin1(), fileName);
        fRoot = doc->GetDocBinding<TXMLCorrelationsType>();
        // The input counts must be brought up to date before AddCorrelations, which reads
        // InputCount to limit the activation count.
        if (fPanel)
            fPanel->CalcCorrelationInputCount();
        // This has to come first: the later steps find their groups through fSides, and with that
        // list empty each member would be dropped without an error.
        AddCorrelations();
        AddLoopDevices();
        AddSystemEvents();
        // NAC zones are written on the output side only, and the zones below on the input side
        // only.
        AddRows(QStringLiteral("NACZone"), "CorrelationOUT", false, [](TClientDataSet &row, IXMLMembersType m) {
            IXMLNACZoneType nac = m->NACZones()->Add();
            nac->Set_Number(row.AsString(QStringLiteral("Number")));
            nac->Set_NacType(row.AsString(QStringLiteral("NACType")));
            nac->Set_MessageLine1(row.AsString(QStringLiteral("MessageLine1")));
            nac->Set_MessageLine2(row.AsString(QStringLiteral("MessageLine2")));
        });
        AddRows(QStringLiteral("Zone"), "CorrelationIN1", true, [](TClientDataSet &row, IXMLMembersType m) {
            IXMLZoneType zone = m->Zones()->Add();
            zone->Set_Number(row.AsString(QStringLiteral("Number")));
            zone->Set_ZoneName(row.AsString(QStringLiteral("ZoneName")));
            zone->Set_ZoneType(row.AsString(QStringLiteral("ZoneType")));
            zone->Set_MessageLine1(row.AsString(QStringLiteral("MessageLine1")));
            zone->Set_MessageLine2(row.AsString(QStringLiteral("MessageLine2")));
        });
        return fRoot;
    }

private:
    void AddCorrelations()
    {
        TClientDataSet &rows = fData.Get(QStringLiteral("Correlation"));
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const QString number = rows.AsString(QStringLiteral("Number"));
            // The row with this number is itself left out, and so are the rows after it.
            if (number.toInt() == kLastCorrelationRow)
                break;
            IXMLCorrelationType c = fRoot->Add();
            c->Set_Number(number);
            c->Set_Description(rows.AsString(QStringLiteral("Description")));
            c->Set_ActivationCount(rows.AsString(QStringLiteral("ActivationCount")));
            c->Set_Delay(rows.AsString(QStringLiteral("Delay")));
            c->Set_InSuiteSignalSilence(rows.AsString(QStringLiteral("InSuiteSignalSilence")));
            bool ok = false;
            const int index = number.toInt(&ok) - 1;
            // The panel counts from 0, so correlation 1 is object 0. A number that is not numeric,
            // or is outside the panel's range, gives no object, and the stored activation count
            // stands.
            TPropKAVCorrelation *object = fPanel && ok && index >= 0 && index < fPanel->GetNumCorrelation()
                                              ? fPanel->GetCorrelation(index)
                                              : nullptr;
            // A correlation cannot wait for more inputs than it has: a stored count of 5 with 3
            // inputs is written as 3, while a stored 2 stays. An InputCount of 0 also leaves the
            // stored value.
            if (object && object->InputCount > 0
                && object->InputCount < rows.AsString(QStringLiteral("ActivationCount")).toInt())
                c->Set_ActivationCount(QString::number(object->InputCount));
            // Braces evaluate their items from left to right, so the Input group always comes
            // before the Output group in the document.
            TSides sides{c->Add(), c->Add()};
            sides.Input->Set_MemberType(QStringLiteral("Input"));
            sides.Output->Set_MemberType(QStringLiteral("Output"));
            // Groups are stored in row order but looked up by number, so the Correlation rows must
            // run 1, 2, 3 and so on without gaps.
            fSides.push_back(std::move(sides));
        }
    }

    // The group of correlation k on that side; null for a correlation the document does not hold.
    IXMLMembersType Side(int k, bool input) const
    {
        if (k < 1 || k > int(fSides.size()))
            return nullptr;
        return input ? fSides[size_t(k - 1)].Input : fSides[size_t(k - 1)].Output;
    }

    // Calls add for every correlation of the set, with its group on that side.
    template <class TAdd>
    void ForEachBit(const TCorrelationBits &bits, bool input, TAdd add) const
    {
        // Bit 0 stands for correlation 1. A set bit whose correlation was not written, such as one
        // past the end of the walk, finds no group and is skipped.
        for (int k = 1; k <= kReportCorrelations; ++k)
            if (bits[size_t(k - 1)])
                if (IXMLMembersType m = Side(k, input))
                    add(m);
    }

    TCorrelationBits Bits(TClientDataSet &rows, const char *field, const QString &what) const
    {
        // The second argument names the source of the bits, for example "Zone 5 CorrelationIN1"
        // for the zone numbered 5.
        return CorrelationBits(rows.AsString(QString::fromLatin1(field)),
                               what + QLatin1Char(' ') + QLatin1String(field));
    }

    // Visits each row of the set and calls add once for each group its bits select, so a zone in
    // correlations 3 and 7 is written twice, once under each. The callback reads the current row
    // and must not move the data set.
    template <class TAdd>
    void AddRows(const QString &set, const char *field, bool input, TAdd add)
    {
        TClientDataSet &rows = fData.Get(set);
        for (rows.First(); !rows.Eof(); rows.Next())
            ForEachBit(Bits(rows, field, set + QLatin1Char(' ') + rows.AsString(QStringLiteral("Number"))), input,
                       [&](IXMLMembersType m) { add(rows, m); });
    }

    void AddSystemEvents()
    {
        TClientDataSet &rows = fData.Get(QStringLiteral("SystemEvent"));
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const QString what = QStringLiteral("system event ") + rows.AsString(QStringLiteral("ID"));
            // The two input sets are joined before the walk, so an event named in both appears
            // once in a group. Detectors differ: their sets are walked apart, one for each
            // reading.
            ForEachBit(Bits(rows, "CorrelationIN1", what) | Bits(rows, "CorrelationIN2", what), true,
                       [&](IXMLMembersType m) {
                           IXMLSystemEventType e = m->SystemEvents()->Add();
                           e->Set_ID(rows.AsString(QStringLiteral("ID")));
                           e->Set_Name(rows.AsString(QStringLiteral("Name")));
                           e->Set_Description(rows.AsString(QStringLiteral("Description")));
                       });
        }
    }

    // One device member's values; model as the rules give it for that side and reading.
    template <class TMember>
    void FillDevice(TMember &member, const QString &loop, TClientDataSet &row, const QString &model)
    {
        member.Set_Loop(loop);
        member.Set_Address(row.AsString(QStringLiteral("Address")));
        // The type comes from the panel's device, not from the row, and is empty when there is no
        // panel or no device at that address.
        member.Set_DeviceType(KAVDeviceTypeText(fPanel, loop, row.AsString(QStringLiteral("Address"))));
        member.Set_MessageLine1(row.AsString(QStringLiteral("MessageLine1")));
        member.Set_MessageLine2(row.AsString(QStringLiteral("MessageLine2")));
        member.Set_Model(model);
    }

    // The model of a device member: input says the side, reading the detector's input set.
    QString MemberModel(TClientDataSet &row, bool input, TSensorReading reading) const
    {
        const QString stored = row.AsString(QStringLiteral("Model"));
        const QString s = StripModelFamilyPrefix(stored, fEdition);
        // A multi-sensor detector is shown on the input side as the model for the given reading;
        // on the output side the reading plays no part and the stored model is kept.
        if (IsMultiSensorModel(s))
            return input ? MultiSensorInputModel(s, reading, row.AsString(QStringLiteral("DeviceType"))) : stored;
        // Here the parent address decides the suffix, on both sides: VM35 with parent 0 becomes
        // "VM35-Fire", and with parent 12 "VM35-CO". The family prefix is left off.
        if (s == QLatin1String("VM35") || s == QLatin1String("VM36"))
            return s
                   + (row.AsString(QStringLiteral("ParentAddress")).toInt() != 0 ? QStringLiteral("-CO")
                                                                                 : QStringLiteral("-Fire"));
        // Other models keep their stored text, with any family prefix; the stripped form served
        // only for the comparisons.
        return stored;
    }

    // Both device sets are walked again for each loop, with no filter on the loop here. They must
    // therefore hold just the current loop's rows once the Loop set has moved, or devices would be
    // listed under loops that are not theirs.
    void AddLoopDevices()
    {
        TClientDataSet &loops = fData.Get(QStringLiteral("Loop"));
        TClientDataSet &detectors = fData.Get(QStringLiteral("Detector"));
        TClientDataSet &modules = fData.Get(QStringLiteral("Module"));
        for (loops.First(); !loops.Eof(); loops.Next()) {
            const QString loop = loops.AsString(QStringLiteral("Num"));
            for (detectors.First(); !detectors.Eof(); detectors.Next())
                AddDevice<TXMLDetectorType>(detectors, loop, true);
            for (modules.First(); !modules.Eof(); modules.Next())
                AddDevice<TXMLModuleType>(modules, loop, false);
        }
    }

    // TMember chooses the list the member goes into, and detector whether the second input set is
    // read, so the two must agree. A detector with the same correlation in both input sets is
    // added twice to that Input group, once for each reading.
    template <class TMember>
    void AddDevice(TClientDataSet &row, const QString &loop, bool detector)
    {
        const QString what = QStringLiteral("device %1.%2").arg(loop, row.AsString(QStringLiteral("Address")));
        const auto add = [&](const char *field, bool input, TSensorReading reading) {
            ForEachBit(Bits(row, field, what), input, [&](IXMLMembersType m) {
                TXMLRef<TMember> member;
                if constexpr (std::is_same_v<TMember, TXMLDetectorType>)
                    member = m->Detectors()->Add();
                else
                    member = m->Modules()->Add();
                FillDevice(*member, loop, row, MemberModel(row, input, reading));
            });
        };
        add("CorrelationIN1", true, TSensorReading::srFirst);
        if (detector) // a module's second input set is not used
            add("CorrelationIN2", true, TSensorReading::srSecond);
        add("CorrelationOUT", false, TSensorReading::srFirst);
    }

    // Not owned, and may be null: activation counts then stay as stored and device types are
    // empty.
    TKAVPanel *fPanel;
    TReportData &fData;
    TChannel fEdition;
    IXMLCorrelationsType fRoot;
    std::vector<TSides> fSides;
};

// Counts as empty a value that is not a table, a null table pointer and a table without rows.
bool NestedEmpty(const TFieldValue &value)
{
    const auto *table = std::get_if<std::shared_ptr<TDataTable>>(&value);
    return !table || !*table || (*table)->Rows.empty();
}

// Removes the rows whose nested fields are all empty.
void RemoveEmptyRows(TDataTable &table)
{
    // Plain values do not keep a row: a group with a member type but no members is removed, and so
    // is a row that has no nested fields at all.
    std::erase_if(table.Rows, [](const TDataRow &row) {
        return std::all_of(row.begin(), row.end(), [](const TFieldValue &v) {
            return !std::holds_alternative<std::shared_ptr<TDataTable>>(v) || NestedEmpty(v);
        });
    });
}

// The member groups without members, then the correlations without groups.
void Prune(TDataTable &correlations)
{
    for (TDataRow &row : correlations.Rows)
        for (TFieldValue &value : row)
            if (auto *members = std::get_if<std::shared_ptr<TDataTable>>(&value); members && *members)
                RemoveEmptyRows(**members);
    // The groups have to be cleaned first. A correlation starts with an Input and an Output group,
    // so only after both have gone does its own nested table count as empty.
    RemoveEmptyRows(correlations);
}

} // namespace

QString KAVDeviceTypeText(TKAVPanel *aPanel, const QString &aLoop, const QString &aAddress)
{
    if (!aPanel)
        return {};
    try {
        // Text that is not a number converts to 0 and is looked up as such.
        TPropDevice *device = aPanel->GetDeviceByAddr(aLoop.toInt(), aAddress.toInt());
        if (!device)
            return {};
        const QString type = device->GetPropValue(u"Device_Type");
        return device->DisplayValue(QStringLiteral("Device_Type"), type);
    } catch (const EQeltError &) {
        // A device that raises EQeltError is shown with an empty type, so that it does not stop
        // the whole report; other exceptions pass through.
        return {};
    }
}

// Throws EQeltError when the transform or the document cannot be written; the data sets are not
// opened in that case.
void BuildCorrelationsDocument(TKAVPanel *aPanel, const QString &aPanelName, TReportData &aData,
                               const TKAVFiles &aFiles, TChannel aEdition)
{
    const QString fileName = aFiles.GetPanelCorrelationsFile(aPanelName);
    const QString transformFile = aFiles.CorrelationsTransformFile();
    QString error;
    // The transform has to be on disk before it is loaded from this same path below.
    if (!WriteFileIfOlder(transformFile, GetCorrelationsTransformXML(), ProgramFileDate(), error))
        throw EQeltError(error);

    const IXMLCorrelationsType document = TCorrelationsBuilder(aPanel, aData, aEdition).Build(fileName);
    // The transform reads the document by file name, so it must be saved before that step.
    if (!document->OwnerDocument().SaveToFile(fileName, error))
        throw EQeltError(error);

    const TXmlTransformation transform = TXmlTransformation::LoadFromFile(transformFile);
    const std::shared_ptr<TDataTable> rows = transform.TransformFile(fileName);
    // Pruning changes the table in place and comes before Open, so the report gets only
    // correlations that have members.
    Prune(*rows);
    aData.Open(kavcorr::Correlations, rows);
    // Members hangs under Correlations, and the five member kinds hang under Members; the last
    // argument is the nested field that holds the rows.
    aData.Nest(kavcorr::Members, kavcorr::Correlations, QStringLiteral("Members"));
    aData.Nest(kavcorr::Detectors, kavcorr::Members, QStringLiteral("Detector"));
    aData.Nest(kavcorr::Modules, kavcorr::Members, QStringLiteral("Module"));
    aData.Nest(kavcorr::Zones, kavcorr::Members, QStringLiteral("Zone"));
    aData.Nest(kavcorr::NACZones, kavcorr::Members, QStringLiteral("NACZone"));
    aData.Nest(kavcorr::SystemEvents, kavcorr::Members, QStringLiteral("SystemEvent"));
}
