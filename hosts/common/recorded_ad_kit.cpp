/*
 * Sits between the game and an ad kit in both directions. Calls from the game go to inner_, and
 * the answers it reads are also given to the recorder. Callbacks from the kit arrive here, because
 * this object registers itself as the listener, and relay() passes them to game_ inside a recorded
 * event. Names that are not a single word are left out of the recording, but the game's calls and
 * callbacks still go through.
 */
#include "hosts/common/recorded_ad_kit.h"

#include "hosts/common/json_line.h"

namespace common {
namespace {

// Names and messages go into a line of words; a blank in a name would split it.
bool oneWord(const std::string& name) {
    return !name.empty() && name.find_first_of(" \t\r\n") == std::string::npos;
}

// A message is the rest of its line: one line, whatever it held.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

} // namespace

void RecordedAdKit::setListener(platform::AdKitListener* listener) {
    // Stored before the kit is told, so a callback made during registration already reaches the
    // new listener. A null listener also unhooks this object from the kit.
    game_ = listener;
    inner_.setListener(listener ? this : nullptr);
}

bool RecordedAdKit::isAvailable(const std::string& name) {
    const bool yes = inner_.isAvailable(name);
    if (oneWord(name))
        recorder_.adAvailable(name, yes);
    return yes;
}

int RecordedAdKit::bannerHeightInPixels(const std::string& name) {
    const int height = inner_.bannerHeightInPixels(name);
    // No name goes into the record here, so no oneWord check is needed.
    recorder_.adBannerHeight(height);
    return height;
}

template <class Call> void RecordedAdKit::relay(const std::string& name, const std::string& line, Call call) {
    // Decided once so that beginEvent and endEvent stay paired. What the game causes to be
    // recorded during its callback falls between the two.
    const bool written = oneWord(name);
    if (written)
        recorder_.beginEvent(line);
    if (game_)
        call(*game_);
    if (written)
        recorder_.endEvent();
}

void RecordedAdKit::adViewDidReceiveAd(const std::string& name) {
    // The recorder learns of the load before the game's callback runs, since the callback may ask
    // isAvailable at once.
    if (oneWord(name))
        recorder_.adLoaded(name);
    relay(name, "ad load " + name, [&](platform::AdKitListener& l) { l.adViewDidReceiveAd(name); });
}

void RecordedAdKit::adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& message) {
    if (oneWord(name))
        recorder_.adFailed(name);
    // Only the recorded line is flattened: "no\nfill" is written as "no fill", while the game gets
    // the message as it came.
    relay(name, "ad fail " + name + " " + oneLine(message),
          [&](platform::AdKitListener& l) { l.adViewDidFailToReceiveAdWithError(name, message); });
}

void RecordedAdKit::adViewWillPresentScreen(const std::string& name) {
    relay(name, "ad present " + name, [&](platform::AdKitListener& l) { l.adViewWillPresentScreen(name); });
}

void RecordedAdKit::adViewWillDismissScreen(const std::string& name) {
    relay(name, "ad willdismiss " + name,
          [&](platform::AdKitListener& l) { l.adViewWillDismissScreen(name); });
}

void RecordedAdKit::adViewDidDismissScreen(const std::string& name) {
    relay(name, "ad dismiss " + name, [&](platform::AdKitListener& l) { l.adViewDidDismissScreen(name); });
}

void RecordedAdKit::adViewWillLeaveApplication(const std::string& name) {
    relay(name, "ad leave " + name, [&](platform::AdKitListener& l) { l.adViewWillLeaveApplication(name); });
}

void RecordedAdKit::reward(const std::string& name, const std::string& currency, double amount) {
    // A currency that is empty or has a blank is written as "reward", which keeps the amount the
    // fifth word of the line. The game still receives the original currency.
    const std::string line =
        "ad reward " + name + " " + (oneWord(currency) ? currency : "reward") + " " + jsonNumber(amount);
    relay(name, line, [&](platform::AdKitListener& l) { l.reward(name, currency, amount); });
}

} // namespace common
