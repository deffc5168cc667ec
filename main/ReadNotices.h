#pragma once
// What a read from a panel tells a role that may not save: the overwrite question of both families
// ends with the first text, and the notice after the answer says which data the window keeps: the
// project's, those of this read, or (a No after an earlier read's Yes) those of the earlier read.
#include "foundation/StringResource.h"

inline constexpr char kReadServesTheSessionOnly[] =
    QELT_TR_NOOP("Your role may not save: the panel data serve this session only, and nothing is written to the "
                 "project.");
inline constexpr char kReadTakenForTheSession[] = QELT_TR_NOOP(
    "The window shows the data read from the panel, for this session only: a write sends them. Nothing is "
    "written to the project.");
inline constexpr char kProjectDataKeptForTheSession[] =
    QELT_TR_NOOP("The window keeps the project's data: a write sends them. Nothing is written to the project.");
inline constexpr char kEarlierReadKeptForTheSession[] = QELT_TR_NOOP(
    "The window keeps the data of the earlier read from the panel, for this session only: a write sends them. "
    "Nothing is written to the project.");
