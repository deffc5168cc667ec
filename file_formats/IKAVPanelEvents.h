#pragma once
// Addressable-panel document: the notification rows "Events" / "Event" that hang under zones, NACs,
// the off-premises defaults, system events, correlations, detectors and modules. One element type,
// one binding, whatever the parent. Row m of a parent's notifications is item m - 1.
#include "file_formats/XMLBinding.h"

namespace IKAVPanel {

class TXMLEventType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Name"),      // the event kind, as the parent names it
        XMLText("LCD"),       // "No", "Yes"
        XMLText("Printer"),   // "No", "Yes"
        XMLText("IPAccount"), // IP-account mask 0..255
        XMLText("Account"),   // telco account less "at"
        XMLValue("CID"),      // three-digit Contact ID code
    };
    static const TXMLElementDef Def;
};
using IXMLEvent = TXMLRef<TXMLEventType>;

class TXMLEventsType : public TXMLNodeCollectionOf<TXMLEventType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLEvent Event(int index) { return Item(index); }
};
using IXMLEvents = TXMLRef<TXMLEventsType>;

// One row as the built-in texts and the panel model write it: Name, LCD, Printer, IPAccount,
// Account, CID, in that order.
void WriteKAVEventRow(TXMLEventType &row, const QString &name, const QString &lcd, const QString &printer,
                      const QString &ipAccount, const QString &account, const QString &cid);

} // namespace IKAVPanel
