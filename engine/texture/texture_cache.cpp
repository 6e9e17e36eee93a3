#include "engine/texture/texture_cache.h"

#include "engine/base/file_paths.h"
#include "engine/base/log.h"

namespace engine {

Ref<Texture> TextureCache::get(const std::string& file) {
    if (file.empty()) {
        return nullptr;
    }
    if (auto it = textures_.find(file); it != textures_.end()) {
        return it->second;
    }
    // One line per missing name, however often the game asks for it.
    if (reportedMissing_.count(file)) {
        return nullptr;
    }

    const std::string path = paths_.locate(file);
    Image image;
    if (path.empty()) {
        log("texture cache: picture \"%s\" not found", file.c_str());
    } else if (!loadImage(path, image)) {
        log("texture cache: picture \"%s\" could not be read", file.c_str());
    } else {
        Ref<Texture> texture(new (std::nothrow) Texture(file, std::move(image)));
        if (texture) {
            textures_.emplace(file, texture);
        }
        return texture;
    }
    reportedMissing_.insert(file);
    return nullptr;
}

void TextureCache::add(const std::string& name, Ref<Texture> texture) {
    if (!texture) {
        return;
    }
    reportedMissing_.erase(name);
    textures_[name] = std::move(texture);
}

void TextureCache::removeAll() {
    std::unordered_map<std::string, Ref<Texture>> doomed;
    doomed.swap(textures_);
    reportedMissing_.clear();
}

} // namespace engine
