// Every screen in the screen registry, and every window that screen builds, at the common window
// sizes and a landscape phone, in English and Thai: built headless and drawn into the recording
// canvas, nothing may log a warning or an error, no label or button may have text wider or taller
// than its own rectangle, no text may stick out of its parent or the window, no control may lie
// wholly outside the window, and no text, scroll bar, bubble, toast or figure may be drawn over by
// a later drawing (tests/support/ui/picture_check.hpp).
// New screens register in the registry and are covered here without a change to this test.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>

#include "lang_scope.hpp"
#include "render/canvas_drawer.hpp"
#include "render/canvas_layer.hpp"
#include "render/recording_canvas.hpp"
#include "battle/battle_context.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_unit.hpp"
#include "battle/scripted_rng.hpp"
#include "data/team_roster.hpp"
#include "screens/adventure/stage_select.hpp"
#include "screens/adventure/stage_team_popup.hpp"
#include "screens/kit/team/team_screen.hpp"
#include "screens/battle_view/formation_screen.hpp"
#include "screens/heroes/hero_page.hpp"
#include "screens/items/forge_page.hpp"
#include "screens/items/items_page.hpp"
#include "screens/items/market_page.hpp"
#include "screens/modes/arena_page.hpp"
#include "screens/modes/arena_window.hpp"
#include "screens/modes/tower_page.hpp"
#include "screens/modes/tower_window.hpp"
#include "screens/shops/clover_shop.hpp"
#include "screens/shops/file_dialog.hpp"
#include "screens/shops/item_mall.hpp"
#include "screens/summon/summon_hub.hpp"
#include "screens/summon/summon_result.hpp"
#include "services/game_settings.hpp"
#include "guild_sample.hpp"
#include "screens/guild/guild_window.hpp"
#include "settle_check.hpp"
#include "shops_samples.hpp"
#include "market_offers_samples.hpp"
#include "signin_fixture.hpp"
#include "profile_fixture.hpp"
#include "test_dir.hpp"
#include "ui/button.hpp"
#include "ui/color_rect.hpp"
#include "ui/label.hpp"
#include "screens/common/settings_window.hpp"
#include "screens/lobby/checkin_window.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "screens/social/chat_box.hpp"
#include "chat_script.hpp"
#include "ui/line_edit.hpp"
#include "ui/picture_check.hpp"
#include "ui/popup_menu.hpp"
#include "ui/rich_text_label.hpp"
#include "screens/tutorial/orlu_guide.hpp"
#include "screens/tutorial_install.hpp"
#include "screens/tutorial/tutorial_manager.hpp"

