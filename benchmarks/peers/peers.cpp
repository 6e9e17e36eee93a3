// The engine's renderer against its peers, interleaved round by round in one run: bare SDL2 (its
// geometry and copy paths) and, when the build found it, SFML. Two kinds of frame:
//   quads  300 rotated, half-transparent 128-px pictures, the classic overhead test;
//   game   frames of the game's own scenes (title, level select, loading, each level), taken from
//          an autoplay run; each peer draws the same triangles as they are, as a program of its
//          own would, while the engine draws them through its renderer.
// On two targets: the off-screen software surface and a window (OpenGL; needs a display).
//
//   bench_peers [--rounds N] [--frames N] [--no-window] [--no-software] [--assets DIR]
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/node/sprite.h"
#include "engine/render/sdl_renderer.h"
#include "hosts/common/autoplay.h"
#include "hosts/headless/headless_game.h"

#if GLIMMOTO_WITH_SFML
#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>
#endif

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1024, kHeight = 768;

// One frame's worth of drawing, as data every contender can draw.
struct Frame {
    std::string name;
    DrawList list;
    std::vector<Ref<Texture>> keep; // the pictures the list points at
};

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

Frame quadFrame() {
    Frame f{"quads", {}, {pattern(128)}};
    Director::instance().reset();
    Ref<Node> root = Node::create();
    for (int i = 0; i < 300; ++i) {
        Ref<Sprite> s = Sprite::create(f.keep[0]);
        s->setPosition(float((i * 97) % kWidth), float((i * 61) % kHeight));
        s->setRotation(float(i * 7 % 360));
        s->setOpacity(128);
        root->addChild(s);
    }
    Director::instance().collectDrawList(root.get(), f.list);
    return f;
}

void keepTextures(Frame& f) {
    std::set<const Texture*> seen;
    for (const DrawCommand& c : f.list.commands()) {
        if (c.texture && seen.insert(c.texture).second) {
            f.keep.emplace_back(const_cast<Texture*>(c.texture));
        }
    }
}

// One frame from the middle of each scene of the autoplay tour (each scene class once).
std::vector<Frame> gameFrames(const std::string& assets) {
    std::vector<Frame> frames;
    headless::HeadlessGame::Options options;
    if (!assets.empty()) {
        options.assetsDir = assets;
    }
    options.traceSink = [](const std::string&) {};
    headless::HeadlessGame game(options);
    AutoplayBot bot({[&] { return !game.openAlerts().empty(); }, [&](int code) { game.answerAlert(code); }});
    game.launch();
    Director& director = Director::instance();
    std::set<std::string> taken;
    const Scene* current = nullptr;
    int age = 0;
    for (long n = 0; n < 20L * 60 * 60 && bot.beforeFrame(); ++n) {
        game.frames(1);
        Scene* scene = director.runningScene();
        age = scene == current ? age + 1 : 0;
        current = scene;
        if (age != 90 || !scene || scene->children().empty()) {
            continue;
        }
        const std::string name = scene->children().front()->className();
        if (!taken.insert(name).second) {
            continue;
        }
        frames.push_back({name, {}, {}});
        director.collectDrawList(scene, frames.back().list);
        keepTextures(frames.back());
    }
    return frames;
}

// --- contenders ----------------------------------------------------------------------------------

struct Contender {
    std::string name;
    std::function<void(const Frame&)> draw; // one whole frame, presented
};

