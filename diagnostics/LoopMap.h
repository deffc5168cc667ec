#pragma once
// The loop map: one loop of the actual panel (the devices read back from an addressable panel) placed
// on the cells of the mapping window's grid. Row 0 and column 0 are the grid's header cells; devices
// (and in the mapped layout the panel itself) sit on odd rows and odd columns, the wiring between
// them on the even rows as connectors.
//
// Two layouts:
//  - TEnabledMap, the mapped layout: a tree built from the wiring each device reports (its next short
//    address toward the panel and its level). The panel root is keyed "0" and sits at (1, 1); an
//    object sits in row Level x 2 + 1, the connectors below it in row Level x 2 + 2. A leaf takes its
//    own column and an empty one to its right.
//  - TDisabledMap, the address layout: the devices in address order, ColsPerRow of them per row.
//
// Objects are kept sorted by their text key (short address in decimal, or the device address as
// "%3.3d"), so the root ("0") is always index 0 and "10" sorts before "2".
//
// The map reads the devices and never changes them. Outside data that does not fit is laid out in
// finite time: a device with short address 0 or an unreadable value is left off the map, a cycle of
// next addresses is laid out once and walked a bounded number of steps; each such case leaves a line
// in Warnings() and the debug log.
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <set>
#include <utility>
#include <vector>

class TKAVPanelDevices;
class TPropDevice;

// Connector kinds, and what each draws.
enum TConnectorKind {
    ckVertBar = 0,           // straight line down from a parent with one child
    ckHoriBar = 1,           // horizontal line between two children of one parent
    ckT = 2,                 // junction above a middle child
    ckTNoRight = 3,          // ckT on a balanced end-of-line path that turns down here
    ckTNoBottom = 4,         // ckT on a balanced end-of-line path that passes horizontally
    ckSidewaysT = 5,         // junction above the first of several children
    ckSidewaysTNoRight = 6,  // ckSidewaysT on a balanced path that turns down here
    ckSidewaysTNoBottom = 7, // ckSidewaysT on a balanced path that passes horizontally
    ckSidewaysL = 8,         // junction above the last of several children
    ckMultiLink = 9          // double line joining the two halves of a multi-link module
};

// One object of the map: a device, the panel root, or a placeholder parent.
class TMapObj
{
public:
    int fParent = -1;        // short address of the next device toward the panel; 0 wired to the panel
    int fAddr = 0;           // the device's short address; 0 the root
    int fDeviceAddress = -1; // the device's Device_Address; -1 the root and placeholders
    int fRow = 1;
    int fCol = 1;
    int fLevel = 0;
    int fSubModule = -1; // -1 ordinary; 0 main half of a multi-link module; > 0 second half (main's address)
    QColor fColor{255, 255, 255};
    bool fIsModule = false;
    bool fIsDetector = false;

    void AddAChild(int aAddr) { fChildren.append(QString::number(aAddr)); }
    int GetChildAddr(int Index) const { return fChildren.at(Index).toInt(); }
    int ChildCount() const { return int(fChildren.size()); }
    bool IsSubModule() const { return fSubModule > 0; }
    bool IsMultiLinkModule() const { return fSubModule == 0; }

private:
    QStringList fChildren;
};

// One wiring cell of the mapped layout.
struct TConnector
{
    int fAddr = 0;  // short address of the parent whose wiring the cell shows; 0 the root
    int fChild = 0; // short address of the child the cell leads down to; 0 a plain horizontal piece
    int fRow = 0;
    int fCol = 0;
    QColor fWireColor{0, 0, 0};
    int fWireStyle = ckVertBar;
};

class TMap
{
public:
    virtual ~TMap() = default;

    void SetLoopNumber(int Value) { FLoopNumber = Value; }
    int LoopNumber() const { return FLoopNumber; }
    // The panel whose devices are shown; not owned. None: an empty map (the mapped layout: root only).
    void SetActualPanel(TKAVPanelDevices *Value) { FActualPanel = Value; }
    TKAVPanelDevices *ActualPanel() const { return FActualPanel; }