namespace {

using namespace torlune;

void expect_clean(test::HeadlessTree& h, engine::Vec2 window, const std::string& what, test::WarningCapture& warnings) {
  h.frames(3);
  render::RecordingCanvas canvas;
  render::CanvasDrawer drawer;
  drawer.draw(h.root(), canvas);
  EXPECT_FALSE(canvas.commands().empty()) << what << ": draws nothing";
  for (const std::string& f : test::layout_faults(h.root(), window)) ADD_FAILURE() << what << ": " << f;
  for (const std::string& f : test::overlap_faults(drawer, window)) ADD_FAILURE() << what << ": " << f;
  EXPECT_TRUE(warnings.lines.empty()) << what << ": " << warnings.first();
}

// Further states of a screen that its first look does not show (views, overlays, windows made
// on demand), each opened on the live screen and checked like the screen itself.
struct ScreenState {
  const char* name;
  std::function<void(engine::Node*)> open;
};
std::vector<ScreenState> states_of(const std::string& screen) {
  using screens::HeroPage;
  auto page = [](engine::Node* n) { return dynamic_cast<HeroPage*>(n); };
  if (screen == HeroPage::SCREEN) {
    return {
        {"detail view", [page](engine::Node* n) { page(n)->_set_view("detail"); }},
        {"rune tab", [page](engine::Node* n) { page(n)->_set_tab("rune"); }},
        {"skill tab", [page](engine::Node* n) { page(n)->_set_tab("skill"); }},
        {"skill tab in detail",
         [page](engine::Node* n) {
           page(n)->_set_view("detail");
           page(n)->_set_tab("skill");
         }},
        {"skill-up window",
         [page](engine::Node* n) {
           HeroPage* p = page(n);
           p->_open_skill_up(p->_copy_for(p->selected()), 3);
         }},
        {"skill details", [page](engine::Node* n) { page(n)->_open_skill_details(page(n)->selected(), 1); }},
        {"passive details",
         [page](engine::Node* n) { page(n)->_open_passive_details(data::TeamRoster::passive(page(n)->selected())); }},
        {"equip tab", [page](engine::Node* n) { page(n)->_set_tab("equip"); }},
        {"gear picker",
         [page](engine::Node* n) {
           page(n)->_set_tab("equip");
           page(n)->_open_picker(page(n)->selected(), "helm");
         }},
        {"awaken tab", [page](engine::Node* n) { page(n)->_set_tab("awaken"); }},
        {"sort list", [page](engine::Node* n) { page(n)->_toggle_sort_list(); }},
        {"collection", [page](engine::Node* n) { page(n)->_open_collection(); }},
        {"dissolve window",
         [page](engine::Node* n) {
           HeroPage* p = page(n);
           p->_confirm_dissolve(p->_copy_for(p->selected()), p->selected());
         }},
        {"team editor", [page](engine::Node* n) { page(n)->_open_main_team(); }},
        {"team bonus",
         [page](engine::Node* n) {
           page(n)->_open_main_team();
           if (auto* editor = dynamic_cast<screens::TeamScreen*>(page(n)->team_window())) editor->_open_bonus();
         }},
        {"team editor, team full",
         [page](engine::Node* n) {
           page(n)->_open_main_team();
           if (auto* editor = dynamic_cast<screens::TeamScreen*>(page(n)->team_window())) {
             // Every hero not in the team is added: the ones after the last free slot find it full.
             for (const auto& m : editor->members())
               if (!editor->assignment().count(m.copy_id)) editor->_on_roster_pressed(m.copy_id);
           }
         }},
        {"level-up message", [page](engine::Node* n) { page(n)->_level_up(page(n)->_copy_for(page(n)->selected())); }},
    };
  }
  using screens::summon::SummonHub;
  auto hub = [](engine::Node* n) { return dynamic_cast<SummonHub*>(n); };
  if (screen == SummonHub::SCREEN) {
    return {
        {"drop rates", [hub](engine::Node* n) { hub(n)->_show_odds(1); }},
        {"buy window", [hub](engine::Node* n) { hub(n)->_ask_buy(0, 10, 3); }},
        {"ten-pull reveal",
         [hub](engine::Node* n) {
           json results = json::array();
           for (int i = 0; i < 9; ++i) results.push_back({{"kind", "material"}, {"id", i % 2 ? "gold_10000" : "enchant_stone"}, {"amount", 5}});
           results.push_back({{"kind", "hero"}, {"id", "lumi"}, {"new", true}});
           screens::summon::SummonResult::open(hub(n), results, nullptr, {"Summon x10 again", [] { return engine::Task(); }});
         }},
        {"single reveal",
         [hub](engine::Node* n) {
           screens::summon::SummonResult::open(hub(n), json::array({{{"kind", "hero"}, {"id", "aiden"}}}), nullptr);
         }},
    };
  }
  if (screen == screens::ItemsPage::SCREEN) {
    using screens::ItemsPage;
    // A few pieces in the bag (one of each look) so that the detail and the dialogs have content.
    auto page = [](engine::Node* n) {
      json bag = json::array();
      const char* slots[] = {"weapon", "helm", "armor", "necklace", "ring"};
      for (int i = 0; i < 5; ++i) {
        bag.push_back({{"id", "g" + std::to_string(i)}, {"slot", slots[i]}, {"rarity", 1 + i % 4}, {"tier", 1 + i % 3},
                       {"upgrade", i * 5}, {"enchant_exp", 150 * i}, {"locked", i == 2},
                       {"rows", {{{"open", true}, {"stat", "hp"}, {"value", 3}}, {{"open", false}}, {{"open", false}, {"wiped", true}}}}});
      }
      backend::Backend::instance().equipment = bag;
      auto* p = dynamic_cast<ItemsPage*>(n);
      p->_take_items();
      p->_rebuild();
      return p;
    };
    return {
        {"materials tab", [](engine::Node* n) { dynamic_cast<ItemsPage*>(n)->_set_tab("materials"); }},
        {"gear detail", [page](engine::Node* n) { page(n); }},
        {"sell mode", [page](engine::Node* n) { page(n)->_start_sell(); }},
        {"view filter", [page](engine::Node* n) { page(n)->_open_view_filter(); }},
        {"hero chooser", [page](engine::Node* n) { page(n)->_open_hero_chooser(page(n)->_find("g1")); }},
        {"enchant dialog", [page](engine::Node* n) { page(n)->_open_enchant(page(n)->_find("g3")); }},
    };
  }
  if (screen == screens::ForgePage::SCREEN) {
    using screens::ForgePage;
    // Worn and unworn pieces, some plain, so that each tab has content.
    auto forge = [](engine::Node* n, const std::string& tab) {
      json list = json::array();
      const char* slots[] = {"weapon", "helm", "armor", "necklace", "ring", "ring", "ring", "ring", "ring"};
      for (int i = 0; i < 9; ++i) {
        const bool worn = i < 3;
        list.push_back({{"id", "f" + std::to_string(i)}, {"slot", slots[i]}, {"rarity", worn ? 2 + i % 3 : 1},
                        {"tier", worn ? 1 + i % 2 : 1}, {"upgrade", worn ? 4 + i * 3 : 0}, {"enchant_exp", worn ? 1200 : 0},
                        {"equipped_hero", worn ? "aiden#1" : ""},
                        {"rows", worn ? json{{{"open", true}, {"stat", "hp"}, {"value", 3}}, {{"open", false}, {"wiped", true}}}
                                      : json::array()}});
      }
      backend::Backend::instance().equipment = list;
      auto* p = dynamic_cast<ForgePage*>(n);
      p->_take_items();
      p->_set_forge_tab(tab);
      return p;
    };
    return {
        {"upgrade tab", [forge](engine::Node* n) { forge(n, "upgrade"); }},
        {"enchant tab", [forge](engine::Node* n) { forge(n, "enchant"); }},
        {"wipe tab", [forge](engine::Node* n) { forge(n, "reforge")->_pick_row(0); }},
        {"fuse tab", [forge](engine::Node* n) { forge(n, "fuse")->_auto_pick_fuse(); }},
        {"bag mode", [forge](engine::Node* n) { forge(n, "upgrade")->_set_mode("bag"); }},
    };
  }
  if (screen == screens::MarketPage::SCREEN) {
    auto market = [](engine::Node* n) { return dynamic_cast<screens::MarketPage*>(n); };
    return {
        {"filter dialog", [market](engine::Node* n) { market(n)->_open_filter_dialog(); }},
        {"confirm dialog", [market](engine::Node* n) { market(n)->_confirm_dialog("Buy Rare Helm  +5 for 12,500 diamonds?", [] {}); }},
    };
  }
  using screens::modes::ArenaPage;
  if (screen == ArenaPage::SCREEN) {
    auto arena = [](engine::Node* n) { return dynamic_cast<ArenaPage*>(n); };
    return {
        {"rival panel", [arena](engine::Node* n) { arena(n)->_toggle_rival(); }},
        {"rules window", [arena](engine::Node* n) { arena(n)->_open_info(); }},
        {"ranking window", [arena](engine::Node* n) { arena(n)->_open_ranking(); }},
        {"defence editor", [arena](engine::Node* n) { arena(n)->_open_team("arena_def"); }},
        {"compact arena window", [](engine::Node* n) { n->add_child(std::make_unique<screens::modes::ArenaWindow>()); }},
        {"sign-in line", [arena](engine::Node* n) { arena(n)->_toggle_scan(); }},  // signed out: FIGHT PLAYERS asks to sign in
    };
  }
  if (screen == screens::modes::TowerPage::SCREEN) {
    auto tower = [](engine::Node* n) { return dynamic_cast<screens::modes::TowerPage*>(n)->window(); };
    return {
        {"claimed dialog",
         [tower](engine::Node* n) {
           if (auto* w = tower(n))
             w->_show_claimed({{"carry", 30}, {"awaken_shard", 90}, {"hero_shards", {{"aiden", 10}, {"lumi", 10}, {"mira", 10}}},
                               {"soul_fragment", 30}, {"gold", 15000}, {"soul", 600}});
         }},
    };
  }
  if (screen == screens::StageSelect::SCREEN) {
    // The pre-battle window of stage 1-1.
    auto popup = [](engine::Node* n) {
      auto* map = dynamic_cast<screens::StageSelect*>(n);
      map->_on_medal_pressed(map->medal("1-1"));
      return map->popup();
    };
    return {
        {"pre-battle window", [popup](engine::Node* n) { popup(n); }},
        {"pre-battle window, team full",
         [popup](engine::Node* n) {
           if (auto* p = popup(n))
             for (const auto& m : p->members())  // the heroes after the last free slot find it full
               if (!p->assignment().count(m.copy_id)) p->_on_roster_pressed(m.copy_id);
         }},
    };
  }
  if (screen == screens::MainLobby::SCREEN) {
    auto lobby = [](engine::Node* n) { return dynamic_cast<screens::MainLobby*>(n); };
    std::vector<ScreenState> out;
    for (const char* tab : screens::SettingsWindow::TABS) {
      out.push_back({tab, [lobby, tab](engine::Node* n) { lobby(n)->open_settings(tab); }});
    }
    out.push_back({"check-in window", [lobby](engine::Node* n) { lobby(n)->_open_checkin(); }});
    out.push_back({"dungeon window", [lobby](engine::Node* n) { lobby(n)->_open_dungeon(); }});
    out.push_back({"world boss window", [lobby](engine::Node* n) { lobby(n)->_open_world_boss(); }});
    out.push_back({"guild window", [lobby](engine::Node* n) { lobby(n)->_open_guild(); }});
    return out;
  }
  return {};
}

// One gallery case: a window size and a language, named for the pictures ("th 1920x1080").
struct Look {
  engine::Vec2 size;
  const char* language;
  std::string what;
};

// Runs `body` for each size in both languages, each on a fresh sign-in fixture with the language
// in force (set after the fixture, whose backend pins English), its own game settings and the
// canvas at that size.
template <std::size_t N>
void for_each_look(const engine::Vec2 (&sizes)[N], const std::function<void(test::SignInFixture&, const Look&)>& body) {
  for (const engine::Vec2 size : sizes) {
    for (const char* language : {"en", "th"}) {
      const Look look{size, language, std::string(language) + " " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y))};
      SCOPED_TRACE(look.what);
      test::SignInFixture f;
      test::LangScope lang(language);
      services::GameSettings settings;
      services::GameSettings::set_instance(&settings);
      render::set_canvas_size(f.h.tree, size);
      body(f, look);
      services::GameSettings::set_instance(nullptr);
    }
  }
}

