/*
 * Places the devices of one panel loop on a grid of cells, either as a wiring tree with connectors
 * or as plain rows in address order. Both maps keep their objects in a vector sorted by text key,
 * and a cell index holds positions in that vector, so it is built last. The tree map first copies
 * the device values, then links objects by short address, lays them out depth first from key "0"
 * and finally restyles the connectors on the paths of balanced ends of line. Devices that cannot
 * be placed are reported as warnings while the rest of the map is still built.
 */
#include "diagnostics/LoopMap.h"

#include "devices/KAVPanelDevices.h"
#include "devices/PropDevice.h"
#include "foundation/QeltError.h"

#include <QDebug>

#include <algorithm>

// ---- TMap ----

TMapObj *TMap::GetMapObj(int Index) const
{
    // An index out of range gives null, which FindColRow passes on as "nothing in this cell".
    if (Index < 0 || Index >= MapObjCount())
        return nullptr;
    return FMapObjs[size_t(Index)].second.get();
}

bool TMap::FindColRow(int aCol, int aRow, TMapObj *&aMapObj) const
{
    const auto it = fCells.constFind(CellKey(aCol, aRow));
    aMapObj = it == fCells.constEnd() ? nullptr : GetMapObj(*it);
    return aMapObj != nullptr;
}

// Searches by short address, not device address, and leaves aCol and aRow untouched when nothing
// matches.
bool TMap::FindDeviceOnMap(int aAddr, int &aCol, int &aRow) const
{
    for (const auto &entry : FMapObjs)
        if (entry.second->fAddr == aAddr) {
            aCol = entry.second->fCol;
            aRow = entry.second->fRow;
            return true;
        }
    return false;
}

void TMap::Clear()
{
    FMapObjs.clear();
    // The cells hold positions in FMapObjs, so they must go together with the objects.
    fCells.clear();
    fWarnings.clear();
}

TMapObj *TMap::Find(const QString &Key) const
{
    // The binary search needs the vector sorted by key. The order is that of text: "10" comes
    // before "2".
    const auto it = std::lower_bound(FMapObjs.begin(), FMapObjs.end(), Key,
                                     [](const auto &entry, const QString &k) { return entry.first < k; });
    return it != FMapObjs.end() && it->first == Key ? it->second.get() : nullptr;
}

std::pair<TMapObj *, bool> TMap::FindOrAdd(const QString &Key)
{
    auto it = std::lower_bound(FMapObjs.begin(), FMapObjs.end(), Key,
                               [](const auto &entry, const QString &k) { return entry.first < k; });
    if (it != FMapObjs.end() && it->first == Key)
        return {it->second.get(), false};
    // Inserting at the lower bound keeps the order. Positions behind it shift, but TMapObj
    // pointers stay valid because the objects live on the heap.
    it = FMapObjs.insert(it, {Key, std::make_unique<TMapObj>()});
    return {it->second.get(), true};
}

// Call it after the last insertion and after the columns and rows are set; a later change to
// either makes the index stale.
void TMap::IndexCells()
{
    fCells.clear();
    // insert() replaces: walk backwards so that the first object in key order wins.
    for (int i = MapObjCount() - 1; i >= 0; --i)
        fCells.insert(CellKey(FMapObjs[size_t(i)].second->fCol, FMapObjs[size_t(i)].second->fRow), i);
}

void TMap::Warn(const QString &Text)
{
    const QString line = QStringLiteral("Loop map, loop %1: %2").arg(FLoopNumber).arg(Text);
    fWarnings.append(line);
    qWarning().noquote() << line;
}

// ---- TEnabledMap ----

void TEnabledMap::CreateMapObjects()
{
    BuildTree();
    FMaxRow = 0;
    FMaxCol = 0;
    // Leaves advance the running column by 2, so devices stand in odd columns and the even ones
    // are left for horizontal bars.
    fRunCol = 1;
    fLaidOut.clear();
    Layout(Find(QStringLiteral("0")));
    // Needs the finished connectors and the columns set by Layout.
    MarkBalancedEOLPaths();
    IndexCells();
}

