#include "toolkit/finished_jobs.h"

#include "bridge/settings_keys.h"
#include "engine/base/log.h"
#include "engine/director/director.h"

namespace {

constexpr int kMaxJobs = 31; // the bits of a non-negative int

bool validIndex(int levelIndex) {
    return levelIndex >= 0 && levelIndex < kMaxJobs;
}

// The stored set; a negative number is no set a game wrote, and counts as none.
int finishedSet() {
    const int stored = settings_keys::kFinishedJobs.read();
    if (stored < 0) {
        engine::log("finished jobs: %d under \"%s\" is no set of jobs; counting none", stored,
                    settings_keys::kFinishedJobs.name);
        return 0;
    }
    return stored;
}

} // namespace

bool isJobFinished(int levelIndex) {
    return validIndex(levelIndex) && (finishedSet() & (1 << levelIndex)) != 0;
}

void markJobFinished(int levelIndex) {
    if (!validIndex(levelIndex))
        return;
    const int set = finishedSet();
    const int bit = 1 << levelIndex;
    if (set & bit)
        return;
    // A store that cannot write now keeps the value and writes it through later.
    auto& store = engine::Director::instance().settings();
    store.setInt(settings_keys::kFinishedJobs.name, set | bit);
    flushAfterWriting(settings_keys::kFinishedJobs.name);
}
