#pragma once
// The host activity's static methods as a table keyed by class path, name and JNI signature.
// A call whose lookup fails is skipped and returns nullopt without any report, as on the device.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/host_activity.h"

namespace common {

class HostMethodTable : public platform::HostActivity {
public:
    using Method = std::function<std::optional<std::string>(const std::vector<platform::HostArg>&)>;
    // Runs before every call that found its method (the headless host traces it here).
    using CallObserver =
        std::function<void(const std::string& classPath, const std::string& method,
                           const std::string& signature, const std::vector<platform::HostArg>& args)>;

    // Registers (or replaces) a method.
    void add(const std::string& classPath, const std::string& method, const std::string& signature,
             Method fn);
    void remove(const std::string& classPath, const std::string& method, const std::string& signature);
    bool has(const std::string& classPath, const std::string& method, const std::string& signature) const;
    void clear() { methods_.clear(); }
    void setCallObserver(CallObserver observer) { observer_ = std::move(observer); }

    std::optional<std::string> callStaticMethod(const std::string& classPath, const std::string& method,
                                                const std::string& signature,
                                                const std::vector<platform::HostArg>& args) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Method> methods_;
    CallObserver observer_;
};

// A host argument as text ("true", "3", "0.5", the string itself).
std::string hostArgText(const platform::HostArg& arg);

} // namespace common
