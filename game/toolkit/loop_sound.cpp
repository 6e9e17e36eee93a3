#include "toolkit/loop_sound.h"

#include "engine/director/director.h"

void LoopSound::start(const std::string& file) {
    stop();
    if (engine::Director* director = engine::Director::live())
        id_ = director->audio().playEffect(file, true, 1.0f, 0.0f, 1.0f);
}

void LoopSound::stop() {
    if (id_ == 0)
        return;
    // At shutdown the director may already be gone, and its audio with it.
    if (engine::Director* director = engine::Director::live())
        director->audio().stopEffect(id_);
    id_ = 0;
}