void TEnabledMap::BuildTree()
{
    // The cell lookup and the level 1 list hold plain pointers into fConnectors, so all three are
    // emptied together.
    fConnectors.clear();
    fConnectorCells.clear();
    fLevel1MarkConnectors.clear();
    Clear();
    // The panel's object exists even on an empty loop, so Layout has a start.
    TMapObj *root = FindOrAdd(QStringLiteral("0")).first;
    root->fParent = -1;
    root->fAddr = 0;
    root->fLevel = 0;
    LoadDevices();
    for (const TMapNode &node : fDevices)
        AddMapNode(node);
    // Runs after all nodes are linked, so both halves can be found whatever their order. With main
    // half 5 and second half 6, object 5 gets fSubModule 0 and object 6 gets 5.
    for (const TDualModule &dual : fMultiAddrDevices) {
        if (TMapObj *main = Find(QString::number(dual.ShortAddr)))
            main->fSubModule = 0;
        if (TMapObj *second = Find(QString::number(dual.SubModule)))
            second->fSubModule = dual.ShortAddr;
    }
}

void TEnabledMap::LoadDevices()
{
    fDevices.clear();
    fBalancedEOLs.clear();
    fMultiAddrDevices.clear();
    if (!FActualPanel)
        return;
    const int count = FActualPanel->GetNumDevices(FLoopNumber);
    for (int i = 0; i < count; ++i) {
        TPropDevice *device = FActualPanel->GetDevice(FLoopNumber, i);
        if (!device)
            continue;
        // A device whose values cannot be read costs a warning, and the loop goes on with the next
        // one.
        try {
            if (!LoadDevice(*device))
                Warn(QStringLiteral("device %1 has no short address and is left off the map")
                         .arg(device->GetDevice_Address()));
        } catch (const EQeltError &e) {
            Warn(QStringLiteral("device %1 is left off the map: %2")
                     .arg(device->GetDevice_Address())
                     .arg(e.Message()));
        }
    }
}

bool TEnabledMap::LoadDevice(TPropDevice &Device)
{
    // Read every value first, so that a value that cannot be read leaves no part of the device behind.
    TMapNode node;
    node.ShortAddr = Device.GetShort_Address();
    node.NextShortAddr = Device.GetNext_Address();
    node.Level = Device.GetLevel();
    node.DeviceAddress = Device.GetDevice_Address();
    node.IsDetector = Device.IsDetector();
    node.IsModule = Device.IsModule();
    const bool balanced = Device.GetEol_Anchor() == Yes && Device.GetBalanced() == Yes;
    const qint32 childAddress = Device.GetChild_Address();
    // Key "0" is the panel itself: a device claiming it would hang the panel below a device.
    if (node.ShortAddr == 0)
        return false;
    fDevices.push_back(node);
    if (balanced)
        fBalancedEOLs.push_back(node.ShortAddr);
    if (childAddress != 0) {
        if (TPropDevice *second = FActualPanel->GetDeviceByAddr(FLoopNumber, childAddress))
            fMultiAddrDevices.push_back({node.ShortAddr, second->GetShort_Address()});
        else
            Warn(QStringLiteral("device %1 names a second half at %2, which the loop does not have")
                     .arg(Device.GetDevice_Address())
                     .arg(childAddress));
    }
    return true;
}

// Devices may come in any order. If 7 names 3 as its next address before 3 was seen, object 3 is
// made as a placeholder with parent -1; its own node later fills in the fields and keeps the
// child. A placeholder that never gets a node has no link to the root, so Layout does not reach it
// or what hangs below it.
void TEnabledMap::AddMapNode(const TMapNode &Node)
{
    TMapObj *obj = FindOrAdd(QString::number(Node.ShortAddr)).first;
    obj->fParent = Node.NextShortAddr;
    obj->fAddr = Node.ShortAddr;
    obj->fLevel = Node.Level;
    obj->fDeviceAddress = Node.DeviceAddress;
    obj->fIsDetector = Node.IsDetector;
    obj->fIsModule = Node.IsModule;
    auto [parent, created] = FindOrAdd(QString::number(Node.NextShortAddr));
    if (created) {
        parent->fParent = -1;
        parent->fAddr = Node.NextShortAddr;
        parent->fLevel = 0;
    }
    parent->AddAChild(Node.ShortAddr);
}

