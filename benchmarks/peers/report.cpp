/*
 * Gathers the samples by frame and contender and turns them into text tables and a plot file.
 * Samples are added in round order, which lets the ratio code pair the engine with a peer by
 * position before taking a median. The contender at index 0 is the one every ratio is measured
 * from, so the list passed in must not be empty and must start with the engine. A missing figure
 * travels as NaN until it is printed.
 */
#include "benchmarks/peers/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace peers {

namespace {

// Takes a copy because it sorts. An even count averages the middle two: 1, 2, 3, 10 gives 2.5. No
// values give NaN, which callers treat as no figure.
double median(std::vector<double> v) {
    if (v.empty()) {
        return NAN;
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double medianOf(const std::vector<Sample>& rounds, bool cpu) {
    std::vector<double> v;
    for (const Sample& s : rounds) {
        v.push_back(cpu ? s.cpu : s.wall);
    }
    return median(v);
}

void printTimes(const Results& results, const std::vector<std::string>& contenders, bool cpu) {
    std::printf("%-16s", "frame");
    for (const std::string& c : contenders) {
        std::printf(" %13s", c.c_str());
    }
    std::printf("\n");
    for (const std::string& f : results.frames()) {
        std::printf("%-16s", f.c_str());
        for (const std::string& c : contenders) {
            const double ms = medianOf(results.rounds(f, c), cpu);
            // A contender that never drew this frame has no samples, so its median is NaN and a
            // dash keeps the column aligned.
            std::isnan(ms) ? std::printf(" %13s", "-") : std::printf(" %13.2f", ms);
        }
        std::printf("\n");
    }
}

void printRatios(const Results& results, const std::vector<std::string>& contenders, bool cpu) {
    std::printf("%-16s", "frame");
    // Starts at 1 because index 0 is the engine itself.
    for (std::size_t i = 1; i < contenders.size(); ++i) {
        std::printf("  %-20s", ("engine/" + contenders[i]).c_str());
    }
    std::printf("\n");
    for (const std::string& f : results.frames()) {
        std::printf("%-16s", f.c_str());
        for (std::size_t i = 1; i < contenders.size(); ++i) {
            const Spread s = ratio(results.rounds(f, contenders[0]), results.rounds(f, contenders[i]), cpu);
            char cell[40] = "-";
            if (!std::isnan(s.median)) {
                // A typical cell such as 0.75 [0.50-1.00] fits the 20-wide column; snprintf cuts a
                // longer one at the buffer's end.
                std::snprintf(cell, sizeof cell, "%.2f [%.2f-%.2f]", s.median, s.low, s.high);
            }
            std::printf("  %-20s", cell);
        }
        std::printf("\n");
    }
}

} // namespace

void Results::add(const std::string& frame, const std::string& contender, const Sample& s) {
    // The sample map sorts by name, so this list keeps the order in which frames were first added,
    // and the tables follow it.
    if (std::find(order_.begin(), order_.end(), frame) == order_.end()) {
        order_.push_back(frame);
    }
    samples_[frame][contender].push_back(s);
}

const std::vector<Sample>& Results::rounds(const std::string& frame, const std::string& contender) const {
    // A lasting empty vector, so a lookup that finds nothing can still return a reference. Using
    // find leaves the maps unchanged.
    static const std::vector<Sample> none;
    const auto f = samples_.find(frame);
    if (f == samples_.end()) {
        return none;
    }
    const auto c = f->second.find(contender);
    return c == f->second.end() ? none : c->second;
}

// Divides round by round before taking the median, so a slowdown that hits both sides of a round
// cancels: 2/4 and 4/8 both give 0.5. Engine times 2, 3, 4 against 4, 4, 4 give a median of 0.75,
// from 0.5 to 1. Samples past the shorter list are left out.
Spread ratio(const std::vector<Sample>& engine, const std::vector<Sample>& peer, bool cpu) {
    std::vector<double> r;
    for (std::size_t i = 0; i < std::min(engine.size(), peer.size()); ++i) {
        const double e = cpu ? engine[i].cpu : engine[i].wall, p = cpu ? peer[i].cpu : peer[i].wall;
        // Leaves out a peer time of zero, which would make the ratio infinite.
        if (p > 0) {
            r.push_back(e / p);
        }
    }
    if (r.empty()) {
        // The default Spread is all NaN, which the tables print as a dash.
        return {};
    }
    return {median(r), *std::min_element(r.begin(), r.end()), *std::max_element(r.begin(), r.end())};
}

void printReport(const std::string& target, const Results& results,
                 const std::vector<std::string>& contenders,
                 const std::map<std::string, std::string>& skipped, const std::string& uncut) {
    // The heading shows the largest number of samples the engine has on any frame, so a round it
    // lost lowers the count; with no frames it is 0.
    std::size_t rounds = 0;
    for (const std::string& f : results.frames()) {
        rounds = std::max(rounds, results.rounds(f, contenders[0]).size());
    }
    std::printf("\n== %s target, %zu interleaved rounds, each contender in a process of its own\n",
                target.c_str(), rounds);
    std::printf("\nCPU ms a frame (all threads of the process), median of the rounds\n");
    printTimes(results, contenders, true);
    std::printf("\nengine / peer on the CPU clock, median of the rounds' ratios [lowest-highest]\n");
    printRatios(results, contenders, true);
    std::printf("\nwall ms a frame, median of the rounds\n");
    printTimes(results, contenders, false);
    std::printf("\nengine / peer in wall time, median [lowest-highest]\n");
    printRatios(results, contenders, false);
    std::printf("\nnotes of the first round\n");
    for (const std::string& f : results.frames()) {
        for (const std::string& c : contenders) {
            const std::vector<Sample>& r = results.rounds(f, c);
            if (!r.empty() && !r.front().notes.empty()) {
                std::printf("%-16s %-14s %s\n", f.c_str(), c.c_str(), r.front().notes.c_str());
            }
        }
    }
    for (const auto& [name, why] : skipped) {
        std::printf("%s: %s\n", name.c_str(), why.c_str());
    }
    // The driver fills this text for the software target and leaves it empty otherwise.
    if (!uncut.empty()) {
        std::printf("sdl-geometry handing SDL every triangle as it is (--uncut): %s\n", uncut.c_str());
    }
    std::fflush(stdout);
}

// Uses the CPU clock throughout. With five contenders a row has 18 columns: the name, 5 medians
// and 4 groups of 3 ratio figures. Changing the contenders or their order moves the columns for
// whatever reads the file.
void writePlotData(const std::string& path, const Results& results,
                   const std::vector<std::string>& contenders) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        // A file that cannot be opened costs just the plot data; the caller carries on.
        std::fprintf(stderr, "bench_peers: cannot write %s\n", path.c_str());
        return;
    }
    std::fprintf(out, "# frame");
    for (const std::string& c : contenders) {
        std::fprintf(out, " %s", c.c_str());
    }
    for (std::size_t i = 1; i < contenders.size(); ++i) {
        std::fprintf(out, " engine/%s low high", contenders[i].c_str());
    }
    std::fprintf(out, "\n");
    for (const std::string& f : results.frames()) {
        std::fprintf(out, "%s", f.c_str());
        for (const std::string& c : contenders) {
            std::fprintf(out, " %.4f", medianOf(results.rounds(f, c), true));
        }
        for (std::size_t i = 1; i < contenders.size(); ++i) {
            const Spread s = ratio(results.rounds(f, contenders[0]), results.rounds(f, contenders[i]), true);
            std::fprintf(out, " %.4f %.4f %.4f", s.median, s.low, s.high);
        }
        std::fprintf(out, "\n");
    }
    std::fclose(out);
}

} // namespace peers
