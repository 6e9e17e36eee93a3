/*
 * Flattens a node tree into opening and closing steps in drawing order. build() walks the tree and
 * then each lifted subtree into consecutive stretches, and rearranges those by global z;
 * drawingOrder() keeps just the opening steps.
 */
#include "engine/node/drawing_order.h"

#include <algorithm>

#include "engine/node/node.h"

namespace engine {

void DrawingOrder::build(Node* root, bool includeInvisible) {
    includeInvisible_ = includeInvisible;
    steps_.clear();
    scratch_.clear();
    lifted_.clear();
    groups_.clear();
    if (!root) {
        return;
    }
    // The tree itself first; lifted subtrees are only noted on the way and walked afterwards, each
    // into its own stretch (they may note lifted subtrees of their own).
    walk(root, true);
    if (lifted_.empty()) {
        return;
    }
    const std::size_t treeSteps = steps_.size();
    // By index, with the size read again each round: walk() may append to lifted_, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < lifted_.size(); ++i) {
        const std::size_t begin = steps_.size();
        // groupRoot stops this node from being lifted again; without it the loop would never end.
        walk(lifted_[i], true);
        groups_.push_back({lifted_[i]->globalZOrder(), begin, steps_.size()});
    }
    // Then the stretches put in place: groups below 0, the tree, groups above 0.
    scratch_.assign(steps_.begin(), steps_.end());
    // Stable, so groups of equal z stay in the order walk() noted them.
    std::stable_sort(groups_.begin(), groups_.end(),
                     [](const Group& l, const Group& r) { return l.z < r.z; });
    steps_.clear();
    auto append = [&](std::size_t begin, std::size_t end) {
        steps_.insert(steps_.end(), scratch_.begin() + std::ptrdiff_t(begin),
                      scratch_.begin() + std::ptrdiff_t(end));
    };
    // No group has z 0, so this splits cleanly: z values 2, -1, 1 give -1, tree, 1, 2.
    const auto firstAbove =
        std::find_if(groups_.begin(), groups_.end(), [](const Group& g) { return g.z > 0; });
    for (auto g = groups_.begin(); g != firstAbove; ++g) {
        append(g->begin, g->end);
    }
    append(0, treeSteps);
    for (auto g = firstAbove; g != groups_.end(); ++g) {
        append(g->begin, g->end);
    }
}

void DrawingOrder::walk(Node* node, bool groupRoot) {
    // Tested before lifting, so a hidden node's global z cannot bring it back.
    if (!includeInvisible_ && !node->isVisible()) {
        return;
    }
    if (!groupRoot && node->globalZOrder() != 0) {
        lifted_.push_back(node);
        return;
    }
    const std::vector<Node*>& kids = node->children();
    std::size_t i = 0;
    // Relies on children sorted by local z: the loop stops at the first one not below 0.
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) {
        walk(kids[i], false);
    }
    steps_.push_back({node, false});
    for (; i < kids.size(); ++i) {
        walk(kids[i], false);
    }
    steps_.push_back({node, true});
}

std::vector<Node*> drawingOrder(Node* root, bool includeInvisible) {
    DrawingOrder order;
    order.build(root, includeInvisible);
    std::vector<Node*> out;
    for (const DrawStep& s : order.steps()) {
        if (!s.closes) {
            out.push_back(s.node);
        }
    }
    return out;
}

} // namespace engine
