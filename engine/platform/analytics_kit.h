/*
 * Lets the game log named events through an interface, with parameters as string pairs in a
 * vector, which preserves their order and permits repeated keys.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace platform {

using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

// Standard parameter keys.
inline constexpr const char* kItemId = "item_id";
inline constexpr const char* kItemName = "item_name";

class AnalyticsKit {
public:
    virtual ~AnalyticsKit() = default;
    virtual void init() = 0;
    virtual void logEvent(const std::string& name, const AnalyticsParams& params) = 0;
};

} // namespace platform
