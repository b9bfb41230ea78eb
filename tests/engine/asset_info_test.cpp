// SPDX-License-Identifier: MIT
#include "engine/testing/asset_info.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/error.h"

using engine::EngineError;
using engine::testing::readImageInfo;
using engine::testing::readSoundLength;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Appends the characters alone, with no length and no closing zero, so chunk ids and page marks
// come out as the raw bytes the formats want.
void add(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
// Highest byte first, the order PNG uses for its numbers: 640 (0x280) becomes 00 00 02 80.
void addBe32(Bytes& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(v >> shift));
}
// Lowest byte first, as RIFF and Ogg store numbers: 44100 (0xAC44) in four bytes becomes 44 AC 00
// 00. Whatever lies above the requested width is dropped, and the width must not exceed 8, the
// size of the value.
void addLe(Bytes& b, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Just the signature and one IHDR chunk, 33 bytes in all: enough to hold a size, but no picture.
// The type starts at byte 12, the width at 16 and the height at 20; the damaged images below rely
// on these offsets.
Bytes png(uint32_t width, uint32_t height) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    addBe32(b, 13);
    add(b, "IHDR");
    addBe32(b, width);
    addBe32(b, height);
    b.insert(b.end(), {8, 6, 0, 0, 0});  // depth, colour type, compression, filter, interlace
    addBe32(b, 0);                        // CRC: not checked by a size probe
    return b;
}

// The declared size is written only when useDeclared is set; it lets the size field disagree with
// the body, which still goes out in full.
struct Chunk { std::string id; Bytes body; uint32_t declaredSize = 0; bool useDeclared = false; };

// The 16-byte PCM form. Two channels of 16 bits give a block of 4 bytes, so 22050 Hz runs at 88200
// bytes a second; zero channels give a zero block size, which one bad case below needs.
Bytes fmtBody(uint32_t rate, uint16_t channels, uint16_t bits) {
    Bytes b;
    const uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
    addLe(b, 1, 2);  // PCM
    addLe(b, channels, 2);
    addLe(b, rate, 4);
    addLe(b, uint64_t(rate) * blockAlign, 4);
    addLe(b, blockAlign, 2);
    addLe(b, bits, 2);
    return b;
}

// The chunks are gathered first because the RIFF size counts the form name and everything after
// it, but not the eight bytes before.
Bytes riff(const std::vector<Chunk>& chunks, const std::string& form = "WAVE") {
    Bytes inner;
    add(inner, form);
    for (const Chunk& c : chunks) {
        add(inner, c.id);
        addLe(inner, c.useDeclared ? c.declaredSize : c.body.size(), 4);
        inner.insert(inner.end(), c.body.begin(), c.body.end());
        // Chunks start on even offsets. The pad byte is left out of the chunk's own size but
        // counted in the RIFF size: "INFO!" declares 5 and takes 6.
        if (c.body.size() % 2) inner.push_back(0);
    }
    Bytes b;
    add(b, "RIFF");
    addLe(b, inner.size(), 4);
    b.insert(b.end(), inner.begin(), inner.end());
    return b;
}

// Gives a 30-byte packet with the sample rate at bytes 12 to 15.
Bytes vorbisIdentification(uint32_t rate) {
    Bytes p = {0x01};
    add(p, "vorbis");
    addLe(p, 0, 4);     // version
    p.push_back(2);     // channels
    addLe(p, rate, 4);
    p.insert(p.end(), 12, 0);  // bitrates
    p.push_back(0xb8);  // block sizes
    p.push_back(1);     // framing
    return p;
}

// One Ogg page. With packetEnds false the body is a packet continued on the next page, so
// the segment table has no terminating lacing value (and the granule is normally -1).
Bytes oggPage(int64_t granule, uint32_t serial, const Bytes& body, bool packetEnds = true) {
    // A packet's length is a run of 255s closed by a smaller value: 600 bytes give 255, 255, 90.
    Bytes lacing;
    size_t left = body.size();
    while (left >= 255) lacing.push_back(255), left -= 255;
    // An exact multiple of 255 still needs its closing 0. With packetEnds false nothing records a
    // remainder, so such a body must be a multiple of 255 long.
    if (packetEnds) lacing.push_back(static_cast<unsigned char>(left));
    Bytes b;
    add(b, "OggS");
    b.push_back(0);  // version
    b.push_back(0);  // header type
    // A granule of -1 turns into eight FF bytes, Ogg's mark for a page on which no packet ends.
    addLe(b, static_cast<uint64_t>(granule), 8);
    addLe(b, serial, 4);
    addLe(b, 0, 4);  // sequence
    addLe(b, 0, 4);  // CRC: not checked by a length probe
    // The segment count is a single byte, so a body needing more than 255 lacing values would not
    // fit one page.
    b.push_back(static_cast<unsigned char>(lacing.size()));
    b.insert(b.end(), lacing.begin(), lacing.end());
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Gives each test a folder of its own, emptied before use and removed afterwards.
class AssetInfo : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests running in parallel out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("numbers-assets-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const Bytes& data) {
        const std::string path = (dir_ / name).string();
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before a probe opens it. Writing to the same name again replaces the old content,
        // which the case loops rely on.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                    static_cast<std::streamsize>(data.size()));
        return path;
    }

    // Passes only if the probe throws an EngineError whose message contains the path. Another
    // exception type is not caught here and fails the test.
    static void expectErrorNaming(const std::string& path, const std::function<void()>& probe) {
        try {
            probe();
            ADD_FAILURE() << "no error for " << path;
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }

    fs::path dir_;
};

}  // namespace

