/*
 * Maps names to textures, stamping each entry with a rising clock_ value whenever it is asked for.
 * get() answers from the map or finds, reads and checks the file; a name that fails is remembered
 * in reportedMissing_ and gives null until add() or removeAll() clears it. prefetch() only queues
 * names, and loadAhead() passes them one at a time through get(). Whatever can push the decoded
 * total over the budget here is followed by trim().
 */
#include "engine/texture/texture_cache.h"

#include <algorithm>
#include <fstream>

#include "engine/base/file_paths.h"
#include "engine/base/log.h"
#include "engine/texture/png_decoder.h"

namespace engine {

Ref<Texture> TextureCache::get(const std::string& file) {
    if (file.empty()) {
        return nullptr;
    }
    if (auto it = textures_.find(file); it != textures_.end()) {
        it->second.lastUse = ++clock_;
        return it->second.texture;
    }
    // One line per missing name, however often the game asks for it.
    if (reportedMissing_.count(file)) {
        return nullptr;
    }

    const std::string path = paths_.locate(file);
    std::vector<std::uint8_t> bytes;
    PngInfo info;
    std::string why;
    if (path.empty()) {
        log("texture cache: picture \"%s\" not found", file.c_str());
    } else if (!readWholeFile(path, bytes) || !checkPng(bytes, info, why)) {
        log("texture cache: picture \"%s\" could not be read%s%s", file.c_str(), why.empty() ? "" : ": ",
            why.c_str());
    } else {
        // Checked now, decoded when its pixels are first wanted (drawing, or loadAhead).
        Ref<Texture> texture(new (std::nothrow) Texture(file, std::move(bytes), info));
        // A failed allocation returns null without marking the name as missing, so a later call
        // tries again.
        if (texture) {
            textures_[file] = {texture, ++clock_};
            trim();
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
    textures_[name] = {std::move(texture), ++clock_};
    trim();
}

void TextureCache::removeAll() {
    // The old entries are released when this local goes out of scope, after the members are
    // already empty, so code run by a texture's deleter never meets a half-cleared map.
    std::unordered_map<std::string, Entry> doomed;
    doomed.swap(textures_);
    reportedMissing_.clear();
    queue_.clear();
}

void TextureCache::setMemoryBudget(std::size_t bytes) {
    budget_ = bytes;
    trim();
}

std::size_t TextureCache::decodedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [name, entry] : textures_) {
        // Textures still held as PNG bytes count as nothing here, and trim() passes over them as
        // well.
        if (entry.texture->isDecoded()) {
            bytes += entry.texture->pixelBytes();
        }
    }
    return bytes;
}

void TextureCache::trim() {
    std::size_t bytes = decodedBytes();
    if (bytes <= budget_) {
        return;
    }
    // Only the cache holds these: letting one go frees its pixels.
    std::vector<std::pair<std::uint64_t, std::string>> unused;
    for (const auto& [name, entry] : textures_) {
        if (entry.texture->referenceCount() == 1 && entry.texture->isDecoded()) {
            unused.emplace_back(entry.lastUse, name);
        }
    }
    // Pairs sort by lastUse first. With a budget of 100 and 150 in use, unused pictures of 30, 40
    // and 20, oldest first, bring the total to 120, then 80; the third stays.
    std::sort(unused.begin(), unused.end());
    std::vector<Ref<Texture>> doomed; // released once the map is consistent
    for (const auto& [lastUse, name] : unused) {
        if (bytes <= budget_) {
            break;
        }
        // The name is a copy made above, so it outlives the entry erased below.
        auto it = textures_.find(name);
        bytes -= it->second.texture->pixelBytes();
        doomed.push_back(std::move(it->second.texture));
        textures_.erase(it);
    }
}

void TextureCache::prefetch(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        // The queue is searched as it grows, so a name repeated within files is queued once.
        if (!file.empty() && !textures_.count(file) && !reportedMissing_.count(file) &&
            std::find(queue_.begin(), queue_.end(), file) == queue_.end()) {
            queue_.push_back(file);
        }
    }
}

void TextureCache::prefetchListed(const std::string& listFile) {
    const std::string path = paths_.locate(listFile);
    std::ifstream in(path);
    if (path.empty() || !in) {
        log("texture cache: no picture list \"%s\"", listFile.c_str());
        return;
    }
    std::vector<std::string> files;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            files.push_back(line);
        }
    }
    prefetch(files);
}

bool TextureCache::loadAhead(bool decode) {
    if (queue_.empty()) {
        return false;
    }
    const std::string file = std::move(queue_.front());
    queue_.pop_front();
    // get() trims before these pixels exist, so the total must be checked again after decoding.
    // The reference held here keeps this texture from being the one let go.
    if (const Ref<Texture> texture = get(file); texture && decode && !texture->isDecoded()) {
        texture->decode();
        trim();
    }
    return !queue_.empty();
}

} // namespace engine