// Mira's save on the fake backend, then the lobby opened and its first frame drawn (the caller signs
// in and scripts the lobby's other calls first); null when the lobby did not open.
screens::MainLobby* open_lobby_as_mira(test::SignInFixture& f) {
  f.net.backend().set_save(test::SignInFixture::player(48213, "Mira"));
  if (!f.h.tree.change_screen(screens::MainLobby::SCREEN)) return nullptr;
  f.h.frame();
  return f.lobby();
}

TEST(ScreenGallery, EveryRegisteredScreenAndItsWindows) {
  // The canvas never gets narrower than the 1152 x 648 reference (the window's content scale
  // expands along the longer side); a landscape phone of 19.5:9 gives 1404 x 648. A phone held
  // upright is covered by the rotate-device guard.
  const engine::Vec2 sizes[] = {{1152, 648}, {1920, 1080}, {1404, 648}};
  for_each_look(sizes, [&](test::SignInFixture& f, const Look& look) {
    [[maybe_unused]] const auto& [size, language, what] = look;
    screens::register_all(f.h.tree);  // the real start screen, not the fixture's stand-in
    const auto names = f.h.tree.screen_names();
    ASSERT_GE(names.size(), 3u);
    for (const std::string& name : names) {
      const std::string what = name + " " + language + " " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
      SCOPED_TRACE(what);
      test::WarningCapture warnings;
      ASSERT_TRUE(f.h.tree.change_screen(name));
      f.h.frame();
      f.h.advance(1.0);  // past entrance fades
      expect_clean(f.h, size, what, warnings);
      // Every window the screen built, one at a time.
      engine::Node* screen = f.h.tree.current_screen();
      ASSERT_NE(screen, nullptr);
      std::vector<ui_kit::DialogLayer*> dialogs;
      for (engine::Node* n : screen->find_children("*")) {
        if (auto* d = dynamic_cast<ui_kit::DialogLayer*>(n); d && !d->is_visible()) dialogs.push_back(d);
      }
      for (ui_kit::DialogLayer* d : dialogs) {
        d->show();
        expect_clean(f.h, size, what + " window " + d->name(), warnings);
        d->hide();
      }
      for (const ScreenState& state : states_of(name)) {
        ASSERT_TRUE(f.h.tree.change_screen(name));
        f.h.frame();
        state.open(f.h.tree.current_screen());
        f.h.advance(1.0);
        expect_clean(f.h, size, what + " " + state.name, warnings);
      }
    }
  });
}


