#pragma once
// A host control in the headless tree, signed in as game id 4242 against the fake backend, for the
// lobby's social windows (party, friends, invite, mail, ranking, player profile).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "signin_fixture.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"

namespace torlune::test {

struct SocialHost {
  static constexpr std::int64_t OWN_ID = 4242;
  SignInFixture f;
  ui::Control* host = nullptr;

  explicit SocialHost(bool signed_in = true) {
    if (signed_in) {
      f.net.sign_in_as("u1");
      f.net.backend().set_save(SignInFixture::player(OWN_ID, "Mira"));
    }
    host = f.h.add<ui::Control>("Host");
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    f.h.frame();
  }
  void on(const std::string& procedure, const json& answer) {
    f.net.server.on("POST", rpc(procedure), FakeReply::json(200, answer));
  }
  void on(const std::string& procedure, FakeReply reply) { f.net.server.on("POST", rpc(procedure), std::move(reply)); }
  template <class W, class... A>
  W* open(A&&... args) {
    W* w = host->make_child<W>(std::forward<A>(args)...);
    f.h.frame();
    return w;
  }
  // The remote procedures called so far, in order ("log_event" left out).
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    const std::string prefix = "/rest/v1/rpc/";
    for (const auto& r : f.net.server.requests()) {
      if (r.path.rfind(prefix, 0) != 0) continue;
      std::string name = r.path.substr(prefix.size());
      if (name != "log_event") out.push_back(name);
    }
    return out;
  }
  std::vector<RecordedRequest> sent(const std::string& procedure) const { return f.net.requests_to(rpc(procedure)); }
  // Presses a button as a click on it would (buttons of a scrolled list may lie out of view);
  // false for a missing or disabled button.
  bool press(ui::Button* b) {
    if (!b || b->is_disabled()) return false;
    b->pressed.emit();
    f.h.frame();
    return true;
  }
  template <class F>
  bool until(F done) {
    return f.run_until(done);
  }
  void settle() { f.settle(); }
};

}  // namespace torlune::test
