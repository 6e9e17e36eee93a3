/*
 * Forwards every settings call to a store it owns, and reports the typed writes to a tracer
 * callback. Reads, flush and hasPending are answered by the inner store without a trace line. The
 * wrapper keeps no values itself, so the inner store alone decides what is held and what is
 * pending.
 */
#pragma once
// Wraps the real settings store and traces every write; reads pass straight through.
#include <functional>
#include <memory>

#include "engine/settings/settings_store.h"
#include "hosts/common/json_line.h"

namespace common {

class RecordingStore : public engine::SettingsStore {
public:
    using Tracer = std::function<void(const JsonLine&)>;
    // Takes ownership of inner, which must not be null because the forwarding methods dereference
    // it. The tracer must hold a callable, since an empty std::function throws when a write calls
    // it.
    RecordingStore(std::unique_ptr<engine::SettingsStore> inner, Tracer tracer)
        : inner_(std::move(inner)), trace_(std::move(tracer)) {}

    bool getBool(const std::string& key, bool fallback) override { return inner_->getBool(key, fallback); }
    int getInt(const std::string& key, int fallback) override { return inner_->getInt(key, fallback); }
    float getFloat(const std::string& key, float fallback) override {
        return inner_->getFloat(key, fallback);
    }
    std::string getString(const std::string& key, const std::string& fallback) override {
        return inner_->getString(key, fallback);
    }

    bool setBool(const std::string& key, bool value) override;
    bool setInt(const std::string& key, int value) override;
    bool setFloat(const std::string& key, float value) override;
    bool setString(const std::string& key, const std::string& value) override;
    bool flush() override { return inner_->flush(); }
    bool hasPending() const override { return inner_->hasPending(); }
    // The store underneath, whose writes are not traced.
    engine::SettingsStore& inner() { return *inner_; }

private:
    void traceWrite(const std::string& key, const char* type, bool written,
                    const std::function<void(JsonLine&)>& value) const;

    std::unique_ptr<engine::SettingsStore> inner_;
    Tracer trace_;
};

} // namespace common