// The lobby's settings window on every tab and its check-in window with a month in progress,
// signed in, at the same sizes and in both languages.
TEST(ScreenGallery, LobbySettingsTabsAndCheckinWindow) {
  const engine::Vec2 sizes[] = {{1152, 648}, {1920, 1080}, {1404, 648}};
  const json state = {{"today", 12},        {"hero", "mira"},         {"claimed", {1, 2, 3, 5, 8}},
                      {"online_seconds", 700}, {"online_claimed", {1}}};
  for_each_look(sizes, [&](test::SignInFixture& f, const Look& look) {
    [[maybe_unused]] const auto& [size, language, what] = look;
    f.net.sign_in_as("u1", 3600, true);
    f.net.server.on("POST", test::rpc("get_checkin"), test::FakeReply::json(200, state));
    screens::MainLobby* lobby = open_lobby_as_mira(f);
    ASSERT_NE(lobby, nullptr);
    f.h.advance(1.0);
    test::WarningCapture warnings;
    for (const char* tab : screens::SettingsWindow::TABS) {
      lobby->open_settings(tab);
      expect_clean(f.h, size, what + " settings " + tab, warnings);
    }
    lobby->settings_window()->hide();
    lobby->_open_checkin();
    auto* checkin = dynamic_cast<screens::CheckinWindow*>(lobby->hosted(screens::CheckinWindow::WINDOW_NAME));
    ASSERT_NE(checkin, nullptr);
    ASSERT_TRUE(f.run_until([&] { return checkin->tile(1) != nullptr; }));
    expect_clean(f.h, size, what + " check-in", warnings);
    checkin->_on_day(4);
    expect_clean(f.h, size, what + " late check-in", warnings);
  });
}

