#pragma once
// Puts what the game reads from the settings store into a session recording, where the replay's
// fresh store would answer otherwise: a value an earlier session left (the finished jobs) is
// written as `store has KEY TYPE VALUE` just before what read it. Writes pass through and are
// remembered, since the replay makes them too.
#include <map>
#include <memory>
#include <string>

#include "engine/settings/settings_store.h"
#include "hosts/common/session_recorder.h"

namespace common {

class RecordedStore : public engine::SettingsStore {
public:
    RecordedStore(std::unique_ptr<engine::SettingsStore> inner, SessionRecorder& recorder)
        : inner_(std::move(inner)), recorder_(recorder) {}

    bool getBool(const std::string& key, bool fallback) override;
    int getInt(const std::string& key, int fallback) override;
    float getFloat(const std::string& key, float fallback) override;
    std::string getString(const std::string& key, const std::string& fallback) override;

    bool setBool(const std::string& key, bool value) override;
    bool setInt(const std::string& key, int value) override;
    bool setFloat(const std::string& key, float value) override;
    bool setString(const std::string& key, const std::string& value) override;
    bool flush() override { return inner_->flush(); }
    bool hasPending() const override { return inner_->hasPending(); }

private:
    // Tells the replay's store the value read, when it would answer otherwise.
    void read(const std::string& key, const char* type, const engine::SettingValue& value, bool same,
              const std::string& text);

    std::unique_ptr<engine::SettingsStore> inner_;
    SessionRecorder& recorder_;
    std::map<std::string, engine::SettingValue> replayed_; // what the replay's store holds
};

} // namespace common
