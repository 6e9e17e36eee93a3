/*
 * Recovers settings rows from an SQLite database file by scanning its pages one after another
 * instead of following the tree from its root, so damaged interior pages do not stop it.
 * readLeafPages loads the file and its -wal companion into a PageFile, which answers page requests
 * with the newest committed copy. For a table leaf, payloadOf gathers the bytes of a cell and
 * rowOf turns them into a key and a typed value, or into nothing when the shape is not the
 * store's. The -wal overlay must be in place before the scan begins, since spans point into
 * PageFile's own buffers.
 */
#include "engine/settings/leaf_pages.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::settings {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A store file of more than this is no settings store of ours; it is not read whole.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t(1) << 30;
// The type byte that opens a b-tree page's header when the page is a leaf holding table rows.
constexpr std::uint8_t kTableLeaf = 13;

std::optional<Bytes> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    // Opening at the end makes the first tellg the file size. A failed tellg gives -1, so the test
    // below turns it away together with an empty file.
    const std::streamoff size = in.tellg();
    if (size <= 0 || std::uint64_t(size) > kMaxFileBytes) {
        return std::nullopt;
    }
    try {
        Bytes bytes(static_cast<std::size_t>(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
            return std::nullopt;
        }
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// Big-endian read of n bytes; n must not exceed 4, or the high bytes are shifted out. The caller
// checks the range. Bytes 0x10 0x00 give 4096.
std::uint32_t be(const std::uint8_t* p, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        v = v << 8 | p[i];
    }
    return v;
}

// A byte range that every read is checked against.
struct Span {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    // Reads a variable-length integer, high bits first, and moves at past it; false when the range
    // ends midway. Bytes 0x81 0x00 give 1 << 7 | 0 = 128.
    bool varint(std::size_t& at, std::uint64_t& out) const {
        out = 0;
        for (int i = 0; i < 9; ++i) {
            if (at >= size) {
                return false;
            }
            const std::uint8_t b = data[at++];
            // Eight bytes of 7 bits leave room for 8 more in 64, so the ninth byte counts whole
            // and has no continuation bit.
            if (i == 8) {
                out = out << 8 | b;
                return true;
            }
            out = out << 7 | (b & 0x7f);
            if (!(b & 0x80)) {
                return true;
            }
        }
        return true;
    }
};

// The file as pages, the -wal file's committed pages standing in for their older copies.
class PageFile {
public:
    PageFile(Bytes main, std::size_t pageSize, std::size_t usable)
        : main_(std::move(main)), pageSize_(pageSize), usable_(usable) {}

    // The -wal file may hold pages beyond the main file's end. Numbers in between that neither
    // file holds come back from page() as empty spans.
    std::size_t pageCount() const { return std::max(main_.size() / pageSize_, highestWalPage_); }
    std::size_t usable() const { return usable_; }

    // Page n (from 1), or an empty span when the file does not hold it.
    Span page(std::size_t n) const {
        if (const auto it = wal_.find(n); it != wal_.end()) {
            return {walBytes_.data() + it->second, pageSize_};
        }
        if (n == 0 || n > main_.size() / pageSize_) {
            return {};
        }
        return {main_.data() + (n - 1) * pageSize_, pageSize_};
    }

    // Takes the frames of every transaction the -wal file holds whole: each frame is a 24-byte
    // header (page number, and for a commit the page count) then the page; frames of the
    // current generation carry the header's two salts.
    void overlayWal(Bytes wal) {
        if (wal.size() < 32) {
            return;
        }
        const std::uint32_t magic = be(wal.data(), 4);
        if ((magic != 0x377f0682 && magic != 0x377f0683) || be(wal.data() + 8, 4) != pageSize_) {
            return;
        }
        walBytes_ = std::move(wal);
        const std::uint8_t* salts = walBytes_.data() + 16;
        // Frames wait here until a commit frame arrives, so a transaction cut off before its
        // commit never reaches wal_. A page written twice keeps its later offset.
        std::unordered_map<std::size_t, std::size_t> pending;
        for (std::size_t at = 32; at + 24 + pageSize_ <= walBytes_.size(); at += 24 + pageSize_) {
            const std::uint8_t* frame = walBytes_.data() + at;
            // Differing salts mark a frame left from an earlier generation of the log, so nothing
            // from here on belongs to the current one.
            if (std::memcmp(frame + 8, salts, 8) != 0) {
                break;
            }
            const std::size_t pageNumber = be(frame, 4);
            if (pageNumber == 0) {
                break;
            }
            // Skips the frame header: the first frame starts at 32, so its page starts at 56.
            pending[pageNumber] = at + 24;
            if (be(frame + 4, 4) != 0) { // a commit: its pages and those before it stand
                for (const auto& [n, offset] : pending) {
                    wal_[n] = offset;
                    highestWalPage_ = std::max(highestWalPage_, n);
                }
                pending.clear();
            }
        }
    }

private:
    Bytes main_;
    Bytes walBytes_;
    std::unordered_map<std::size_t, std::size_t> wal_; // page number -> offset in walBytes_
    std::size_t highestWalPage_ = 0;
    std::size_t pageSize_;
    std::size_t usable_;
};

// One column's value as the record format stores it.
struct Column {
    std::uint64_t serialType = 0;
    std::size_t at = 0; // offset in the payload
};

// Stored size of a value by its serial type. From 12 up the type carries the length itself: 19 is
// a text of (19 - 12) / 2 = 3 bytes.
std::size_t columnBytes(std::uint64_t serialType) {
    static constexpr std::size_t kFixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (serialType < 10) {
        return kFixed[serialType];
    }
    return serialType >= 12 ? std::size_t((serialType - 12) / 2) : 0;
}

std::optional<std::int64_t> integerAt(const Bytes& payload, const Column& c) {
    const std::size_t n = columnBytes(c.serialType);
    // These two types are the constants 0 and 1 and take no payload bytes, so they must return
    // before payload[c.at], which may lie just past the end.
    if (c.serialType == 8 || c.serialType == 9) {
        return std::int64_t(c.serialType - 8);
    }
    if (c.serialType < 1 || c.serialType > 6) {
        return std::nullopt;
    }
    // Starting from all ones keeps a short negative number negative: the single byte 0x80 becomes
    // -128, not 128.
    std::uint64_t v = payload[c.at] & 0x80 ? ~std::uint64_t(0) : 0; // sign-extended
    for (std::size_t i = 0; i < n; ++i) {
        v = v << 8 | payload[c.at + i];
    }
    return std::int64_t(v);
}

std::optional<double> realAt(const Bytes& payload, const Column& c) {
    if (c.serialType != 7) {
        return std::nullopt;
    }
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        bits = bits << 8 | payload[c.at + std::size_t(i)];
    }
    // The bytes are assembled as an integer first, so the result does not depend on the host's
    // byte order.
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::optional<std::string> textAt(const Bytes& payload, const Column& c) {
    // Odd types from 13 up are text, even ones blobs; 13 itself is the empty text, which is a
    // valid value.
    if (c.serialType < 13 || c.serialType % 2 == 0) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(payload.data() + c.at), columnBytes(c.serialType));
}

