/*
 * Writes the signature and header, then feeds the picture to zlib one row at a time and stores
 * whatever comes out as IDAT chunks, closing with IEND. A running ok flag stops the work at the
 * first failure, while the stream and the file are still released.
 */
#include "platform/render/PngFile.hpp"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/engine/Log.hpp"

namespace render {
namespace {

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// PNG wants the high byte first: 800 is written as 0, 0, 3, 32.
void PutU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

// One chunk: length, type, data, and the CRC of type and data.
bool WriteChunk(std::FILE* f, const char* type, const unsigned char* data, size_t size) {
    std::vector<unsigned char> head;
    PutU32(head, static_cast<uint32_t>(size));
    head.insert(head.end(), type, type + 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    // With a null buffer zlib's crc32 returns its start value, which would lose the type's CRC for
    // the empty IEND chunk.
    if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
    std::vector<unsigned char> tail;
    PutU32(tail, static_cast<uint32_t>(crc));
    return std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
           (size == 0 || std::fwrite(data, 1, size, f) == size) &&
           std::fwrite(tail.data(), 1, tail.size(), f) == tail.size();
}

}  // namespace

bool WritePngFile(const std::string& path, int width, int height, const unsigned char* rgb) {
    if (width <= 0 || height <= 0 || !rgb) return false;
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        engine::Log::Error("Screenshot: cannot write " + path);
        return false;
    }
    std::FILE* f = file.get();
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
    bool ok = std::fwrite(kSignature, 1, 8, f) == 8 && WriteChunk(f, "IHDR", header.data(), header.size());

    z_stream z{};
    // A failed header write skips deflateInit, so this return has no stream to free.
    if (!ok || deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) {
        engine::Log::Error("Screenshot: cannot write " + path);
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> row(stride + 1), out(1 << 16);
    // Each row goes in with the "sub" filter (the difference from the pixel to its left).
    for (int y = 0; y <= height && ok; ++y) {
        const bool last = y == height;
        if (!last) {
            const unsigned char* src = rgb + stride * static_cast<size_t>(y);
            row[0] = 1;
            for (size_t i = 0; i < stride; ++i)
                row[i + 1] = static_cast<unsigned char>(src[i] - (i >= 3 ? src[i - 3] : 0));
            z.next_in = row.data();
            z.avail_in = static_cast<uInt>(row.size());
        }
        int status = Z_OK;
        // A full output buffer may mean more is waiting, so a row repeats until space is left
        // over. By then its input is consumed and the row buffer can be reused.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            const size_t produced = out.size() - z.avail_out;
            if (status == Z_STREAM_ERROR || (produced > 0 && !WriteChunk(f, "IDAT", out.data(), produced)))
                ok = false;
        } while (ok && (last ? status != Z_STREAM_END : z.avail_out == 0));
    }
    deflateEnd(&z);
    ok = ok && WriteChunk(f, "IEND", nullptr, 0);
    // The flush comes first in the expression so that it runs even after a failure, and it brings
    // out write errors still held in the buffer.
    ok = std::fflush(f) == 0 && ok;
    if (!ok) engine::Log::Error("Screenshot: cannot write " + path);
    return ok;
}

}  // namespace render
