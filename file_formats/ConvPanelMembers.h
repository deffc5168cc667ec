#pragma once
// Member tables shared by the two conventional-panel documents (KRO series: IConvPanel.h; PLM
// series: IPLMPanel.h). Each element of both documents is a class of its own; where two elements
// hold the same attributes in the same order, their table is written once here. Every member is
// read with the text read: a missing attribute reads "" and is then present, empty.
#include "file_formats/XMLBinding.h"

#include <array>

namespace ConvPanelMembers {

// The members of a followed by those of b, in that order.
template <std::size_t N, std::size_t M>
constexpr std::array<TXMLMemberDef, N + M> Concat(const TXMLMemberDef (&a)[N], const TXMLMemberDef (&b)[M])
{
    std::array<TXMLMemberDef, N + M> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = a[i];
    for (std::size_t i = 0; i < M; ++i)
        out[N + i] = b[i];
    return out;
}

inline constexpr TXMLMemberDef Contact[] = {
    XMLText("Name"),       XMLText("Address1"), XMLText("Address2"), XMLText("City"), XMLText("State"),
    XMLText("PostalCode"), XMLText("Country"),  XMLText("Phone"),    XMLText("FAX"),  XMLText("Email"),
};

inline constexpr TXMLMemberDef Comment[] = {XMLText("Comment")};

// The 14 attributes every dialer section begins with.
inline constexpr TXMLMemberDef DialerBasic[] = {
    XMLText("PhoneNumber"),
    XMLText("CallBackRequired"),
    XMLText("CallBackPhone"),
    XMLText("AnswerOnRingNumber"),
    XMLText("GUID"),
    XMLText("SelfCheckDelay"),
    XMLText("SelfCheckTimeOfDay"),
    XMLText("RingTypeToAnswer"),
    XMLText("Version"),
    XMLText("PulseDialing1"),
    XMLText("PulseDialing2"),
    XMLText("Mode"),
    XMLText("SwingerShutdown"),
    XMLText("AC_Fail_Delay"),
};

// The 14 further attributes of the PLM-series dialer.
inline constexpr TXMLMemberDef DialerPLM[] = {
    XMLText("Account1Restore"), XMLText("Account2Restore"),      XMLText("GroundFault"),
    XMLText("BlindCallDial"),   XMLText("TestMessageFrequency"), XMLText("DSTAdjustment"),
    XMLText("DSTStartMonth"),   XMLText("DSTEndMonth"),          XMLText("DSTStartWeek"),
    XMLText("DSTEndWeek"),      XMLText("DSTStartDay"),          XMLText("DSTEndDay"),
    XMLText("DSTStartHour"),    XMLText("DSTEndHour"),
};

inline constexpr auto PLMDialer = Concat(DialerBasic, DialerPLM);

inline constexpr TXMLMemberDef AdvancedConfiguration[] = {
    XMLText("CallingPartyDisconnect"),
    XMLText("DialToneTimeOut"),
    XMLText("LineCut1Duration"),
    XMLText("LineCut2Duration"),
};

inline constexpr TXMLMemberDef Account[] = {
    XMLText("Number"),      XMLText("PrimaryPhone"), XMLText("SecondaryPhone"), XMLText("Format"),
    XMLText("AccountCode"), XMLText("RetryTime"),    XMLText("RetryCount"),     XMLText("EventRestore"),
};

inline constexpr TXMLMemberDef NACZone[] = {
    XMLText("Number"),   XMLText("NACName"),     XMLText("NACType"),
    XMLText("NACClass"), XMLText("Silenceable"), XMLText("CMS_Trouble_Reporting"),
};

inline constexpr TXMLMemberDef IDCZone[] = {
    XMLText("Number"),        XMLText("IDCName"),        XMLText("IDCClass"), XMLText("NAC1"),
    XMLText("NAC2"),          XMLText("NAC3"),           XMLText("NAC4"),     XMLText("ReportType"),
    XMLText("Act_Reporting"), XMLText("Trbl_Reporting"),
};

// The seven further attributes of a PLM-series IDC zone.
inline constexpr TXMLMemberDef IDCZonePLM[] = {
    XMLText("MatrixDZWRelay"), XMLText("NonLatching"), XMLText("ServiceDetectorEnable"),
    XMLText("Coder1"),         XMLText("Coder2"),      XMLText("Coder3"),
    XMLText("Coder4"),
};

inline constexpr auto PLMIDCZone = Concat(IDCZone, IDCZonePLM);

// An event row with one 4/2 code (the KRO series' own dialer); a system event adds "Dialer".
inline constexpr TXMLMemberDef EventRow[] = {
    XMLText("Name"),
    XMLText("CID"),
    XMLText("Event_Digit_1"),
    XMLText("Event_Digit_2"),
};
inline constexpr TXMLMemberDef SystemEventDialer[] = {XMLText("Dialer")};
inline constexpr auto SystemEventRow = Concat(EventRow, SystemEventDialer);

// An event row of the PLM-series dialer: activation and restoral codes.
inline constexpr TXMLMemberDef PLMEventRow[] = {
    XMLText("Name"),           XMLText("CID"),
    XMLText("Act_42_Digit_1"), XMLText("Act_42_Digit_2"),
    XMLText("Res_42_Digit_1"), XMLText("Res_42_Digit_2"),
};
inline constexpr auto PLMSystemEventRow = Concat(PLMEventRow, SystemEventDialer);

inline constexpr TXMLMemberDef Restore[] = {
    XMLText("NAC_Restore_Code"),
    XMLText("IDC_Restore_Code"),
    XMLText("System_Restore_Code"),
};

inline constexpr TXMLMemberDef Peripherals[] = {
    XMLText("DZK_A"),  XMLText("DZQ1_A"), XMLText("DZQ2_A"), XMLText("DZW1_A"), XMLText("DZW2_A"),
    XMLText("DZW3_A"), XMLText("DZW4_A"), XMLText("DZK_B"),  XMLText("DZQ1_B"), XMLText("DZQ2_B"),
    XMLText("DZW1_B"), XMLText("DZW2_B"), XMLText("DZW3_B"), XMLText("DZW4_B"),
};

} // namespace ConvPanelMembers

// An element whose members are the table ConvPanelMembers::Table, used through Interface.
#define QELT_CONV_NODE(Class, Interface, Table) \
    class Class : public TXMLNode \
    { \
    public: \
        using TXMLNode::TXMLNode; \
        static constexpr const auto &Members = ConvPanelMembers::Table; \
        static const TXMLElementDef Def; \
    }; \
    using Interface = TXMLRef<Class>

// A list element: items of one tag bound to TItem, read as Accessor(index) (0-based).
#define QELT_CONV_LIST(Class, Interface, TItem, Accessor) \
    class Class : public TXMLNodeCollectionOf<TItem> \
    { \
    public: \
        using TXMLNodeCollectionOf::TXMLNodeCollectionOf; \
        static const TXMLElementDef Def; \
        TXMLRef<TItem> Accessor(int index) { return Item(index); } \
    }; \
    using Interface = TXMLRef<Class>
