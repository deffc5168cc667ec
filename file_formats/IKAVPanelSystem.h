#pragma once
// Addressable-panel document: the panel's own events ("SystemEvents"), the eight remote
// annunciators and the correlation groups, each bound by position.
#include "file_formats/IKAVPanelEvents.h"

namespace IKAVPanel {

class TXMLSystemEventType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLValue("ID"),
        XMLText("Name"),
        XMLText("Description"),
        XMLValue("CorrelationIN1"),
        XMLValue("CorrelationIN2"),
        XMLValue("CorrelationOUT"),
        XMLValue("TroubleCorrelation"),
        XMLValue("PreAlarmCorrelation"),
        XMLValue("Zone"),
        XMLGuarded("BytePool"),
        XMLDefault("UserKey", "0", true),          // missing or empty reads, and writes, "0"
        XMLDefault("UserKeyFunction", "17", true), // missing or empty reads, and writes, "17"
    };
    static constexpr const TXMLElementDef *Children[] = {&TXMLEventsType::Def};
    static const TXMLElementDef Def;
    IXMLEvents Get_Events() { return Child<TXMLEventsType>(); }
};
using IXMLSystemEvent = TXMLRef<TXMLSystemEventType>;

class TXMLSystemEventsType : public TXMLNodeCollectionOf<TXMLSystemEventType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLSystemEvent SystemEvent(int index) { return Item(index); }
};
using IXMLSystemEvents = TXMLRef<TXMLSystemEventsType>;

class TXMLAnnunciatorType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLValue("Number"),    XMLText("LCRAClass"),  XMLText("AnnunciatorType"), XMLValue("Expanders"),
        XMLText("LabelLine1"), XMLText("LabelLine2"), XMLText("BytePool"),
    };
    static const TXMLElementDef Def;
};
using IXMLAnnunciator = TXMLRef<TXMLAnnunciatorType>;

class TXMLAnnunciatorsType : public TXMLNodeCollectionOf<TXMLAnnunciatorType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLAnnunciator Annunciator(int index) { return Item(index); }
};
using IXMLAnnunciators = TXMLRef<TXMLAnnunciatorsType>;

class TXMLCorrelationType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLValue("Number"), XMLText("Description"),           XMLValue("ActivationCount"),
        XMLValue("Delay"),  XMLValue("InSuiteSignalSilence"), XMLValue("ResetOption"),
    };
    static constexpr const TXMLElementDef *Children[] = {&TXMLEventsType::Def};
    static const TXMLElementDef Def;
    IXMLEvents Get_Events() { return Child<TXMLEventsType>(); }
};
using IXMLCorrelation = TXMLRef<TXMLCorrelationType>;

class TXMLCorrelationsType : public TXMLNodeCollectionOf<TXMLCorrelationType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLCorrelation Correlation(int index) { return Item(index); }
};
using IXMLCorrelations = TXMLRef<TXMLCorrelationsType>;

// The panel keeps one correlation object more than its 199 correlation groups.
inline constexpr int KAVCorrelationItems = 200;

// Appends correlations 1..count that the list lacks, each written Number, Description (correlationWord,
// a blank and k), ActivationCount "1", Delay "0", InSuiteSignalSilence "False", with one row
// Disable (Yes, Yes, 255, Account_1, 570). Existing items stay. Returns the number appended.
int AddMissingKAVCorrelations(TXMLCorrelationsType &correlations, int count, const QString &correlationWord);

class TXMLKAVPanelType;

// True when events holds the reference's system events (the built-in list, or a template's): the same
// number of items and, at every position, the same ID. An item without a readable ID differs. Reads
// nothing that it would create, in either list.
bool KAVSystemEventsMatch(TXMLSystemEventsType &events, TXMLSystemEventsType &reference);

// Removes the file's "SystemEvents" and appends a copy of reference, with all its system events and
// rows, as the root's last child. The reference is left as it was.
void ReplaceKAVSystemEvents(TXMLKAVPanelType &root, TXMLSystemEventsType &reference);

// The built-in "SystemEvents" (the 141 system events of a new file), in a document of its own.
TXMLRef<TXMLSystemEventsType> KAVBuiltInSystemEventsElement();

} // namespace IKAVPanel
