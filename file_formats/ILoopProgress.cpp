// Loop-progress document binding.
#include "file_formats/ILoopProgress.h"

namespace ILoopProgress {

// constinit forces compile-time initialization, so static initializers in other source files can
// use Def whatever order they run in.
constinit const TXMLElementDef TXMLLoopProgressItemType::Def =
    XMLElement<TXMLLoopProgressItemType>("LoopProgressItem");
constinit const TXMLElementDef TXMLLoopProgressType::Def =
    XMLList<TXMLLoopProgressType, TXMLLoopProgressItemType>("LoopProgress", "LoopProgressItem");

IXMLLoopProgressType LoadLoopProgress(const QString &fileName)
{
    // The template argument alone selects the expected root.
    return XMLLoadDocument<TXMLLoopProgressType>(fileName);
}

} // namespace ILoopProgress
