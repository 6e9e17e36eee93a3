/*
 * Turns the text manifests of a folder into checked entries and collects a message with its place
 * for each line it refuses. loadManifestDir reads line by line and handles "widen" lines itself;
 * parseLine splits the others, checks the file name and hands the fields to the parser of the
 * entry's type. Those parsers stop at the first problem, leave the reason in why and return false,
 * and the half-filled entry is dropped. Duplicate names and particle textures need more than one
 * line, so loadManifestDir checks them, the textures last because a particle may be listed before
 * its picture.
 */
#include "manifest.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "makeover_shapes.h"
#include "subjects.h"

namespace assetgen {
namespace fs = std::filesystem;

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid. parsePicture tests membership only, so the order means nothing there; a shape missing
// here is refused unless subjectNames or isMakeoverShape knows it.
const std::vector<std::string>& pictureShapes() {
    static const std::vector<std::string> shapes{"rect",
                                                 "roundrect",
                                                 "ellipse",
                                                 "ring",
                                                 "arrow",
                                                 "star",
                                                 "tyre",
                                                 "car",
                                                 "button",
                                                 "litbutton",
                                                 "panel",
                                                 "bar",
                                                 "drop",
                                                 "tool",
                                                 "bg",
                                                 "sparkle",
                                                 "glow",
                                                 "blob",
                                                 "crack",
                                                 "spots",
                                                 "carmud",
                                                 "frame",
                                                 "strips",
                                                 "engine",
                                                 "circle",
                                                 "cable",
                                                 "pipe",
                                                 "socket",
                                                 "piece",
                                                 "socket-circle",
                                                 "socket-triangle",
                                                 "socket-square",
                                                 "socket-star",
                                                 "piece-circle",
                                                 "piece-triangle",
                                                 "piece-square",
                                                 "piece-star",
                                                 "lamp",
                                                 "lamp-lit",
                                                 "flame",
                                                 "dust",
                                                 "bonnet"};
    return shapes;
}

// Cuts at each '+' and keeps empty pieces, so there is at least one part: "bg" gives {"bg"} and
// "a+" gives {"a", ""}.
std::vector<std::string> shapeParts(const std::string& shape) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t plus = shape.find('+', from);
        // For "button+hammer" the '+' is at 6, so this takes 6 characters from 0; the next round
        // starts at 7, finds no '+' and takes the rest.
        parts.push_back(shape.substr(from, plus == std::string::npos ? std::string::npos : plus - from));
        if (plus == std::string::npos)
            return parts;
        from = plus + 1;
    }
}

const std::vector<std::string>& soundKinds() {
    static const std::vector<std::string> kinds{"tap",    "chime", "sparkle", "voice", "loop", "music",
                                                "whoosh", "rub",   "speech",  "knock", "hiss"};
    return kinds;
}

// These names must match the keys of the table in particles.cpp: parseParticle accepts a preset by
// this list, while particlePlist looks it up with at(), which throws for a name the table lacks.
const std::vector<std::string>& particlePresets() {
    static const std::vector<std::string> presets{"burst", "phase", "trail", "spray", "foam", "sparks"};
    return presets;
}

