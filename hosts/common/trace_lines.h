#pragma once
// The trace's lines for what the engine and the host see happen, written the same by every host
// that keeps a trace (the headless host always, the window with --trace), so a session recorded
// in one and replayed in the other can be compared line by line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/host_activity.h"
#include "hosts/common/json_line.h"

namespace engine {
class Scene;
}

namespace common {

// Game time for the trace: the director's, rounded to the microsecond so 60 frames read as 1.
double traceTime();

// The class of the scene's first layer: the game's own name for the screen ("" without one).
std::string sceneName(const engine::Scene* scene);

// {"ev":"director","op":..} with the values the op changed, read from the director.
JsonLine directorLine(const std::string& op);
JsonLine sceneLine(const engine::Scene* scene);
JsonLine fileLine(const std::string& relativePath, std::uintmax_t bytes);
JsonLine fileFailedLine(const std::string& relativePath, const std::string& why);
JsonLine alertLine(const std::string& id, const std::vector<platform::HostArg>& args);
JsonLine hostCallLine(const std::string& cls, const std::string& method, const std::string& signature,
                      const std::vector<platform::HostArg>& args);
JsonLine logLine(engine::LogChannel channel, std::string_view tag, std::string_view text);

} // namespace common
