// Loop-status document binding.
#include "file_formats/ILoopStatus.h"

namespace ILoopStatus {

constinit const TXMLElementDef TXMLLoopStatusItemType::Def = XMLElement<TXMLLoopStatusItemType>("LoopStatusItem");
constinit const TXMLElementDef TXMLLoopStatusType::Def =
    XMLList<TXMLLoopStatusType, TXMLLoopStatusItemType>("LoopStatus", "LoopStatusItem");

int TXMLLoopStatusItemType::CheckedByte(int n)
{
    // The lower bound matters because index 0 is a real member: GetB(0) would return DateTime. An
    // n of 22 would index past the last member, so it raises an error naming "B22".
    if (n < 1 || n > LoopStatusBytes)
        throw EQeltError(XMLMsg::NoSuchMember(QStringLiteral("LoopStatusItem"), QStringLiteral("B%1").arg(n)));
    return n; // member 0 is DateTime, member n is "Bn"
}

IXMLLoopStatusType LoadLoopStatus(const QString &fileName)
{
    return XMLLoadDocument<TXMLLoopStatusType>(fileName);
}

} // namespace ILoopStatus
