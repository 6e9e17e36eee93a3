#include "hosts/web/synced_settings_store.h"

namespace web {

// inner must not be null, as every call goes through it; sync may be empty.
SyncedSettingsStore::SyncedSettingsStore(std::unique_ptr<engine::SettingsStore> inner,
                                         std::function<void()> sync)
    : inner_(std::move(inner)), sync_(std::move(sync)) {}

bool SyncedSettingsStore::getBool(const std::string& key, bool fallback) {
    return inner_->getBool(key, fallback);
}

int SyncedSettingsStore::getInt(const std::string& key, int fallback) {
    return inner_->getInt(key, fallback);
}

float SyncedSettingsStore::getFloat(const std::string& key, float fallback) {
    return inner_->getFloat(key, fallback);
}

std::string SyncedSettingsStore::getString(const std::string& key, const std::string& fallback) {
    return inner_->getString(key, fallback);
}

bool SyncedSettingsStore::setBool(const std::string& key, bool value) {
    return synced(inner_->setBool(key, value));
}

bool SyncedSettingsStore::setInt(const std::string& key, int value) {
    return synced(inner_->setInt(key, value));
}

bool SyncedSettingsStore::setFloat(const std::string& key, float value) {
    return synced(inner_->setFloat(key, value));
}

bool SyncedSettingsStore::setString(const std::string& key, const std::string& value) {
    return synced(inner_->setString(key, value));
}

bool SyncedSettingsStore::flush() {
    if (!inner_->hasPending())
        return true; // each write was copied as it was made: nothing new to copy
    return synced(inner_->flush());
}

// A write the inner store kept only in memory has nothing new on its files to copy.
bool SyncedSettingsStore::synced(bool written) {
    // Calling an empty std::function would throw, hence the second test.
    if (written && sync_)
        sync_();
    return written;
}

} // namespace web
