#pragma once
// Pictures by file name, looked up through the director's asset roots. Pictures stay cached
// across scenes until the memory they take passes a budget; then the ones no node uses go,
// least recently asked for first. The budget bounds every decoded picture of the cache: one
// that finds no room even then is not decoded, is logged once and draws as missing.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/texture/texture.h"

namespace engine {

class FilePaths;

class TextureCache : private DecodeBudget {
public:
    // What the decoded pictures may take before unused ones are let go.
    static constexpr std::size_t kDefaultBudget = std::size_t(128) << 20;

    explicit TextureCache(const FilePaths& paths) : paths_(paths) {}
    // Loads on first use. A missing or unreadable picture gives null and one log line.
    Ref<Texture> get(const std::string& file);
    // Adds a texture made in memory (labels, embedded particle textures) under a name.
    void add(const std::string& name, Ref<Texture> texture);
    // Drops the cache's references; textures still used by sprites live on.
    void removeAll();
    std::size_t size() const { return textures_.size(); }

    // A new scene has come in and the last one has gone: every picture no node holds that was
    // last asked for before the scene that just left came in is let go, and with it the
    // renderers' copies. What the new scene holds stays, and so does what was asked for since
    // (pictures fetched ahead for it, which it may take later), as its file only: decoded and
    // uploaded again when first drawn.
    void sceneChanged();

    void setMemoryBudget(std::size_t bytes);
    std::size_t memoryBudget() const { return budget_; }
    // An eighth of what this process may take (the machine's memory or its address-space
    // limit), between 64 and 512 MiB.
    static std::size_t budgetForThisMachine();
    // What the cached pictures' decoded pixels take now.
    std::size_t decodedBytes() const;

    // Pictures a coming scene will ask for, loaded a few a frame by loadAhead() so that creating
    // the scene finds them ready. Names already cached or already queued are skipped.
    void prefetch(const std::vector<std::string>& files);
    // The same for the names in a list file (one a line) among the assets.
    void prefetchListed(const std::string& listFile);
    // One frame's share of the queue: loads the next picture and, when decode is true (something
    // will draw it), decodes its pixels too. False once the queue is empty.
    bool loadAhead(bool decode);
    // The picture the last loadAhead decoded, for a renderer to take; null when it decoded none.
    const Texture* decodedAhead() const { return decodedAhead_.get(); }
    std::size_t queuedCount() const { return queue_.size(); }

private:
    struct Entry {
        Ref<Texture> texture;
        std::uint64_t lastUse = 0;
    };
    // Lets unused pictures go, oldest use first, until the decoded ones fit the budget.
    void trim();
    // The same until bytes more would fit; the decoded bytes left.
    std::size_t letUnusedGo(std::size_t room);
    bool makeRoom(const Texture& texture) override;

    const FilePaths& paths_;
    std::unordered_map<std::string, Entry> textures_;
    std::unordered_set<std::string> reportedMissing_;
    std::unordered_set<std::string> reportedNoRoom_;
    std::deque<std::string> queue_;
    std::size_t budget_ = kDefaultBudget;
    std::uint64_t clock_ = 0;
    std::uint64_t sceneClock_ = 0; // clock_ when the last scene came in
    Ref<Texture> decodedAhead_;
};

} // namespace engine
