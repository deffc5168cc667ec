#pragma once
// The help topics the windows open, each declared once here:
//   - the help contexts: the numbers the Help buttons open the full help at (the relation editors,
//     the Communication tab, the loop map and its lists, the diagnostics tabs), each with its page
//     in the full help's "Help_topics" folder;
//   - the window topics: the embedded pages windows open by name (the project tree's nodes, the
//     panel parts shown without the inspector, the facia tabs, the user and project dialogs), below
//     the embedded help's topic folder, without ".HTM".
// The property objects name their own pages (TPropBase::HelpFileName). A test walks these two lists
// and every property of every property class and fails on a topic without a page; the help pages
// are made from the same lists at build time, and the index page lists them all.
#include <QString>
#include <QStringList>

#include <span>

// ---- Help contexts ----

namespace HelpContext {
inline constexpr int ZoneEditor = 1;
inline constexpr int CorrelationEditor = 2;
inline constexpr int UserKeyEditor = 3;
inline constexpr int Communication = 4;
inline constexpr int LoopMap = 5;
inline constexpr int LoopStatus = 6; // the diagnostics' Loop Status and Advanced Counters tabs
inline constexpr int DeviceFaults = 7;
inline constexpr int AnalogStatus = 8;
inline constexpr int MappingErrors = 9;
inline constexpr int DeviceMismatches = 10;
inline constexpr int ActualExpected = 11;
inline constexpr int DeviceHistory = 12;
} // namespace HelpContext

struct THelpContextPage
{
    int Context;
    const char *Page; // in the full help's "Help_topics" folder
};

// Every help context with its page, in context order.
std::span<const THelpContextPage> HelpContextPages();

// The pages of the full help a window opens by name (a Help menu's entry).
namespace HelpPage {
inline constexpr char AboutUserManager[] = "About_the_User_Manager.htm";
} // namespace HelpPage
// Every page of the full help a window opens: the help contexts' and HelpPage::'s.
QStringList FullHelpPages();
// The page of aContext ("Zone_Editor.htm"); empty for a number that is no help context.
QString HelpContextPage(int aContext);

// ---- Window topics ----

// X(Name, "topic"): HelpTopic::Name is the topic, and WindowHelpTopics() lists it.
#define QELT_WINDOW_HELP_TOPICS(X) \
    X(Project, "Project") \
    X(Region, "Region") \
    X(Site, "Site") \
    X(NewUser, "NewUser") \
    X(OpenProject, "OpenProject") \
    X(NewProject, "NewProject") \
    X(DeleteProject, "DeleteProject") \
    X(ProjectManager, "ProjectManager") \
    X(KROPanel, "KRO_CONV\\Panel") \
    X(KRODialer, "KRO_CONV\\Dialer") \
    X(KROPeripherals, "KRO_CONV\\Peripherals") \
    X(KROIDCs, "KRO_CONV\\IDCs") \
    X(KRONACs, "KRO_CONV\\NACs") \
    X(KROAccounts, "KRO_CONV\\Accounts") \
    X(KROEvents, "KRO_CONV\\Events") \
    X(KRODialerConfiguration, "KRO_CONV\\Dialer_Configuration") \
    X(KRODialerBasic, "KRO_CONV\\Dialer_Basic_Configuration") \
    X(KRODialerAdvanced, "KRO_CONV\\Dialer_Advance_Configuration") \
    X(PLMPanel, "KRO_PLUS\\Panel") \
    X(PLMDialer, "KRO_PLUS\\Dialer") \
    X(PLMPeripherals, "KRO_PLUS\\Peripherals") \
    X(PLMIDCs, "KRO_PLUS\\IDCs") \
    X(PLMNACs, "KRO_PLUS\\NACs") \
    X(PLMAccounts, "KRO_PLUS\\Accounts") \
    X(PLMEvents, "KRO_PLUS\\Events") \
    X(KAVAccounts, "KAV\\Accounts")

namespace HelpTopic {
#define QELT_HELP_TOPIC_(Name, Topic) inline constexpr char Name[] = Topic;
QELT_WINDOW_HELP_TOPICS(QELT_HELP_TOPIC_)
#undef QELT_HELP_TOPIC_
// The event-notification window's prefix of an addressable system event's topic: "KAV\" + this +
// the event's name (TEventNotificationModel::EventTopic).
inline constexpr char SystemEventPrefix[] = "System_Event";
} // namespace HelpTopic

// Every window topic, in declaration order.
std::span<const char *const> WindowHelpTopics();
