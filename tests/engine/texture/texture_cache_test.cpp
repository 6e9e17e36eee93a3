#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "engine/base/log.h"
#include "engine/engine_fixture.h"
#include "engine/node/sprite.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl/sdl_renderer.h"

namespace engine {
namespace {

using fixtures::EngineTest;
namespace fs = std::filesystem;

// Writes a w × h PNG whose top-left pixel is red and the rest blue.
void writePng(const fs::path& path, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    SDL_Rect corner{0, 0, 1, 1};
    SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

// Owns a scratch directory with the process id in its name, so test processes running at the same
// time do not write over each other. It is removed again in TearDown, after the engine has gone
// down.
class Pictures : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = fs::temp_directory_path() / ("glimmoto-pictures-" + std::to_string(::getpid()));
        fs::create_directories(root / "sub");
        fs::create_directories(root / "second");
        writePng(root / "Car.png", 40, 20);
        writePng(root / "sub" / "Wheel.png", 8, 8);
        writePng(root / "second" / "Car.png", 2, 2);
        writePng(root / "second" / "Only.png", 3, 5);
        std::ofstream(root / "Broken.png") << "not a picture";
        // The order matters: Car.png exists in both roots, 40 x 20 in the first and 2 x 2 in the
        // second, so its size tells which root answered. Only.png can come from the second root
        // alone.
        director().filePaths().setAssetRoots({root.string(), (root / "second").string()});
        setLogSink([this](LogChannel, std::string_view, std::string_view text) { lines.emplace_back(text); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is taken out before the engine goes down and
        // before lines is destroyed.
        setLogSink(nullptr);
        EngineTest::TearDown();
        fs::remove_all(root);
    }
    TextureCache& cache() { return director().textureCache(); }

    fs::path root;
    std::vector<std::string> lines;
};

TEST_F(Pictures, LoadsFromTheFirstRootThatHasTheFile) {
    Ref<Texture> car = cache().get("Car.png");
    ASSERT_TRUE(car);
    EXPECT_EQ(car->size(), (Size{40, 20}));
    const Image& img = car->image();
    ASSERT_EQ(img.rgba.size(), 40u * 20u * 4u);
    // top row first, RGBA
    EXPECT_EQ(img.rgba[0], 255);
    EXPECT_EQ(img.rgba[2], 0);
    // Each pixel takes four bytes, so 4 + 2 is the blue byte of the second pixel, the first one
    // outside the red corner.
    EXPECT_EQ(img.rgba[4 + 2], 255);
    EXPECT_EQ(cache().get("Car.png").get(), car.get()); // cached
    EXPECT_EQ(cache().get("Only.png")->size(), (Size{3, 5}));
    EXPECT_EQ(cache().get("sub/Wheel.png")->size(), (Size{8, 8}));
    EXPECT_TRUE(lines.empty());
}

// A one-bit grey PNG of w × h, all black, written row by row: a tiny file for a huge picture.
void writeOneBitPng(const fs::path& path, std::uint32_t w, std::uint32_t h) {
    std::ofstream out(path, std::ios::binary);
    // PNG stores its integers with the highest byte first: 4096 goes out as 00 00 10 00.
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // A chunk is the data length, the four-letter type, the data and a CRC. The CRC covers type
    // and data but not the length, which is why those two are joined first.
    auto chunk = [&](const char* type, const std::string& data) {
        const std::string body = type + data;
        out << be32(std::uint32_t(data.size())) << body
            << be32(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    };
    out << "\x89PNG\r\n\x1a\n";
    // After the two sizes come bit depth 1 and colour type 0 for grey, then the compression,
    // filter and interlace methods, all 0.
    chunk("IHDR", be32(w) + be32(h) + std::string{1, 0, 0, 0, 0});
    z_stream zs{};
    deflateInit(&zs, Z_BEST_COMPRESSION);
    // Pixels are rounded up to whole bytes: a width of 30000 gives 1 + 3750 = 3751 bytes, and 4097
    // gives 1 + 513 = 514. The same zeroed row serves for every y.
    const std::vector<Bytef> row(1 + (w + 7) / 8, 0); // filter byte "none", then the pixels
    std::string idat;
    std::vector<Bytef> buffer(1 << 16);
    for (std::uint32_t y = 0; y < h; ++y) {
        zs.next_in = const_cast<Bytef*>(row.data());
        zs.avail_in = uInt(row.size());
        // Only the last row asks deflate to finish, so all rows end up in one zlib stream, as IDAT
        // requires.
        const int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled buffer may mean that more output is waiting, so deflate is called
        // again until it leaves some room unused.
        do {
            zs.next_out = buffer.data();
            zs.avail_out = uInt(buffer.size());
            deflate(&zs, flush);
            idat.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - zs.avail_out);
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    chunk("IDAT", idat);
    chunk("IEND", "");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true; // its shadow memory alone is larger than any sane limit
#else
constexpr bool kSanitized = false;
#endif

// Files whose names promise pictures they are not: each gives nothing and one line, at once and
// without reaching for memory.
TEST_F(Pictures, HostilePicturesAreRefusedBeforeDecoding) {
    writeOneBitPng(root / "Huge.png", 30000, 30000);
    // At four bytes a pixel this picture would need 30000 x 30000 x 4 = 3.6 billion bytes, yet its
    // file stays under 200 KiB, so the file's size gives no hint of it.
    ASSERT_LT(fs::file_size(root / "Huge.png"), 200u * 1024u);
    // One pixel wider than Edge.png and a single row high, so it is the length of a side that gets
    // it refused and not the number of pixels.
    writeOneBitPng(root / "Wide.png", 4097, 1);
    SDL_Surface* bmp = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    // The bytes are a valid BMP under a .png name, so the refusal has to come from the content not
    // matching the name.
    ASSERT_EQ(SDL_SaveBMP(bmp, (root / "Bitmap.png").c_str()), 0);
    SDL_FreeSurface(bmp);
    writeOneBitPng(root / "Edge.png", 4096, 2);

    // In a child under a 6 GiB address-space limit: decoding the huge one would abort there.
    auto loadAllUnderALimit = [this] {
        if (!kSanitized) {
            // The death test runs this in a child process, so the lowered limit does not reach the
            // tests that follow.
            const rlimit sixGiB{6ull << 30, 6ull << 30};
            setrlimit(RLIMIT_AS, &sixGiB);
        }
        lines.clear();
        const bool refused =
            !cache().get("Huge.png") && !cache().get("Wide.png") && !cache().get("Bitmap.png");
        // The child's copy of lines is lost with it, so both results are folded into the exit
        // code. _Exit skips destructors and TearDown, which leaves the files in place for the
        // parent to load Edge.png.
        std::_Exit(refused && lines.size() == 3 ? 0 : 1);
    };
    EXPECT_EXIT(loadAllUnderALimit(), ::testing::ExitedWithCode(0), "");
    Ref<Texture> edge = cache().get("Edge.png");
    ASSERT_TRUE(edge) << "the largest side allowed still loads";
    EXPECT_EQ(edge->size(), (Size{4096, 2}));
}

TEST_F(Pictures, AMissingOrBrokenPictureLogsOnceAndGivesNothing) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(cache().get("Nowhere.png"));
        EXPECT_FALSE(cache().get("Broken.png"));
    }
    // Six failed requests leave two lines, one for each name, so the repeats stay silent.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Nowhere.png"), std::string::npos);
    EXPECT_NE(lines[1].find("Broken.png"), std::string::npos);
}

TEST_F(Pictures, NamesCannotLeaveTheAssetRoots) {
    const fs::path outside = root.parent_path() / ("glimmoto-outside-" + std::to_string(::getpid()) + ".png");
    writePng(outside, 4, 4);
    // Three ways out: straight up from the root, up through a folder that exists, and an absolute
    // path. The picture really is there beside the root, so an empty answer cannot be put down to
    // a missing file.
    const std::string escapes[] = {"../" + outside.filename().string(),
                                   "sub/../../" + outside.filename().string(), outside.string()};
    for (const std::string& name : escapes) {
        SCOPED_TRACE(name);
        EXPECT_EQ(director().filePaths().locate(name), "");
        EXPECT_FALSE(cache().get(name));
    }
    fs::remove(outside);
    // dots inside a name are fine
    writePng(root / "a..b.png", 1, 1);
    EXPECT_NE(director().filePaths().locate("a..b.png"), "");
}

TEST_F(Pictures, SpritesTakeTheirSizeFromThePicture) {
    Ref<Sprite> sprite = Sprite::create("Car.png");
    EXPECT_EQ(sprite->contentSize(), (Size{40, 20}));
    EXPECT_EQ(sprite->anchorPoint(), (Vec2{0.5f, 0.5f})); // placed by its centre
    sprite->setTexture("sub/Wheel.png");
    EXPECT_EQ(sprite->contentSize(), (Size{8, 8}));
    EXPECT_EQ(sprite->pictureFile(), "sub/Wheel.png");

    Ref<Sprite> missing = Sprite::create("Gone.png");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->contentSize(), (Size{0, 0}));
    EXPECT_EQ(missing->pictureFile(), "Gone.png");
    Sprite::create("Gone.png");
    EXPECT_EQ(lines.size(), 1u);
    DrawList list;
    missing->draw(list, Affine::identity());
    EXPECT_TRUE(list.commands().empty());
}

TEST_F(Pictures, SpritesKeepTheirPictureWhenTheCacheLetsGo) {
    Ref<Sprite> sprite = Sprite::create("Car.png");
    // This reference keeps the old texture alive past removeAll, so the fresh load cannot land on
    // the same address and the comparison at the end means something.
    Ref<Texture> held = sprite->texture();
    cache().removeAll();
    EXPECT_EQ(cache().size(), 0u);
    EXPECT_EQ(sprite->texture(), held.get());
    EXPECT_EQ(held->size(), (Size{40, 20}));
    // Asked again, it is loaded afresh.
    Ref<Texture> again = cache().get("Car.png");
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), held.get());
}

// The budget bounds every decoded picture, those in use too: one without room is not decoded,
// is logged once, and gets another try once nothing holds it.
TEST_F(Pictures, APictureWithoutRoomInTheBudgetIsRefusedOnceAndTriedAgainLater) {
    cache().setMemoryBudget(40 * 20 * 4 + 100);
    Ref<Texture> car = cache().get("Car.png");
    ASSERT_TRUE(car && car->decode());
    Ref<Texture> wheel = cache().get("sub/Wheel.png");
    ASSERT_TRUE(wheel);
    EXPECT_FALSE(wheel->decode()) << "past the budget while the car is in use";
    EXPECT_TRUE(wheel->wasRefused());
    EXPECT_TRUE(wheel->image().rgba.empty());
    EXPECT_LE(cache().decodedBytes(), cache().memoryBudget());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("sub/Wheel.png"), std::string::npos) << lines[0];
    cache().get("sub/Wheel.png")->image();
    EXPECT_EQ(lines.size(), 1u) << "logged once";

