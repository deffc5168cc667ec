#pragma once
// The region, site and panel numbers of a project-tree node: the position of its entry in the
// project's storage. A node's level is its image index (0 project, 1 region, 2 site, anything else a
// panel or one of its sub-nodes), its index its position among its siblings. An item placed directly
// under the project or a region stands for an unnamed region or site wrapper, so its position is
// its storage index at that level and the lower numbers are 0.
struct TProjectNode;

struct TNodeNumbers
{
    int Region = 0;
    int Site = 0;
    int Panel = 0;
    bool operator==(const TNodeNumbers &) const = default;
};

// All 0 without a node, for the project node, and for a node that sits under anything the rules do
// not name.
TNodeNumbers GetNodeNumbers(const TProjectNode *aNode);
