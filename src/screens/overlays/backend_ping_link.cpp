/*
 * Answers one health request by turning its "Name: value" lines into header pairs and sending it
 * by the route the caller chose in via_pipe. Both routes end in the same three-field answer.
 */
#include "screens/overlays/backend_ping_link.hpp"

#include "core/text_util.hpp"

namespace torlune::screens {
namespace {
platform::HttpHeaders header_lines(const std::vector<std::string>& lines) {
  platform::HttpHeaders out;
  for (const auto& line : lines) {
    // Only the first colon splits, so "a: b:c" gives "a" and "b:c". A line without a colon is
    // dropped.
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    out.emplace_back(core::trim(line.substr(0, colon)), core::trim(line.substr(colon + 1)));
  }
  return out;
}
}  // namespace

engine::Reply<HealthAnswer> BackendPingLink::get(const HealthRequest& request) {
  engine::Reply<HealthAnswer> reply;
  if (request.via_pipe) {
    _be._pipe_request(request.target, "GET", header_lines(request.headers), "", request.timeout)
        .then([reply](const backend::Backend::PipeAnswer& a) mutable {
          HealthAnswer h;
          // With no pipe answer, h keeps its defaults, and the reply is still resolved so the
          // waiting caller resumes.
          if (a) {
            h.sent = true;
            h.transport_ok = a->ok();
            h.status = a->status;
          }
          reply.resolve(h);
        });
    return reply;
  }
  platform::HttpRequest req;
  req.url = request.target;
  req.headers = header_lines(request.headers);
  // Seconds become whole milliseconds: 6.0 gives 6000.
  req.timeout_ms = static_cast<int>(request.timeout * 1000.0);
  _http.send(std::move(req), [reply](platform::HttpResponse r) mutable {
    HealthAnswer h;
    h.sent = r.sent || r.ok();
    h.transport_ok = r.ok();
    h.status = r.status;
    reply.resolve(h);
  });
  return reply;
}

}  // namespace torlune::screens
