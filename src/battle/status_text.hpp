#pragma once
// A short word of a status entry (its id, label or badge word) held in place: copying one copies
// a few bytes and never allocates, and comparing one is a length check and a few bytes. A longer
// word is kept once for the whole program and shared.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace torlune::battle {

class StatusText {
 public:
  static constexpr std::size_t INLINE_CAPACITY = 20;

  StatusText() = default;
  StatusText(std::string_view text) { _assign(text); }  // NOLINT: implicit, like a string
  StatusText(const char* text) : StatusText(std::string_view(text)) {}  // NOLINT
  StatusText(const std::string& text) : StatusText(std::string_view(text)) {}  // NOLINT
  StatusText& operator=(std::string_view text) {
    _assign(text);
    return *this;
  }
  StatusText& operator=(const char* text) { return *this = std::string_view(text); }
  StatusText& operator=(const std::string& text) { return *this = std::string_view(text); }

  std::string_view view() const { return {_shared != nullptr ? _shared : _inline, _size}; }
  operator std::string_view() const { return view(); }  // NOLINT: implicit, like a string
  std::string str() const { return std::string(view()); }
  bool empty() const { return _size == 0; }
  std::size_t size() const { return _size; }

  StatusText& operator+=(std::string_view more) {
    if (_shared == nullptr && _size + more.size() <= INLINE_CAPACITY) {
      _copy_short(more.data(), more.size(), _inline + _size);
      _size += static_cast<std::uint32_t>(more.size());
      return *this;
    }
    std::string joined(view());
    joined += more;
    return *this = std::string_view(joined);
  }

  // Two words in place compare as a few whole words of memory (the unused bytes are always
  // zero); two long words are equal exactly when they share the program-wide copy.
  friend bool operator==(const StatusText& a, const StatusText& b) {
    if (a._size != b._size) return false;
    if (a._shared != nullptr || b._shared != nullptr) return a._shared == b._shared;
    return a._word(0) == b._word(0) && a._word(8) == b._word(8) && a._tail() == b._tail();
  }
  friend bool operator==(const StatusText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const StatusText& a, const char* b) { return a.view() == std::string_view(b); }
  friend bool operator==(const StatusText& a, const std::string& b) { return a.view() == std::string_view(b); }
  friend std::ostream& operator<<(std::ostream& os, const StatusText& t) { return os << t.view(); }

 private:
  static_assert(INLINE_CAPACITY == 20, "the word-wise compare and copy read 8 + 8 + 4 bytes");
  std::uint64_t _word(std::size_t at) const {
    std::uint64_t w;
    std::memcpy(&w, _inline + at, sizeof w);
    return w;
  }
  std::uint32_t _tail() const {
    std::uint32_t w;
    std::memcpy(&w, _inline + 16, sizeof w);
    return w;
  }
  void _clear_inline() {  // a fixed size: three stores
    constexpr std::uint64_t zero8 = 0;
    constexpr std::uint32_t zero4 = 0;
    std::memcpy(_inline, &zero8, 8);
    std::memcpy(_inline + 8, &zero8, 8);
    std::memcpy(_inline + 16, &zero4, 4);
  }
  [[gnu::always_inline]] void _assign(std::string_view text) {
    _size = static_cast<std::uint32_t>(text.size());
    if (text.size() <= INLINE_CAPACITY) {
      _shared = nullptr;
      _clear_inline();
      _copy_short(text.data(), text.size(), _inline);
    } else {
      _shared = _keep(text);
    }
  }
  // Copies at most INLINE_CAPACITY bytes as a few fixed-size, possibly overlapping moves (a short
  // word is not worth a call to memcpy); reads and writes only the `n` bytes.
  static void _copy_short(const char* from, std::size_t n, char* to) {
    if (n >= 8) {
      std::memcpy(to, from, 8);
      if (n > 16) std::memcpy(to + 8, from + 8, 8);
      std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
      for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    }
  }
  // The program-wide copy of a long word; it lives as long as the program. Out of line: the
  // short words every status uses then copy in place without a call.
  static const char* _keep(std::string_view text);

  const char* _shared = nullptr;  // a kept long word, or null: the word is in `_inline`
  std::uint32_t _size = 0;
  char _inline[INLINE_CAPACITY]{};  // the word, then zeros
};

}  // namespace torlune::battle
