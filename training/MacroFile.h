#pragma once
// The macro file of training mode (".MAC" in the training folder): ISO-8859-1 XML, root "Training"
// holding an ordered list of "Command" elements ("Name", "ControlName"), each an ordered list of
// "Param" elements ("Name", "value"). The position of a command is its command number, the position
// of a parameter its parameter number, both from 0.
//
// Booleans are written "True" or "False" and read as true when the upper-cased text is "TRUE".
// A command whose name is none of the seven of MacroCommandKind is kept and skipped by the player.
#include "file_formats/XMLBinding.h"

#include <QString>

namespace ITraining {

class TXMLParamType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("Name"), XMLText("value")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Name)
    QELT_XML_TEXT(value)
};
using IXMLParam = TXMLRef<TXMLParamType>;

class TXMLCommandType : public TXMLNodeCollectionOf<TXMLParamType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static constexpr TXMLMemberDef Members[] = {XMLText("Name"), XMLText("ControlName")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Name)
    QELT_XML_TEXT(ControlName)
    IXMLParam Param(int index) { return Item(index); }
};
using IXMLCommand = TXMLRef<TXMLCommandType>;

class TXMLTrainingType : public TXMLNodeCollectionOf<TXMLCommandType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLCommand Command(int index) { return Item(index); }
};
using IXMLTraining = TXMLRef<TXMLTrainingType>;

// Loads a macro file and binds its root. Fails (EQeltError) for a file that cannot be read or parsed
// and with "Interface not supported" when the root is not "Training".
IXMLTraining LoadTraining(const QString &fileName);

} // namespace ITraining

using ITraining::IXMLCommand;
using ITraining::IXMLParam;
using ITraining::IXMLTraining;
using ITraining::LoadTraining;

// The kinds of command the player knows, in the order of their names.
enum class TMacroCommandKind {
    Blink,
    Delay,
    DisplayLine1,
    DisplayLine2,
    PlaySoundFile,
    PressButton,
    Narrate,
    Unknown
};

// The kind of a command name, matched case-sensitively; Unknown for any other name.
TMacroCommandKind MacroCommandKind(const QString &aName);
QString MacroCommandName(TMacroCommandKind aKind);

// "True" / "False", and the reading of such a text.
QString MacroBoolText(bool aValue);
bool MacroBool(const QString &aText);

// The labels the recorder gives to the parameters, and their defaults.
inline constexpr char kMacroDelayParam[] = "Delay (ms)";
inline constexpr char kMacroDelayDefault[] = "1000";
inline constexpr char kMacroFileNameParam[] = "File Name";
inline constexpr char kMacroWaitParam[] = "Wait";
inline constexpr char kMacroMessageParam[] = "Message";
inline constexpr char kMacroSyncParam[] = "Sync";
inline constexpr char kMacroCaptionParam[] = "Caption";

// The text of a new, empty macro file: the declaration and an empty root, CR LF between the parts.
QByteArray EmptyMacroFileText();
