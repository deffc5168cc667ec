#pragma once
// Sensitivity report document of an addressable panel (".SEN"): root "Sensitivity" holding one
// "Record" per device. Loop, Address, Dirty and HardwareType are decimal integers; Sensitivity,
// Message and COLifeTime (absent for hardware types above 3) text.
#include "file_formats/XMLBinding.h"

namespace IReports_Sensitivity {

class TXMLRecordType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLInteger("Loop"), XMLInteger("Address"), XMLInteger("Dirty"),        XMLText("Sensitivity"),
        XMLText("Message"), XMLText("COLifeTime"), XMLInteger("HardwareType"),
    };
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(Loop)
    QELT_XML_INTEGER(Address)
    QELT_XML_INTEGER(Dirty)
    QELT_XML_TEXT(Sensitivity)
    QELT_XML_TEXT(Message)
    QELT_XML_TEXT(COLifeTime)
    QELT_XML_INTEGER(HardwareType)
};
using IXMLRecordType = TXMLRef<TXMLRecordType>;

class TXMLSensitivityType : public TXMLNodeCollectionOf<TXMLRecordType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLRecordType Record(int index) { return Item(index); }
};
using IXMLSensitivityType = TXMLRef<TXMLSensitivityType>;

// Loads a sensitivity report file. Raises EQeltError naming the file when it is missing, cannot be
// read or parsed, or its root is not "Sensitivity".
IXMLSensitivityType LoadReportSensitivity(const QString &fileName);

} // namespace IReports_Sensitivity

using IReports_Sensitivity::IXMLSensitivityType;
using IReports_Sensitivity::LoadReportSensitivity;
