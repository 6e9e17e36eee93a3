#pragma once
// The scene graph as JSON: one object per node with its kind, class, local values, its world
// bounding box and its children, in child order.
#include <string>

namespace engine {
class Node;
}

namespace common {

// "null" for a null node.
std::string dumpNode(const engine::Node* node);

} // namespace common
