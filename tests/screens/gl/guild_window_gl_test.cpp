// The guild window's pages through the GL back end, signed in against the fake backend, in
// English and Thai at the reference size and a wide window: inside a guild as its leader (every
// tab), a confirmation, and outside one (find, create, and a long list scrolled far down). Each
// picture goes to $TORLUNE_TEST_ARTIFACTS for a look by eye, and nothing in it may be drawn over
// another piece (tests/support/ui/picture_check.hpp): the list's scroll bar keeps clear of the
// close button.
#include <gtest/gtest.h>

#include <algorithm>

#include "backend_net.hpp"
#include "../guild_sample.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/guild/guild_window.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/game_settings.hpp"
#include "services/lang.hpp"
#include "signed_in_window_gl.hpp"
#include "ui_kit/virtual_list.hpp"

namespace {

using namespace torlune;
using services::Lang;
using test::FakeReply;
using test::rpc;
namespace gs = test::guild_sample;

struct GuildGl : test::SignedInWindowGl {

  void shoot(int w, int h) {
    each_language(w, h, [&](test::BackendNet& net, const std::string& lang, const std::string& size) {
    net.backend().set_save({{"player", {{"game_id", 77}, {"level", 30}, {"gold", 64000}}}});
    gs::serve(net, gs::state());

    test::HeadlessTree tree;
    render::set_canvas_size(tree.tree, {float(w), float(h)});
    tree.tree.register_screen("Host", [] { return std::make_unique<ui::Control>("Host"); });
    ASSERT_TRUE(tree.tree.change_screen("Host"));
    tree.frame();
    auto* host = dynamic_cast<ui::Control*>(tree.tree.current_screen());
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    auto* win = host->make_child<screens::guild::GuildWindow>();
    ASSERT_TRUE(test::frames_until(tree, [&] { return net.requests_to(rpc("guild_get")).size() >= 1; }));
    for (const char* page : gs::PAGES) {
      win->_go(page);
      const std::string shown = page;
      ASSERT_TRUE(test::frames_until(tree, [&] {
        const auto texts = win->body_texts();
        if (std::find(texts.begin(), texts.end(), Lang::t("Loading...", "กำลังโหลด...")) != texts.end()) return false;
        if (shown == "requests") return !win->rows("RequestRow").empty();
        if (shown == "log") return !win->rows("LogLine").empty();
        return true;
      }));
      tree.frames(6);
      save_artifact(render(tree.tree), std::string("guild_") + page + "_" + lang + size);
      expect_clean_picture(tree.tree, std::string("guild ") + page + " " + lang + size);
    }
    win->_go("members");
    tree.frames(2);
    win->_ask(Lang::t("Remove Lumi from the guild?", "นำ Lumi ออกจากกิลด์?"), [] {});
    tree.frames(3);
    save_artifact(render(tree.tree), "guild_question_" + lang + size);
    expect_clean_picture(tree.tree, "guild question " + lang + size);
    win->queue_free();
    tree.frame();

    gs::serve(net, gs::outside());
    win = host->make_child<screens::guild::GuildWindow>();
    ASSERT_TRUE(test::frames_until(tree, [&] { return !win->rows("GuildCard").empty(); }));
    tree.frames(3);
    save_artifact(render(tree.tree), "guild_find_" + lang + size);
    expect_clean_picture(tree.tree, "guild find " + lang + size);
    win->_go("create");
    tree.frames(3);
    save_artifact(render(tree.tree), "guild_create_" + lang + size);
    expect_clean_picture(tree.tree, "guild create " + lang + size);

    // A list of 150 guilds scrolled to its 120th card.
    json many = json::array();
    for (int i = 0; i < 150; ++i) {
      json g = gs::guild_list()[static_cast<std::size_t>(i % 3)];
      g["id"] = "m" + std::to_string(i);
      g["name"] = "Guild " + std::to_string(i + 1);
      many.push_back(g);
    }
    net.server.on("POST", rpc("guild_list"), FakeReply::json(200, many));
    win->_go("find");
    ASSERT_TRUE(test::frames_until(tree, [&] { return win->rows("GuildCard").size() > 3; }));
    auto* cards = win->body()->find_child<ui_kit::VirtualList>("CardList", true);
    ASSERT_NE(cards, nullptr);
    cards->show_row(119);
    tree.frames(3);
    save_artifact(render(tree.tree), "guild_find_long_" + lang + size);
    expect_clean_picture(tree.tree, "guild find long " + lang + size);
    });
  }
};

TEST_F(GuildGl, ReferenceSize) { shoot(1152, 648); }

TEST_F(GuildGl, WideWindow) { shoot(1600, 900); }

}  // namespace