    // Builds the map from scratch.
    virtual void CreateMapObjects() = 0;

    TMapObj *GetMapObj(int Index) const;
    int MapObjCount() const { return int(FMapObjs.size()); }
    // The first object, in key order, at the cell; false (and null) when none.
    bool FindColRow(int aCol, int aRow, TMapObj *&aMapObj) const;
    // The cell of the first object, in key order, whose fAddr is aAddr.
    bool FindDeviceOnMap(int aAddr, int &aCol, int &aRow) const;

    int FMaxRow = 0;
    int FMaxCol = 0;

    // What did not fit the map, one line per case, in the order found.
    const QStringList &Warnings() const { return fWarnings; }

protected:
    void Clear();
    TMapObj *Find(const QString &Key) const;
    // The object of Key, inserted in key order when it is new (second: true when created).
    std::pair<TMapObj *, bool> FindOrAdd(const QString &Key);
    // Indexes the cells after the objects were placed.
    void IndexCells();
    void Warn(const QString &Text);
    static qint64 CellKey(int aCol, int aRow) { return (qint64(aCol) << 32) | quint32(aRow); }

    int FLoopNumber = 1;
    TKAVPanelDevices *FActualPanel = nullptr;

private:
    std::vector<std::pair<QString, std::unique_ptr<TMapObj>>> FMapObjs;
    QHash<qint64, int> fCells; // cell -> index of the first object there
    QStringList fWarnings;
};

// The mapped layout.
class TEnabledMap final : public TMap
{
public:
    void CreateMapObjects() override;

    // The connector at the cell (at most one per cell).
    bool FindConnector(int aCol, int aRow, TConnector *&aConnector) const;
    bool FindConnector(int aCol, int aRow, int &aWireStyle) const;
    // The first connector, in creation order, of parent aAddr.
    bool FindConnectorOf(int aAddr, TConnector *&aConnector) const;
    // Connectors of kinds 2 to 7.
    int NumTTap() const;
    int ConnectorCount() const { return int(fConnectors.size()); }

private:
    struct TMapNode
    {
        int ShortAddr = 0;
        int NextShortAddr = 0;
        int Level = 0;
        int DeviceAddress = 0;
        bool IsDetector = false;
        bool IsModule = false;
    };
    struct TDualModule
    {
        int ShortAddr = 0;
        int SubModule = 0;
    };

    void BuildTree();
    void LoadDevices();
    bool LoadDevice(TPropDevice &Device);
    void AddMapNode(const TMapNode &Node);
    void Layout(TMapObj *a);
    void LayoutChildren(TMapObj *a, int aConnectorRow);
    void FillBetweenSiblings(const TMapObj &aParent, const TMapObj &aPrevious, const TMapObj &aChild);
    void AddConnector(int aAddr, int aChild, int aCol, int aRow, int aKind);
    void MarkBalancedEOLPaths();
    void MarkParentConnectors(int P, int A, int C);

    std::vector<TMapNode> fDevices;
    std::vector<int> fBalancedEOLs;
    std::vector<TDualModule> fMultiAddrDevices;
    std::vector<std::unique_ptr<TConnector>> fConnectors;
    QHash<qint64, TConnector *> fConnectorCells;
    std::vector<TConnector *> fLevel1MarkConnectors;
    std::set<const TMapObj *> fLaidOut;
    int fRunCol = 1;
};

// The address layout.
class TDisabledMap final : public TMap
{
public:
    void CreateMapObjects() override;
    // Devices per grid row; a value below 1 is taken as 1.
    void SetColsPerRow(int Value) { FColsPerRow = Value < 1 ? 1 : Value; }
    int ColsPerRow() const { return FColsPerRow; }

private:
    int FColsPerRow = 1;
};