// Bare SDL2: every command's triangles straight to SDL_RenderGeometry, pictures uploaded once.
class BareSdl {
public:
    explicit BareSdl(SDL_Renderer* r) : r_(r) {}
    ~BareSdl() {
        for (auto& [t, sdl] : textures_) {
            SDL_DestroyTexture(sdl);
        }
    }
    void geometry(const Frame& f) {
        begin();
        for (const DrawCommand& c : f.list.commands()) {
            if (c.kind != DrawCommand::Kind::Triangles || c.vertices.empty()) {
                continue;
            }
            SDL_Texture* t = texture(c.texture);
            verts_.clear();
            for (const Vertex& v : c.vertices) {
                verts_.push_back({{v.position.x * sx_, float(oh_) - v.position.y * sy_},
                                  {v.color.r, v.color.g, v.color.b, v.color.a},
                                  {v.uv.x, v.uv.y}});
            }
            const SDL_BlendMode blend =
                c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            if (t) {
                SDL_SetTextureBlendMode(t, blend);
            } else {
                SDL_SetRenderDrawBlendMode(r_, blend);
            }
            SDL_RenderGeometry(r_, t, verts_.data(), int(verts_.size()), nullptr, 0);
        }
        SDL_RenderPresent(r_);
    }
    // The copy path: each quad one SDL_RenderCopyEx, rotated about its centre.
    void copy(const Frame& f) {
        begin();
        for (const DrawCommand& c : f.list.commands()) {
            SDL_Texture* t = texture(c.texture);
            if (c.kind != DrawCommand::Kind::Triangles || !t) {
                continue;
            }
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            for (std::size_t i = 0; i + 5 < c.vertices.size(); i += 6) {
                const Vertex* q = &c.vertices[i];
                const Vec2 a = q[0].position, b = q[1].position, d = q[5].position;
                const float w = std::hypot(b.x - a.x, b.y - a.y) * sx_,
                            h = std::hypot(d.x - a.x, d.y - a.y) * sy_;
                const float cx = (b.x + d.x) / 2 * sx_, cy = float(oh_) - (b.y + d.y) / 2 * sy_;
                const double angle = -std::atan2(b.y - a.y, b.x - a.x) * 180 / M_PI;
                const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
                SDL_SetTextureAlphaMod(t, q[0].color.a);
                SDL_RenderCopyExF(r_, t, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
            }
        }
        SDL_RenderPresent(r_);
    }

private:
    void begin() {
        SDL_GetRendererOutputSize(r_, &ow_, &oh_);
        sx_ = float(ow_) / kWidth, sy_ = float(oh_) / kHeight;
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
    }
    SDL_Texture* texture(const Texture* t) {
        if (!t) {
            return nullptr;
        }
        auto it = textures_.find(t);
        if (it != textures_.end()) {
            return it->second;
        }
        const Image& img = t->image();
        SDL_Texture* sdl =
            SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        if (sdl) {
            SDL_UpdateTexture(sdl, nullptr, img.rgba.data(), img.width * 4);
            SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
        }
        return textures_[t] = sdl;
    }
    SDL_Renderer* r_;
    std::map<const Texture*, SDL_Texture*> textures_;
    std::vector<SDL_Vertex> verts_;
    int ow_ = 0, oh_ = 0;
    float sx_ = 1, sy_ = 1;
};

#if GLIMMOTO_WITH_SFML
// SFML 2.5: every command one vertex array drawn with its texture.
class Sfml {
public:
    explicit Sfml(sf::RenderTarget& target, std::function<void()> present)
        : target_(target), present_(std::move(present)) {}
    void draw(const Frame& f) {
        target_.clear(sf::Color::Black);
        const sf::Vector2u size = target_.getSize();
        const float sx = float(size.x) / kWidth, sy = float(size.y) / kHeight;
        for (const DrawCommand& c : f.list.commands()) {
            if (c.kind != DrawCommand::Kind::Triangles || c.vertices.empty()) {
                continue;
            }
            const sf::Texture* t = texture(c.texture);
            verts_.setPrimitiveType(sf::Triangles);
            verts_.resize(c.vertices.size());
            const sf::Vector2f texSize = t ? sf::Vector2f(t->getSize()) : sf::Vector2f(1, 1);
            for (std::size_t i = 0; i < c.vertices.size(); ++i) {
                const Vertex& v = c.vertices[i];
                verts_[i] = sf::Vertex({v.position.x * sx, float(size.y) - v.position.y * sy},
                                       sf::Color(v.color.r, v.color.g, v.color.b, v.color.a),
                                       {v.uv.x * texSize.x, v.uv.y * texSize.y});
            }
            sf::RenderStates states(c.blend == BlendMode::Additive ? sf::BlendAdd : sf::BlendAlpha);
            states.texture = t;
            target_.draw(verts_, states);
        }
        present_();
    }

private:
    const sf::Texture* texture(const Texture* t) {
        if (!t) {
            return nullptr;
        }
        auto it = textures_.find(t);
        if (it != textures_.end()) {
            return it->second.get();
        }
        const Image& img = t->image();
        auto tex = std::make_unique<sf::Texture>();
        tex->create(unsigned(img.width), unsigned(img.height));
        tex->update(img.rgba.data());
        tex->setSmooth(true);
        return (textures_[t] = std::move(tex)).get();
    }
    sf::RenderTarget& target_;
    std::function<void()> present_;
    std::map<const Texture*, std::unique_ptr<sf::Texture>> textures_;
    sf::VertexArray verts_;
};
#endif

// Runs every contender on every frame, rounds times, interleaved; prints the median per-frame
// wall time and the engine's ratio to each peer.
void compete(const char* target, const std::vector<Frame>& frames, std::vector<Contender>& contenders,
             int rounds, int repeats) {
    std::map<std::string, std::map<std::string, std::vector<double>>> ms; // frame -> contender -> rounds
    for (int round = 0; round < rounds; ++round) {
        for (const Frame& f : frames) {
            for (Contender& c : contenders) {
                c.draw(f); // warm: uploads, caches
                const auto start = Clock::now();
                for (int i = 0; i < repeats; ++i) {
                    c.draw(f);
                }
                const double each =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count() / repeats;
                ms[f.name][c.name].push_back(each);
            }
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("\n%s target, median of %d interleaved rounds of %d frames (ms a frame)\n", target, rounds,
                repeats);
    std::printf("%-16s", "frame");
    for (const Contender& c : contenders) {
        std::printf(" %12s", c.name.c_str());
    }
    for (std::size_t i = 1; i < contenders.size(); ++i) {
        std::printf("  engine/%-9s", contenders[i].name.c_str());
    }
    std::printf("\n");
    for (const Frame& f : frames) {
        std::printf("%-16s", f.name.c_str());
        const double engineMs = median(ms[f.name][contenders[0].name]);
        for (const Contender& c : contenders) {
            std::printf(" %12.2f", median(ms[f.name][c.name]));
        }
        for (std::size_t i = 1; i < contenders.size(); ++i) {
            std::printf("  %16.2f", engineMs / median(ms[f.name][contenders[i].name]));
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

// Waits until the GL work of a frame is done, so a frame's time is its drawing and not just its
// queueing (no-op on the software target).
using Finish = void (*)();
Finish glFinishFor(bool window) {
    return window ? reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish")) : nullptr;
}

std::vector<Contender> sdlContenders(SdlRenderer& engine, BareSdl& bare, Finish finish) {
    auto done = [&engine, finish] {
        if (finish) {
            SDL_RenderFlush(engine.sdl());
            finish();
        }
    };
    return {{"engine",
             [&engine, done](const Frame& f) {
                 engine.drawFrame(f.list, {kWidth, kHeight});
                 done();
             }},
            {"sdl-geometry",
             [&bare, done](const Frame& f) {
                 bare.geometry(f);
                 done();
             }},
            {"sdl-copy", [&bare, done](const Frame& f) {
                 bare.copy(f);
                 done();
             }}};
}

// The engine as it was before culling: everything drawn, in the same run for a fair comparison.
Contender unculled(SdlRenderer& engine, Finish finish) {
    return {"engine-nocull", [&engine, finish](const Frame& f) {
                engine.setCulling(false);
                engine.drawFrame(f.list, {kWidth, kHeight});
                engine.setCulling(true);
                if (finish) {
                    SDL_RenderFlush(engine.sdl());
                    finish();
                }
            }};
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 5, repeats = 10;
    bool window = true, software = true;
    [[maybe_unused]] bool withSfml = true;
    std::string assets;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::stoi(argv[++i]));
        } else if (a == "--frames" && i + 1 < argc) {
            repeats = std::max(1, std::stoi(argv[++i]));
        } else if (a == "--no-window") {
            window = false;
        } else if (a == "--no-software") {
            software = false;
        } else if (a == "--no-sfml") {
            withSfml = false;
        } else if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_peers [--rounds N] [--frames N] [--no-window] [--no-software] "
                                 "[--assets DIR]\n");
            return 2;
        }
    }
    std::vector<Frame> quads;
    quads.push_back(quadFrame());
    std::vector<Frame> game = gameFrames(assets);
    std::printf("game frames:");
    for (const Frame& f : game) {
        std::printf(" %s", f.name.c_str());
    }
    constexpr bool kWithSfml = GLIMMOTO_WITH_SFML;
    std::printf("%s\n", kWithSfml ? "" : " (built without SFML: SFML columns left out)");

    if (software) {
        auto engine = SdlRenderer::offscreen(kWidth, kHeight);
        BareSdl bare(engine->sdl()); // the same SDL software renderer, drawn to by hand
        std::vector<Contender> contenders = sdlContenders(*engine, bare, nullptr);
#if GLIMMOTO_WITH_SFML
        sf::RenderTexture sfTarget; // SFML has no software target; its off-screen one is GL
        std::unique_ptr<Sfml> sfml;
        if (sfTarget.create(kWidth, kHeight)) {
            // Waits for the GL work like the others wait for their pixels.
            sfml = std::make_unique<Sfml>(sfTarget, [&] {
                sfTarget.display();
                glFinish();
            });
            contenders.push_back({"sfml", [&](const Frame& f) { sfml->draw(f); }});
        }
#endif
        compete("software", quads, contenders, rounds, std::max(1, repeats / 5));
        // SDL's software rasteriser overflows its texel lookups on the game's full-screen
        // pictures and crashes (the engine cuts them into safe pieces), and the copy path draws
        // quads only: bare SDL sits the game's frames out here.
        contenders[1] = unculled(*engine, nullptr);
        contenders.erase(contenders.begin() + 2);
        compete("software", game, contenders, rounds, std::max(1, repeats / 5));
    }
    if (window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::printf("no display: window target left out (%s)\n", SDL_GetError());
            return 0;
        }
        SDL_Window* w = SDL_CreateWindow("peers", 0, 0, kWidth, kHeight, 0);
        auto engine = w ? SdlRenderer::forWindow(w) : nullptr;
        if (!engine) {
            std::printf("no window: window target left out\n");
            return 0;
        }
        BareSdl bare(engine->sdl());
        const Finish finish = glFinishFor(true);
        [[maybe_unused]] SDL_GLContext sdlContext = SDL_GL_GetCurrentContext();
        std::vector<Contender> contenders = sdlContenders(*engine, bare, finish);
#if GLIMMOTO_WITH_SFML
        std::unique_ptr<sf::RenderWindow> sfWindowHolder;
        if (withSfml) {
            sfWindowHolder =
                std::make_unique<sf::RenderWindow>(sf::VideoMode(kWidth, kHeight), "peers (SFML)");
        }
        sf::RenderWindow& sfWindow = *sfWindowHolder;
        Sfml sfml(sfWindow, [&] {
            sfWindow.display();
            glFinish();
        });
        if (withSfml) {
            contenders.push_back({"sfml", [&](const Frame& f) {
                                      sfWindow.setActive(true);
                                      sfml.draw(f);
                                      sfWindow.setActive(false);
                                      // SDL tracks its own current context: give it back for real.
                                      SDL_GL_MakeCurrent(w, sdlContext);
                                  }});
        }
#endif
        compete("window", quads, contenders, rounds, repeats);
        contenders[2] = unculled(*engine, finish);
        compete("window", game, contenders, rounds, repeats);
        SDL_DestroyWindow(w);
    }
    return 0;
}
