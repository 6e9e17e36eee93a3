#pragma once
// A settings store whose every write is followed by a copy of the data folder into the
// browser's lasting storage: a page may be closed at any moment, and a setting once changed
// must still be changed after a reload.
#include <functional>
#include <memory>
#include <string>

#include "engine/settings/settings_store.h"

namespace web {

class SyncedSettingsStore : public engine::SettingsStore {
public:
    // sync runs after each write that reached the inner store.
    SyncedSettingsStore(std::unique_ptr<engine::SettingsStore> inner, std::function<void()> sync);

    bool getBool(const std::string& key, bool fallback) override;
    int getInt(const std::string& key, int fallback) override;
    float getFloat(const std::string& key, float fallback) override;
    std::string getString(const std::string& key, const std::string& fallback) override;

    bool setBool(const std::string& key, bool value) override;
    bool setInt(const std::string& key, int value) override;
    bool setFloat(const std::string& key, float value) override;
    bool setString(const std::string& key, const std::string& value) override;
    // Copies the folder only when values were waiting and are now written.
    bool flush() override;
    bool hasPending() const override { return inner_->hasPending(); }

private:
    bool synced(bool written);

    std::unique_ptr<engine::SettingsStore> inner_;
    std::function<void()> sync_;
};

} // namespace web
