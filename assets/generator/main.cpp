// glimmoto-assetgen: writes the game's pictures, sounds, particle files and font from the
// manifests, so the pack never has to be checked in.
//   glimmoto-assetgen --manifest-dir DIR --font FONT --out OUTDIR
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "canvas.h"
#include "manifest.h"
#include "particles.h"
#include "sound.h"
#include "subjects.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Reads the command line, loads a manifest and turns its entries into files under one output
// directory. main hands each entry to the writer for its type; a writer returns false and leaves
// the reason in `why`, which main prints before going on, so one run reports every failing entry.
// Pictures are written before the rest because a particle file may read one back from the output
// directory. Two sorted text indexes follow, but not when an entry has failed. SDL_ttf has to be
// running for as long as the label fonts are open.
struct Options {
    std::string manifestDir, font, out;
};

// Flags and values are taken in pairs, so a valid argc is odd: the program name plus three pairs
// makes 7. With argc 8 the loop stops before the lone last argument, and the parity test in the
// return turns the call down. A flag given twice keeps its later value.
bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--manifest-dir")
            o.manifestDir = argv[i + 1];
        else if (flag == "--font")
            o.font = argv[i + 1];
        else if (flag == "--out")
            o.out = argv[i + 1];
        else
            return false;
    }
    return argc % 2 == 1 && !o.manifestDir.empty() && !o.font.empty() && !o.out.empty();
}

// An existing file is replaced. A failed open needs no test of its own: writing to a failed stream
// leaves it failed, so the single check at the end reports it as well.
bool writeFile(const fs::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(out);
}

// The error_code form of file_size makes a missing file an ordinary false instead of an exception.
// An empty file reads successfully and gives no bytes, so a caller that needs content has to test
// for that itself, as writeFont does.
bool readFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in)
        return false;
    bytes.resize(size);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    return bool(in);
}

// Index lines are split by spaces, so a name that contains one is wrapped in quotes to remain a
// single field: my car.png becomes "my car.png".
std::string quoted(const std::string& name) {
    return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
}

// Draws labels with one font file, keeping a font open for each size used so that later pictures
// can share it. The map owns the open fonts.
class Labeller {
public:
    explicit Labeller(std::string font) : font_(std::move(font)) {}
    // Closing a font needs SDL_ttf still running, so a Labeller has to be destroyed before
    // TTF_Quit.
    ~Labeller() {
        for (auto& [size, f] : fonts_)
            TTF_CloseFont(f);
    }
    // A copy would hold the same font pointers and close them a second time.
    Labeller(const Labeller&) = delete;
    Labeller& operator=(const Labeller&) = delete;

    // Centred white text with a dark outline: readable on any picture.
    bool draw(SDL_Surface* target, const std::string& text, std::string& why) {
        // Starts at a third of the picture's height, held between 8 and 56: 90 pixels high gives
        // 30, 300 gives 56. The loop then steps down by 2 until the text fits. The size it ends on
        // without a break, 8 or 7, is used without measuring.
        int size = std::clamp(target->h / 3, 8, 56);
        for (; size > 8; size -= 2) {
            TTF_Font* f = font(size);
            int w = 0, h = 0;
            // size / 6 leaves room for the outline on both sides: at size 56 the outline is 4
            // pixels a side, 8 together, and the allowance is 9. The factor 0.92 keeps some of the
            // picture free beside the text.
            if (f && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0 && w + size / 6 <= target->w * 0.92)
                break;
        }
        // If the font cannot be opened, every pass of the loop fails its test and the failure is
        // reported here, once.
        TTF_Font* f = font(size);
        if (!f) {
            why = std::string("cannot open the label font: ") + TTF_GetError();
            return false;
        }
        const int outline = std::max(1, size / 14);
        // The outline is a setting of the font itself, and the font is shared through the map. It
        // goes back to 0 before the white text is rendered, or that text and later labels of this
        // size would be outlined too.
        TTF_SetFontOutline(f, outline);
        SDL_Surface* back = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{30, 30, 40, 255});
        TTF_SetFontOutline(f, 0);
        SDL_Surface* front = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        const bool ok = back && front;
        if (ok) {
            SDL_Rect at{(target->w - back->w) / 2, (target->h - back->h) / 2, back->w, back->h};
            SDL_BlitSurface(back, nullptr, target, &at);
            // The outlined text is larger by `outline` on every side, so the white text moves in
            // by that much to sit in the middle of it.
            SDL_Rect at2{at.x + outline, at.y + outline, front->w, front->h};
            SDL_BlitSurface(front, nullptr, target, &at2);
        } else {
            why = std::string("cannot draw the label: ") + TTF_GetError();
        }
        // One of the two may be null when the other was rendered; SDL_FreeSurface accepts null.
        SDL_FreeSurface(back);
        SDL_FreeSurface(front);
        return ok;
    }

