#pragma once
// The user-interface routine of the global unit.
class QWidget;

// Places Control's left edge Gap pixels right of Label's right edge (a value next to its caption).
void PlaceRightOf(const QWidget *Label, QWidget *Control, int Gap);
