#pragma once
// How a save of the open panels is made, named at every call site.

// What becomes of the open panels once they are saved: kept open, or freed (saved or not).
enum class TAfterSave { KeepOpen, Free };

// What a save before leaving writes: the open panels, or the project on show first and then them.
enum class TSaveScope { Panels, ProjectAndPanels };