    car = nullptr;
    wheel = nullptr;
    wheel = cache().get("sub/Wheel.png");
    EXPECT_TRUE(wheel->decode()) << "the unused car made room";
    EXPECT_EQ(wheel->image().rgba.size(), 8u * 8u * 4u);
    EXPECT_LE(cache().decodedBytes(), cache().memoryBudget());
}

TEST(PictureBudget, FollowsTheAddressSpaceLimit) {
    auto budgetUnder = [](std::uint64_t limit) {
        const rlimit cap{limit, limit};
        setrlimit(RLIMIT_AS, &cap);
        std::_Exit(int(TextureCache::budgetForThisMachine() >> 20) == int(limit >> 23) ? 0 : 1);
    };
    EXPECT_EXIT(budgetUnder(std::uint64_t(3) << 30), ::testing::ExitedWithCode(0), "");
    EXPECT_LE(TextureCache::budgetForThisMachine(), std::size_t(512) << 20);
    EXPECT_GE(TextureCache::budgetForThisMachine(), std::size_t(64) << 20);
}

TEST_F(Pictures, FlippingMirrorsThePictureOnly) {
    Ref<Sprite> sprite = Sprite::create("Car.png");
    sprite->setPosition(100, 100);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setColor({10, 20, 30});
    sprite->setOpacity(77);
    const Rect box = sprite->boundingBox();

    auto quad = [&] {
        DrawList list;
        sprite->draw(list, sprite->nodeToParentTransform());
        EXPECT_EQ(list.commands().size(), 1u);
        return list.commands().at(0);
    };
    const DrawCommand plain = quad();
    sprite->setFlippedX(true);
    EXPECT_EQ(sprite->boundingBox(), box);
    const DrawCommand flipped = quad();

    ASSERT_EQ(plain.vertices.size(), 6u);
    EXPECT_EQ(plain.texture, sprite->texture());
    // Plain and flipped u must add up to 1 at each vertex, so 0 becomes 1, while position and v
    // stay put. The sprite's colour and opacity meet in the vertex colour: {10, 20, 30} with 77
    // gives {10, 20, 30, 77}.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(plain.vertices[i].position, flipped.vertices[i].position);
        EXPECT_FLOAT_EQ(plain.vertices[i].uv.x, 1 - flipped.vertices[i].uv.x);
        EXPECT_FLOAT_EQ(plain.vertices[i].uv.y, flipped.vertices[i].uv.y);
        EXPECT_EQ(plain.vertices[i].color, (Color4{10, 20, 30, 77}));
    }
    // the bottom-left corner samples the bottom row of the picture
    EXPECT_EQ(plain.vertices[0].position, (Vec2{80, 90}));
    // A 40 x 20 picture centred on (100, 100) has its corner at 100 - 20 = 80 and 100 - 10 = 90.
    // Positions grow upwards but v grows downwards, so the lowest vertex carries v = 1.
    EXPECT_EQ(plain.vertices[0].uv, (Vec2{0, 1}));
}

