// The short-address tables of one allocation run.
#include "devices/AllocationTable.h"

#include <algorithm>

void TAllocationTable::SetMaxCount(int aValue)
{
    // The upper bound keeps LowestFreePosition, which indexes Table unchecked, inside it; a value
    // of 0 or less makes that search return -1.
    FMaxCount = std::clamp(aValue, 0, TableSize - 1);
}

bool TAllocationTable::FlagAt(int aPosition) const
{
    // A position outside the table also reads as false, so false alone does not prove it can be
    // allocated; Holds tells the two apart.
    return InTable(aPosition) && Table[size_t(aPosition)];
}

void TAllocationTable::SetFlagAt(int aPosition, bool aValue)
{
    if (InTable(aPosition))
        Table[size_t(aPosition)] = aValue;
}

int TAllocationTable::LowestFreePosition() const
{
    // Position 0 is never handed out: with 1 and 2 set and 3 clear, the result is 3.
    for (int p = 1; p <= FMaxCount; ++p)
        if (!Table[size_t(p)])
            return p;
    return -1;
}

void TAllocationTable::Clear()
{
    Table.fill(false);
}

int TAllocationTable::GetNextItem()
{
    // Reserves nothing: until Allocate sets the flag, another call returns the same position.
    return LowestFreePosition();
}

bool TAllocationTable::IsAllocated(int Index)
{
    return FlagAt(Index);
}

void TAllocationTable::Allocate(int Index)
{
    SetFlagAt(Index, true);
}

void TAllocationTable::Deallocate(int Index)
{
    SetFlagAt(Index, false);
}

bool TAllocationTable::Holds(int Index) const
{
    return InTable(Index);
}

// ---- Modules: position = short address - 128 ----

namespace {

// -1 (outside the flags) below the offset, so that no subtraction can overflow.
int ModulePosition(int aAddress)
{
    return aAddress < TModuleSAAllocationTable::AddressOffset ? -1
                                                              : aAddress - TModuleSAAllocationTable::AddressOffset;
}

} // namespace

int TModuleSAAllocationTable::GetNextItem()
{
    const int p = LowestFreePosition();
    // Adding the offset to -1 would turn "none free" into 127; position 1 becomes address 129.
    return p < 0 ? -1 : AddressOffset + p;
}

bool TModuleSAAllocationTable::IsAllocated(int Index)
{
    return FlagAt(ModulePosition(Index));
}

void TModuleSAAllocationTable::Allocate(int Index)
{
    SetFlagAt(ModulePosition(Index), true);
}

void TModuleSAAllocationTable::Deallocate(int Index)
{
    // An address below 128 maps to -1 and changes no flag.
    SetFlagAt(ModulePosition(Index), false);
}

bool TModuleSAAllocationTable::Holds(int Index) const
{
    return InTable(ModulePosition(Index));
}
