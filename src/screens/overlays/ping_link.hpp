#pragma once
// PingLink: what the frame-rate overlay needs of the backend for its health ping. The backend's
// request layer provides it (its keep-alive pool and one-shot requests); without one installed
// the overlay shows only the frame rate.
#include <memory>
#include <string>
#include <vector>

#include "engine/reply.hpp"

namespace torlune::screens {

struct HealthAnswer {
  bool sent = false;          // the request went out (the pool took it, the one-shot started)
  bool transport_ok = false;  // an answer came back
  int status = 0;             // HTTP status
};

struct HealthRequest {
  bool via_pipe = false;              // through the keep-alive pool, else a one-shot request
  std::string target;                 // the path for the pool; the full address for a one-shot
  std::vector<std::string> headers;   // "name: value"
  double timeout = 6.0;               // seconds
};

class PingLink {
 public:
  virtual ~PingLink() = default;
  // The backend has an address and a publishable key.
  virtual bool is_configured() const = 0;
  // The keep-alive pool can take requests (native builds while it is not paused).
  virtual bool pipe_usable() const = 0;
  virtual std::string base_url() const = 0;
  virtual std::string api_key() const = 0;
  // Sends one GET; always answers (sent = false when it could not go out).
  virtual engine::Reply<HealthAnswer> get(const HealthRequest& request) = 0;

  // The link the overlay uses (null: none).
  static PingLink* current();
  static std::shared_ptr<PingLink> current_shared();
  static void set_current(std::shared_ptr<PingLink> link);
};

}  // namespace torlune::screens