using engine::testing::ImageInfo;

TEST_F(AssetInfo, PngSizeComesFromIhdr) {
    // 70000 does not fit in 16 bits: a reader using only the low two bytes would report 4464.
    for (auto [w, h] : {std::pair{1u, 1u}, std::pair{640u, 480u}, std::pair{3u, 70000u}}) {
        const ImageInfo info = readImageInfo(write("image.png", png(w, h)));
        EXPECT_EQ(info.width, int(w));
        EXPECT_EQ(info.height, int(h));
    }
}

TEST_F(AssetInfo, BadImagesRaiseErrorsNamingTheFile) {
    Bytes badSignature = png(10, 10);
    badSignature[1] = 'Q';
    Bytes notIhdr = png(10, 10);
    notIhdr[12] = 'X';
    Bytes truncated = png(10, 10);
    // Twenty bytes end right after the width, so the height is missing.
    truncated.resize(20);
    struct Case { const char* name; Bytes data; };
    const Case cases[] = {
        {"empty", {}},
        {"unknown format", text("hello")},
        {"png signature damaged", badSignature},
        {"png first chunk not IHDR", notIhdr},
        {"png truncated", truncated},
        {"png zero width", png(0, 10)},
        {"svg: sprites are packaged as PNG", text(R"(<svg width="3" height="4"/>)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("bad-image", c.data);
        expectErrorNaming(path, [&] { readImageInfo(path); });
    }
    const std::string missing = (dir_ / "missing.png").string();
    expectErrorNaming(missing, [&] { readImageInfo(missing); });
    // A folder exists but holds no bytes to read, unlike the missing file above.
    expectErrorNaming(dir_.string(), [&] { readImageInfo(dir_.string()); });
}

TEST_F(AssetInfo, WavLengthFromFmtAndDataChunks) {
    Bytes oddList = text("INFO!");  // odd size: the chunk walk must skip the pad byte
    struct Case { const char* name; Bytes data; double seconds; };
    const Case cases[] = {
        {"mono 16-bit", riff({{"fmt ", fmtBody(44100, 1, 16)}, {"data", Bytes(44100 * 2 * 3 / 2)}}), 1.5},
        {"stereo after an odd chunk",
         riff({{"LIST", oddList}, {"fmt ", fmtBody(22050, 2, 16)}, {"data", Bytes(22050 * 4 * 2)}}), 2.0},
        {"data before fmt", riff({{"data", Bytes(8000)}, {"fmt ", fmtBody(16000, 1, 8)}}), 0.5},
        {"size left unset by a streaming writer",
         riff({{"fmt ", fmtBody(8000, 1, 8)}, {"data", Bytes(2000), 0xffffffffu, true}}), 0.25},
    };
    // The length is data bytes over bytes per second: 132300 / 88200 = 1.5 for the first case. In
    // the streaming case the declared size is useless, and the 2000 bytes present give 2000 / 8000
    // = 0.25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(readSoundLength(write("sound.wav", c.data)), c.seconds);
    }
}

TEST_F(AssetInfo, OggLengthFromLastGranuleAndSampleRate) {
    const Bytes comment = text("\x03vorbis comments");
    const Bytes audio(600, 0x55);  // more than one lacing segment
    struct Case { const char* name; Bytes data; double seconds; };
    const Case cases[] = {
        {"plain stream",
         concat({oggPage(0, 7, vorbisIdentification(44100)), oggPage(0, 7, comment),
                 oggPage(44100, 7, audio), oggPage(88200, 7, audio)}),
         2.0},
        {"last page has no finished packet",
         concat({oggPage(0, 7, vorbisIdentification(48000)), oggPage(24000, 7, audio),
                 oggPage(-1, 7, Bytes(255 * 2, 1), false)}),
         0.5},
        {"another logical stream is ignored",
         concat({oggPage(0, 7, vorbisIdentification(8000)), oggPage(0, 9, comment),
                 oggPage(8000, 7, audio), oggPage(999999, 9, audio)}),
         1.0},
    };
    // The length is the stream's last real granule over its rate: 88200 / 44100 = 2. In the second
    // case the -1 must be passed over for 24000 / 48000 = 0.5; in the third, serial 9's 999999
    // must not count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(readSoundLength(write("sound.ogg", c.data)), c.seconds);
    }
}

