/*
 * Rebuilds a plain sfnt font from a WOFF container in two passes. The first walks the table
 * directory, checks each range against the input and adds up the output size, so the buffer is
 * allocated once and only after the limits hold. The second writes the sfnt header and records
 * while copying or inflating each table into its slot. Any failure gives nullopt, never a partial
 * font.
 */
#include "render/text/woff_decoder.hpp"

#include <zlib.h>

#include <algorithm>

namespace torlune::render {
namespace {

constexpr std::uint32_t WOFF_SIGNATURE = 0x774F4646;  // "wOFF"
constexpr std::uint32_t MAX_SFNT_SIZE = 64u << 20;
constexpr size_t HEADER_SIZE = 44;
constexpr size_t ENTRY_SIZE = 20;

// Reads big-endian and checks no bounds: the caller must know that four bytes exist at the offset.
std::uint32_t u32(std::span<const unsigned char> d, size_t at) {
    return (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) | (std::uint32_t(d[at + 2]) << 8) | d[at + 3];
}
std::uint16_t u16(std::span<const unsigned char> d, size_t at) {
    return static_cast<std::uint16_t>((d[at] << 8) | d[at + 1]);
}
void put32(std::vector<unsigned char>& o, size_t at, std::uint32_t v) {
    o[at] = static_cast<unsigned char>(v >> 24);
    o[at + 1] = static_cast<unsigned char>(v >> 16);
    o[at + 2] = static_cast<unsigned char>(v >> 8);
    o[at + 3] = static_cast<unsigned char>(v);
}
void put16(std::vector<unsigned char>& o, size_t at, std::uint16_t v) {
    o[at] = static_cast<unsigned char>(v >> 8);
    o[at + 1] = static_cast<unsigned char>(v);
}

}  // namespace

bool is_woff(std::span<const unsigned char> data) { return data.size() >= 4 && u32(data, 0) == WOFF_SIGNATURE; }

std::optional<std::vector<unsigned char>> woff_to_sfnt(std::span<const unsigned char> d) {
    if (d.size() < HEADER_SIZE || !is_woff(d)) return std::nullopt;
    const std::uint32_t flavor = u32(d, 4);
    const std::uint16_t num_tables = u16(d, 12);
    if (num_tables == 0 || HEADER_SIZE + size_t(num_tables) * ENTRY_SIZE > d.size()) return std::nullopt;

    struct Table {
        std::uint32_t tag, offset, comp_length, orig_length, checksum;
    };
    std::vector<Table> tables;
    size_t out_size = 12 + 16 * size_t(num_tables);
    for (size_t i = 0; i < num_tables; ++i) {
        const size_t e = HEADER_SIZE + i * ENTRY_SIZE;
        Table t{u32(d, e), u32(d, e + 4), u32(d, e + 8), u32(d, e + 12), u32(d, e + 16)};
        // The sum is taken in size_t, so with 64-bit sizes an offset near the 32-bit limit cannot
        // wrap past the check.
        if (t.comp_length > t.orig_length || size_t(t.offset) + t.comp_length > d.size()) return std::nullopt;
        // Tables are padded to four bytes, so a length of 13 takes 16. The second pass must
        // advance by the same rounding or the offsets would leave the buffer.
        out_size += (size_t(t.orig_length) + 3) & ~size_t(3);
        if (out_size > MAX_SFNT_SIZE) return std::nullopt;
        tables.push_back(t);
    }

    std::vector<unsigned char> out(out_size, 0);
    put32(out, 0, flavor);
    put16(out, 4, num_tables);
    // Finds the largest power of two not above the table count for the header's search fields. Ten
    // tables give 8 and 3, so the fields become 128, 3 and 32.
    std::uint16_t pow2 = 1, log2 = 0;
    while (pow2 * 2 <= num_tables) {
        pow2 = static_cast<std::uint16_t>(pow2 * 2);
        ++log2;
    }
    put16(out, 6, static_cast<std::uint16_t>(pow2 * 16));
    put16(out, 8, log2);
    put16(out, 10, static_cast<std::uint16_t>(num_tables * 16 - pow2 * 16));

    // Tables keep the directory order, which WOFF requires to be sorted by tag.
    size_t at = 12 + 16 * size_t(num_tables);
    for (size_t i = 0; i < tables.size(); ++i) {
        const Table& t = tables[i];
        const size_t rec = 12 + 16 * i;
        put32(out, rec, t.tag);
        put32(out, rec + 4, t.checksum);
        put32(out, rec + 8, static_cast<std::uint32_t>(at));
        put32(out, rec + 12, t.orig_length);
        // Equal lengths mark a table stored uncompressed, which must be copied as it is; inflating
        // it would fail.
        if (t.comp_length == t.orig_length) {
            std::copy_n(d.begin() + t.offset, t.orig_length, out.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            // zlib takes the room available in len and returns the bytes written there, so a
            // stream that ends early is caught by the comparison.
            uLongf len = t.orig_length;
            if (uncompress(out.data() + at, &len, d.data() + t.offset, t.comp_length) != Z_OK || len != t.orig_length) {
                return std::nullopt;
            }
        }
        at += (size_t(t.orig_length) + 3) & ~size_t(3);
    }
    return out;
}

}  // namespace torlune::render
