/*
 * Binds the macro file's XML elements to their classes and converts between the file's texts and
 * the values the player uses: command names to kinds and back, and booleans.
 */
#include "training/MacroFile.h"

#include "foundation/XMLTemplates.h"

#include <array>

namespace ITraining {

constinit const TXMLElementDef TXMLParamType::Def = XMLElement<TXMLParamType>("Param");
constinit const TXMLElementDef TXMLCommandType::Def = XMLList<TXMLCommandType, TXMLParamType>("Command", "Param");
constinit const TXMLElementDef TXMLTrainingType::Def =
    XMLList<TXMLTrainingType, TXMLCommandType>("Training", "Command");

IXMLTraining LoadTraining(const QString &fileName)
{
    return XMLLoadDocument<TXMLTrainingType>(fileName);
}

} // namespace ITraining

namespace {

// The index in this table is the numeric value of the enumerator, since both lookups below cast
// between the two. A name moved here without moving its TMacroCommandKind entry would play as
// another command.
constexpr std::array<const char *, 7> kCommandNames{"Blink",         "Delay",       "DisplayLine1", "DisplayLine2",
                                                    "PlaySoundFile", "PressButton", "Narrate"};

} // namespace

TMacroCommandKind MacroCommandKind(const QString &aName)
{
    for (std::size_t i = 0; i < kCommandNames.size(); ++i)
        if (aName == QLatin1String(kCommandNames[i]))
            return TMacroCommandKind(i);
    return TMacroCommandKind::Unknown;
}

QString MacroCommandName(TMacroCommandKind aKind)
{
    const auto i = std::size_t(aKind);
    // Unknown has the value 7, one past the table, so it yields an empty string instead of reading
    // beyond the end.
    return i < kCommandNames.size() ? QString::fromLatin1(kCommandNames[i]) : QString();
}

QString MacroBoolText(bool aValue)
{
    return aValue ? QStringLiteral("True") : QStringLiteral("False");
}

bool MacroBool(const QString &aText)
{
    // Case is ignored but blanks are not trimmed: "true" reads as true, while " True", "1" and an
    // empty text read as false.
    return aText.toUpper() == QLatin1String("TRUE");
}

QByteArray EmptyMacroFileText()
{
    return GetEmptyTrainingXML().toLatin1();
}
