#pragma once
// A bot that plays the game through real touch input only: it reads node positions from the
// scene graph like a player's eyes and drags like a finger, one decision per frame. It tours
// title screen → level select → every level it has a strategy for (autoplay_strategy.h), leaving
// each through the exit dialog → back to level select.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AutoplayBot {
public:
    struct Hooks {
        // Whether a native dialog is open, and how to answer the newest one (host button code:
        // -1 the return button "Yes", -2 the cancel button "No").
        std::function<bool()> dialogOpen;
        std::function<void(int code)> answerDialog;
    };

    // onlyLevel: the class of one level to tour to (the loading scene and all) and play alone,
    // for timings of that level; empty plays every level.
    explicit AutoplayBot(Hooks hooks, const std::string& onlyLevel = {});
    ~AutoplayBot();

    // Call once before each frame: queues touches through the director. Returns false once the
    // tour is over.
    bool beforeFrame();
    // What the bot is doing now, for logs.
    std::string status() const;
    // True when the tour ended because something did not go as a player would expect.
    bool failed() const;
    // The classes of the levels the bot can play ("TyreRepair", ...), in tour order.
    static std::vector<std::string> levelClasses();

private:
    struct Tour;
    std::unique_ptr<Tour> tour_;
};