// The item mall on every tab with its confirmation and pay window, and Clover's shop on both
// shelves with its pay-with dialog and the picture picker's file dialog, signed in with a full
// shop, at the same sizes and in both languages.
TEST(ScreenGallery, ShopsPagesAndWindows) {
  using screens::shops::CloverShop;
  using screens::shops::ItemMall;
  const engine::Vec2 sizes[] = {{1152, 648}, {1920, 1080}, {1404, 648}};
  const std::string hero(data::TeamRoster::HEROES.front().id);
  const std::string payer(data::TeamRoster::HEROES.back().id);
  for_each_look(sizes, [&](test::SignInFixture& f, const Look& look) {
    [[maybe_unused]] const auto& [size, language, what] = look;
    f.net.sign_in_as("u1", 3600, true);
    json save = test::SignInFixture::player(48213, "Mira");
    save["player"]["gems"] = 125000;
    save["player"]["rubies"] = 1840;
    save["items"] = {{"soul_fragment", 7}, {"shard_" + payer, 40}};
    f.net.backend().set_save(save);
    f.net.server.on("POST", test::rpc("get_shop"), test::FakeReply::json(200, test::shops_samples::shop()));
    f.net.server.on("POST", test::rpc("get_topup_info"), test::FakeReply::json(200, test::shops_samples::topup_info()));
    f.net.server.on("POST", test::rpc("get_stamina_quote"), test::FakeReply::json(200, test::shops_samples::stamina_quote()));
    f.net.server.on("POST", test::rpc("clover_get"), test::FakeReply::json(200, test::shops_samples::clover(hero)));
    test::WarningCapture warnings;
    ASSERT_TRUE(f.h.tree.change_screen(ItemMall::SCREEN));
    f.h.frame();
    auto* mall = dynamic_cast<ItemMall*>(f.h.tree.current_screen());
    ASSERT_NE(mall, nullptr);
    ASSERT_TRUE(f.run_until([&] { return f.net.requests_to(test::rpc("get_topup_info")).size() == 1; }));
    f.net.settle();
    for (const auto& tab : ItemMall::MALL_TABS) {
      mall->_set_tab(tab.id);
      f.net.settle();
      f.h.frames(2);
      f.net.settle();
      expect_clean(f.h, size, what + " mall " + tab.id, warnings);
    }
    mall->_set_tab("topup");
    mall->_open_pay(1000, 11000);
    expect_clean(f.h, size, what + " mall pay window", warnings);
    mall->pay_window()->queue_free();
    mall->_confirm("Spend 2,000 diamonds on Soul Fragment  x20?", [] {});
    expect_clean(f.h, size, what + " mall confirmation", warnings);

    ASSERT_TRUE(f.h.tree.change_screen(CloverShop::SCREEN));
    f.h.frame();
    auto* shop = dynamic_cast<CloverShop*>(f.h.tree.current_screen());
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(f.run_until([&] { return !shop->data().empty(); }));
    expect_clean(f.h, size, what + " clover rubies", warnings);
    shop->_set_tab("shards");
    expect_clean(f.h, size, what + " clover shards", warnings);
    shop->_open_pay(0, "shard_" + hero, 5, 2);
    ASSERT_NE(shop->pay_dialog(), nullptr);
    expect_clean(f.h, size, what + " clover pay with", warnings);
    shop->pay_dialog()->queue_free();
    shop->make_child<screens::shops::FileDialog>("Choose the slip picture", test::TempUserDir().path().parent_path());
    expect_clean(f.h, size, what + " file dialog", warnings);
  });
}

// The market's Private tab with offers both ways and one chosen, and the sell-to-a-friend dialog
// on its gear and materials bags, signed in with friends, at the same sizes in both languages.
TEST(ScreenGallery, MarketPrivateOffersAndOfferDialog) {
  namespace samples = test::market_offers_samples;
  const engine::Vec2 sizes[] = {{1152, 648}, {1920, 1080}, {1404, 648}};
  for_each_look(sizes, [&](test::SignInFixture& f, const Look& look) {
    [[maybe_unused]] const auto& [size, language, what] = look;
    f.net.sign_in_as("u1", 3600, false);
    json save = test::SignInFixture::player(48213, "Mira");
    save["player"]["premium"] = true;
    save["items"] = samples::items();
    f.net.backend().set_save(save);
    samples::serve(f.net);
    test::WarningCapture warnings;
    ASSERT_TRUE(f.h.tree.change_screen(screens::MarketPage::SCREEN));
    f.h.frame();
    auto* page = dynamic_cast<screens::MarketPage*>(f.h.tree.current_screen());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(f.run_until([&] { return page->built() && !page->find_children("ListEmpty").empty(); }));
    page->_set_tab("private");
    ASSERT_TRUE(f.run_until([&] { return page->find_children("OfferRow*").size() == 3; }));
    expect_clean(f.h, size, what + " private offers", warnings);
    const char* const chosen[] = {"A", "B"};  // a piece of gear, then a stack of Torlite
    for (std::size_t i = 0; i < 2; ++i) {
      // Choosing an offer reloads the list; the next row is pressed once it stands again.
      ASSERT_TRUE(f.run_until([&] { return page->find_children("OfferRow*").size() == 3; }));
      dynamic_cast<ui::BaseButton*>(page->find_children("OfferRow*").at(i))->pressed.emit();
      ASSERT_TRUE(f.run_until([&] { return page->offer_pick().value("id", "") == chosen[i] && !page->find_children("OfferPrice").empty(); }));
      expect_clean(f.h, size, what + " private offer " + chosen[i] + " chosen", warnings);
    }
    page->_open_offer_dialog();
    f.h.advance(0.3);
    expect_clean(f.h, size, what + " offer dialog, gear", warnings);
    dynamic_cast<ui::BaseButton*>(page->dialog()->find_children("Bag_material").front())->pressed.emit();
    f.h.frames(2);
    dynamic_cast<ui::BaseButton*>(page->dialog()->find_children("Mat_torlite").front())->pressed.emit();
    f.h.frames(2);
    ASSERT_EQ(page->offer_draft().material, "torlite");
    expect_clean(f.h, size, what + " offer dialog, materials", warnings);
  });
}

