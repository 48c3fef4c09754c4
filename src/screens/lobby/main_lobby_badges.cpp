// The lobby's count badges (mall, community, friends, party, mail, check-in, settings) and the
// tasks run once per visit (referral, guest reminder, team power report). Remote calls fail
// silently here: a badge keeps its last known count. Every answer is bound to the lobby, so a
// chain that resumes after the lobby was left does nothing.
#include "backend/backend.hpp"
#include "backend/mail_box.hpp"
#include "core/clock.hpp"
#include "data/power_score.hpp"
#include "data/team_plan.hpp"
#include "screens/lobby/card_window.hpp"
#include "screens/lobby/checkin_window.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/lobby/lobby_hud.hpp"
#include "screens/lobby/lobby_widgets.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "services/lang.hpp"

namespace torlune::screens {

using backend::Backend;
using services::Lang;

namespace {

// Replaces only the first "%d", and text without one comes back unchanged. With n = 3, "%d friend
// request(s)" becomes "3 friend request(s)".
std::string fill_count(std::string text, std::int64_t n) {
  if (auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(n));
  return text;
}

}  // namespace

// Capping at "9+" keeps the text to two characters at most: 9 gives "9", 10 gives "9+". The empty
// string stands for no count, so callers can pass 0 or a negative number directly.
std::string MainLobby::_count_badge(int count) {
  if (count <= 0) return "";
  if (count <= 9) return std::to_string(count);
  return "9+";
}

// Adds one for today's unclaimed reward and one for each online-time tier reached but not yet
// claimed. With today = 3 unclaimed, two tiers reached and only tier 1 claimed, the result is 2.
// Without a loaded state it is 0.
int MainLobby::_checkin_count() {
  const json& s = Backend::instance().checkin;
  if (!s.is_object() || s.empty()) return 0;
  int n = 0;
  const std::int64_t today = core::integer(s, "today", 1);
  // Only days 1 to 28 carry a daily reward, so on a later day the online tiers alone can count.
  if (today >= 1 && today <= 28 && !CheckinWindow::holds(core::array(s, "claimed"), int(today))) ++n;
  const std::int64_t online = core::integer(s, "online_seconds", 0);
  const json& tiers = core::array(s, "online_claimed");
  for (size_t i = 0; i < CheckinWindow::ONLINE_TIERS.size(); ++i) {
    // Claimed tiers are stored counting from 1 while the table index starts at 0, hence the + 1.
    if (online >= CheckinWindow::ONLINE_TIERS[i].seconds && !CheckinWindow::holds(tiers, int(i) + 1)) ++n;
  }
  return n;
}

void MainLobby::_refresh_checkin_badge() {
  if (_hud) _hud->set_badge("checkin", _count_badge(_checkin_count()));
}

// The waiting count is read inside the answer, after the fetch, and the same number goes to the
// system mail check and to the badge.
void MainLobby::_refresh_mail_badge() {
  backend::MailBox::fetch().then(this, [this](const json&) {
    const int waiting = backend::MailBox::waiting();
    Backend::instance().system_mail_check(waiting);
    if (_hud) _hud->set_badge("mail", _count_badge(waiting));
  });
}

// The count reaches 2 at most: one for a premium pass not yet claimed today, one for a stamina
// refill that gold can pay for. Signed out, the badge is cleared at once.
void MainLobby::_refresh_mall_badge() {
  auto set = [this](int count) {
    if (MenuIcon* icon = menu_icon("mall")) {
      icon->badge = _count_badge(count);
      icon->queue_redraw();
    }
  };
  auto& be = Backend::instance();
  if (!be.is_signed_in()) {
    set(0);
    return;
  }
  be.fetch_shop().then(this, [this, set](const backend::Done&) {
    auto& be = Backend::instance();
    int count = 0;
    const json& pass = core::object(be.shop, "pass");
    if (be.is_premium() && !core::flag(pass, "claimed_today", false)) ++count;
    // The quote is asked for only after the shop answer, and the badge is set once, when both
    // parts are known. The helper and the count are captured by value because this function's
    // locals are gone by then.
    be.stamina_quote().then(this, [set, count](const json& quote) mutable {
      const auto& be = Backend::instance();
      // All three must hold: the price is in gold, steps remain on the ladder, and the player's
      // gold covers the price. Gold equal to the price is enough.
      if (core::text(quote, "currency") == "gold" && core::integer(quote, "ladder_left", 0) > 0 &&
          be.gold() >= core::integer(quote, "price", 0)) {
        ++count;
      }
      set(count);
    });
  });
}

// Fetches friends, then party invites, and updates the badges from both. The two seen counts start
// at -1, meaning no answer yet, so that what was already waiting on entry is not announced as new.
void MainLobby::_refresh_friend_badge() {
  auto& be = Backend::instance();
  if (!be.is_signed_in()) return;
  be.fetch_friends().then(this, [this](const backend::Done&) {
    Backend::instance().fetch_party_invites().then(this, [this](const backend::Done&) {
      auto& be = Backend::instance();
      const json& incoming = core::array(be.friends, "incoming");
      const int requests = int(incoming.size());
      const int invites = be.party_invites_in.is_array() ? int(be.party_invites_in.size()) : 0;
      if (_party_invites_seen >= 0 && invites > _party_invites_seen) {
        const std::string text = Lang::t("You were invited to a party: Community > Party.", "คุณได้รับคำเชิญเข้าปาร์ตี้: ชุมชน > ปาร์ตี้");
        be.system_say(text);
        _show_toast(text);
      }
      // Stored after the comparison, and also when the count drops: going from 3 to 1 and then to
      // 2 announces again.
      _party_invites_seen = invites;
      CardWindow::set_badge(_community_window, "friends", _count_badge(requests));
      CardWindow::set_badge(_community_window, "party", _count_badge(invites));
      if (MenuIcon* icon = menu_icon("community")) {
        // The community medallion shows the sum of both: 2 requests and 1 invite give "3".
        icon->badge = _count_badge(requests + invites);
        icon->queue_redraw();
      }
      if (_friend_seen >= 0 && requests > _friend_seen) {
        const std::string text = Lang::t("You have a new friend request.", "คุณมีคำขอเป็นเพื่อนใหม่");
        be.system_say(text);
        _show_toast(text);
      } else if (_friend_seen < 0 && requests > 0) {
        // On the first answer, waiting requests get a system line with their number but no toast.
        be.system_say(fill_count(Lang::t("%d friend request(s) are waiting: Community > Friends.",
                                         "มีคำขอเป็นเพื่อนรออยู่ %d รายการ: ชุมชน > เพื่อน"),
                                 requests));
      }
      _friend_seen = requests;
    });
  });
}

// Binds a pending referral first and syncs rewards afterwards. The sync runs whether or not the
// binding succeeded.
void MainLobby::_referral_start() {
  auto& be = Backend::instance();
  if (!be.is_signed_in()) return;
  be.bind_pending_ref().then(this, [this](const json& bound) {
    const bool welcomed = core::flag(bound, "pending") && core::flag(bound, "ok");
    if (welcomed) _show_toast(Lang::t("Welcome gift sent to your mailbox!", "ส่งของขวัญต้อนรับไปที่กล่องจดหมายแล้ว!"), REFERRAL_TOAST_SECONDS);
    Backend::instance().referral_sync().then(this, [this, welcomed](const std::int64_t& paid) {
      // One mail refresh covers both gifts, since either of them puts something in the mailbox.
      if (paid > 0 || welcomed) _refresh_mail_badge();
      if (paid > 0) _show_toast(Lang::t("Invite reward sent to your mailbox!", "ส่งรางวัลชวนเพื่อนไปที่กล่องจดหมายแล้ว!"), REFERRAL_TOAST_SECONDS);
    });
  });
}

void MainLobby::_guest_nudge() {
  auto& be = Backend::instance();
  if (!be.is_signed_in() || !be.is_guest()) return;
  if (_hud) _hud->set_badge("settings", "!");
  // Whole days since the Unix epoch, so the day changes at midnight UTC and not at local midnight.
  const std::int64_t today = core::unix_seconds() / 86400;
  const std::int64_t stored = LobbyFiles::as_int(LobbyFiles::read(NUDGE_PATH, "guest", "day", 0), 0);
  if (stored == today) return;
  // Written before the timer starts, so entering the lobby again the same day does not start a
  // second reminder. The "!" on settings is set before this check and appears on every guest
  // visit.
  LobbyFiles::write(NUDGE_PATH, "guest", "day", today);
  tree().add_timer(this, GUEST_NUDGE_DELAY, engine::Repeat::No, [this] {
    // Checked when the timer fires, because the player may have opened a window or begun to leave
    // during the delay.
    if (_leaving || _any_window_open()) return;
    _show_toast(Lang::t("A guest account can be lost.\nKeep your progress: Settings > Account > Link e-mail.",
                        "บัญชีผู้เยี่ยมชมอาจสูญหายได้\nเก็บความคืบหน้าไว้: ตั้งค่า > บัญชี > ผูกอีเมล"),
                GUEST_NUDGE_SECONDS);
  });
}

void MainLobby::_report_team_power() {
  auto& be = Backend::instance();
  if (!be.is_signed_in()) return;
  be.fetch_equipment().then(this, [this](const json&) {
    // The lobby can still exist while it is fading out, so the leaving flag is tested as well as
    // the binding to the lobby.
    if (_leaving) return;
    std::int64_t total = 0;
    for (const auto& [copy_id, slot] : data::TeamPlan::main_assignment()) total += data::PowerScore::for_copy(copy_id);
    // An empty main team adds up to 0, and nothing is reported then.
    if (total > 0) Backend::instance().report_power(total);
  });
}

}  // namespace torlune::screens
