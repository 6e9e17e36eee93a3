/*
 * Builds JSON trace lines, one function for each kind of event, and returns them for the caller to
 * emit. Director lines read the director's state at the moment of the call, and scene lines look
 * at the children of the scene given; the others use only their arguments. argText and argJson
 * turn host arguments into text or JSON for the alert and host call lines.
 */
#include "hosts/common/trace_lines.h"

#include <cmath>

#include "engine/director/director.h"
#include "engine/node/layer.h"
#include "engine/node/scene.h"
#include "hosts/common/host_method_table.h"

namespace common {
namespace {

// An index past the end gives empty text, so alertLine can be called with fewer than five
// arguments.
std::string argText(const std::vector<platform::HostArg>& args, std::size_t i) {
    return i < args.size() ? hostArgText(args[i]) : std::string();
}

// Numbers and flags read the same as text; only strings need quoting.
std::string argJson(const platform::HostArg& arg) {
    if (const auto* text = std::get_if<std::string>(&arg))
        return jsonString(*text);
    return hostArgText(arg);
}

} // namespace

double traceTime() {
    // Scaling by a million, rounding and scaling back keeps six decimals, so 1.23456789 becomes
    // 1.234568.
    return std::round(engine::Director::instance().time() * 1e6) / 1e6;
}

// The name is the class of the first child that is a Layer, else of the first child; a null or
// childless scene gives an empty name.
std::string sceneName(const engine::Scene* scene) {
    if (!scene)
        return {};
    for (engine::Node* child : scene->children())
        if (dynamic_cast<engine::Layer*>(child))
            return child->className();
    return scene->children().empty() ? std::string() : scene->children().front()->className();
}

JsonLine directorLine(const std::string& op) {
    auto& d = engine::Director::instance();
    JsonLine line("director");
    line.str("op", op);
    // An op outside these four gives a line with op alone.
    if (op == "view")
        line.str("name", d.viewName());
    else if (op == "designSize")
        line.raw("size", "[" + jsonNumber(d.winSize().width) + "," + jsonNumber(d.winSize().height) + "]");
    else if (op == "interval")
        line.num("interval", d.animationInterval());
    else if (op == "stats")
        line.boolean("on", d.displayStats());
    return line;
}

JsonLine sceneLine(const engine::Scene* scene) {
    JsonLine line("scene");
    line.str("name", sceneName(scene));
    return line;
}

JsonLine fileLine(const std::string& relativePath, std::uintmax_t bytes) {
    JsonLine line("file");
    line.str("path", relativePath).integer("bytes", static_cast<long long>(bytes));
    return line;
}

JsonLine fileFailedLine(const std::string& relativePath, const std::string& why) {
    JsonLine line("error");
    line.str("line", "").str("why", "could not write " + relativePath + " (" + why + ")");
    return line;
}

JsonLine alertLine(const std::string& id, const std::vector<platform::HostArg>& args) {
    JsonLine line("alert");
    line.str("id", id)
        .str("title", argText(args, 0))
        .str("message", argText(args, 1))
        .str("cancel", argText(args, 2))
        .str("return", argText(args, 3))
        .str("other", argText(args, 4));
    return line;
}

JsonLine hostCallLine(const std::string& cls, const std::string& method, const std::string& signature,
                      const std::vector<platform::HostArg>& args) {
    std::string list = "[";
    // The comma goes before each item but the first, so an empty args gives `[]`.
    for (std::size_t i = 0; i < args.size(); ++i)
        list += (i ? "," : "") + argJson(args[i]);
    list += ']';
    JsonLine line("host");
    line.str("class", cls).str("method", method).str("signature", signature).raw("args", list);
    return line;
}

JsonLine logLine(engine::LogChannel channel, std::string_view tag, std::string_view text) {
    JsonLine line("log");
    // A channel other than Engine is written as android.
    line.str("channel", channel == engine::LogChannel::Engine ? "engine" : "android")
        .str("tag", tag)
        .str("text", text);
    return line;
}

} // namespace common
