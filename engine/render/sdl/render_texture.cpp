/*
 * Draws a node subtree through a software renderer that lives only for the call, and keeps the
 * pixels in image_. Saving works on a copy of them, so one render can be saved repeatedly, with or
 * without alpha.
 */
#include "engine/render/sdl/render_texture.h"

#include <filesystem>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl/sdl_renderer.h"

namespace engine {

Ref<RenderTexture> RenderTexture::create(int width, int height) {
    return makeRef<RenderTexture>(width, height);
}

bool RenderTexture::init(int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    setContentSize({float(width), float(height)});
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// The list is in design points and is scaled to the target: a 960x640 design in a 480x320 texture
// comes out at half size. Without a target, the previous image stays.
void RenderTexture::render(Node* root) {
    const Size size = contentSize();
    auto target = SdlRenderer::offscreen(int(size.width), int(size.height));
    if (!target) {
        log("render texture: no off-screen target");
        return;
    }
    Director& director = Director::instance();
    DrawList list;
    director.collectDrawList(root, list);
    target->drawFrame(list, director.winSize());
    // A failed read gives an empty image, which replaces the earlier one and is later saved as a
    // blank picture.
    image_ = target->readPixels();
}

bool RenderTexture::saveToFile(const std::string& fileName, bool withAlpha) {
    Director& director = Director::instance();
    const std::string path = director.filePaths().writableDirectory() + fileName;
    Image out = image_;
    if (out.rgba.empty()) {
        // Nothing rendered yet: a transparent picture of our size.
        out.width = int(contentSize().width);
        out.height = int(contentSize().height);
        out.rgba.assign(std::size_t(out.width) * std::size_t(out.height) * 4, 0);
    }
    if (!withAlpha) {
        // Alpha is bytes 3, 7, 11 and so on; colours stay, so a never-rendered picture becomes
        // solid black.
        for (std::size_t i = 3; i < out.rgba.size(); i += 4) {
            out.rgba[i] = 255;
        }
    }
    std::string why;
    if (!savePng(out, path, why)) {
        log("render texture: cannot write %s (%s)", path.c_str(), why.c_str());
        if (DirectorObserver* observer = director.observer()) {
            observer->fileFailed(fileName, why);
        }
        return false;
    }
    std::error_code ec;
    // With an error code this does not throw; a failed size query is reported as 0 bytes and the
    // save still succeeds.
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (DirectorObserver* observer = director.observer()) {
        observer->fileWritten(fileName, ec ? 0 : bytes);
    }
    return true;
}

} // namespace engine
