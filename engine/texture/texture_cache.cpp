/*
 * Hands out one shared texture per name and keeps the decoded pixels of its pictures within a
 * budget. get() only reads and checks the file; the texture calls back into makeRoom() when its
 * pixels are first wanted, and that may let other pictures go. A reference count of 1 means that
 * the cache alone holds a picture, and clock_, raised at each request, orders them by last use.
 * Names queued by prefetch() go through the same get(), one for each call of loadAhead().
 */
#include "engine/texture/texture_cache.h"

#include <algorithm>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/base/file_paths.h"
#include "engine/base/log.h"
#include "engine/texture/png_decoder.h"

namespace engine {

Ref<Texture> TextureCache::get(const std::string& file) {
    if (file.empty()) {
        return nullptr;
    }
    if (auto it = textures_.find(file); it != textures_.end()) {
        // A picture once refused for want of room gets another try when nothing else holds it.
        if (!it->second.texture->wasRefused() || it->second.texture->referenceCount() > 1) {
            // Being asked for counts as use; drawing alone does not move lastUse.
            it->second.lastUse = ++clock_;
            return it->second.texture;
        }
        // A refused texture never decodes again, so it is dropped and a new one is made from the
        // file below.
        textures_.erase(it);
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
        // If the allocation fails the caller gets null, but the name is not noted as missing, so a
        // later call tries again.
        if (texture) {
            texture->setDecodeBudget(this);
            textures_[file] = {texture, ++clock_};
            trim();
        }
        return texture;
    }
    // From now on the name gives null without touching the disk, until add() supplies it or
    // removeAll() forgets it.
    reportedMissing_.insert(file);
    return nullptr;
}

// The cache may end up as the only holder, and then trim() can let the picture go once the older
// unused ones are gone. A caller that needs it to stay must keep its own reference.
void TextureCache::add(const std::string& name, Ref<Texture> texture) {
    if (!texture) {
        return;
    }
    reportedMissing_.erase(name);
    textures_[name] = {std::move(texture), ++clock_};
    trim();
}

void TextureCache::removeAll() {
    decodedAhead_ = nullptr;
    std::unordered_map<std::string, Entry> doomed;
    // Swapped out first, so the textures die at the end of the function, when the cache is already
    // empty.
    doomed.swap(textures_);
    reportedMissing_.clear();
    reportedNoRoom_.clear();
    queue_.clear();
}

void TextureCache::sceneChanged() {
    std::vector<Ref<Texture>> doomed; // released once the map is consistent
    for (auto it = textures_.begin(); it != textures_.end();) {
        const Texture& texture = *it->second.texture;
        // With sceneClock_ at 10 and clock_ at 25, an unheld picture last asked for at 9 goes and
        // one asked for at 18 stays. sceneClock_ then becomes 25, so the second goes at the next
        // change unless it is asked for again or held.
        if (texture.referenceCount() == 1 && it->second.lastUse <= sceneClock_) {
            doomed.push_back(std::move(it->second.texture));
            it = textures_.erase(it);
            continue;
        }
        // Fetched ahead and not shown yet (the makeover's other items): only its file is kept.
        if (texture.referenceCount() == 1) {
            texture.releaseCopies();
        }
        ++it;
    }
    sceneClock_ = clock_;
}

void TextureCache::setMemoryBudget(std::size_t bytes) {
    budget_ = bytes;
    trim();
}

std::size_t TextureCache::budgetForThisMachine() {
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    // Used when the system does not tell its memory: 4 GiB, an eighth of which is the upper bound
    // of 512 MiB.
    std::uint64_t memory = std::uint64_t(512) * 8 * kMiB;
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0) {
        memory = std::uint64_t(pages) * std::uint64_t(pageSize);
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        memory = std::min<std::uint64_t>(memory, limit.rlim_cur);
    }
    // 2 GiB gives 256 MiB; 256 MiB would give 32 and is raised to 64.
    return std::size_t(std::clamp<std::uint64_t>(memory / 8, 64 * kMiB, 512 * kMiB));
}

std::size_t TextureCache::decodedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [name, entry] : textures_) {
        // Pictures not decoded yet add nothing, nor do those that left the map but are still held
        // elsewhere.
        bytes += entry.texture->heldBytes();
    }
    return bytes;
}

void TextureCache::trim() {
    letUnusedGo(0);
}

std::size_t TextureCache::letUnusedGo(std::size_t room) {
    std::size_t bytes = decodedBytes();
    // The first test guards the subtraction, which would wrap round if more than the budget were
    // in use.
    if (bytes <= budget_ && room <= budget_ - bytes) {
        return bytes;
    }
    // Only the cache holds these: letting one go frees its pixels.
    std::vector<std::pair<std::uint64_t, std::string>> unused;
    for (const auto& [name, entry] : textures_) {
        // Pictures without pixels are passed over, as dropping them frees nothing. This also
        // spares the one now being decoded, which holds none yet.
        if (entry.texture->referenceCount() == 1 && entry.texture->heldBytes() > 0) {
            unused.emplace_back(entry.lastUse, name);
        }
    }
    std::sort(unused.begin(), unused.end());
    std::vector<Ref<Texture>> doomed; // released once the map is consistent
    for (const auto& [lastUse, name] : unused) {
        if (bytes <= budget_ && room <= budget_ - bytes) {
            break;
        }
        auto it = textures_.find(name);
        // Must come before the move, which leaves the entry's reference null.
        bytes -= it->second.texture->heldBytes();
        doomed.push_back(std::move(it->second.texture));
        textures_.erase(it);
    }
    // May still be over the budget when the rest is in use, so makeRoom() tests again. The doomed
    // textures are freed before the caller goes on.
    return bytes;
}

bool TextureCache::makeRoom(const Texture& texture) {
    const std::size_t need = texture.pixelBytes();
    const std::size_t bytes = letUnusedGo(need);
    // With 64 MiB allowed and 60 in use, a 1024 × 1024 picture needs 4 MiB and just fits; with 61
    // in use it is refused.
    if (bytes <= budget_ && need <= budget_ - bytes) {
        return true;
    }
    if (reportedNoRoom_.insert(texture.file()).second) {
        constexpr std::size_t kMiB = std::size_t(1) << 20;
        log("texture cache: picture \"%s\" (%g × %g, %zu MiB) finds no room in the %zu MiB kept for pictures "
            "(%zu MiB in use); it is not drawn",
            texture.file().c_str(), double(texture.size().width), double(texture.size().height),
            (need + kMiB - 1) / kMiB, budget_ / kMiB, bytes / kMiB);
    }
    return false;
}

void TextureCache::prefetch(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        // Names known to be missing are skipped too, so they do not use up a frame's share.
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
    // Held only until the next call. While it is held its count is above 1, so neither trimming
    // nor a scene change lets it go.
    decodedAhead_ = nullptr;
    if (queue_.empty()) {
        return false;
    }
    const std::string file = std::move(queue_.front());
    queue_.pop_front();
    if (const Ref<Texture> texture = get(file); texture && decode && !texture->isDecoded()) {
        if (texture->decode()) {
            decodedAhead_ = texture;
        }
        trim();
    }
    // The call that loads the last picture already returns false, so decodedAhead() is worth
    // reading whatever comes back.
    return !queue_.empty();
}

} // namespace engine
