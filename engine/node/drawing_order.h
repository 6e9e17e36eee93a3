#pragma once
// The one order of a subtree that drawing and touch priority share. Children with a negative
// local z come before their parent, the rest after it, ties in order of insertion. A node with a
// global z other than 0 is lifted out of that order together with its subtree (so a scroll view
// keeps its content inside its clip): below 0 under the whole tree, above 0 over it, higher later,
// equal ones in tree order. Touch priority is the reverse: the node drawn on top hears first.
#include <cstddef>
#include <vector>

namespace engine {

class Node;

struct DrawStep {
    Node* node = nullptr;
    // false: the node draws; true: its subtree is done and it closes what it opened (a clip).
    bool closes = false;
};

// Keeps its buffers between builds, so a warm order allocates nothing.
class DrawingOrder {
public:
    // Invisible nodes and their subtrees are left out unless includeInvisible (touches still
    // reach hidden nodes).
    void build(Node* root, bool includeInvisible = false);
    const std::vector<DrawStep>& steps() const { return steps_; }

private:
    struct Group {
        float z;
        std::size_t begin, end; // steps in scratch_
    };
    void walk(Node* node, bool groupRoot);

    bool includeInvisible_ = false;
    std::vector<DrawStep> steps_;
    std::vector<DrawStep> scratch_;
    std::vector<Node*> lifted_;
    std::vector<Group> groups_;
};

// The nodes alone, in the order they draw.
std::vector<Node*> drawingOrder(Node* root, bool includeInvisible = false);

} // namespace engine
