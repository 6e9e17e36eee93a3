#pragma once
// The asset manifest: one entry a line, read from every *.txt file of a folder.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

enum class EntryType { Picture, Sound, Particle, Font };

struct Entry {
    EntryType type = EntryType::Picture;
    std::string file;
    std::string where; // "manifest FILE:LINE", for messages
    // picture
    int width = 0, height = 0;
    std::string shape;
    Rgba8 color;
    std::optional<Rgba8> color2;
    std::string label;
    float widen =
        0; // drawn this much wider than its file is (for layouts that shrink it across); 0: the file's
    std::optional<std::array<int, 4>> window; // x y w h in pixels: see-through, with a rubber rim
    std::string text;                         // speech: the words
    // Points a path shape draws through, in pixels from the top-left corner; each inner list is
    // one strand (cable) or one place (socket, piece).
    struct PathPoint {
        float x = 0, y = 0;
    };
    std::vector<std::vector<PathPoint>> path;
    // A tool's working end (tip, nozzle, head, cloth...), in pixels of the file from its top-left
    // corner: the subject is drawn with its end there, and the pack lists it for the tests.
    std::optional<PathPoint> work;
    // sound
    std::string kind;
    double seconds = 0;
    double hz = 0; // 0: the kind's own pitch
    // particle
    std::string preset;
    std::string texture;
    bool embed = false;
    // font
    std::string source;
};

struct Manifest {
    std::vector<Entry> entries;
};

const std::vector<std::string>& pictureShapes(); // plain shapes; subjects are in subjects.h
// "button+hammer" -> {"button", "hammer"}.
std::vector<std::string> shapeParts(const std::string& shape);
const std::vector<std::string>& soundKinds();
const std::vector<std::string>& particlePresets();

// Splits a line into fields: spaces separate, double quotes keep spaces, a lone '#' or a
// leading '#' field that is no colour starts a comment. False on an unclosed quote.
bool splitFields(const std::string& line, std::vector<std::string>& fields);
bool parseColor(const std::string& text, Rgba8& out);

// Parses one manifest line; an empty or comment line gives no entry and no error.
// On error returns false with why set.
bool parseLine(const std::string& line, std::optional<Entry>& out, std::string& why);

// Reads every *.txt in the folder (sorted by name). Errors are "manifest FILE:LINE: why".
bool loadManifestDir(const std::string& dir, Manifest& out, std::vector<std::string>& errors);

// The seed of a file's random details: the same name always gives the same picture or sound.
std::uint32_t nameSeed(const std::string& file);

} // namespace assetgen