TEST_F(Pictures, AScenesPicturesGoWhenTheNextDoesNotUseThem) {
    auto sceneShowing = [](const char* file) {
        Ref<Scene> s = Scene::create();
        if (file) {
            s->addChild(Sprite::create(file));
        }
        director().replaceScene(s);
        frames(1);
    };
    sceneShowing("Car.png");
    // Asked for while it runs: a picture fetched ahead for the next scene, one used and let go.
    cache().prefetch({"Only.png"});
    cache().loadAhead(true);
    EXPECT_TRUE(cache().get("sub/Wheel.png"));
    EXPECT_EQ(cache().size(), 3u);

    EXPECT_GT(cache().decodedBytes(), 0u); // Only, decoded ahead

    // The next scene shows Car too; what was asked for since the last one came in stays a scene,
    // as its file only until something draws it.
    sceneShowing("Car.png");
    EXPECT_EQ(cache().size(), 3u);
    EXPECT_EQ(cache().decodedBytes(), 0u);

    // One showing Wheel: Car, held by no scene now, goes, and so does Only, never taken.
    sceneShowing("sub/Wheel.png");
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_EQ(cache().decodedBytes(), 0u);
    sceneShowing(nullptr);
    sceneShowing(nullptr);
    EXPECT_EQ(cache().size(), 0u);
}

