#pragma once
// The keep-alive request pool of native builds: up to four worker threads ("lanes"), each owning
// one kept-alive HTTP(S) connection to the backend host and working through its own queue, so
// successive calls reuse an open TLS connection. Answers come back on the main thread.
//
// A job is tried at most twice, and only while it cannot have reached the server: once a request
// was handed to an open connection (`sent`), it is never sent again, whatever happens next.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/reply.hpp"
#include "platform/http_connection.hpp"
#include "platform/http_request.hpp"

namespace torlune::backend {

class NetPipe : public engine::Node {
 public:
  static constexpr int MAX_LANES = 4;
  static constexpr int IDLE_RECYCLE_S = 40;
  static constexpr int R_SUCCESS = 0;  // (R_OK is a macro of <unistd.h>)
  static constexpr int R_CANT_CONNECT = 2;
  static constexpr int R_CANT_RESOLVE = 3;
  static constexpr int R_CONNECTION_ERROR = 4;
  static constexpr int R_TLS_ERROR = 5;
  static constexpr int R_TIMEOUT = 13;

  struct Job {
    std::string path;
    std::string method = "GET";
    platform::HttpHeaders headers;
    std::string payload;
    double timeout = 20.0;  // seconds, connection included
    int result = R_SUCCESS;
    int code = 0;
    std::string body;
    bool sent = false;
    bool finished = false;
  };
  using JobPtr = std::shared_ptr<const Job>;
  using ConnectionFactory = std::function<std::unique_ptr<platform::HttpConnection>()>;
  using Clock = std::function<std::int64_t()>;  // monotonic milliseconds

  // `connect` makes one kept-alive connection for a lane (the platform's HTTP client, with the
  // test CA in tests). `clock` defaults to the monotonic clock.
  explicit NetPipe(ConnectionFactory connect, Clock clock = {});
  ~NetPipe() override;
  std::string_view type_name() const override { return "NetPipe"; }

  void setup(const std::string& base_url);
  const std::string& origin() const { return _origin; }  // "https://host:port"

  // Queues a job on a lane; the reply resolves on the main thread with the completed job.
  engine::Reply<JobPtr> request(std::string path, std::string method, platform::HttpHeaders headers,
                                std::string payload, double timeout_s);

  int lane_count() const;
  // Asks every lane to stop, cuts running exchanges short and joins the threads. Queued jobs are
  // not run; they answer (on the main thread) as not sent. Idempotent; the destructor calls it.
  void shutdown();

  // setup() parsing, for tests: host, port, tls.
  struct Target {
    std::string host;
    int port = 443;
    bool tls = true;
  };
  static Target parse_target(const std::string& base_url);

 private:
  struct Lane;
  struct Pending;
  void _run_lane(Lane& lane);
  void _run_job(Lane& lane, Pending& p);

  ConnectionFactory _connect;
  Clock _clock;
  Target _target;
  std::string _origin;
  std::vector<std::unique_ptr<Lane>> _lanes;  // creation order; main thread only
  bool _shut_down = false;
};

}  // namespace torlune::backend
