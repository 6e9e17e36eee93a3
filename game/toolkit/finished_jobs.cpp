#include "toolkit/finished_jobs.h"

#include "engine/base/log.h"
#include "engine/director/director.h"

namespace {

constexpr int kMaxJobs = 31; // the bits of a non-negative int

bool validIndex(int levelIndex) {
    return levelIndex >= 0 && levelIndex < kMaxJobs;
}

// The stored set; a negative number is no set a game wrote, and counts as none.
int finishedSet() {
    const int stored = engine::Director::instance().settings().getInt(kFinishedJobsKey, 0);
    if (stored < 0) {
        engine::log("finished jobs: %d under \"%s\" is no set of jobs; counting none", stored,
                    kFinishedJobsKey);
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
    store.setInt(kFinishedJobsKey, set | bit);
    store.flush();
}
