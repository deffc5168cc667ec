#pragma once
// Loop-status document (".DLS" beside an addressable panel's files): the history of the loop
// controller's status bytes, newest item first. Root "LoopStatus" with the save time and the panel's
// revision numbers; items "LoopStatusItem" with the time of the reply and its bytes "B1" .. "B21"
// (decimal numbers). Items stored under panel database versions below 18 carry "B1" .. "B8" only.
#include "file_formats/XMLBinding.h"

namespace ILoopStatus {

// The number of status bytes an item of the four-loop layout carries.
inline constexpr int LoopStatusBytes = 21;

class TXMLLoopStatusItemType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("DateTime"), // day number, "." as the decimal separator; "N/A" in the default document
        XMLText("B1"),       XMLText("B2"),  XMLText("B3"),  XMLText("B4"),  XMLText("B5"),  XMLText("B6"),
        XMLText("B7"),       XMLText("B8"),  XMLText("B9"),  XMLText("B10"), XMLText("B11"), XMLText("B12"),
        XMLText("B13"),      XMLText("B14"), XMLText("B15"), XMLText("B16"), XMLText("B17"), XMLText("B18"),
        XMLText("B19"),      XMLText("B20"), XMLText("B21"),
    };
    static const TXMLElementDef Def;
    QELT_XML_TEXT(DateTime)
    // Byte n (1 .. 21) of the status record as stored.
    QString GetB(int n) { return Get(CheckedByte(n)); }
    void SetB(int n, const QString &value) { Set(CheckedByte(n), value); }

private:
    static int CheckedByte(int n);
};
using IXMLLoopStatusItemType = TXMLRef<TXMLLoopStatusItemType>;

// The root is the list of items.
class TXMLLoopStatusType : public TXMLNodeCollectionOf<TXMLLoopStatusItemType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("LastUpdate"),    XMLText("PanelType"),     XMLText("PanelDBRev"),    XMLText("DACTDBRev"),
        XMLText("OHReceiverRev"), XMLText("OPNotifierRev"), XMLText("LoopDeviceRev"), XMLText("PseudoDeviceRev"),
        XMLText("Unattended"),    XMLText("PanelBrand"),    XMLText("PanelOptions"),
    };
    static const TXMLElementDef Def;
    QELT_XML_TEXT(LastUpdate)
    IXMLLoopStatusItemType LoopStatusItem(int index) { return Item(index); }
};
using IXMLLoopStatusType = TXMLRef<TXMLLoopStatusType>;

// Loads a loop-status file. Raises EQeltError: the parser's reason for a missing or malformed file,
// "Interface not supported" when the root is not "LoopStatus". Reading never writes the file.
IXMLLoopStatusType LoadLoopStatus(const QString &fileName);

} // namespace ILoopStatus

using ILoopStatus::IXMLLoopStatusItemType;
using ILoopStatus::IXMLLoopStatusType;
using ILoopStatus::LoadLoopStatus;
