#pragma once
// A short word of a status entry (its id, label or badge word) held in place: copying one copies
// a few bytes and never allocates, and comparing one is a length check and a few bytes. A longer
// word is kept once for the whole program and shared.
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <set>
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
      std::copy(more.begin(), more.end(), _inline + _size);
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
    return std::equal(a._inline, a._inline + INLINE_CAPACITY, b._inline);
  }
  friend bool operator==(const StatusText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const StatusText& a, const char* b) { return a.view() == std::string_view(b); }
  friend bool operator==(const StatusText& a, const std::string& b) { return a.view() == std::string_view(b); }
  friend std::ostream& operator<<(std::ostream& os, const StatusText& t) { return os << t.view(); }

 private:
  void _assign(std::string_view text) {
    _size = static_cast<std::uint32_t>(text.size());
    if (text.size() <= INLINE_CAPACITY) {
      _shared = nullptr;
      std::fill(_inline, _inline + INLINE_CAPACITY, '\0');  // a fixed size: a few stores
      std::copy(text.begin(), text.end(), _inline);
    } else {
      _shared = _keep(text);
    }
  }
  // The program-wide copy of a long word; it lives as long as the program.
  static const char* _keep(std::string_view text) {
    static std::mutex guard;
    static std::set<std::string, std::less<>> kept;
    const std::lock_guard<std::mutex> lock(guard);
    auto it = kept.find(text);
    if (it == kept.end()) it = kept.emplace(text).first;
    return it->data();
  }

  const char* _shared = nullptr;  // a kept long word, or null: the word is in `_inline`
  std::uint32_t _size = 0;
  char _inline[INLINE_CAPACITY]{};  // the word, then zeros
};

}  // namespace torlune::battle