// The tutorial's overlay over each screen it points at (its step there, the skip box, a toast),
// and the lobby with Orlu in the corner and Orlu's guide open, at the same sizes in both languages.
TEST(ScreenGallery, TutorialOverlayOverTheScreensItPointsAt) {
  const engine::Vec2 sizes[] = {{1152, 648}, {1920, 1080}, {1404, 648}};
  const std::pair<const char*, const char*> steps[] = {{screens::MainLobby::SCREEN, "open_battle"},
                                                       {"lobby/WorldMap", "pick_chapter"},
                                                       {"lobby/StageSelect", "pick_stage"},
                                                       {"lobby/StageSelect", "press_start"},
                                                       {"lobby/HeroPage", "level_up"},
                                                       {"lobby/SummonHub", "s_hub"},
                                                       {screens::MainLobby::SCREEN, "lobby_welcome"}};
  for_each_look(sizes, [&](test::SignInFixture& f, const Look& look) {
    [[maybe_unused]] const auto& [size, language, what] = look;
    screens::tutorial::install(f.net.backend(), false, {});
    auto* host = f.h.add<test::BackendTestHost>();
    f.net.backend().start(*host);
    auto* tut = screens::tutorial::TutorialManager::of(f.net.backend());
    ASSERT_NE(tut, nullptr);
    test::WarningCapture warnings;
    for (const auto& [screen, id] : steps) {
      const std::string where = what + " " + screen + " " + id;
      ASSERT_TRUE(f.h.tree.change_screen(screen));
      f.h.frame();
      f.h.advance(1.0);
      if (auto* hooks = dynamic_cast<screens::tutorial::TutorialScreen*>(f.h.tree.current_screen())) {
        hooks->tutorial_prepare();
        f.h.advance(0.6);
      }
      if (std::string_view(id) == "press_start") {  // in the pre-battle window of stage 1-1
        auto* map = dynamic_cast<screens::StageSelect*>(f.h.tree.current_screen());
        ASSERT_NE(map, nullptr);
        map->_on_medal_pressed(map->medal("1-1"));
        f.h.advance(0.5);
      }
      tut->_show(tut->_step_by_id(id), false);
      f.h.frame();
      ASSERT_TRUE(tut->overlay()->is_visible()) << where << ": its target is missing";
      expect_clean(f.h, size, where, warnings);
      tut->_open_skip_box();
      expect_clean(f.h, size, where + " skip box", warnings);
      tut->_hide();
    }
    tut->_say(services::Lang::t("Lesson gift sent to your mailbox: 10 Normal summons!",
                                "ส่งของขวัญบทเรียนไปที่กล่องจดหมายแล้ว: อัญเชิญปกติ 10 ครั้ง!"),
              5.0);
    f.h.advance(0.3);
    expect_clean(f.h, size, what + " toast", warnings);
    ASSERT_TRUE(f.h.tree.change_screen(screens::MainLobby::SCREEN));
    f.h.frame();
    f.h.advance(3.5);  // Orlu's first invitation
    expect_clean(f.h, size, what + " lobby with Orlu", warnings);
    ASSERT_NE(screens::tutorial::OrluGuide::open(f.lobby()), nullptr);
    f.h.advance(0.5);
    expect_clean(f.h, size, what + " Orlu's guide", warnings);
  });
}

// The lobby's social windows (party views, friends, invite, mail, ranking, own profile) with
// filled lists, signed in, at the same sizes and in both languages.
TEST(ScreenGallery, LobbySocialWindows) {
  const engine::Vec2 sizes[] = {{1152, 648}, {1920, 1080}, {1404, 648}};
  for_each_look(sizes, [&](test::SignInFixture& f, const Look& look) {
    [[maybe_unused]] const auto& [size, language, what] = look;
    f.net.sign_in_as("u1");
    test::script_social(f.net.server, 48213);
    screens::MainLobby* lobby = open_lobby_as_mira(f);
    ASSERT_NE(lobby, nullptr);
    f.h.advance(1.0);
    test::WarningCapture warnings;
    for (const auto& shot : test::social_shots()) {
      ASSERT_TRUE(shot.open(lobby, f)) << shot.name;
      f.h.frame();
      expect_clean(f.h, size, what + " " + shot.name, warnings);
    }
  });
}

