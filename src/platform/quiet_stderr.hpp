#pragma once
// Keeps the error stream of the process quiet for a while: libraries that report every step of a
// failed probe straight to it (the sound system's driver lines when there is no sound card) are
// heard as one line of our own instead. Everything written meanwhile is dropped; the stream is
// back as it was when the object goes.
namespace torlune::platform {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int _saved = -1;  // the stream's earlier target; -1 when nothing was changed
};

}  // namespace torlune::platform