private:
    // A size that fails to open is not stored, so the map holds no null for the destructor to
    // close. The caller must not close the font it gets.
    TTF_Font* font(int size) {
        auto it = fonts_.find(size);
        if (it != fonts_.end())
            return it->second;
        TTF_Font* f = TTF_OpenFont(font_.c_str(), size);
        if (f)
            fonts_[size] = f;
        return f;
    }

    std::string font_;
    std::map<int, TTF_Font*> fonts_;
};

// A see-through window in the picture (what scrolls behind it shows), rimmed like a tyre's edge.
void cutWindow(Canvas& canvas, const std::array<int, 4>& box, float widen) {
    // The box is x, y, width, height in picture pixels, while the canvas stretches x by `widen`,
    // so only x values are divided. With widen 2, a box at x 100 and 200 wide has its centre at
    // 100 and a half width of 50.
    const float k = widen > 0 ? widen : 1.0f;
    const P centre{(float(box[0]) + float(box[2]) / 2) / k, float(box[1]) + float(box[3]) / 2};
    const P half{float(box[2]) / 2 / k, float(box[3]) / 2};
    const float rim = 14;
    const Sdf outer = sdf::box(centre, {half.x + rim, half.y + rim}, rim * 1.5f);
    canvas.fill(outer, Color{0.1f, 0.1f, 0.11f, 1});
    // This thin lighter line runs 7 pixels outside the window, halfway across the 14 pixel rim.
    canvas.fill(sdf::outline(sdf::box(centre, {half.x + rim * 0.5f, half.y + rim * 0.5f}, rim), 3),
                Color{0.3f, 0.3f, 0.33f, 1});
    // The rim was painted as a full slab across the window, so the erase has to come last to open
    // it, together with the picture beneath.
    canvas.erase(sdf::box(centre, half, 4));
}

// A tool drawn with its working end where the manifest says; the end must land on the drawing.
bool drawTool(Canvas& canvas, const Entry& e, std::string& why) {
    // The caller must have checked that e.work is set. Its x is in picture pixels and is divided
    // by the widening to match drawWidth().
    const float k = e.widen > 0 ? e.widen : 1.0f;
    if (e.shape.find('+') != std::string::npos) {
        why = "work= places a tool subject drawn alone, not " + e.shape;
        return false;
    }
    return drawSubjectEndAt(canvas, e.shape, canvas.drawWidth(), float(canvas.height()), toColor(e.color),
                            {e.work->x / k, e.work->y}, why);
}

// Whether the picture is drawn (not see-through) within a few pixels of the point.
bool drawnNear(const std::vector<std::uint8_t>& rgba, int w, int h, Entry::PathPoint at) {
    // Searches a 7 x 7 pixel square for an alpha of at least 128, skipping positions outside the
    // picture. In a picture 100 wide, pixel (10, 2) has its alpha at byte (2 * 100 + 10) * 4 + 3 =
    // 843.
    constexpr int kReach = 3;
    for (int y = int(at.y) - kReach; y <= int(at.y) + kReach; ++y)
        for (int x = int(at.x) - kReach; x <= int(at.x) + kReach; ++x)
            if (x >= 0 && y >= 0 && x < w && y < h &&
                rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3] >= 128)
                return true;
    return false;
}

