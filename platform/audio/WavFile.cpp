/*
 * Reads and writes RIFF/WAVE bytes. Parsing checks the header, walks the chunk list for the format
 * and data chunks, and then decides whether the format is supported; the sample decoder repeats
 * the walk once parsing has succeeded. Numbers are assembled byte by byte in little-endian order,
 * so the host's byte order does not matter. The read helpers check no bounds, so their callers
 * must test sizes first.
 */
#include "platform/audio/WavFile.hpp"

#include <cstring>

namespace audio {
namespace {

uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t ReadU16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

bool TagIs(std::span<const uint8_t> b, size_t at, const char* tag) { return std::memcmp(&b[at], tag, 4) == 0; }

// A separate flag tells a missing data chunk from an empty one: a data chunk of size 0 is accepted
// and yields 0 frames.
struct Chunks {
    std::optional<WavInfo> format;
    size_t dataOffset = 0;
    size_t dataSize = 0;
    bool hasData = false;
};

// Walks the chunk list after the RIFF header; fills `error` on a damaged structure.
Chunks ReadChunks(std::span<const uint8_t> bytes, std::string& error) {
    Chunks chunks;
    // Skips the RIFF tag, the size field and the WAVE tag, 4 bytes each; the size field itself is
    // not checked.
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        // The loop condition ensures body is within the file, so the subtraction cannot wrap,
        // whereas adding a huge size to an offset could.
        if (size > bytes.size() - body) {
            error = "chunk runs past the end of the file";
            return chunks;
        }
        if (TagIs(bytes, at, "fmt ")) {
            // The fields read below end at byte 16 of the body, with the bit depth in the last
            // two.
            if (size < 16) {
                error = "format chunk is too short";
                return chunks;
            }
            const uint16_t format = ReadU16(bytes, body);
            if (format != 1) {
                error = "not uncompressed PCM (format " + std::to_string(format) + ")";
                return chunks;
            }
            WavInfo info;
            info.channels = ReadU16(bytes, body + 2);
            info.sampleRate = int(ReadU32(bytes, body + 4));
            info.bitsPerSample = ReadU16(bytes, body + 14);
            chunks.format = info;
        } else if (TagIs(bytes, at, "data")) {
            chunks.dataOffset = body;
            chunks.dataSize = size;
            chunks.hasData = true;
        }
        // Chunks are padded to an even length and the pad byte is not counted in size: a 5-byte
        // body at 20 puts the next header at 26.
        at = body + size + (size & 1u);
    }
    return chunks;
}

}  // namespace

std::optional<WavInfo> ParseWav(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    Chunks chunks = ReadChunks(bytes, error);
    // The text doubles as the failure flag, so callers must pass in an empty string.
    if (!error.empty()) return std::nullopt;
    if (!chunks.format) {
        error = "no format chunk";
        return std::nullopt;
    }
    if (!chunks.hasData) {
        error = "no data chunk";
        return std::nullopt;
    }
    WavInfo info = *chunks.format;
    const int bits = info.bitsPerSample;
    if (info.channels < 1 || info.channels > 8 || info.sampleRate < 1000 || info.sampleRate > 192000 ||
        (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        error = "unsupported format (" + std::to_string(info.channels) + " channels, " +
                std::to_string(info.sampleRate) + " Hz, " + std::to_string(bits) + " bit)";
        return std::nullopt;
    }
    const size_t frameBytes = size_t(info.channels) * size_t(bits / 8);
    // Whole division drops an incomplete last frame: 10 data bytes of 16-bit stereo, at 4 bytes
    // per frame, make 2 frames.
    info.frames = int64_t(chunks.dataSize / frameBytes);
    return info;
}

std::vector<uint8_t> EncodeWavMono16(int sampleRate, std::span<const int16_t> samples) {
    const uint32_t dataSize = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 4 bytes for WAVE, 24 for the format
    // chunk and 8 for the data header make 36, plus the samples.
    PutU32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, uint32_t(sampleRate));
    PutU32(out, uint32_t(sampleRate) * 2);  // bytes per second
    PutU16(out, 2);                         // bytes per frame
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataSize);
    for (int16_t s : samples) PutU16(out, uint16_t(s));
    return out;
}

std::vector<int16_t> DecodeWavSamples16(std::span<const uint8_t> bytes) {
    std::string error;
    const auto info = ParseWav(bytes, error);
    // An unreadable file and any other bit depth both give an empty list. Channels are not
    // separated, so stereo samples come out interleaved.
    if (!info || info->bitsPerSample != 16) return {};
    const Chunks chunks = ReadChunks(bytes, error);
    std::vector<int16_t> samples(chunks.dataSize / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(ReadU16(bytes, chunks.dataOffset + 2 * i));
    return samples;
}

}  // namespace audio
