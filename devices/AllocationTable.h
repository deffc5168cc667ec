#pragma once
// The short addresses in use by one kind of device on one loop, while AllocateShortAddresses runs.
//
// TAllocationTable (detectors) keeps 501 flags at positions 0-500, the short address being the
// position itself. TModuleSAAllocationTable (modules) keeps the same flags with the module address
// 128 above the position, so its addresses run 128-628. NextItem hands out positions 1 to MaxCount
// only; a higher position is recorded when a device already holds it.
//
// Every operation checks its position: a value from a file or a panel that lies outside the 501
// flags is never allocated (Allocate and Deallocate do nothing, IsAllocated answers False). Use
// Holds to tell such a value apart first.
#include <array>

class TAllocationTable
{
public:
    static constexpr int TableSize = 501;

    TAllocationTable() = default;
    virtual ~TAllocationTable() = default;

    // The lowest free short address in 1..MaxCount (detectors) or 129..128 + MaxCount (modules), or
    // -1 when every one is taken.
    int NextItem() { return GetNextItem(); }
    int MaxCount() const { return FMaxCount; }
    // Clamped to 0..500: NextItem never looks past the flags.
    void SetMaxCount(int aValue);

    virtual int GetNextItem();
    virtual bool IsAllocated(int Index);
    virtual void Allocate(int Index);
    virtual void Deallocate(int Index);

    // The short address lies inside the table's flags.
    virtual bool Holds(int Index) const;

    // Every position free.
    void Clear();

protected:
    // The flag at aPosition, False outside 0..500.
    bool FlagAt(int aPosition) const;
    // Sets the flag at aPosition; nothing outside 0..500.
    void SetFlagAt(int aPosition, bool aValue);
    static bool InTable(int aPosition) { return aPosition >= 0 && aPosition < TableSize; }
    // The lowest free position in 1..MaxCount, or -1.
    int LowestFreePosition() const;

    int FMaxCount = 0;
    std::array<bool, TableSize> Table{};
};

// The module table: position = short address - 128.
class TModuleSAAllocationTable : public TAllocationTable
{
public:
    static constexpr int AddressOffset = 128;

    int GetNextItem() override;
    bool IsAllocated(int Index) override;
    void Allocate(int Index) override;
    void Deallocate(int Index) override;
    bool Holds(int Index) const override;
};
