/*
 * Gives typed access to the nesting that leads from the panel's devices down to one loop's
 * detectors and modules. The classes add static descriptions and accessors to their node bases,
 * and no data members of their own. A caller goes down one level per call: Get_Loops(), then
 * Loop(index), then Get_Detectors() or Get_Modules(). KAVDeleteDetector() and KAVDeleteModule()
 * start from a loop element and take the last of these steps themselves.
 */
#pragma once
// Addressable-panel document: "Devices" > "Loops" > "Loop". Loop n is item n - 1 whatever its "Num".
// The detectors and modules inside a loop are in IKAVPanelDeviceElements.h.
#include "file_formats/IKAVPanelDeviceElements.h"
#include "file_formats/XMLBinding.h"

namespace IKAVPanel {

class TXMLLoopType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLValue("Num"), XMLText("Mapping"), XMLText("LoopClass"),
                                                XMLText("FastGroupRange")};
    static constexpr const TXMLElementDef *Children[] = {&TXMLDetectorsType::Def, &TXMLModulesType::Def};
    static const TXMLElementDef Def;
    IXMLDetectors Get_Detectors() { return Child<TXMLDetectorsType>(); }
    IXMLModules Get_Modules() { return Child<TXMLModulesType>(); }
};
using IXMLLoop = TXMLRef<TXMLLoopType>;

class TXMLLoopsType : public TXMLNodeCollectionOf<TXMLLoopType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLLoop Loop(int index) { return Item(index); }
};
using IXMLLoops = TXMLRef<TXMLLoopsType>;

class TXMLDevicesType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr const TXMLElementDef *Children[] = {&TXMLLoopsType::Def};
    static const TXMLElementDef Def;
    IXMLLoops Get_Loops() { return Child<TXMLLoopsType>(); }
};
using IXMLDevices = TXMLRef<TXMLDevicesType>;

} // namespace IKAVPanel