namespace {

bool isOneOf(const std::string& word, const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// The whole text must be one number: "12px" stops at the 'p' and fails, as do empty text, a
// leading space or '+', and a value too large for int. A minus sign is accepted, so callers check
// the range.
bool parseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseDouble(const std::string& text, double& out) {
    // For empty text strtod converts nothing and leaves end at the start, which is also the end of
    // the text, so the test below would accept it as 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan". A nan has to be stopped here, because callers' range
    // checks such as x < 0.25 || x > 4 are false for it and would let it through.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// "1,2,3,4": four whole numbers.
bool parseInts(const std::string& text, int (&out)[4]) {
    std::size_t from = 0;
    for (int k = 0; k < 4; ++k) {
        const std::size_t comma = text.find(',', from);
        // The first three numbers must be followed by a comma and the fourth must not. "1,2,3"
        // fails at k = 2, where no comma is left, and "1,2,3,4,5" fails at k = 3, where there is
        // still one.
        if ((comma == std::string::npos) != (k == 3))
            return false;
        if (!parseInt(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from),
                      out[k]))
            return false;
        // After the fourth number comma is npos and this wraps to 0, but the loop ends before from
        // is read again.
        from = comma + 1;
    }
    return true;
}

// Gives 0 to 15, or -1 for a character that is no hex digit; 0 is a valid digit, so test for a
// negative result.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A file name lands directly in the output folder: no folders, no way out of it.
bool safeFileName(const std::string& name) {
    // The two dot names consist of allowed characters, so the scan below would not catch them.
    if (name.empty() || name == "." || name == "..")
        return false;
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from turning negative where char is
    // signed and being refused as control characters.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

// The length is tested first because the subtraction is unsigned and would wrap for an s shorter
// than the suffix.
bool endsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Sets why and fails, so each check reads as one line.
bool fail(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

// "x,y;x,y/x,y": strands split by '/', points by ';'.
bool parsePath(const std::string& text, std::vector<std::vector<Entry::PathPoint>>& out) {
    // One empty strand is there from the start, so the first point has a place to go and empty
    // text is caught by the check at the end.
    out.assign(1, {});
    std::size_t at = 0;
    while (at < text.size()) {
        // "1,2;3,4/5,6" yields the points 1,2 and 3,4 in the first strand; the '/' then opens a
        // second one for 5,6. An empty point, as in "1,2;;3,4", has no comma and fails.
        const std::size_t end = text.find_first_of(";/", at);
        const std::string point = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::size_t comma = point.find(',');
        double x = 0, y = 0;
        if (comma == std::string::npos || !parseDouble(point.substr(0, comma), x) ||
            !parseDouble(point.substr(comma + 1), y))
            return false;
        out.back().push_back({float(x), float(y)});
        if (end == std::string::npos)
            break;
        if (text[end] == '/')
            out.emplace_back();
        at = end + 1;
    }
    // A '/' opens its strand at once, so "1,2/" leaves an empty one and is refused. The path
    // shapes call front() on strands without testing them, so they depend on this.
    return std::all_of(out.begin(), out.end(), [](const auto& strand) { return !strand.empty(); });
}

std::string badColour(const std::string& text) {
    return "bad colour " + text + " (use #rrggbb or #rrggbbaa)";
}

bool parsePicture(const std::vector<std::string>& f, Entry& e, std::string& why) {
    // f[0] is the type and f[1] the file name parseLine has already checked, so the shape is f[4]
    // and the optional fields start at f[6].
    if (f.size() < 6)
        return fail(why, "picture needs FILE W H SHAPE COLOR");
    if (!endsWith(e.file, ".png"))
        return fail(why, "picture file " + e.file + " must end in .png");
    // Both sizes are parsed before they are compared, and the window and work checks further down
    // measure against them.
    if (!parseInt(f[2], e.width) || !parseInt(f[3], e.height) || e.width < 1 || e.height < 1 ||
        e.width > 4096 || e.height > 4096) {
        return fail(why, "picture size must be two whole numbers from 1 to 4096");
    }
    e.shape = f[4];
    if (isMakeoverShape(e.shape) && !isMakeoverName(e.file))
        return fail(why, e.shape + " needs a name ending in _CATEGORY_ITEM.png");
    for (const std::string& part : shapeParts(e.shape))
        if (!isOneOf(part, pictureShapes()) && !isOneOf(part, subjectNames()) && !isMakeoverShape(part))
            return fail(why, "unknown shape " + part);
    if (!parseColor(f[5], e.color))
        return fail(why, badColour(f[5]));
    // Optional fields come in any order, except that a second colour must stand before the label.
    // Once set, a label, work point, path or second colour cannot be given again: the repeat
    // matches no branch and ends as an unexpected field. A repeated widen or window replaces the
    // earlier one.
    for (std::size_t i = 6; i < f.size(); ++i) {
        double widen = 0;
        int box[4] = {};
        if (f[i].rfind("label=", 0) == 0 && e.label.empty()) {
            e.label = f[i].substr(6);
        } else if (f[i].rfind("widen=", 0) == 0) {
            if (!parseDouble(f[i].substr(6), widen) || widen < 0.25 || widen > 4)
                return fail(why, "widen wants a factor from 0.25 to 4, not " + f[i].substr(6));
            // An accepted factor is at least 0.25, which leaves 0 free to mean that the row gave
            // none; loadManifestDir then fills in the factor of the file.
            e.widen = float(widen);
        } else if (f[i].rfind("window=", 0) == 0) {
            if (!parseInts(f[i].substr(7), box) || box[2] < 1 || box[3] < 1 || box[0] < 0 || box[1] < 0 ||
                box[0] + box[2] > e.width || box[1] + box[3] > e.height)
                return fail(why, "window wants X,Y,W,H inside the picture, not " + f[i].substr(7));
            e.window = std::array<int, 4>{box[0], box[1], box[2], box[3]};
        } else if (f[i].rfind("work=", 0) == 0 && !e.work) {
            const std::string at = f[i].substr(5);
            const std::size_t comma = at.find(',');
            double x = 0, y = 0;
            // The edges count as inside: in a picture of 200 by 100, work=200,100 is accepted and
            // work=201,100 is not.
            if (comma == std::string::npos || !parseDouble(at.substr(0, comma), x) ||
                !parseDouble(at.substr(comma + 1), y) || x < 0 || y < 0 || x > e.width || y > e.height)
                return fail(why, "work wants X,Y inside the picture, not " + at);
            e.work = Entry::PathPoint{float(x), float(y)};
        } else if (f[i].rfind("path=", 0) == 0 && e.path.empty()) {
            if (!parsePath(f[i].substr(5), e.path))
                return fail(why, "bad path " + f[i] + " (use path=x,y;x,y/x,y)");
        } else if (f[i].rfind('#', 0) == 0 && !e.color2 && e.label.empty()) {
            Rgba8 c;
            if (!parseColor(f[i], c))
                return fail(why, badColour(f[i]));
            e.color2 = c;
        } else {
            return fail(why, "unexpected field " + f[i]);
        }
    }
    return true;
}

bool parseSound(std::vector<std::string> f, Entry& e, std::string& why) {
    // f is a copy, so the words can be taken off its end; the fields left then have the same
    // positions with or without them. text= is recognised as the last field only.
    if (!f.empty() && f.back().rfind("text=", 0) == 0) {
        e.text = f.back().substr(5);
        f.pop_back();
        if (e.text.empty())
            return fail(why, "text= needs the words to say");
    }
    // Counted after the words are removed: type, file, kind and seconds make 4, and a pitch makes
    // 5.
    if (f.size() < 4 || f.size() > 5)
        return fail(why, "sound needs FILE KIND SECONDS [HZ] [text=\"WORDS\"]");
    if ((f[2] == "speech") != !e.text.empty())
        return fail(why, "a speech sound, and only a speech sound, says text=\"WORDS\"");
    e.kind = f[2];
    if (!isOneOf(e.kind, soundKinds()))
        return fail(why, "unknown sound kind " + e.kind);
    if (!parseDouble(f[3], e.seconds) || e.seconds < 0.01 || e.seconds > 30) {
        return fail(why, "sound length must be a number of seconds from 0.01 to 30");
    }
    // Without a fifth field hz stays 0, a value this range excludes, so it cannot be confused with
    // a pitch from the manifest.
    if (f.size() == 5 && (!parseDouble(f[4], e.hz) || e.hz < 20 || e.hz > 10000)) {
        return fail(why, "pitch must be a number of hertz from 20 to 10000");
    }
    return true;
}

bool parseParticle(const std::vector<std::string>& f, Entry& e, std::string& why) {
    if (f.size() < 3 || f.size() > 5)
        return fail(why, "particle needs FILE PRESET [TEXTURE] [embed]");
    if (!endsWith(e.file, ".plist"))
        return fail(why, "particle file " + e.file + " must end in .plist");
    e.preset = f[2];
    if (!isOneOf(e.preset, particlePresets()))
        return fail(why, "unknown particle preset " + e.preset);
    e.texture = "particle_glow.png";
    // next walks over the optional fields. With "burst embed" f[3] is no texture, so the default
    // stays, embed is set and next ends at 4, the field count. With "burst a.png b.png" next stops
    // at 4 of 5 and b.png is reported.
    std::size_t next = 3;
    if (f.size() > next && f[next] != "embed")
        e.texture = f[next++];
    if (f.size() > next && f[next] == "embed") {
        e.embed = true;
        ++next;
    }
    if (next != f.size())
        return fail(why, "unexpected field " + f[next]);
    if (!safeFileName(e.texture))
        return fail(why, "bad texture name " + e.texture);
    return true;
}

bool parseFont(const std::vector<std::string>& f, Entry& e, std::string& why) {
    if (f.size() != 3)
        return fail(why, "font needs FILE SOURCE");
    e.source = f[2];
    if (!fs::path(e.source).is_absolute())
        return fail(why, "font source must be an absolute path: " + e.source);
    return true;
}

} // namespace

// Quotes are dropped and may open inside a field: label="Go now" becomes the single field label=Go
// now, and "" gives an empty field. After a false return, fields holds just those finished before
// the open quote.
bool splitFields(const std::string& line, std::vector<std::string>& fields) {
    fields.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= n)
            break;
        // A comment: a line starting with '#', or a '#' standing alone; "#ff8800" is a colour.
        if (line[i] == '#' && (fields.empty() || i + 1 == n || line[i + 1] == ' ' || line[i + 1] == '\t'))
            break;
        std::string field;
        bool quoted = false;
        while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
            if (line[i] == '"') {
                quoted = !quoted;
            } else {
                field += line[i];
            }
            ++i;
        }
        if (quoted)
            return false;
        fields.push_back(std::move(field));
    }
    return true;
}

