/*
 * Turns a tree node into storage indexes by reading its level from ImageIndex and its position
 * from the parent's Children, then looking at the parents above. GetNodeNumbers resolves project,
 * region and site nodes directly; any other node is first traced to its panel node, so a sub-node
 * yields its panel's numbers.
 */
#include "main/NodeNumbers.h"

#include "main/ProjectTreeModel.h"

namespace {

constexpr int kProjectLevel = 0;
constexpr int kRegionLevel = 1;
constexpr int kSiteLevel = 2;

int LevelOf(const TProjectNode *aNode)
{
    return aNode->ImageIndex;
}

// 0 means the first child, but also a node without a parent, so the result alone cannot tell them
// apart.
int IndexOf(const TProjectNode *aNode)
{
    const TProjectNode *parent = aNode->Parent;
    if (!parent)
        return 0;
    for (size_t i = 0; i < parent->Children.size(); ++i)
        if (parent->Children[i].get() == aNode)
            return int(i);
    return 0;
}

bool IsLevel(const TProjectNode *aNode, int aLevel)
{
    return aNode && LevelOf(aNode) == aLevel;
}

} // namespace

TNodeNumbers GetNodeNumbers(const TProjectNode *aNode)
{
    TNodeNumbers numbers;
    if (!aNode)
        return numbers;
    const TProjectNode *parent = aNode->Parent;
    switch (LevelOf(aNode)) {
    case kProjectLevel: return numbers;
    case kRegionLevel: numbers.Region = IndexOf(aNode); return numbers;
    case kSiteLevel:
        if (IsLevel(parent, kProjectLevel)) {
            numbers.Region = IndexOf(aNode);
        } else if (IsLevel(parent, kRegionLevel)) {
            numbers.Region = IndexOf(parent);
            numbers.Site = IndexOf(aNode);
        }
        return numbers;
    default: break;
    }
    const TProjectNode *panel = TProjectTreeModel::FindPanelNode(const_cast<TProjectNode *>(aNode));
    if (!panel)
        return numbers;
    const TProjectNode *holder = panel->Parent;
    if (IsLevel(holder, kProjectLevel)) {
        numbers.Region = IndexOf(panel);
    } else if (IsLevel(holder, kRegionLevel)) {
        numbers.Region = IndexOf(holder);
        numbers.Site = IndexOf(panel);
    } else if (IsLevel(holder, kSiteLevel)) {
        numbers.Panel = IndexOf(panel);
        // A first panel in the third site of the second region gives 1, 2, 0. With that site
        // directly under the project at index 3, Region is 3 and Site stays 0.
        const TProjectNode *region = holder->Parent;
        if (IsLevel(region, kProjectLevel)) {
            numbers.Region = IndexOf(holder);
        } else if (IsLevel(region, kRegionLevel)) {
            numbers.Region = IndexOf(region);
            numbers.Site = IndexOf(holder);
        }
    }
    return numbers;
}
