// Engine services: the settings store, particles and the software render target.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdlib.h>

#include "engine/director/director.h"
#include "engine/node/sprite.h"
#include "engine/particles/particle_system.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl/sdl_renderer.h"
#include "engine/settings/sqlite_settings_store.h"

namespace {

using namespace engine;

// Times a settings file, a particle pool and a software-drawn scene, each on its own. The settings
// benchmarks open a store in a scratch directory made here, close it and then remove the
// directory. The two sprite benchmarks take their picture, positions and sprite count from the
// same helpers, so that the engine's time can be set against a plain SDL loop. That comparison
// holds only while rotation, opacity and target size, which are written out in both, stay equal.
std::string scratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "glimmoto-bench-XXXXXX").string();
    return mkdtemp(tmpl.data()) ? tmpl : std::string(".");
}

// One durable write: the call returns once the value is on disk.
void SettingsDurableWrite(benchmark::State& state) {
    const std::string dir = scratchDir();
    auto store = SqliteSettingsStore::open(dir + "/settings.db");
    float v = 0;
    // The value changes from pass to pass (0.5, 1, 1.5), so a write is never a repeat of the one
    // before.
    for (auto _ : state)
        store->setFloat("AdScale", v += 0.5f);
    // The store has to be closed before the directory that holds its file is deleted.
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(SettingsDurableWrite)->Unit(benchmark::kMicrosecond);

void SettingsRead(benchmark::State& state) {
    const std::string dir = scratchDir();
    auto store = SqliteSettingsStore::open(dir + "/settings.db");
    // Written once up front so that the timed reads find a stored value and do not fall back to
    // the default of 0.
    store->setFloat("AdScale", 0.8f);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getFloat("AdScale", 0));
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(SettingsRead)->Unit(benchmark::kMicrosecond);

// The title-tap trail: 150 live particles, stepped and drawn once per frame for 1,000 frames.
void Particles150PerFrame(benchmark::State& state) {
    ParticleConfig c;
    c.maxParticles = 150;
    c.life = 1.0f;
    c.lifeVar = 0.2f;
    c.emissionRate = 600; // refill at once: the pool stays full
    c.speed = 100;
    c.speedVar = 40;
    c.angleVar = 180;
    c.gravity = {0, -50};
    c.startSize = 24;
    c.endSize = 4;
    c.startColorVar = {0.2f, 0.2f, 0.2f, 0};
    Ref<ParticleSystem> system = ParticleSystem::create(c);
    // Warms up for one simulated second. At 600 a second, 10 particles arrive per step, so the
    // pool of 150 fills in about 15 steps. Later about 2.5 die per step, well below what is
    // emitted.
    for (int i = 0; i < 60; ++i)
        system->update(1.0f / 60);
    DrawList list;
    for (auto _ : state) { // one iteration is one frame
        system->update(1.0f / 60);
        // Without this the list would grow by a frame's worth of vertices on each pass.
        list.clear();
        system->draw(list, Affine::identity());
        benchmark::DoNotOptimize(list.commands().data());
    }
    state.counters["particles"] = double(system->particleCount());
}
// The iteration count is fixed, so each of the five repetitions covers the same 1,000 frames; only
// their aggregates are printed.
BENCHMARK(Particles150PerFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

constexpr int kSprites = 300;

Image quadPicture() {
    Image img{128, 128, PixelBuffer(128 * 128 * 4, 0)};
    // A row is 128 * 4 = 512 bytes, so i / 512 is the row number and red climbs from 0 in the
    // first row to 127 in the last.
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = std::uint8_t(i / 512), img.rgba[i + 1] = 180, img.rgba[i + 2] = 90,
        img.rgba[i + 3] = 255;
    }
    return img;
}

// Gives a fixed, scattered centre for sprite i, with x from 64 to 963 and y from 64 to 703. Sprite
// 10 sits at (64 + 970 % 900, 64 + 610) = (134, 674).
Vec2 spot(int i) {
    return {64.0f + float((i * 97) % 900), 64.0f + float((i * 61) % 640)};
}

// 300 rotated, half-transparent 128-px sprites through the engine into the software target.
void Render300SpritesEngine(benchmark::State& state) {
    Director& d = Director::instance();
    d.reset();
    Ref<Scene> scene = Scene::create();
    Ref<Texture> texture(new Texture("quad.png", quadPicture()));
    for (int i = 0; i < kSprites; ++i) {
        Ref<Sprite> s = Sprite::create(texture);
        s->setAnchorPoint({0.5f, 0.5f});
        s->setPosition(spot(i));
        s->setRotation(float(i * 7 % 360));
        s->setOpacity(128);
        scene->addChild(s);
    }
    d.runWithScene(scene);
    auto target = SdlRenderer::offscreen(1024, 768);
    DrawList list;
    for (auto _ : state) {
        // Collecting and drawing are called directly instead of through mainLoop, so the rest of a
        // Director frame is not in the figure.
        list.clear();
        d.collectDrawList(scene, list);
        target->drawFrame(list, {1024, 768});
    }
    d.reset();
}
BENCHMARK(Render300SpritesEngine)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same quads drawn by a bare SDL_RenderGeometry loop: the floor the engine is measured against.
void Render300SpritesBareSdl(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    const Image img = quadPicture();
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 128, 128);
    SDL_UpdateTexture(t, nullptr, img.rgba.data(), 128 * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // Corners around the centre, y upwards: bottom left, bottom right, top right, top left. The
    // uvs below run the other way in v, because the picture's first row is its top.
    const float corner[4][2] = {{-64, -64}, {64, -64}, {64, 64}, {-64, 64}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_Vertex v[6];
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        for (int i = 0; i < kSprites; ++i) {
            const Vec2 p = spot(i);
            // The formula below turns anticlockwise with y upwards, so the minus sign makes the
            // turn clockwise. Sprite 270 turns by 1890 % 360 = 90 degrees, which takes its
            // right-hand side to the bottom.
            const float a = -float(i * 7 % 360) * std::numbers::pi_v<float> / 180, cs = std::cos(a),
                        sn = std::sin(a);
            for (int k = 0; k < 6; ++k) {
                const float* c = corner[order[k]];
                const float x = p.x + c[0] * cs - c[1] * sn, y = p.y + c[0] * sn + c[1] * cs;
                // SDL counts y downwards from the top, hence 768 - y. The alpha of 128 matches the
                // opacity set in the engine version.
                v[k] = {{x, 768 - y}, {255, 255, 255, 128}, {uv[order[k]][0], uv[order[k]][1]}};
            }
            SDL_RenderGeometry(r, t, v, 6, nullptr, 0);
        }
        SDL_RenderPresent(r);
    }
    // The order matters: the texture belongs to the renderer, and the renderer draws into the
    // surface.
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}
BENCHMARK(Render300SpritesBareSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
