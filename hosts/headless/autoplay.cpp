#include "hosts/headless/autoplay.h"

// Placeholder until the tyre level's player lands.
struct AutoplayBot::State {};

AutoplayBot::AutoplayBot(Hooks) : state_(std::make_unique<State>()) {}
AutoplayBot::~AutoplayBot() = default;
bool AutoplayBot::beforeFrame() { return false; }
std::string AutoplayBot::status() const { return "no player yet"; }
bool AutoplayBot::failed() const { return true; }
