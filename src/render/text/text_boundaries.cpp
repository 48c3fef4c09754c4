#include "render/text/text_boundaries.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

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

}  // namespace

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
    }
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
