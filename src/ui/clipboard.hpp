#pragma once
// The clipboard text fields copy to and paste from. The window's system clipboard (SDL) is used
// once a video driver runs; before that (headless runs, tests) an in-memory one. Tests and the
// platform layer may install their own.
#include <memory>
#include <string>

namespace torlune::ui {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string text() = 0;
  virtual void set_text(const std::string& text) = 0;

  static Clipboard& current();
  // Null goes back to the default.
  static void set_current(std::shared_ptr<Clipboard> clipboard);
};

class MemoryClipboard : public Clipboard {
 public:
  std::string text() override { return _text; }
  void set_text(const std::string& text) override { _text = text; }

 private:
  std::string _text;
};

}  // namespace torlune::ui
