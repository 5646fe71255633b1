/*
 * Compresses a byte string into one gzip member and unpacks one again, both entirely in memory
 * through zlib. Each call sets up its own stream and ends it before looking at the outcome, so a
 * failed run frees zlib's state before it throws.
 */
#include "bucket_writer/gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace tools::bucket_writer {

namespace {

constexpr int kGzipWindowBits = 15 + 16;  // zlib's way of asking for a gzip header

}  // namespace

std::string Gzip::Compress(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 9,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("cannot start gzip compression");
    }
    // Zeroed fields give a header without name or time. zlib keeps only the pointer, so the struct
    // has to live until deflate has written the header.
    gz_header header{};
    header.os = 3;  // Unix, whatever machine builds the bucket
    deflateSetHeader(&stream, &header);
    // The bound is asked for after the header is set, so it covers that too; with this much room a
    // single Z_FINISH call can complete the stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("gzip compression failed");
    }
    return out;
}

std::string Gzip::Decompress(std::string_view bytes) {
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) {
        throw std::runtime_error("cannot start gzip decompression");
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buffer[1 << 14];
    int result = Z_OK;
    // Z_OK means there may be more to unpack, so each pass empties up to 16 KiB into the result.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
        if (result == Z_BUF_ERROR && stream.avail_in == 0) {
            break;  // the input ended before the member did
        }
    }
    // Input left over after the member's end is refused as well, so two members joined together do
    // not pass.
    const bool isWhole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!isWhole) {
        throw std::runtime_error("not a whole gzip stream");
    }
    return out;
}

}  // namespace tools::bucket_writer