// Gives a the current column and sets its row from its level: level 0 is row 1, level 1 row 3,
// with connectors in the even rows between. The first child shares its parent's column. A root
// with two leaves at level 1 stands at column 1, the leaves at columns 1 and 3.
void TEnabledMap::Layout(TMapObj *a)
{
    if (!a)
        return;
    // Without this check a circle in the wiring would recurse without end.
    if (!fLaidOut.insert(a).second) {
        Warn(QStringLiteral("the wiring of short address %1 runs in a circle; it is laid out once").arg(a->fAddr));
        return;
    }
    a->fCol = fRunCol;
    a->fRow = a->fLevel * 2 + 1;
    FMaxCol = std::max(FMaxCol, a->fCol);
    FMaxRow = std::max(FMaxRow, a->fRow);
    const int r = a->fLevel * 2 + 2;
    switch (a->ChildCount()) {
    case 0: fRunCol += 2; break;
    case 1: {
        // Must come before LayoutChildren: that asks for a sideways T in the same cell, which
        // AddConnector then ignores, leaving the straight bar.
        AddConnector(a->fAddr, 0, fRunCol, r, ckVertBar);
        LayoutChildren(a, r);
        // The only child is a's own second half: the line below a joins the two halves. (A main
        // half, fSubModule 0, below the panel root, fAddr 0, is no second half.)
        const TMapObj *child = Find(QString::number(a->GetChildAddr(0)));
        TConnector *connector = nullptr;
        if (child && child->IsSubModule() && child->fSubModule == a->fAddr && FindConnectorOf(a->fAddr, connector))
            connector->fWireStyle = ckMultiLink;
        break;
    }
    default: LayoutChildren(a, r); break;
    }
}

void TEnabledMap::LayoutChildren(TMapObj *a, int aConnectorRow)
{
    const int n = a->ChildCount();
    const TMapObj *previous = nullptr;
    for (int i = 0; i < n; ++i) {
        const int childAddr = a->GetChildAddr(i);
        // Three children get ckSidewaysT, ckT and ckSidewaysL from left to right.
        const int kind = i == 0 ? ckSidewaysT : (i == n - 1 ? ckSidewaysL : ckT);
        // Placed before the child is laid out, while fRunCol is still the column the child will
        // take.
        AddConnector(a->fAddr, childAddr, fRunCol, aConnectorRow, kind);
        TMapObj *child = Find(QString::number(childAddr));
        Layout(child);
        if (i > 0 && previous && child)
            FillBetweenSiblings(*a, *previous, *child);
        previous = child;
    }
}

// A wide subtree pushes the next sibling away: with siblings at columns 1 and 5, bars fill columns
// 2, 3 and 4 of the connector row. They carry child 0, as they lead to no single child.
void TEnabledMap::FillBetweenSiblings(const TMapObj &aParent, const TMapObj &aPrevious, const TMapObj &aChild)
{
    for (int col = aPrevious.fCol + 1; col < aChild.fCol; ++col)
        AddConnector(aParent.fAddr, 0, col, aPrevious.fRow - 1, ckHoriBar);
}

void TEnabledMap::AddConnector(int aAddr, int aChild, int aCol, int aRow, int aKind)
{
    const qint64 cell = CellKey(aCol, aRow);
    // The first connector in a cell wins; callers rely on this order.
    if (fConnectorCells.contains(cell))
        return;
    auto connector = std::make_unique<TConnector>();
    connector->fAddr = aAddr;
    connector->fChild = aChild;
    connector->fCol = aCol;
    connector->fRow = aRow;
    connector->fWireStyle = aKind;
    fConnectorCells.insert(cell, connector.get());
    fConnectors.push_back(std::move(connector));
}

// Walks from each balanced end of line up to the panel's direct child, marking the connectors
// passed, then settles the level 1 connectors once all walks are done.
void TEnabledMap::MarkBalancedEOLPaths()
{
    // Each step goes one object up; more steps than objects means the walk runs in a circle.
    const int maxSteps = MapObjCount();
    for (int shortAddr : fBalancedEOLs) {
        const TMapObj *o = Find(QString::number(shortAddr));
        int steps = 0;
        while (o) {
            if (++steps > maxSteps) {
                Warn(QStringLiteral("the path of balanced end of line %1 runs in a circle").arg(shortAddr));
                break;
            }
            MarkParentConnectors(o->fParent, o->fAddr, o->fCol);
            if (o->fParent == 0)
                break;
            o = Find(QString::number(o->fParent));
        }
    }
    // Only the rightmost marked connector ends the line. With marks at columns 3 and 7, the walk
    // for 7 may have turned the ckT at 3 into ckTNoBottom; it goes back to ckT, while a ckT at 7
    // becomes ckTNoRight.
    int m = 0;
    for (const TConnector *c : fLevel1MarkConnectors)
        m = std::max(m, c->fCol);
    for (TConnector *c : fLevel1MarkConnectors) {
        if (c->fCol == m) {
            if (c->fWireStyle == ckT || c->fWireStyle == ckTNoBottom)
                c->fWireStyle = ckTNoRight;
        } else if (c->fWireStyle == ckTNoRight || c->fWireStyle == ckTNoBottom) {
            c->fWireStyle = ckT;
        }
    }
}