// The pre-battle formation screen over a squad of five, at the same sizes and in both languages.
TEST(ScreenGallery, FormationScreen) {
  const engine::Vec2 sizes[] = {{1152, 648}, {1920, 1080}, {1404, 648}};
  for (const engine::Vec2 size : sizes) {
    for (const char* language : {"en", "th"}) {
      const std::string what = std::string(language) + " " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
      SCOPED_TRACE(what);
      test::SignInFixture f;
      test::LangScope lang(language);
      render::set_canvas_size(f.h.tree, size);
      test::ScriptedRng rng;
      battle::BattleContext ctx(rng);
      auto* field = f.h.add<engine::Node>("Field");
      std::vector<battle::BattleUnit*> squad;
      for (const char* id : {"aiden", "lumi", "vesper", "raina", "orrin"}) {
        data::HeroData d;
        d.hero_id = id;
        d.hero_name = id;
        auto* u = field->make_child<battle::BattleUnit>(ctx, d.hero_id);
        u->setup_unit(d);
        squad.push_back(u);
      }
      test::WarningCapture warnings;
      auto* screen = f.h.add<screens::FormationScreen>();
      screen->begin(squad, battle::BattleDriver::FORMATION_SECTION);
      expect_clean(f.h, size, what + " formation screen", warnings);
      screen->_on_slot_clicked(screen->assignment.begin()->second);
      expect_clean(f.h, size, what + " formation screen, a hero selected", warnings);
      field->queue_free();
      screen->queue_free();
      f.h.frame();
    }
  }
}

// The lobby's chat panel with Thai and English lines on every tab, at its three size levels,
// with its name menu and a game master's console windows, in both languages at two sizes.
TEST(ScreenGallery, LobbyChatPanelTabsLevelsAndConsole) {
  const engine::Vec2 sizes[] = {{1152, 648}, {1920, 1080}};
  for_each_look(sizes, [&](test::SignInFixture& f, const Look& look) {
    [[maybe_unused]] const auto& [size, language, what] = look;
    f.net.sign_in_as("u1");
    test::script_chat(f.net.server, 3);
    screens::MainLobby* lobby = open_lobby_as_mira(f);
    ASSERT_NE(lobby, nullptr);
    auto* chat = dynamic_cast<screens::social::ChatBox*>(lobby->chat_panel());
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(f.run_until([&] { return f.net.requests_to("/rest/v1/game_config").size() == 1; }));
    f.settle();
    test::WarningCapture warnings;
    for (const char* tab : screens::social::TAB_ORDER) {
      chat->_select(tab);
      expect_clean(f.h, size, what + " chat " + tab, warnings);
    }
    chat->_select("general");
    chat->_say("Blocked สมชาย.");
    chat->_set_level(1);
    expect_clean(f.h, size, what + " chat tall", warnings);
    chat->_set_level(-2);
    expect_clean(f.h, size, what + " chat bubble", warnings);
    chat->_set_level(1);
    chat->_on_name_clicked("p:8:สมชาย");
    expect_clean(f.h, size, what + " chat name menu", warnings);
    chat->name_menu()->close();
    for (const char* command : {"/help", "/reports"}) {
      chat->message_field()->set_text(command);
      chat->send_button()->pressed.emit();
      f.settle();
      ASSERT_FALSE(chat->gm_windows().empty()) << command;
      expect_clean(f.h, size, what + " console " + command, warnings);
      for (auto* w : chat->gm_windows()) w->hide();
      f.h.frame();
    }
  });
}

}  // namespace

// The guild window on every page, inside a guild as its leader and outside one (find, create), a
// confirmation open, signed in, at the same sizes and in both languages.
TEST(ScreenGallery, GuildWindowEveryPage) {
  const engine::Vec2 sizes[] = {{1152, 648}, {1920, 1080}, {1404, 648}};
  namespace gs = test::guild_sample;
  for_each_look(sizes, [&](test::SignInFixture& f, const Look& look) {
    [[maybe_unused]] const auto& [size, language, what] = look;
    f.net.sign_in_as("u1", 3600, true);
    f.net.backend().set_save(test::SignInFixture::player(77, "Mira"));
    gs::serve(f.net, gs::state());
    auto* host = f.h.add<ui::Control>("GuildHost");
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    test::WarningCapture warnings;
    auto* w = host->make_child<screens::guild::GuildWindow>();
    f.h.advance(0.5);
    for (const char* page : gs::PAGES) {
      w->_go(page);
      f.h.advance(0.5);
      expect_clean(f.h, size, what + " guild " + page, warnings);
    }
    w->_go("members");
    w->_ask(services::Lang::t("Remove Lumi from the guild?", "นำ Lumi ออกจากกิลด์?"), [] {});
    f.h.advance(0.3);
    expect_clean(f.h, size, what + " guild question", warnings);
    w->queue_free();
    f.h.frame();
    gs::serve(f.net, gs::outside());
    w = host->make_child<screens::guild::GuildWindow>();
    f.h.advance(0.5);
    expect_clean(f.h, size, what + " guild find", warnings);
    w->_go("create");
    f.h.advance(0.3);
    expect_clean(f.h, size, what + " guild create", warnings);
    f.net.server.on("POST", test::rpc("guild_list"), test::FakeReply::json(200, json::array()));
    w->_go("find");
    f.h.advance(0.5);
    expect_clean(f.h, size, what + " guild find, empty", warnings);
    host->queue_free();
    f.h.frame();
  });
}

