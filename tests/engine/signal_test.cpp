/*
 * Connects lambdas to Signals, emits, and compares a local log or counter with the slots that
 * should have run, in connection order. Slots bound to a Node fall silent once it is queued for
 * deletion or destroyed; unbound ones end through a Connection, a ScopedConnection or
 * disconnect_all. Several cases change the signal from inside its own emission, where an added
 * slot waits for the next emit and a removed one is skipped at once. Tests that call queue_free
 * need a HeadlessTree, because its frame() does the actual deletion.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/signal.hpp"
#include "headless_tree.hpp"

using namespace torlune::engine;
using torlune::test::HeadlessTree;

TEST(SignalOwner, AFreedWindowNeverHearsALateSignal) {
  HeadlessTree h;
  Signal<int> hit;
  std::vector<int> heard;
  Node* window = h.add<Node>("Window");
  hit.connect(window, [&](int v) { heard.push_back(v); });
  hit.emit(1);
  window->queue_free();
  hit.emit(2);  // queued for deletion: already silent
  h.frame();
  hit.emit(3);  // destroyed: the slot is dropped
  EXPECT_EQ(heard, std::vector<int>{1});
  EXPECT_EQ(hit.connection_count(), 0u);
}

TEST(SignalOwner, ConnectionsOfADestroyedOwnerAreDroppedNotCalled) {
  Signal<> s;
  int calls = 0;
  auto owner = std::make_unique<Node>("Owner");
  Connection c = s.connect(owner.get(), [&] { ++calls; });
  EXPECT_TRUE(c.connected());
  owner.reset();
  // The handle sees the owner's death by itself, with no emit in between to drop the slot.
  EXPECT_FALSE(c.connected());
  s.emit();
  EXPECT_EQ(calls, 0);
  // Connecting with an owner that is already going does nothing.
  HeadlessTree h;
  Node* dying = h.add<Node>();
  dying->queue_free();
  // No frame has run since queue_free, so the pointer still refers to a live node; being queued is
  // enough for the refusal.
  EXPECT_FALSE(s.connect(dying, [&] { ++calls; }).connected());
}

TEST(SignalConnections, ManualOnceAndArgumentless) {
  Signal<int, std::string> s;
  std::vector<std::string> log;
  Connection plain = s.connect([&](int n, const std::string& t) { log.push_back("plain " + std::to_string(n) + t); });
  s.connect_once([&](int n, const std::string&) { log.push_back("once " + std::to_string(n)); });
  s.connect([&] { log.push_back("bare"); });  // may ignore the arguments
  s.emit(1, "a");
  plain.disconnect();
  plain.disconnect();  // twice is harmless
  s.emit(2, "b");
  // The first emit reaches all three slots; by the second, "once" is spent and "plain" is
  // disconnected, so only "bare" runs again.
  EXPECT_EQ(log, (std::vector<std::string>{"plain 1a", "once 1", "bare", "bare"}));
  EXPECT_EQ(s.connection_count(), 1u);
  s.disconnect_all();
  EXPECT_FALSE(s.has_connections());
}

TEST(SignalEmission, SafeAgainstChangesFromInsideCallbacks) {
  Signal<> s;
  std::vector<std::string> log;
  // Declared ahead of the lambdas, which capture them by reference and read them only at emit
  // time, after connect has filled them in.
  Connection self, victim;
  self = s.connect([&] {
    log.push_back("self");
    self.disconnect();  // disconnect itself while running
  });
  s.connect([&] {
    log.push_back("killer");
    victim.disconnect();  // a later slot
    s.connect([&] { log.push_back("late"); });  // joins after this emission
  });
  victim = s.connect([&] { log.push_back("victim"); });
  s.emit();
  EXPECT_EQ(log, (std::vector<std::string>{"self", "killer"}));
  log.clear();
  s.emit();
  // "killer" ran again and connected a second "late", which also waits its turn, so just one shows
  // here.
  EXPECT_EQ(log, (std::vector<std::string>{"killer", "late"}));
}

TEST(SignalEmission, NestedEmitAndOwnerFreedMidEmission) {
  HeadlessTree h;
  Signal<int> s;
  std::vector<int> log;
  Node* a = h.add<Node>("A");
  Node* b = h.add<Node>("B");
  s.connect(a, [&](int v) {
    log.push_back(v);
    if (v == 1) {
      b->queue_free();  // b's slot runs later in this emission: it must be skipped
      // The inner emit calls this slot again with 2, and the check for 1 stops the recursion. If b
      // were still heard, 102 and 101 would follow in the log.
      s.emit(2);        // nested emission
    }
  });
  s.connect(b, [&](int v) { log.push_back(100 + v); });
  s.emit(1);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST(SignalEmission, SignalDestroyedByItsOwnCallback) {
  auto s = std::make_unique<Signal<>>();
  int after = 0;
  // Ends the signal while its emit is still on the stack; the slot after this one must then not
  // run.
  s->connect([&] { s.reset(); });
  s->connect([&] { ++after; });
  Signal<>* raw = s.get();
  raw->emit();  // must not touch freed memory (run under ASan to see)
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(after, 0);
}

TEST(SignalEmission, ScopedConnectionDisconnectsOnScopeExit) {
  Signal<> s;
  int calls = 0;
  {
    ScopedConnection sc = s.connect([&] { ++calls; });
    s.emit();
  }
  s.emit();
  EXPECT_EQ(calls, 1);
}

TEST(SignalConnections, TheFirstSlotKeptInsideMovesOutIntactAsMoreJoin) {
  // Callbacks that own heap data (a long string), so a slot moved badly shows.
  Signal<int> hit;
  std::vector<std::string> heard;
  auto tagged = [&heard](std::string tag) {
    return [&heard, tag = std::move(tag)](int v) { heard.push_back(tag + std::to_string(v)); };
  };
  Connection first = hit.connect(tagged("the first slot of this signal, long enough for the heap "));
  hit.emit(1);
  for (int i = 0; i < 5; ++i) hit.connect(tagged("more " + std::to_string(i) + ":"));
  hit.emit(2);
  // One entry from the first emit plus six from the second: the first slot and the five added
  // since.
  ASSERT_EQ(heard.size(), 7u);
  EXPECT_EQ(heard[0], "the first slot of this signal, long enough for the heap 1");
  EXPECT_EQ(heard[1], "the first slot of this signal, long enough for the heap 2");
  EXPECT_EQ(heard[6], "more 4:2");

  // Emptied and filled again, inside and outside an emission.
  first.disconnect();
  hit.disconnect_all();
  EXPECT_EQ(hit.connection_count(), 0u);
  heard.clear();
  hit.connect_once([&](int v) {
    heard.push_back("once " + std::to_string(v));
    // Connected while 3 is being emitted, these hear only the 4; the once slot is gone by then,
    // which leaves three connections.
    for (int i = 0; i < 3; ++i) hit.connect(tagged("late " + std::to_string(i) + ":"));
  });
  hit.emit(3);
  hit.emit(4);
  EXPECT_EQ(heard, (std::vector<std::string>{"once 3", "late 0:4", "late 1:4", "late 2:4"}));
  EXPECT_EQ(hit.connection_count(), 3u);
}