bool parseColor(const std::string& text, Rgba8& out) {
    if (text.size() != 7 && text.size() != 9)
        return false;
    if (text[0] != '#')
        return false;
    std::uint8_t v[4] = {0, 0, 0, 255};
    // Each k reads one pair of digits. Seven characters give k = 0 to 2 and leave alpha at 255,
    // nine give k = 3 too: "#ff8800" becomes 255, 136, 0, 255.
    for (std::size_t k = 0; k * 2 + 1 < text.size(); ++k) {
        const int hi = hexDigit(text[1 + 2 * k]), lo = hexDigit(text[2 + 2 * k]);
        if (hi < 0 || lo < 0)
            return false;
        v[k] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // Written only once all digits are good, so a failed call leaves out as it was.
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// There are three outcomes: true with an entry, true without one for a blank or comment line, and
// false with why set. Callers must therefore test out even after true.
bool parseLine(const std::string& line, std::optional<Entry>& out, std::string& why) {
    out.reset();
    std::vector<std::string> f;
    if (!splitFields(line, f)) {
        why = "unclosed double quote";
        return false;
    }
    if (f.empty())
        return true;
    if (f.size() < 2) {
        why = "an entry needs a type and a file name";
        return false;
    }
    Entry e;
    e.file = f[1];
    if (!safeFileName(e.file)) {
        why = "bad file name \"" + e.file + "\" (no folders)";
        return false;
    }
    // Stays false when no type matches, so the unknown-type branch only has to set why.
    bool ok = false;
    if (f[0] == "picture") {
        e.type = EntryType::Picture;
        ok = parsePicture(f, e, why);
    } else if (f[0] == "sound") {
        e.type = EntryType::Sound;
        ok = parseSound(f, e, why);
    } else if (f[0] == "particle") {
        e.type = EntryType::Particle;
        ok = parseParticle(f, e, why);
    } else if (f[0] == "font") {
        e.type = EntryType::Font;
        ok = parseFont(f, e, why);
    } else {
        why = "unknown entry type " + f[0] + " (picture, sound, particle or font)";
    }
    if (ok)
        out = std::move(e);
    return ok;
}

// A bad line is reported and skipped, so one run can show the problems of all the files. Entries
// are appended to out, and the good ones stay there even when the result is false.
bool loadManifestDir(const std::string& dir, Manifest& out, std::vector<std::string>& errors) {
    std::error_code ec;
    std::vector<fs::path> files;
    // With ec given, a folder that cannot be opened sets it and yields no items instead of
    // throwing. That is why ec is tested before the empty list, which would otherwise give the
    // wrong message.
    for (const auto& item : fs::directory_iterator(dir, ec))
        if (item.is_regular_file() && item.path().extension() == ".txt")
            files.push_back(item.path());
    if (ec) {
        errors.push_back("manifest " + dir + ": cannot read the folder (" + ec.message() + ")");
        return false;
    }
    if (files.empty()) {
        errors.push_back("manifest " + dir + ": no .txt manifest in the folder");
        return false;
    }
    // Directory order is unspecified; sorting fixes the order of the entries and which of two
    // equal names counts as the first.
    std::sort(files.begin(), files.end());

    std::map<std::string, std::string> seen; // file name -> where first named
    for (const auto& path : files) {
        std::ifstream in(path);
        if (!in) {
            errors.push_back("manifest " + path.filename().string() + ":0: cannot open");
            continue;
        }
        std::string line;
        int number = 0;
        float widen = 1; // "widen F": every later picture of this file, unless its row says otherwise
        while (std::getline(in, line)) {
            ++number;
            const std::string where = "manifest " + path.filename().string() + ":" + std::to_string(number);
            std::optional<Entry> entry;
            std::string why;
            // A "widen" line is a setting, not an entry, so it is taken out before parseLine,
            // which would call it an unknown type. A line with an unclosed quote fails the split
            // here and goes on to parseLine, which reports it.
            if (std::vector<std::string> f; splitFields(line, f) && !f.empty() && f[0] == "widen") {
                double factor = 0;
                if (f.size() != 2 || !parseDouble(f[1], factor) || factor < 0.25 || factor > 4)
                    errors.push_back(where + ": widen wants one factor from 0.25 to 4");
                else
                    widen = float(factor);
                continue;
            }
            if (!parseLine(line, entry, why)) {
                errors.push_back(where + ": " + why);
                continue;
            }
            if (!entry)
                continue;
            // emplace leaves an existing element alone, so a third use of a name is also reported
            // against the first place.
            auto [it, fresh] = seen.emplace(entry->file, where);
            if (!fresh) {
                errors.push_back(where + ": " + entry->file + " is already named at " + it->second);
                continue;
            }
            entry->where = where;
            // Only a picture without a factor of its own takes the current one: after "widen 1.5",
            // a row with widen=2 keeps 2.
            if (entry->type == EntryType::Picture && entry->widen == 0)
                entry->widen = widen;
            out.entries.push_back(std::move(*entry));
        }
    }

    // Particle textures must be pictures of the pack.
    std::map<std::string, const Entry*> byName;
    // The pointers stay valid because nothing is added to out.entries from here on.
    for (const auto& e : out.entries)
        byName[e.file] = &e;
    for (const auto& e : out.entries) {
        if (e.type != EntryType::Particle)
            continue;
        auto it = byName.find(e.texture);
        if (it == byName.end() || it->second->type != EntryType::Picture)
            errors.push_back(e.where + ": texture " + e.texture + " is not a picture of the pack");
    }
    // Messages already in errors when the call began count too, so pass an empty list if the
    // result should speak for this folder alone.
    return errors.empty();
}

std::uint32_t nameSeed(const std::string& file) {
    std::uint32_t h = 2166136261u; // FNV-1a
    // Reading the bytes as unsigned gives the same seed whether char is signed or not; a negative
    // char would flip the upper bits of h. The product wraps at 32 bits, as unsigned arithmetic
    // does.
    for (unsigned char ch : file)
        h = (h ^ ch) * 16777619u;
    return h;
}

} // namespace assetgen
