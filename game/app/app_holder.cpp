#include "app/app_holder.h"

#include <memory>
#include <new>

namespace {

std::unique_ptr<GameApp>& holder() {
    static std::unique_ptr<GameApp> app;
    return app;
}

} // namespace

GameApp* replaceGameApp() {
    // The old one goes first, so two never exist at once.
    holder().reset();
    holder().reset(new (std::nothrow) GameApp());
    return holder().get();
}

GameApp* currentGameApp() {
    return holder().get();
}
