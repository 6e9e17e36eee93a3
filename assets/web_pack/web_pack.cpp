// glimmoto-webpack: the asset pack as the web page downloads it. Every file is the pack's own,
// except the sounds: the pack keeps them as 16-bit PCM (RIFF WAV under their game names), which
// is most of what a first visit would download, so here they are Ogg Vorbis at a child's ear's
// quality, about a seventh of the size. The game reads a sound by its content, not its name.
//   glimmoto-webpack --pack DIR --out DIR [--quality Q]   (Q: Vorbis quality, -0.1 to 1; 0.3)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>
#include <vorbis/vorbisenc.h>

namespace fs = std::filesystem;

namespace {

struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved
};

std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t le16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

// A RIFF WAV of 16-bit PCM, or nothing (any other file, or a WAV of another kind, stays as it is).
std::optional<Pcm> readPcmWav(const std::vector<std::uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    Pcm pcm;
    bool format = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = le32(&b[at + 4]);
        const std::uint8_t* body = &b[at + 8];
        if (size > b.size() - at - 8)
            return std::nullopt;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            if (le16(body) != 1 || le16(body + 14) != 16)
                return std::nullopt;
            pcm.channels = le16(body + 2);
            pcm.rate = int(le32(body + 4));
            format = pcm.channels >= 1 && pcm.channels <= 2 && pcm.rate > 0;
        } else if (std::memcmp(&b[at], "data", 4) == 0 && format) {
            pcm.samples.resize(size / 2);
            for (std::size_t i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = std::int16_t(le16(body + 2 * i));
            return pcm;
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Ogg Vorbis of the samples; empty when the encoder refuses the settings.
std::vector<std::uint8_t> encodeVorbis(const Pcm& pcm, float quality, int serial) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial); // fixed, so the same pack gives the same bytes
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page))
        appendPage(out, page);

    const std::size_t frames = pcm.samples.size() / std::size_t(pcm.channels);
    constexpr std::size_t kChunk = 4096;
    bool ended = false;
    for (std::size_t at = 0; !ended;) {
        const std::size_t n = std::min(kChunk, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0); // the end of the sound
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < pcm.channels; ++c)
                    buffer[c][i] =
                        pcm.samples[(at + i) * std::size_t(pcm.channels) + std::size_t(c)] / 32768.0f;
            vorbis_analysis_wrote(&dsp, int(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    appendPage(out, page);
                    ended = ended || ogg_page_eos(&page);
                }
            }
        }
        if (n == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page))
                appendPage(out, page);
            ended = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::optional<std::vector<std::uint8_t>> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Written only when different, so the web build relinks only for what changed.
bool writeFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    if (auto old = readFile(p); old && *old == bytes)
        return true;
    const fs::path part = p.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out)
            return false;
    }
    std::error_code ec;
    fs::rename(part, p, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv) {
    fs::path pack, out;
    float quality = 0.3f;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--pack")
            pack = argv[i + 1];
        else if (flag == "--out")
            out = argv[i + 1];
        else if (flag == "--quality")
            quality = std::strtof(argv[i + 1], nullptr);
    }
    if (pack.empty() || out.empty() || argc % 2 == 0 || quality < -0.1f || quality > 1.0f) {
        std::fprintf(stderr, "usage: glimmoto-webpack --pack DIR --out DIR [--quality -0.1..1]\n");
        return 2;
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    if (!fs::is_directory(pack, ec) || !fs::is_directory(out, ec)) {
        std::fprintf(stderr, "glimmoto-webpack: no pack folder %s or cannot make %s\n", pack.c_str(),
                     out.c_str());
        return 1;
    }
    std::uintmax_t before = 0, after = 0;
    int serial = 1;
    for (const auto& entry : fs::directory_iterator(pack)) {
        // Regular files of the pack only: the stamp and anything else hidden stay behind.
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || entry.is_symlink() || name.starts_with("."))
            continue;
        auto bytes = readFile(entry.path());
        if (!bytes) {
            std::fprintf(stderr, "glimmoto-webpack: cannot read %s\n", entry.path().c_str());
            return 1;
        }
        before += bytes->size();
        if (auto pcm = readPcmWav(*bytes)) {
            std::vector<std::uint8_t> ogg = encodeVorbis(*pcm, quality, serial++);
            if (ogg.empty()) {
                std::fprintf(stderr, "glimmoto-webpack: Vorbis refused %s (%d Hz, %d channels)\n",
                             name.c_str(), pcm->rate, pcm->channels);
                return 1;
            }
            bytes = std::move(ogg);
        }
        after += bytes->size();
        if (!writeFile(out / name, *bytes)) {
            std::fprintf(stderr, "glimmoto-webpack: cannot write %s\n", (out / name).c_str());
            return 1;
        }
    }
    std::printf("glimmoto-webpack: %ju bytes of pack, %ju for the web\n", before, after);
    return 0;
}