bool writePicture(const Entry& e, const fs::path& out, Labeller& labels, std::string& why) {
    Canvas canvas(e.width, e.height, e.widen);
    if (!e.work)
        drawShape(canvas, e);
    else if (!drawTool(canvas, e, why))
        return false;
    if (e.window)
        cutWindow(canvas, *e.window, e.widen);
    std::vector<std::uint8_t> pixels = canvas.rgba();
    // Tested on the finished pixels after the window is cut, so an end that falls in the hole is
    // refused, and before the label is drawn, so lettering cannot pass for the tool.
    if (e.work && !drawnNear(pixels, e.width, e.height, *e.work)) {
        why = "nothing is drawn at the working end " + std::to_string(int(e.work->x)) + "," +
              std::to_string(int(e.work->y));
        return false;
    }
    // The surface borrows the pixel buffer instead of copying it, so `pixels` must outlive it, and
    // the label is drawn straight into that buffer. RGBA32 means the byte order R, G, B, A on any
    // machine, as rgba() delivers it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), e.width, e.height, 32,
                                                              e.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        why = std::string("cannot make a surface: ") + SDL_GetError();
        return false;
    }
    bool ok = e.label.empty() || labels.draw(surface, e.label, why);
    if (ok && IMG_SavePNG(surface, (out / e.file).string().c_str()) != 0) {
        why = std::string("cannot write the PNG: ") + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(surface);
    return ok;
}

// Speech and synthesized sounds both end up as samples for encodeWav. Speech without samples
// counts as a failure and no WAV is written. The extra path adds to the full file name,
// horn.wav.speech.wav for horn.wav, so it differs from the output file.
bool writeSound(const Entry& e, const fs::path& out, std::string& why) {
    std::vector<float> samples;
    if (e.kind == "speech") {
        samples = speak(e.text, e.seconds, e.hz, out / (e.file + ".speech.wav"), why);
        if (samples.empty())
            return false;
    } else {
        samples = synthesize(e.kind, e.seconds, e.hz, nameSeed(e.file));
    }
    const auto wav = encodeWav(samples);
    if (writeFile(out / e.file, wav.data(), wav.size()))
        return true;
    why = "cannot write the sound";
    return false;
}

// An embedded texture is read from the output directory, so its picture must already have been
// written. Without embedding, `png` stays empty.
bool writeParticle(const Entry& e, const fs::path& out, std::string& why) {
    std::vector<std::uint8_t> png;
    if (e.embed && !readFile(out / e.texture, png)) {
        why = "cannot read the texture " + e.texture + " to embed it";
        return false;
    }
    const std::string xml = particlePlist(e.preset, e.texture, png);
    if (writeFile(out / e.file, xml.data(), xml.size()))
        return true;
    why = "cannot write the particle file";
    return false;
}

// Copies the font byte for byte. The source path is used as given, not joined to the output
// directory, and an empty source is refused.
bool writeFont(const Entry& e, const fs::path& out, std::string& why) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(e.source, bytes) || bytes.empty()) {
        why = "cannot read the font " + e.source;
        return false;
    }
    if (writeFile(out / e.file, bytes.data(), bytes.size()))
        return true;
    why = "cannot write the font";
    return false;
}

std::string sizeLine(const Entry& e) {
    std::ostringstream line;
    line << quoted(e.file) << ' ';
    char seconds[32];
    switch (e.type) {
    case EntryType::Picture:
        line << "picture " << e.width << ' ' << e.height;
        break;
    case EntryType::Sound:
        // The length is rounded to a whole number of samples before it is printed with three
        // decimals.
        std::snprintf(seconds, sizeof seconds, "%.3f",
                      double(std::lround(e.seconds * kSampleRate)) / kSampleRate);
        line << "sound " << seconds;
        break;
    case EntryType::Particle:
        line << "particle " << quoted(e.texture);
        break;
    case EntryType::Font:
        line << "font";
        break;
    }
    return line.str();
}