TEST_F(AssetInfo, BadSoundsRaiseErrorsNamingTheFile) {
    const Bytes ident = oggPage(0, 1, vorbisIdentification(44100));
    Bytes truncatedOgg = concat({ident, oggPage(44100, 1, Bytes(300))});
    // Cuts into the last page's body while its segment table still promises 300 bytes.
    truncatedOgg.resize(truncatedOgg.size() - 10);
    Bytes wrongVersion = concat({ident, oggPage(44100, 1, Bytes(10))});
    // The version byte follows the four letters of "OggS"; adding the first page's size reaches
    // the second page.
    wrongVersion[ident.size() + 4] = 1;
    Bytes theora = {0x80};
    // Long enough to reach past where a Vorbis rate would end, at byte 16, so the packet is not
    // merely too short.
    add(theora, "theora and more than sixteen bytes");
    Bytes shortFmt = fmtBody(44100, 1, 16);
    // Ten bytes stop inside the byte rate, before the block size at byte 12.
    shortFmt.resize(10);
    struct Case { const char* name; Bytes data; };
    const Case cases[] = {
        {"empty", {}},
        {"unknown format", text("ID3 not a sound we read")},
        {"ogg not vorbis", concat({oggPage(0, 1, theora), oggPage(100, 1, Bytes(4))})},
        {"ogg zero sample rate", concat({oggPage(0, 1, vorbisIdentification(0)), oggPage(100, 1, Bytes(4))})},
        {"ogg truncated page", truncatedOgg},
        {"ogg junk after pages", concat({ident, oggPage(44100, 1, Bytes(4)), text("junk")})},
        {"ogg unknown page version", wrongVersion},
        {"ogg no granule anywhere",
         concat({oggPage(-1, 1, vorbisIdentification(44100)), oggPage(-1, 1, Bytes(255), false)})},
        {"wav without data", riff({{"fmt ", fmtBody(44100, 1, 16)}})},
        {"wav without fmt", riff({{"data", Bytes(100)}})},
        {"wav short fmt", riff({{"fmt ", shortFmt}, {"data", Bytes(100)}})},
        {"wav zero block size", riff({{"fmt ", fmtBody(44100, 0, 16)}, {"data", Bytes(100)}})},
        {"riff but not wave", riff({{"fmt ", fmtBody(44100, 1, 16)}, {"data", Bytes(100)}}, "AVI ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("bad-sound", c.data);
        expectErrorNaming(path, [&] { readSoundLength(path); });
    }
    const std::string missing = (dir_ / "missing.ogg").string();
    expectErrorNaming(missing, [&] { readSoundLength(missing); });
}

// A file far larger than any asset (sparse here, so it costs no space) is refused before it
// is read: probing it must not take its size in memory.
TEST_F(AssetInfo, OversizedFilesAreRefusedUnread) {
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> probes = {
        {"image", [](const std::string& p) { readImageInfo(p); }},
        {"sound", [](const std::string& p) { readSoundLength(p); }},
        {"any asset", [](const std::string& p) { engine::testing::checkAssetFile(p); }},
    };
    const std::string path = write("huge.png", png(10, 10));
    // Must stay above kMaxAssetBytes for the test to mean anything. The file still starts with a
    // valid PNG header, so the image probe has only the size to object to.
    fs::resize_file(path, 3ull << 30);
    for (const auto& entry : probes) {
        SCOPED_TRACE(entry.first);
        const auto& probe = entry.second;  // a plain reference: lambdas may capture it
        expectErrorNaming(path, [&] { probe(path); });
    }
    // Just under the limit is still read (and judged by its content).
    fs::resize_file(path, 0);
    const std::string fine = write("fine.png", png(10, 10));
    // A file of exactly the limit must be accepted. Growing it adds zeros after the 33 header
    // bytes, which leaves the size in IHDR as it was.
    fs::resize_file(fine, engine::testing::kMaxAssetBytes);
    EXPECT_EQ(readImageInfo(fine).width, 10);
}
