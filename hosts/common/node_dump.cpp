/*
 * Walks a node tree depth first and writes it as nested JSON into one string. dumpNode handles a
 * null root and owns the string; dumpInto writes one node's fields through ObjectWriter, then
 * calls itself for the children, appending to the same string. Fields that only some node types
 * have are found by dynamic_cast and left out for the others.
 */
#include "hosts/common/node_dump.h"

#include "engine/node/node.h"
#include "engine/node/sprite.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_timer.h"
#include "hosts/common/json_line.h"

namespace common {
namespace {

std::string pair(float a, float b) {
    return "[" + jsonNumber(a) + "," + jsonNumber(b) + "]";
}
std::string boolText(bool b) {
    return b ? "true" : "false";
}

// Appends "key":json to the object being written; `first` tracks the comma.
struct ObjectWriter {
    // A reference to the caller's string, so what the writer appends and what dumpInto appends
    // directly land in order. Keys are written without escaping and must be plain literals.
    std::string& out;
    bool first = true;
    void operator()(const char* key, const std::string& json) {
        if (!first)
            out += ',';
        first = false;
        out += '"';
        out += key;
        out += "\":";
        out += json;
    }
};

void dumpInto(const engine::Node& node, std::string& out) {
    out += '{';
    ObjectWriter field{out};
    field("kind", jsonString(node.kind()));
    field("class", jsonString(node.className()));
    auto* label = dynamic_cast<const engine::Label*>(&node);
    auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    // At most one "picture" is written: the font file for a label, the image for a sprite, the
    // plist for a particle system. Other nodes have no such key.
    if (label)
        field("picture", jsonString(label->fontFile()));
    else if (sprite)
        field("picture", jsonString(sprite->pictureFile()));
    else if (auto* particles = dynamic_cast<const engine::ParticleSystem*>(&node))
        field("picture", jsonString(particles->plistFile()));
    field("name", jsonString(node.name()));
    field("tag", std::to_string(node.tag()));
    field("z", std::to_string(node.localZOrder()));
    field("globalZ", jsonNumber(node.globalZOrder()));
    field("pos", pair(node.position().x, node.position().y));
    field("anchor", pair(node.anchorPoint().x, node.anchorPoint().y));
    field("size", pair(node.contentSize().width, node.contentSize().height));
    field("scale", pair(node.scaleX(), node.scaleY()));
    field("rotation", jsonNumber(node.rotation()));
    field("opacity", std::to_string(node.opacity()));
    engine::Color3 c = node.color();
    field("color", "[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "]");
    field("visible", boolText(node.isVisible()));
    // A node that is not a sprite reports [false,false], so "flip" is present for each node,
    // unlike "picture".
    bool fx = sprite && sprite->isFlippedX();
    bool fy = sprite && sprite->isFlippedY();
    field("flip", "[" + boolText(fx) + "," + boolText(fy) + "]");
    field("actions", std::to_string(node.numberOfRunningActions()));
    // In world space, written as x, y, width, height, whereas "pos", "size" and "scale" above are
    // the node's own values.
    engine::Rect box = node.worldBoundingBox();
    field("box", "[" + jsonNumber(box.origin.x) + "," + jsonNumber(box.origin.y) + "," +
                     jsonNumber(box.size.width) + "," + jsonNumber(box.size.height) + "]");
    if (auto* timer = dynamic_cast<const engine::ProgressTimer*>(&node))
        field("percent", jsonNumber(timer->percentage()));
    if (label)
        field("text", jsonString(label->string()));
    // The comma needs no check because "kind" and other fields always come before it.
    out += ",\"children\":[";
    bool first = true;
    for (const engine::Node* child : node.children()) {
        // Null children are skipped before the comma is decided. With children null, A, B the
        // first flag still holds at A, so the list reads A,B with no stray comma.
        if (!child)
            continue;
        if (!first)
            out += ',';
        first = false;
        // The recursion goes as deep as the tree does.
        dumpInto(*child, out);
    }
    out += "]}";
}

} // namespace

std::string dumpNode(const engine::Node* node) {
    if (!node)
        return "null";
    std::string out;
    dumpInto(*node, out);
    return out;
}

} // namespace common
