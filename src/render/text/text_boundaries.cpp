#include "render/text/text_boundaries.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "render/text/thai_words.hpp"

namespace torlune::render {
namespace {

enum class Kind { Grapheme, Line };

// Building a break iterator loads rule data; keep one per thread and kind.
icu::BreakIterator* iterator(Kind kind) {
    thread_local std::unique_ptr<icu::BreakIterator> grapheme;
    thread_local std::unique_ptr<icu::BreakIterator> line;
    auto& slot = kind == Kind::Grapheme ? grapheme : line;
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale thai("th");
        slot.reset(kind == Kind::Grapheme ? icu::BreakIterator::createCharacterInstance(thai, status)
                                          : icu::BreakIterator::createLineInstance(thai, status));
        if (U_FAILURE(status)) slot.reset();
    }
    return slot.get();
}

// Runs `fn(offset)` for every boundary after 0. Returns false when ICU is unavailable.
template <class Fn>
bool each_boundary(Kind kind, std::string_view text, Fn&& fn) {
    icu::BreakIterator* it = iterator(kind);
    if (!it || text.empty()) return it != nullptr;
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status)) return false;
    it->setText(ut, status);
    bool ok = U_SUCCESS(status);
    if (ok) {
        for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) fn(static_cast<size_t>(b));
    }
    // The iterator keeps a shallow clone of the UText; detach it before the text goes away.
    UText empty = UTEXT_INITIALIZER;
    UErrorCode s2 = U_ZERO_ERROR;
    utext_openUTF8(&empty, "", 0, &s2);
    it->setText(&empty, s2);
    utext_close(&empty);
    utext_close(ut);
    return ok;
}

// Fallback without ICU data: one cluster per code point.
std::vector<size_t> code_point_boundaries(std::string_view text) {
    std::vector<size_t> out{0};
    for (size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) out.push_back(i);
    }
    return out;
}

bool has_break_inside(const std::vector<size_t>& breaks, size_t begin, size_t end) {
    auto it = std::upper_bound(breaks.begin(), breaks.end(), begin);
    return it != breaks.end() && *it < end;
}
bool has_break_at(const std::vector<size_t>& breaks, size_t at) {
    return std::binary_search(breaks.begin(), breaks.end(), at);
}

// The Thai run (Thai code points only) around bytes [begin, end).
std::pair<size_t, size_t> thai_run(std::string_view text, size_t begin, size_t end) {
    while (begin >= 3 && thai_at(text, begin - 3)) begin -= 3;
    while (thai_at(text, end)) end += 3;
    return {begin, end};
}

// Keeps the listed words whole (thai_words.hpp). Where ICU cut a word but its edges agree with
// ICU's ("ผู้|เล่น"), the cuts inside go. Where ICU misread it with a neighbour, cutting it
// ("ออก|จา|กกิ|ลด์") or gluing a letter of the neighbour to it ("ทด|สอ|บอัลฟา"), its reading of the
// whole Thai run is wrong, so the run is read again: the words are fixed segments and ICU breaks
// the segments between them on their own ("ออก|จาก|กิลด์"). A word that lies inside one of ICU's
// segments with room on both sides is part of a longer word ICU knows, and is left alone.
void keep_words_whole(std::string_view text, std::vector<size_t>& breaks) {
    const std::vector<ThaiWord> words = find_thai_words(text);
    if (words.empty()) return;
    std::vector<size_t> drop, add;
    std::vector<std::pair<size_t, size_t>> runs;  // Thai runs to read again, in order
    for (const ThaiWord& w : words) {
        const auto run = thai_run(text, w.begin, w.end);
        const bool begin_agrees = w.begin == run.first || has_break_at(breaks, w.begin);
        const bool end_agrees = w.end == run.second || has_break_at(breaks, w.end);
        const bool cut = has_break_inside(breaks, w.begin, w.end);
        if (!cut && begin_agrees == end_agrees) continue;  // ICU reads it as a word, or inside a longer one
        if (!begin_agrees || !end_agrees) {
            if (runs.empty() || runs.back() != run) runs.push_back(run);
            continue;
        }
        for (auto it = std::upper_bound(breaks.begin(), breaks.end(), w.begin); it != breaks.end() && *it < w.end; ++it) {
            drop.push_back(*it);
        }
    }
    for (const auto& [run_begin, run_end] : runs) {
        for (auto it = std::upper_bound(breaks.begin(), breaks.end(), run_begin); it != breaks.end() && *it < run_end; ++it) {
            drop.push_back(*it);
        }
        size_t segment = run_begin;
        auto read_segment = [&](size_t segment_end) {
            if (segment_end <= segment) return;
            each_boundary(Kind::Line, text.substr(segment, segment_end - segment), [&](size_t b) {
                if (segment + b < segment_end) add.push_back(segment + b);
            });
        };
        for (const ThaiWord& w : words) {
            if (w.begin < run_begin || w.end > run_end) continue;
            read_segment(w.begin);
            if (w.begin > run_begin) add.push_back(w.begin);
            if (w.end < run_end) add.push_back(w.end);
            segment = w.end;
        }
        read_segment(run_end);
    }
    if (drop.empty() && add.empty()) return;
    std::sort(drop.begin(), drop.end());
    std::vector<size_t> kept;
    kept.reserve(breaks.size() + add.size());
    std::set_difference(breaks.begin(), breaks.end(), drop.begin(), drop.end(), std::back_inserter(kept));
    kept.insert(kept.end(), add.begin(), add.end());
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    breaks = std::move(kept);
}

}  // namespace

