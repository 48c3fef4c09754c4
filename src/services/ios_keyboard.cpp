/*
 * Keeps a page script told of where the game's editable text fields lie on screen. `_ready`
 * installs the script, then a repeating timer runs `sync`, which has `field_rects` refresh the
 * field list through `_collect` and turn each rectangle into fractions. The script measures taps
 * as fractions of the canvas box too, so neither side needs the other's pixel size.
 */
#include "services/ios_keyboard.hpp"

#include <algorithm>
#include <cmath>

#include "render/canvas_layer.hpp"
#include "services/web_bridge.hpp"
#include "ui/line_edit.hpp"

namespace torlune::services {

// The page side. Taps are caught before the page's own handlers (capture phase).
const char* const IosKeyboard::PAGE_SCRIPT = R"JS((function(){
if(window.torluKb)return;
var kb=window.torluKb={fields:[],typingUntil:0};
var lock=null;
function full(){return document.fullscreenElement||document.webkitFullscreenElement;}
function leave(){try{var f=document.exitFullscreen||document.webkitExitFullscreen;if(f){var p=f.call(document);if(p&&p.catch)p.catch(function(){});}}catch(e){}}
function ime(){return document.querySelector('.ime');}
function wake(){if(lock||!('wakeLock' in navigator))return;try{navigator.wakeLock.request('screen').then(function(l){lock=l;l.addEventListener('release',function(){lock=null;});}).catch(function(){});}catch(e){}}
function renew(){lock=null;wake();}
function tap(x,y){var c=document.querySelector('canvas');if(!c)return;var b=c.getBoundingClientRect();if(!b.width||!b.height)return;
var fx=(x-b.left)/b.width,fy=(y-b.top)/b.height;
for(var i=0;i<kb.fields.length;i++){var r=kb.fields[i];
if(fx>=r[0]&&fx<=r[0]+r[2]&&fy>=r[1]&&fy<=r[1]+r[3]){if(full())leave();kb.typingUntil=Date.now()+8000;var e=ime();if(e){e.style.display='block';e.focus();}return;}}}
document.addEventListener('touchend',function(ev){var t=ev.changedTouches&&ev.changedTouches[0];if(t)tap(t.clientX,t.clientY);wake();},true);
document.addEventListener('click',function(ev){tap(ev.clientX,ev.clientY);wake();},true);
setInterval(function(){var e=ime();if(full()&&e&&document.activeElement===e&&Date.now()>kb.typingUntil)e.blur();},250);
if('wakeLock' in navigator){document.addEventListener('visibilitychange',function(){if(document.visibilityState==='visible')renew();});
document.addEventListener('fullscreenchange',renew);document.addEventListener('webkitfullscreenchange',renew);}
})();)JS";

bool IosKeyboard::needed(WebBridge& bridge) {
  if (!bridge.has_page()) return false;
  const std::string ua = bridge.user_agent();
  for (const char* device : {"iPhone", "iPad", "iPod"})
    if (ua.find(device) != std::string::npos) return true;
  // An iPad browser can present itself as a desktop Mac; more than one touch point tells the two
  // apart.
  if (bridge.navigator_platform() == "MacIntel" && bridge.max_touch_points() > 1) return true;
  return bridge.page_query().find("iosKb") != std::string::npos;
}

IosKeyboard::IosKeyboard(WebBridge* bridge)
    : engine::Node("IosKeyboard"), _bridge(bridge ? *bridge : WebBridge::current()) {
  set_process_mode(engine::ProcessMode::Always);
}

void IosKeyboard::_ready() {
  _bridge.eval(PAGE_SCRIPT);
  _collect();
  _timer = engine::add_real_timer(this, SYNC_INTERVAL, engine::Repeat::Yes, [this] { sync(); });
}

// Fields that are gone or have left the tree are dropped first, then unknown ones are appended in
// tree order. A field that leaves and comes back between two passes with one in between therefore
// moves to the end.
void IosKeyboard::_collect() {
  std::erase_if(_fields, [](const engine::Ref<ui::LineEdit>& f) { return !f.get() || !f->is_inside_tree(); });
  const auto walk = [this](auto& self, engine::Node& n) -> void {
    if (auto* field = dynamic_cast<ui::LineEdit*>(&n)) {
      const bool known = std::any_of(_fields.begin(), _fields.end(), [field](const auto& f) { return f.get() == field; });
      if (!known) _fields.emplace_back(field);
    }
    for (const auto& c : n.children()) self(self, *c);
  };
  if (is_inside_tree()) walk(walk, tree().root());
}

json IosKeyboard::field_rects() {
  _collect();
  const engine::Vec2 area = render::canvas_size(tree());
  // Null makes `sync` send nothing, so the page keeps its last list, while an empty array clears
  // it, as when every field is hidden.
  if (area.x <= 0 || area.y <= 0) return nullptr;
  json list = json::array();
  for (const auto& ref : _fields) {
    ui::LineEdit* f = ref.get();
    if (!f || f->is_queued_for_deletion() || !f->is_visible_in_tree() || !f->is_editable()) continue;
    const auto xf = f->get_global_transform();
    const engine::Vec2 s = f->size();
    // All four corners are needed because the transform may rotate or mirror the field: a 100 by
    // 20 field turned by 90 degrees covers 20 by 100.
    const engine::Vec2 pts[4] = {xf.xform({0, 0}), xf.xform({s.x, 0}), xf.xform({0, s.y}), xf.xform(s)};
    engine::Vec2 lo = pts[0], hi = pts[0];
    for (const auto& p : pts) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Five decimals are finer than any screen; shorter scripts for the page.
    const auto frac = [](float part, float whole) { return std::round(double(part) / whole * 1e5) / 1e5; };
    // A left edge at 100 in an area 1280 wide is 0.078125 and is sent as 0.07813.
    list.push_back({frac(lo.x, area.x), frac(lo.y, area.y), frac(hi.x - lo.x, area.x), frac(hi.y - lo.y, area.y)});
  }
  return list;
}

void IosKeyboard::sync() {
  const json rects = field_rects();
  if (rects.is_null()) return;
  // The whole list is replaced each time, so no stale rectangle lingers; the test on `torluKb`
  // makes this a no-op where the script is not installed.
  _bridge.eval("if(window.torluKb)torluKb.fields=" + core::dump_json(rects) + ";");
}

}  // namespace torlune::services
