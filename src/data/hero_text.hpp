#pragma once
// An unchanging text of a hero or monster record (its name, its skill names), shared by every
// copy of the record: copying a record copies no characters. A wave's kept monster records are
// handed to every fight's units, and the Thai texts never fit inside a std::string's own buffer,
// so each would otherwise be allocated again for every unit.
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace torlune::data {

class HeroText {
 public:
  HeroText() = default;
  HeroText(std::string text)
      : _text(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
  HeroText(std::string_view text) : HeroText(std::string(text)) {}
  HeroText(const char* text) : HeroText(std::string_view(text)) {}

  // A text made once and never freed, for the defaults and the constant tables: copying or
  // dropping it touches no count. Only for a bounded set of texts (each call keeps one more).
  static HeroText permanent(std::string_view text) {
    HeroText out;
    if (!text.empty()) {
      const auto* kept = new const std::string(text);  // never freed, on purpose
      out._text = std::shared_ptr<const std::string>(std::shared_ptr<const std::string>(), kept);
    }
    return out;
  }
  // The one permanent copy of a text from a bounded set (catalogue names in either language),
  // made the first time it is asked for; past a few thousand texts a counted copy is made.
  static HeroText interned(std::string_view text);

  const std::string& str() const { return _text != nullptr ? *_text : empty_text(); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }

  bool empty() const { return _text == nullptr; }
  std::size_t size() const { return str().size(); }
  const char* c_str() const { return str().c_str(); }
  std::size_t find(std::string_view part, std::size_t from = 0) const { return str().find(part, from); }
  void clear() { _text.reset(); }

  friend bool operator==(const HeroText& a, std::string_view b) { return std::string_view(a.str()) == b; }
  friend std::string operator+(const HeroText& a, std::string_view b) { return std::string(a.str()).append(b); }
  friend std::string operator+(std::string_view a, const HeroText& b) { return std::string(a).append(b.str()); }
  friend std::ostream& operator<<(std::ostream& out, const HeroText& t) { return out << t.str(); }

 private:
  static const std::string& empty_text() {
    static const std::string none;
    return none;
  }
  std::shared_ptr<const std::string> _text;  // null for the empty text
};

}  // namespace torlune::data