bool may_start_line(std::string_view text, size_t offset) {
    if (offset == 0 || offset >= text.size()) return true;
    if (text[offset - 1] == '\n' || text[offset - 1] == '\r') return true;  // a line feed always starts a line
    // เ แ โ ใ ไ are written before the consonant they belong to.
    if (offset >= 3) {
        const char32_t before = thai_at(text, offset - 3);
        if (before >= 0x0E40 && before <= 0x0E44) return false;
    }
    // Nor do marks and vowels that sit on or after a consonant, ๆ or ฯ begin a line.
    const char32_t c = thai_at(text, offset);
    return !(c == 0x0E2F || c == 0x0E30 || (c >= 0x0E31 && c <= 0x0E3A) || (c >= 0x0E45 && c <= 0x0E4E));
}

std::vector<size_t> grapheme_boundaries(std::string_view text) {
    // Plain ASCII has a boundary between every two characters except inside "\r\n".
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::vector<size_t> out;
        out.reserve(text.size() + 1);
        out.push_back(0);
        for (size_t i = 1; i <= text.size(); ++i) {
            if (i < text.size() && text[i - 1] == '\r' && text[i] == '\n') continue;
            out.push_back(i);
        }
        return out;
    }
    std::vector<size_t> out{0};
    if (!each_boundary(Kind::Grapheme, text, [&](size_t b) { out.push_back(b); })) {
        return code_point_boundaries(text);
    }
    return out;
}

std::vector<size_t> line_break_offsets(std::string_view text) {
    std::vector<size_t> out;
    if (!each_boundary(Kind::Line, text, [&](size_t b) { out.push_back(b); })) {
        // Without ICU: after spaces and line feeds only.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ' || text[i] == '\n') out.push_back(i + 1);
        }
        if (!text.empty() && (out.empty() || out.back() != text.size())) out.push_back(text.size());
        return out;
    }
    keep_words_whole(text, out);
    // UAX #14 allows a break after the space in "เร็ว ๆ", but ๆ must stay with its word.
    std::erase_if(out, [&](size_t b) { return !may_start_line(text, b); });
    return out;
}

size_t next_caret_stop(std::string_view text, size_t offset) {
    for (size_t b : grapheme_boundaries(text)) {
        if (b > offset) return b;
    }
    return text.size();
}

size_t prev_caret_stop(std::string_view text, size_t offset) {
    size_t prev = 0;
    for (size_t b : grapheme_boundaries(text)) {
        if (b >= offset) break;
        prev = b;
    }
    return prev;
}

size_t grapheme_count(std::string_view text) { return grapheme_boundaries(text).size() - 1; }

std::string grapheme_left(std::string_view text, size_t count) {
    auto b = grapheme_boundaries(text);
    if (count + 1 >= b.size()) return std::string(text);
    return std::string(text.substr(0, b[count]));
}

std::string erase_last_grapheme(std::string_view text) {
    return std::string(text.substr(0, prev_caret_stop(text, text.size())));
}

}  // namespace torlune::render
