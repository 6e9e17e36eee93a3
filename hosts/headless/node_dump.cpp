/*
 * Walks a node tree depth first and appends what it finds to one string that is passed down by
 * reference. dumpNode starts the string and hands it to dumpInto, which writes the node's own
 * properties and then calls itself for the children, in the order the node holds them. The nodes
 * are only read.
 */
#include "hosts/headless/node_dump.h"

#include "engine/node/node.h"
#include "engine/node/sprite.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_timer.h"
#include "hosts/headless/json_line.h"

namespace headless {
namespace {

std::string pair(float a, float b) { return "[" + jsonNumber(a) + "," + jsonNumber(b) + "]"; }
std::string boolText(bool b) { return b ? "true" : "false"; }

void field(std::string& out, const char* key, const std::string& json) {
    if (out.size() > 1) out += ',';
    out += '"';
    out += key;
    out += "\":";
    out += json;
}

// Recurses once per level of the tree, so the stack depth follows the depth of the scene. The
// opening brace is added here and the closing one only after the last child.
void dumpInto(const engine::Node& node, std::string& out) {
    out += '{';
    field(out, "kind", jsonString(node.kind()));
    field(out, "class", jsonString(node.className()));
    auto* label = dynamic_cast<const engine::Label*>(&node);
    auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    // At most one of the three sources is used, and a label is tested first. A node of none of
    // these types gets no picture key.
    if (label) field(out, "picture", jsonString(label->fontFile()));
    else if (sprite) field(out, "picture", jsonString(sprite->pictureFile()));
    else if (auto* particles = dynamic_cast<const engine::ParticleSystem*>(&node))
        field(out, "picture", jsonString(particles->plistFile()));
    field(out, "name", jsonString(node.name()));
    field(out, "tag", std::to_string(node.tag()));
    field(out, "z", std::to_string(node.localZOrder()));
    field(out, "globalZ", jsonNumber(node.globalZOrder()));
    field(out, "pos", pair(node.position().x, node.position().y));
    field(out, "anchor", pair(node.anchorPoint().x, node.anchorPoint().y));
    field(out, "size", pair(node.contentSize().width, node.contentSize().height));
    field(out, "scale", pair(node.scaleX(), node.scaleY()));
    field(out, "rotation", jsonNumber(node.rotation()));
    field(out, "opacity", std::to_string(node.opacity()));
    engine::Color3 c = node.color();
    field(out, "color", "[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "]");
    field(out, "visible", boolText(node.isVisible()));
    // The key is written for other nodes too, as [false,false], because the null sprite pointer
    // short-circuits the test.
    bool fx = sprite && sprite->isFlippedX();
    bool fy = sprite && sprite->isFlippedY();
    field(out, "flip", "[" + boolText(fx) + "," + boolText(fy) + "]");
    field(out, "actions", std::to_string(node.numberOfRunningActions()));
    engine::Rect box = node.worldBoundingBox();
    field(out, "box", "[" + jsonNumber(box.origin.x) + "," + jsonNumber(box.origin.y) + "," +
                          jsonNumber(box.size.width) + "," + jsonNumber(box.size.height) + "]");
    // Percent and text appear only on nodes of the matching type, so a reader has to treat both as
    // optional.
    if (auto* timer = dynamic_cast<const engine::ProgressTimer*>(&node))
        field(out, "percent", jsonNumber(timer->percentage()));
    if (label) field(out, "text", jsonString(label->string()));
    out += ",\"children\":[";
    // A flag rather than an index decides the comma, since null children are skipped: for null, A,
    // B the output holds A and B with one comma between them.
    bool first = true;
    for (const engine::Node* child : node.children()) {
        if (!child) continue;
        if (!first) out += ',';
        first = false;
        dumpInto(*child, out);
    }
    out += "]}";
}

} // namespace

std::string dumpNode(const engine::Node* node) {
    if (!node) return "null";
    std::string out;
    dumpInto(*node, out);
    return out;
}

} // namespace headless
