/*
 * Builds the frames as plain draw lists, either from a made-up sprite scene or by letting a bot
 * play the game headless and keeping, per kind of scene, the list that covers the most area. Both
 * ways use the one shared Director, so they must not be interleaved. The lists hold bare texture
 * pointers, so a frame also carries references that outlive the scene. The same area sum picks the
 * busiest frame and fills the shape figures, while the clip stack serves the replay.
 */
#include "benchmarks/peers/frames.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/director/director.h"
#include "engine/node/sprite.h"
#include "hosts/common/autoplay.h"
#include "hosts/headless/headless_game.h"

namespace peers {

using namespace engine;

namespace {

Ref<Texture> pattern(int size) {
    Image img{size, size, PixelBuffer(std::size_t(size) * std::size_t(size) * 4, 0)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = &img.rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(x * 2), p[1] = std::uint8_t(y * 2), p[2] = std::uint8_t(x ^ y), p[3] = 255;
        }
    }
    return Ref<Texture>(new Texture("quad.png", std::move(img)));
}

// Reads f.list, so the list must be in place first. The set gives each texture one reference
// however many commands use it.
void keepTextures(Frame& f) {
    std::set<const Texture*> seen;
    for (const DrawCommand& c : f.list.commands()) {
        if (c.texture && seen.insert(c.texture).second) {
            f.keep.emplace_back(const_cast<Texture*>(c.texture));
        }
    }
}

// A triangle's area inside the design rectangle: the triangle clipped edge by edge.
double areaOnScreen(const Vertex* v) {
    std::vector<Vec2> poly{v[0].position, v[1].position, v[2].position}, next;
    // Cuts the polygon against one edge: inside corners stay, and a crossing point is added where
    // a side changes from in to out or back. Once nothing is left, later passes do nothing and the
    // area is 0.
    const auto clip = [&](auto inside, auto cross) {
        next.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            if (inside(a)) {
                next.push_back(a);
            }
            if (inside(a) != inside(b)) {
                next.push_back(cross(a, b));
            }
        }
        poly.swap(next);
    };
    const auto atX = [](float x) {
        // No division by zero here: cross runs when just one end is inside, so a.x and b.x differ.
        return [x](Vec2 a, Vec2 b) { return Vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    const auto atY = [](float y) {
        return [y](Vec2 a, Vec2 b) { return Vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    clip([](Vec2 p) { return p.x >= 0; }, atX(0));
    clip([](Vec2 p) { return p.x <= float(kWidth); }, atX(float(kWidth)));
    clip([](Vec2 p) { return p.y >= 0; }, atY(0));
    clip([](Vec2 p) { return p.y <= float(kHeight); }, atY(float(kHeight)));
    // Shoelace sum, with abs so either winding counts. Corners (0,0), (1024,0), (0,768) give
    // 786432, an area of 393216 or half a screen.
    double twice = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        twice += double(a.x) * double(b.y) - double(b.x) * double(a.y);
    }
    return std::abs(twice) / 2;
}

// Overlapping triangles count each time, so the result can exceed 1. Clip rectangles are not taken
// into account.
double screensCovered(const DrawList& list) {
    double area = 0;
    for (const DrawCommand& c : list.commands()) {
        for (std::size_t i = 0; i + 2 < c.vertices.size(); i += 3) {
            area += areaOnScreen(&c.vertices[i]);
        }
    }
    return area / (double(kWidth) * kHeight);
}

} // namespace

Frame quadFrame() {
    Frame f{"quads", {}, {pattern(128)}};
    Director::instance().reset();
    Ref<Node> root = Node::create();
    for (int i = 0; i < 300; ++i) {
        Ref<Sprite> s = Sprite::create(f.keep[0]);
        // The steps 97 and 61 share no factor with 1024 and 768, so no x or y repeats within the
        // 300 sprites; sprite 11 lands at (43, 671).
        s->setPosition(float((i * 97) % kWidth), float((i * 61) % kHeight));
        s->setRotation(float(i * 7 % 360));
        s->setOpacity(128);
        root->addChild(s);
    }
    Director::instance().collectDrawList(root.get(), f.list);
    return f;
}

std::vector<Frame> gameFrames(const std::string& assets) {
    headless::HeadlessGame::Options options;
    if (!assets.empty()) {
        options.assetsDir = assets;
    }
    options.traceSink = [](const std::string&) {};
    headless::HeadlessGame game(options);
    AutoplayBot bot({[&] { return !game.openAlerts().empty(); }, [&](int code) { game.answerAlert(code); }});
    game.launch();
    Director& director = Director::instance();
    // Per scene class, in the order the tour meets them: the frame with the most pixels to fill.
    std::vector<Frame> frames;
    std::map<std::string, std::pair<std::size_t, double>> busiest; // name -> index, screens
    DrawList scratch;
    const Scene* current = nullptr;
    int age = 0;
    // Stops when the bot is done, or after 72000 frames, so a stuck tour still ends.
    for (long n = 0; n < 20L * 60 * 60 && bot.beforeFrame(); ++n) {
        game.frames(1);
        Scene* scene = director.runningScene();
        age = scene == current ? age + 1 : 0;
        current = scene;
        // Past the scene's first half second, every third frame: enough to meet its peaks.
        if (age < 30 || age % 3 != 0 || !scene || scene->children().empty()) {
            continue;
        }
        scratch.clear();
        director.collectDrawList(scene, scratch);
        const double screens = screensCovered(scratch);
        const std::string name = scene->children().front()->className();
        // The index is taken before the push below, so it names the new entry; an index also
        // survives the vector growing. Starting at -1 lets even a frame that covers nothing be
        // stored.
        auto [it, fresh] = busiest.try_emplace(name, frames.size(), -1.0);
        if (fresh) {
            frames.push_back({name, {}, {}});
        }
        if (screens > it->second.second) {
            it->second.second = screens;
            Frame& f = frames[it->second.first];
            f.list = scratch;
            // The old references go with the old list, and the new ones must be taken before the
            // game is destroyed on return.
            f.keep.clear();
            keepTextures(f);
        }
    }
    return frames;
}

FrameShape shapeOf(const Frame& frame) {
    FrameShape shape;
    for (const DrawCommand& c : frame.list.commands()) {
        shape.commands += c.kind == DrawCommand::Kind::Triangles;
        shape.clips += c.kind == DrawCommand::Kind::PushClip;
        shape.triangles += c.vertices.size() / 3;
    }
    shape.screens = screensCovered(frame.list);
    return shape;
}

// Takes clip commands only: whatever is not a PopClip is pushed. A pop with nothing open is
// ignored.
void ClipStack::apply(const DrawCommand& command) {
    if (command.kind == DrawCommand::Kind::PopClip) {
        if (!stack_.empty()) {
            stack_.pop_back();
        }
        return;
    }
    const Rect& r = command.clip;
    // Rounds edges rather than sizes, so clips that touch in design points still touch in pixels.
    // The y axis flips: at 384 rows (sy 0.5), y from 100 to 200 becomes rows 284 to 334.
    const int x0 = int(std::lround(r.minX() * map_.sx)), x1 = int(std::lround(r.maxX() * map_.sx));
    const int y0 = oh_ - int(std::lround(r.maxY() * map_.sy)),
              y1 = oh_ - int(std::lround(r.minY() * map_.sy));
    const SDL_Rect wanted{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    const SDL_Rect outer = stack_.empty() ? SDL_Rect{0, 0, ow_, oh_} : stack_.back();
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&wanted, &outer, &inside)) {
        // An empty overlap is still pushed, so that its PopClip has a match and empty() does not
        // report that drawing is unclipped.
        inside = {outer.x, outer.y, 0, 0};
    }
    stack_.push_back(inside);
}

} // namespace peers