// The market's buy orders tab (the orderable items, a chosen item's book and form, selling into
// an order, my orders) and its sell form (the hint, a piece, a stack, the gate banner), signed in
// with filled answers, at the same sizes and in both languages.
TEST(ScreenGallery, MarketBuyOrdersAndSellForm) {
  using screens::MarketPage;
  const engine::Vec2 sizes[] = {{1152, 648}, {1920, 1080}, {1404, 648}};
  const std::string shard = "shard_" + std::string(data::TeamRoster::HEROES.back().id);
  const json gear = json::array(
      {{{"id", "g1"}, {"slot", "weapon"}, {"weapon_type", "staff"}, {"rarity", 4}, {"tier", 3}, {"upgrade", 20}, {"enchant_exp", 4000},
        {"enchant_level", 20},
        {"rows", {{{"open", true}, {"stat", "crit"}, {"value", 4}}, {{"open", true}, {"stat", "hp"}, {"value", 3}},
                  {{"open", true}, {"stat", "spd"}, {"value", 2}}, {{"open", true}, {"stat", "p_def"}, {"value", 5}}}}},
       {{"id", "g2"}, {"slot", "ring"}, {"rarity", 2}, {"tier", 1}, {"rows", {{{"open", false}}, {{"open", false}, {"wiped", true}}}}}});
  for_each_look(sizes, [&](test::SignInFixture& f, const Look& look) {
    [[maybe_unused]] const auto& [size, language, what] = look;
    f.net.sign_in_as("u1", 3600, false);
    json save = test::SignInFixture::player(48213, "Mira");
    save["player"]["gems"] = 1250000;
    save["player"]["premium"] = true;
    save["items"] = {{"enchant_stone", 12500}, {"torlite", 40}, {shard, 7}};
    f.net.backend().set_save(save);
    f.net.backend().equipment = gear;
    f.net.backend().equipment_loaded = true;
    f.net.server.on("POST", test::rpc("get_equipment"), test::FakeReply::json(200, gear));
    f.net.server.on("POST", test::rpc("market_browse"), test::FakeReply::json(200, {{"rows", json::array()}, {"total", 0}}));
    f.net.server.on("POST", test::rpc("market_order_items"),
                    test::FakeReply::json(200, json::array({{{"item_id", "enchant_stone"}, {"floor", 41.5}, {"last", 40}, {"best_bid", 99999}},
                                                            {{"item_id", shard}, {"floor", nullptr}, {"last", 123456}}})));
    f.net.server.on("POST", test::rpc("market_order_book"),
                    test::FakeReply::json(200, {{"floor", 41.5}, {"last", 100000},
                                                {"bids", {{{"id", "o1"}, {"price", 99999}, {"left", 999}, {"buyer_name", "Somchai Longname"}},
                                                          {{"id", "o2"}, {"price", 36}, {"left", 40}, {"mine", true}}}}}));
    f.net.server.on("POST", test::rpc("market_my_orders"),
                    test::FakeReply::json(200, {{"orders", {{{"id", "o2"}, {"item_id", "enchant_stone"}, {"qty", 999}, {"filled", 512}, {"claimed", 4},
                                                             {"price", 99999}, {"expires_at", "2099-01-03T08:00:00Z"}},
                                                            {{"id", "o5"}, {"item_id", shard}, {"qty", 10}, {"filled", 0}, {"price", 125}, {"status", "cancelled"}}}},
                                                {"active", 1}, {"max", 10}, {"claimable", 508}}));
    f.net.server.on("POST", test::rpc("market_stats"), test::FakeReply::json(200, {{"floor", 1000000}, {"avg_7d", 888888.8}, {"last", 777777}}));
    test::WarningCapture warnings;
    ASSERT_TRUE(f.h.tree.change_screen(MarketPage::SCREEN));
    f.h.frame();
    auto* page = dynamic_cast<MarketPage*>(f.h.tree.current_screen());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(f.run_until([&] { return page->built(); }));
    auto press = [&](const std::string& name) {
      bool found = false;
      for (auto* n : page->find_children(name))
        if (auto* b = dynamic_cast<ui::BaseButton*>(n); b && b->is_visible_in_tree() && !b->is_disabled()) {
          b->pressed.emit();
          found = true;
          break;
        }
      EXPECT_TRUE(found) << what << ": no " << name;
      for (int i = 0; i < 4; ++i) {
        f.net.settle();
        f.h.frames(2);
      }
    };
    const std::pair<const char*, const char*> steps[] = {
        {"Tab_orders", "orders items"},        {"OrderItemRow*", "orders book"}, {"BidSell", "sell to order"},
        {"FillCancel", "orders book again"},    {"OrdSub_mine", "my orders"},     {"Tab_market", "market"},
        {"Sub_sell", "sell hint"},             {"SellPiece_g1", "sell piece"},   {"SellChip*", "sell piece priced"},
        {"Right_material", "sell stack hint"}, {"SellMat_enchant_stone", "sell stack"}, {"SellAll", "sell stack all"},
    };
    for (const auto& [button, state] : steps) {
      press(button);
      expect_clean(f.h, size, what + " " + state, warnings);
    }
    save["player"]["premium"] = false;
    f.net.backend().set_save(save);
    press("Right_gear");
    expect_clean(f.h, size, what + " sell piece behind the gate", warnings);
  });
}