// A record of three columns in the store's shape, as a key and its value.
std::optional<std::pair<std::string, SettingValue>> rowOf(const Bytes& payload) {
    const Span record{payload.data(), payload.size()};
    std::size_t at = 0;
    std::uint64_t headerSize = 0;
    if (!record.varint(at, headerSize) || headerSize > payload.size()) {
        return std::nullopt;
    }
    std::vector<Column> columns;
    // The header size counts its own varint too, so it is also the offset of the first column's
    // value.
    std::size_t body = std::size_t(headerSize);
    while (at < std::size_t(headerSize)) {
        Column c;
        if (!record.varint(at, c.serialType) || c.serialType == 10 || c.serialType == 11 ||
            columns.size() == 3) {
            return std::nullopt;
        }
        c.at = body;
        body += columnBytes(c.serialType);
        // Checked here for each column, so the typed readers above can index the payload without
        // checks of their own.
        if (body > payload.size()) {
            return std::nullopt;
        }
        columns.push_back(c);
    }
    if (columns.size() != 3) {
        return std::nullopt;
    }
    const std::optional<std::string> key = textAt(payload, columns[0]), type = textAt(payload, columns[1]);
    if (!key || !type) {
        return std::nullopt;
    }
    const Column& v = columns[2];
    const std::optional<std::int64_t> whole = integerAt(payload, v);
    // An integer also serves as a real, because SQLite may store a whole number such as 2.0 in
    // integer form.
    const std::optional<double> real = whole ? std::optional<double>(double(*whole)) : realAt(payload, v);
    if (*type == "bool" && real) {
        return std::pair{*key, SettingValue(*real != 0)};
    }
    // A number outside int's range drops the row instead of being cut to fit.
    if (*type == "int" && whole && *whole >= INT32_MIN && *whole <= INT32_MAX) {
        return std::pair{*key, SettingValue(int(*whole))};
    }
    if (*type == "float" && real) {
        return std::pair{*key, SettingValue(float(*real))};
    }
    if (*type == "string") {
        if (std::optional<std::string> text = textAt(payload, v)) {
            return std::pair{*key, SettingValue(std::move(*text))};
        }
    }
    return std::nullopt;
}

