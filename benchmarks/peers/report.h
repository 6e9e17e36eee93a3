#pragma once
// The driver's tables: per-frame times of every contender, the median of interleaved rounds,
// and the engine's ratio to each peer round by round (median, lowest, highest).
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace peers {

struct Sample {
    double cpu = 0, wall = 0; // ms a frame
    std::string notes;
};

class Results {
public:
    void add(const std::string& frame, const std::string& contender, const Sample& s);
    const std::vector<std::string>& frames() const { return order_; }
    // The rounds of one contender on one frame; empty when it never drew it.
    const std::vector<Sample>& rounds(const std::string& frame, const std::string& contender) const;

private:
    std::vector<std::string> order_;
    std::map<std::string, std::map<std::string, std::vector<Sample>>> samples_;
};

struct Spread {
    double median = NAN, low = NAN, high = NAN;
};
// engine ÷ peer, round by round, on the CPU clock or in wall time.
Spread ratio(const std::vector<Sample>& engine, const std::vector<Sample>& peer, bool cpu);

void printReport(const std::string& target, const Results& results,
                 const std::vector<std::string>& contenders,
                 const std::map<std::string, std::string>& skipped, const std::string& uncut);
// One line a frame: frame, median CPU ms of each contender, then engine ÷ each peer (median,
// lowest, highest); NaN where a contender has no figure.
void writePlotData(const std::string& path, const Results& results,
                   const std::vector<std::string>& contenders);

} // namespace peers
