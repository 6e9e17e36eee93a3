#pragma once
// Pictures by file name, looked up through the director's asset roots.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/texture/texture.h"

namespace engine {

class FilePaths;

class TextureCache {
public:
    explicit TextureCache(const FilePaths& paths) : paths_(paths) {}
    // Loads on first use. A missing or unreadable picture gives null and one log line.
    Ref<Texture> get(const std::string& file);
    // Adds a texture made in memory (labels, embedded particle textures) under a name.
    void add(const std::string& name, Ref<Texture> texture);
    // Drops the cache's references; textures still used by sprites live on.
    void removeAll();
    std::size_t size() const { return textures_.size(); }

private:
    const FilePaths& paths_;
    std::unordered_map<std::string, Ref<Texture>> textures_;
    std::unordered_set<std::string> reportedMissing_;
};

} // namespace engine