// The payload of the leaf cell at offset in page, its spilled part read from the overflow
// chain; none when any part of it lies outside the file.
std::optional<Bytes> payloadOf(const PageFile& file, const Span& page, std::size_t offset) {
    std::size_t at = offset;
    std::uint64_t size = 0, rowid = 0;
    if (!page.varint(at, size) || !page.varint(at, rowid) || size > kMaxFileBytes) {
        return std::nullopt;
    }
    const std::size_t usable = file.usable();
    // SQLite's limits for how much of a cell stays in the leaf. With 4096 usable bytes, most is
    // 4061 and least is 4084 * 32 / 255 - 23 = 489.
    const std::size_t most = usable - 35, least = (usable - 12) * 32 / 255 - 23;
    std::size_t local = std::size_t(size);
    if (size > most) {
        // Keeps in the leaf what would not fill whole overflow pages. A payload of 5000 gives 489
        // + 4511 % 4092 = 908, leaving exactly one overflow page of 4092. For 4100 the sum is
        // 4100, above most, so only 489 stay.
        local = least + (std::size_t(size) - least) % (usable - 4);
        local = local > most ? least : local;
    }
    if (at + local + (local < size ? 4 : 0) > page.size) {
        return std::nullopt;
    }
    Bytes payload(page.data + at, page.data + at + local);
    if (local == size) {
        return payload;
    }
    std::size_t next = be(page.data + at + local, 4);
    for (std::size_t hops = 0; payload.size() < size; ++hops) {
        const Span overflow = file.page(next);
        // The hop limit ends a chain that loops back on itself. A chain that stops early has next
        // 0, for which page() returns an empty span.
        if (!overflow.data || hops > file.pageCount()) {
            return std::nullopt;
        }
        const std::size_t take = std::min<std::size_t>(usable - 4, std::size_t(size) - payload.size());
        payload.insert(payload.end(), overflow.data + 4, overflow.data + 4 + take);
        next = be(overflow.data, 4);
    }
    return payload;
}

// The page size the header gives, or the store's own (4096) where the header is unreadable.
std::size_t pageSizeOf(const Bytes& file, std::size_t& reserved) {
    reserved = 0;
    // Comparing 16 bytes includes the literal's terminating zero, which is part of the file's
    // signature.
    if (file.size() >= 100 && std::memcmp(file.data(), "SQLite format 3", 16) == 0) {
        // The field has two bytes and cannot hold 65536, so 1 stands for it.
        const std::size_t size = be(file.data() + 16, 2) == 1 ? 65536 : be(file.data() + 16, 2);
        // Besides a power of two, this demands more than 480 usable bytes, which keeps the
        // subtractions in payloadOf from wrapping below zero.
        if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0 && file[20] < size - 480) {
            reserved = file[20];
            return size;
        }
    }
    return 4096;
}

} // namespace

std::size_t readLeafPages(const std::string& path, std::map<std::string, SettingValue>& rows) {
    std::optional<Bytes> main = readFile(path);
    if (!main) {
        return 0;
    }
    std::size_t reserved = 0;
    // Must come before the next line, which moves the bytes out of main.
    const std::size_t pageSize = pageSizeOf(*main, reserved);
    PageFile file(std::move(*main), pageSize, pageSize - reserved);
    if (std::optional<Bytes> wal = readFile(path + "-wal")) {
        file.overlayWal(std::move(*wal));
    }
    std::size_t added = 0;
    for (std::size_t n = 1; n <= file.pageCount(); ++n) {
        const Span page = file.page(n);
        const std::size_t header = n == 1 ? 100 : 0; // page 1 starts with the file's header
        if (!page.data || page.data[header] != kTableLeaf) {
            continue;
        }
        const std::size_t cells = be(page.data + header + 3, 2);
        // The second condition stops a damaged cell count from reading past the page: 4096 bytes
        // without the file header have room for 2044 pointers.
        for (std::size_t i = 0; i < cells && header + 8 + 2 * i + 2 <= page.size; ++i) {
            // Cell offsets count from the start of the page, on page 1 as well, where the b-tree
            // header begins at 100.
            const std::size_t offset = be(page.data + header + 8 + 2 * i, 2);
            if (offset < header + 8 || offset >= page.size) {
                continue;
            }
            try {
                const std::optional<Bytes> payload = payloadOf(file, page, offset);
                if (!payload) {
                    continue;
                }
                // try_emplace leaves existing keys alone: values the caller already had win, then
                // the first copy found in page order. Only new keys are counted.
                if (auto row = rowOf(*payload);
                    row && rows.try_emplace(row->first, std::move(row->second)).second) {
                    ++added;
                }
            } catch (const std::bad_alloc&) {
                continue; // that row is lost; the others may still be read
            }
        }
    }
    return added;
}

} // namespace engine::settings
