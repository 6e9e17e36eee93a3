/*
 * Looks host methods up by an exact match on three strings and runs them. callStaticMethod finds
 * the entry, tells the observer, then runs a copy of the stored function on the caller's thread of
 * control. Its result separates a failed lookup (nullopt) from a method that ran.
 */
#include "hosts/common/host_method_table.h"

#include <cmath>
#include <type_traits>

#include "hosts/common/json_line.h"

namespace common {

void HostMethodTable::add(const std::string& classPath, const std::string& method,
                          const std::string& signature, Method fn) {
    methods_[Key{classPath, method, signature}] = std::move(fn);
}

void HostMethodTable::remove(const std::string& classPath, const std::string& method,
                             const std::string& signature) {
    methods_.erase(Key{classPath, method, signature});
}

bool HostMethodTable::has(const std::string& classPath, const std::string& method,
                          const std::string& signature) const {
    return methods_.count(Key{classPath, method, signature}) > 0;
}

std::optional<std::string> HostMethodTable::callStaticMethod(const std::string& classPath,
                                                             const std::string& method,
                                                             const std::string& signature,
                                                             const std::vector<platform::HostArg>& args) {
    auto it = methods_.find(Key{classPath, method, signature});
    // An entry added with an empty function counts as missing here, since calling an empty
    // std::function would throw; has() still reports it.
    if (it == methods_.end() || !it->second)
        return std::nullopt;
    if (observer_)
        observer_(classPath, method, signature, args);
    // Copy: the method may replace itself in the table while it runs.
    Method fn = it->second;
    std::optional<std::string> result = fn(args);
    // A method that ran but gave nullopt yields an empty string, so for the caller nullopt means
    // the lookup failed.
    return result ? result : std::optional<std::string>{std::string{}};
}

std::string hostArgText(const platform::HostArg& arg) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The comparison is on the exact type, so a bool gives "true" rather than the "1"
            // std::to_string would give. The last branch picks the float or double overload of
            // jsonNumber.
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, int>)
                return std::to_string(v);
            else
                return jsonNumber(v);
        },
        arg);
}

} // namespace common
