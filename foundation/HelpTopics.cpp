/*
 * Holds the lists behind the help topics: a table pairing context numbers with pages, and the
 * window topics generated from the header's macro. Lookups scan the table by number, and
 * FullHelpPages draws on the same rows, so a new context needs its row here to be found and
 * listed.
 */
#include "foundation/HelpTopics.h"

namespace {

constexpr THelpContextPage kContextPages[] = {
    {HelpContext::ZoneEditor, "Zone_Editor.htm"},
    {HelpContext::CorrelationEditor, "Correlation_Editor.htm"},
    {HelpContext::UserKeyEditor, "User_Key_Editor.htm"},
    {HelpContext::Communication, "Communication.htm"},
    {HelpContext::LoopMap, "Loop_Map.htm"},
    {HelpContext::LoopStatus, "Diagnostics_Loop_Status.htm"},
    {HelpContext::DeviceFaults, "Diagnostics_Device_Faults.htm"},
    {HelpContext::AnalogStatus, "Diagnostics_Analog_Status.htm"},
    {HelpContext::MappingErrors, "Diagnostics_Mapping_Errors.htm"},
    {HelpContext::DeviceMismatches, "Device_Mismatches.htm"},
    {HelpContext::ActualExpected, "Actual_and_Expected.htm"},
    {HelpContext::DeviceHistory, "Diagnostics_Device_History.htm"},
};

// Takes the declared constant and ignores the topic text, so a topic added to the header's list
// appears here without an edit.
#define QELT_HELP_TOPIC_ENTRY_(Name, Topic) HelpTopic::Name,
constexpr const char *kWindowTopics[] = {QELT_WINDOW_HELP_TOPICS(QELT_HELP_TOPIC_ENTRY_)};
#undef QELT_HELP_TOPIC_ENTRY_

} // namespace

std::span<const THelpContextPage> HelpContextPages()
{
    // The span views a static array, so it stays valid after the call.
    return kContextPages;
}

QString HelpContextPage(int aContext)
{
    for (const THelpContextPage &page : kContextPages)
        if (page.Context == aContext)
            return QString::fromLatin1(page.Page);
    return QString();
}

QStringList FullHelpPages()
{
    QStringList pages;
    for (const THelpContextPage &page : kContextPages)
        pages << QString::fromLatin1(page.Page);
    // This page has no context number, so the table cannot supply it.
    pages << QString::fromLatin1(HelpPage::AboutUserManager);
    return pages;
}

std::span<const char *const> WindowHelpTopics()
{
    return kWindowTopics;
}
