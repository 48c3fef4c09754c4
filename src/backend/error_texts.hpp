#pragma once
// Player texts for server refusals: the request layer's reading of a failed answer and the
// shared last step that nearly every screen puts an error through.
#include <string>
#include <string_view>

#include "core/json.hpp"

namespace torlune::backend {

class ErrorTexts {
 public:
  // The raw text of a failed answer: the first of `msg`, `error_description`, `message`, `error`
  // that the parsed map holds, as text; empty otherwise.
  static std::string raw_message(const json& parsed);
  // The player text for a failed answer with this parsed body and HTTP status.
  static std::string readable_error(const json& parsed, int status);
  // Game-rule and world-boss refusals put into words; anything else comes back unchanged.
  static std::string friendly_error(std::string_view raw);

  // Texts of the request layer.
  static std::string not_set_up();
  static std::string request_failed(int platform_error);
  static std::string cannot_connect(int transport_result);
  static std::string error_code(int status);
  // A success whose body could not be read, or that lacks what the call needs.
  static std::string bad_answer();
};

}  // namespace torlune::backend