// The tools' working ends, one line a picture, sorted by name: "FILE W H X Y", X and Y in pixels
// of the picture as generated, from its top-left corner.
std::string workingPoints(const Manifest& manifest) {
    std::vector<std::string> lines;
    for (const auto& e : manifest.entries) {
        if (!e.work)
            continue;
        char at[64];
        // Gives a line such as tool.png 200 80 12.5 40.0. The coordinates stay in picture pixels,
        // with no division by the widening.
        std::snprintf(at, sizeof at, " %d %d %.1f %.1f", e.width, e.height, double(e.work->x),
                      double(e.work->y));
        lines.push_back(quoted(e.file) + at);
    }
    std::sort(lines.begin(), lines.end());
    std::string text =
        "# file W H X Y: a tool's working end, in pixels of its untrimmed picture from the top-left\n";
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

} // namespace

// Returns 2 for a wrong command line, 1 for any later failure and 0 when everything was written.
int main(int argc, char** argv) {
    Options options;
    if (!parseArgs(argc, argv, options)) {
        std::fprintf(stderr, "usage: glimmoto-assetgen --manifest-dir DIR --font FONT --out OUTDIR\n");
        return 2;
    }
    Manifest manifest;
    std::vector<std::string> errors;
    if (!loadManifestDir(options.manifestDir, manifest, errors)) {
        for (const auto& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    const fs::path out = options.out;
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "cannot start SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    int failures = 0;
    {
        // The enclosing block ends the Labeller's life, and with it its open fonts, before
        // TTF_Quit below.
        Labeller labels(options.font);
        // Pictures first: particle files may embed one of them.
        std::vector<const Entry*> order;
        for (const auto& e : manifest.entries)
            order.push_back(&e);
        // The stable form keeps manifest order within the pictures and within the rest. The
        // pointers stay valid because manifest.entries is not changed after they are taken.
        std::stable_partition(order.begin(), order.end(),
                              [](const Entry* e) { return e->type == EntryType::Picture; });
        for (const Entry* e : order) {
            std::string why;
            bool ok = false;
            switch (e->type) {
            case EntryType::Picture:
                ok = writePicture(*e, out, labels, why);
                break;
            case EntryType::Sound:
                ok = writeSound(*e, out, why);
                break;
            case EntryType::Particle:
                ok = writeParticle(*e, out, why);
                break;
            case EntryType::Font:
                ok = writeFont(*e, out, why);
                break;
            }
            if (!ok) {
                std::fprintf(stderr, "%s: %s: %s\n", e->where.c_str(), e->file.c_str(), why.c_str());
                ++failures;
            }
        }
    }
    TTF_Quit();
    // Leaves before either index is touched, so an index from an earlier run stays as it was.
    if (failures)
        return 1;

    std::vector<std::string> lines;
    for (const auto& e : manifest.entries)
        lines.push_back(sizeLine(e));
    std::sort(lines.begin(), lines.end());
    std::string text = "# file type size: pixels (W H) for pictures, seconds for sounds\n";
    for (const auto& l : lines)
        text += l + "\n";
    if (!writeFile(out / "manifest-sizes.txt", text.data(), text.size())) {
        std::fprintf(stderr, "cannot write manifest-sizes.txt\n");
        return 1;
    }
    const std::string points = workingPoints(manifest);
    if (!writeFile(out / "working-points.txt", points.data(), points.size())) {
        std::fprintf(stderr, "cannot write working-points.txt\n");
        return 1;
    }
    std::printf("glimmoto-assetgen: %zu files in %s\n", manifest.entries.size(), out.string().c_str());
    return 0;
}