// Blackens the connectors of parent P up to column C, where child A stands. The one leading to A
// loses its right arm, those passed on the way lose their bottom, and bars only change colour.
void TEnabledMap::MarkParentConnectors(int P, int A, int C)
{
    for (const auto &c : fConnectors) {
        if (c->fAddr != P || c->fCol > C)
            continue;
        c->fWireColor = QColor(0, 0, 0);
        // Set aside unstyled, because the rightmost one is known only after the last walk.
        if (P == 0 && c->fChild == A)
            fLevel1MarkConnectors.push_back(c.get());
        else if (c->fWireStyle == ckT)
            c->fWireStyle = c->fChild == A ? ckTNoRight : ckTNoBottom;
        else if (c->fWireStyle == ckSidewaysT)
            c->fWireStyle = c->fChild == A ? ckSidewaysTNoRight : ckSidewaysTNoBottom;
    }
}

bool TEnabledMap::FindConnector(int aCol, int aRow, TConnector *&aConnector) const
{
    aConnector = fConnectorCells.value(CellKey(aCol, aRow), nullptr);
    return aConnector != nullptr;
}

// aWireStyle keeps its value when the cell has no connector.
bool TEnabledMap::FindConnector(int aCol, int aRow, int &aWireStyle) const
{
    TConnector *connector = nullptr;
    if (!FindConnector(aCol, aRow, connector))
        return false;
    aWireStyle = connector->fWireStyle;
    return true;
}

// Returns the first connector created for the address, which for an object with one child is its
// vertical bar.
bool TEnabledMap::FindConnectorOf(int aAddr, TConnector *&aConnector) const
{
    for (const auto &c : fConnectors)
        if (c->fAddr == aAddr) {
            aConnector = c.get();
            return true;
        }
    aConnector = nullptr;
    return false;
}

int TEnabledMap::NumTTap() const
{
    return int(std::count_if(fConnectors.begin(), fConnectors.end(), [](const auto &c) {
        // Relies on the numeric order of the ck constants: a kind inserted between these two would
        // be counted as well.
        return c->fWireStyle >= ckT && c->fWireStyle <= ckSidewaysTNoBottom;
    }));
}

// ---- TDisabledMap ----

void TDisabledMap::CreateMapObjects()
{
    // Cleared before the panel check, so a map without a panel is empty rather than out of date.
    Clear();
    FMaxRow = 0;
    FMaxCol = 0;
    if (!FActualPanel)
        return;
    const int count = FActualPanel->GetNumDevices(FLoopNumber);
    for (int i = 0; i < count; ++i) {
        TPropDevice *device = FActualPanel->GetDevice(FLoopNumber, i);
        if (!device)
            continue;
        const int address = device->GetDevice_Address();
        try {
            const int shortAddr = device->GetShort_Address();
            // Zero padding makes text order equal numeric order up to 999: "009" sorts before
            // "010", while "9" would sort after "10".
            auto [obj, created] = FindOrAdd(QString::asprintf("%3.3d", address));
            if (!created) {
                Warn(QStringLiteral("a second device at address %1 is left off the map").arg(address));
                continue;
            }
            obj->fAddr = shortAddr;
            obj->fDeviceAddress = address;
            obj->fIsDetector = device->IsDetector();
            obj->fIsModule = device->IsModule();
        } catch (const EQeltError &e) {
            Warn(QStringLiteral("device %1 is left off the map: %2").arg(address).arg(e.Message()));
        }
    }
    const int n = FColsPerRow;
    FMaxCol = n * 2;
    // Rounds up to whole rows: 25 devices at 10 per row give 34 / 10 = 3 rows, so FMaxRow is 6.
    // FColsPerRow must not be 0.
    FMaxRow = (MapObjCount() + n - 1) / n * 2;
    for (int i = 0; i < MapObjCount(); ++i) {
        TMapObj *obj = GetMapObj(i);
        // Position follows the rank in address order, so gaps between addresses leave no empty
        // cells. At 10 per row, index 12 lands in row 3, column 5.
        obj->fRow = (i / n) * 2 + 1;
        obj->fCol = (i % n) * 2 + 1;
    }
    IndexCells();
}
