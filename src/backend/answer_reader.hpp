#pragma once
// Reads an answer's body as JSON. A large body (a list of tens of thousands of rows is several
// megabytes) is read on a thread of its own, so that the frame it arrives in is not held while it
// is parsed; the value comes back on the main thread. Small bodies, and builds without threads,
// are read at once.
#include <cstddef>
#include <memory>
#include <string>

#include "backend/reply.hpp"
#include "core/json.hpp"

namespace torlune::backend {

class AnswerReader {
 public:
  static constexpr std::size_t OFF_THREAD_FROM = 256 * 1024;
  // Answers of the remote procedures larger than this are refused as unreadable: the largest the
  // game asks for (a full bag, a long list) is well below a megabyte, and one past this would
  // hold the frame for seconds however it is read.
  static constexpr std::size_t MAX_BYTES = std::size_t{8} << 20;

  // Discarded when the text is no JSON (see core::parse_json). The value is handed over whole
  // (a copy of a large one would cost the frame about what reading it did): move it out.
  using Value = std::shared_ptr<json>;
  static Reply<Value> read(std::string body);
  // Ends the reading thread once what it holds is read (the answers still come); a later large
  // body starts it again.
  static void shut_down();
};

}  // namespace torlune::backend
