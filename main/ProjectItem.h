#pragma once
// The data objects of the project tree's panel nodes: the position (region, site, panel) of the
// project entry a node was built from, as it stood when the tree was built. Only the tree build makes
// them; the main window's garbage collector owns them until the window goes (a rebuild does not free
// them). The commands compute positions from the node's place in the tree, not from these.
#include <memory>
#include <vector>

class TRegionItem
{
public:
    explicit TRegionItem(int aRegionNum) : fRegionNum(aRegionNum) {}
    virtual ~TRegionItem() = default;
    int RegionNum() const { return fRegionNum; }

private:
    int fRegionNum;
};

class TSiteItem : public TRegionItem
{
public:
    TSiteItem(int aRegionNum, int aSiteNum) : TRegionItem(aRegionNum), fSiteNum(aSiteNum) {}
    int SiteNum() const { return fSiteNum; }

private:
    int fSiteNum;
};

class TPanelItem : public TSiteItem
{
public:
    TPanelItem(int aRegionNum, int aSiteNum, int aPanelNum) : TSiteItem(aRegionNum, aSiteNum), fPanelNum(aPanelNum)
    {}
    int PanelNum() const { return fPanelNum; }

private:
    int fPanelNum;
};

// The main window's owning list of the tree's data objects (fGarbageCollector).
using TGarbageCollector = std::vector<std::unique_ptr<TRegionItem>>;
