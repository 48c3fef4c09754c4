/*
 * Sends one health request to a local fake server and one to a closed port, draining the main
 * queue until each reply is ready, to tell an answered ping from a failed connection.
 */
#include "screens/overlays/backend_ping_link.hpp"

#include <gtest/gtest.h>

#include "fake_server.hpp"
#include "main_queue_wait.hpp"
#include "platform/curl_http_client.hpp"

using namespace torlune;

TEST(BackendPingLink, OneShotHealthPingCarriesItsHeaders) {
  test::FakeServer server;
  server.on("GET", "/auth/v1/health", test::FakeReply::json(200, {{"name", "auth"}}));
  platform::CurlHttpClient http;
  screens::BackendPingLink link(backend::Backend::instance(), http);
  screens::HealthRequest req;
  req.target = server.http_url() + "/auth/v1/health";
  req.headers = {"apikey: pk_test", "Authorization: Bearer pk_test"};
  auto r = link.get(req);
  ASSERT_TRUE(test::drain_until([&] { return r.ready(); }));
  EXPECT_TRUE(r.value().sent);
  EXPECT_TRUE(r.value().transport_ok);
  EXPECT_EQ(r.value().status, 200);
  EXPECT_EQ(server.last().header("apikey"), "pk_test");

  req.target = "http://127.0.0.1:1/auth/v1/health";  // nothing listens
  auto refused = link.get(req);
  ASSERT_TRUE(test::drain_until([&] { return refused.ready(); }));
  // A refused connection still completes the reply, so a caller is not left waiting; it shows as a
  // failed transport with status 0.
  EXPECT_FALSE(refused.value().transport_ok);
  EXPECT_EQ(refused.value().status, 0);
}
