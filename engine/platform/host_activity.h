#pragma once
// Static methods of the host's Java classes, called by class path, name and JNI signature.
// A lookup that fails (no such class, method or signature) skips the call without any report.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

using HostArg = std::variant<std::string, int, float, bool>;

class HostActivity {
public:
    virtual ~HostActivity() = default;
    // nullopt when the lookup failed and nothing was called. A method returning a String gives
    // it (UTF-8); one returning void gives an empty string.
    virtual std::optional<std::string> callStaticMethod(const std::string& classPath,
                                                        const std::string& method,
                                                        const std::string& signature,
                                                        const std::vector<HostArg>& args) = 0;
};

} // namespace platform
