#pragma once
// Renders a subtree off screen and saves the pixels as a PNG in the writable directory.
#include <string>

#include "engine/node/node.h"
#include "engine/texture/texture.h"

namespace engine {

class RenderTexture : public Node {
public:
    static Ref<RenderTexture> create(int width, int height);
    bool init() override { return true; }
    bool init(int width, int height);
    const char* kind() const override { return "Node"; }

    // Draws root (and its subtree, with root's own transform) into the target.
    void render(Node* root);
    const Image& image() const { return image_; }
    // Saves into the writable directory; returns false when the file could not be written.
    bool saveToFile(const std::string& fileName, bool withAlpha = true);

private:
    Image image_;
};

} // namespace engine
