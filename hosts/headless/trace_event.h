#pragma once
// One recorded trace line with a small reader for its top-level keys.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace headless {

class TraceEvent {
public:
    // Parses a line written by common::JsonLine; a line that is not a JSON object keeps no fields.
    explicit TraceEvent(std::string line);

    const std::string& ev() const { return ev_; }
    const std::string& line() const { return line_; }
    double t() const { return num("t").value_or(0); }

    bool has(std::string_view key) const;
    // The value as JSON text ("\"a\"", "3", "{...}"); empty when the key is absent.
    std::string raw(std::string_view key) const;
    // A string value decoded; nullopt when absent or not a string.
    std::optional<std::string> str(std::string_view key) const;
    std::optional<double> num(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;

private:
    std::string line_;
    std::string ev_;
    std::map<std::string, std::string, std::less<>> fields_;
};

// Splits a JSON object into its top-level keys and raw values; false when the text is not one.
bool parseJsonObject(std::string_view text, std::map<std::string, std::string, std::less<>>& out);
// Decodes a JSON string literal (quotes included); nullopt when it is not one.
std::optional<std::string> decodeJsonString(std::string_view literal);

} // namespace headless