TEST_F(Pictures, DecodedPixelsGoOnceARendererHoldsThePicture) {
    Ref<Sprite> sprite = Sprite::create("Car.png");
    sprite->setAnchorPoint({0, 0});
    Ref<Texture> car = sprite->texture();
    DrawList list;
    director().collectDrawList(sprite, list);
    auto first = SdlRenderer::offscreen(64, 64);
    ASSERT_TRUE(first);
    first->drawFrame(list, {64, 64});
    EXPECT_FALSE(car->isDecoded());
    EXPECT_EQ(cache().decodedBytes(), 0u);
    // What the planner asks of a picture is still known without decoding it again.
    EXPECT_TRUE(car->isOpaque());
    EXPECT_FALSE(car->isDecoded());
    // Another renderer gets the pixels decoded afresh from the file, and draws the same.
    auto second = SdlRenderer::offscreen(64, 64);
    ASSERT_TRUE(second);
    second->drawFrame(list, {64, 64});
    const Image a = first->readPixels(), b = second->readPixels();
    EXPECT_EQ(a.rgba, b.rgba);
    EXPECT_EQ(a.rgba[std::size_t(63 * 64 * 4)], 0u);          // bottom-left of the output: blue, not red
    EXPECT_EQ(a.rgba[std::size_t((64 - 20) * 64 * 4)], 255u); // the picture's top-left texel: red
    // A picture made in memory has no file to come back from: it keeps its pixels.
    Image img{2, 2, PixelBuffer(16, 255)};
    Ref<Texture> made(new Texture("made", img));
    EXPECT_FALSE(made->releasePixels());
    EXPECT_EQ(made->image().rgba.size(), 16u);
}

} // namespace
} // namespace engine
