#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/scene_tree.hpp"
#include "headless_tree.hpp"

using namespace torlune;
using namespace torlune::engine;
using torlune::test::HeadlessTree;

namespace {

// Writes every lifecycle call and notification to a shared log.
struct Probe : Node {
  std::vector<std::string>* log;
  int processed = 0;
  Probe(std::string name, std::vector<std::string>* l) : Node(std::move(name)), log(l) {}
  void _enter_tree() override { log->push_back("enter " + name()); }
  void _ready() override { log->push_back("ready " + name()); }
  void _exit_tree() override { log->push_back("exit " + name()); }
  void _process(double) override { ++processed; }
  void _notification(Notification what) override {
    if (what == Notification::ChildOrderChanged) log->push_back("order " + name());
    if (what == Notification::MovedInParent) log->push_back("moved " + name());
    if (what == Notification::Predelete) log->push_back("predelete " + name());
  }
};

struct Tracked : Node {
  bool* destroyed;
  explicit Tracked(bool* d, std::string name = "Tracked") : Node(std::move(name)), destroyed(d) {}
  ~Tracked() override { *destroyed = true; }
};

}  // namespace

TEST(NodeLifecycle, EnterParentFirstReadyChildrenFirstExitChildrenFirst) {
  std::vector<std::string> log;  // outlives the tree: nodes write to it while leaving
  HeadlessTree h;
  auto a = std::make_unique<Probe>("A", &log);
  a->make_child<Probe>("B", &log)->make_child<Probe>("C", &log);
  a->make_child<Probe>("D", &log);
  Probe* raw = h.root().add_child(std::move(a));
  EXPECT_EQ(log, (std::vector<std::string>{"order A", "order B", "order A", "enter A", "enter B", "enter C",
                                           "enter D", "ready C", "ready B", "ready D", "ready A"}));
  log.clear();
  auto back = h.root().remove_child(raw);
  ASSERT_EQ(back.get(), raw);
  EXPECT_FALSE(raw->is_inside_tree());
  EXPECT_EQ(raw->get_parent(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"exit D", "exit C", "exit B", "exit A"}));
  // Re-entering calls enter again but ready only once in a node's life.
  log.clear();
  h.root().add_child(std::move(back));
  EXPECT_EQ(log, (std::vector<std::string>{"enter A", "enter B", "enter C", "enter D"}));
}

TEST(NodeLifecycle, ChildrenAddedDuringReadyEnterAndGetReady) {
  struct Builder : Node {
    Node* made = nullptr;
    void _ready() override { made = make_child<Node>("Made"); }
  };
  HeadlessTree h;
  auto* b = h.add<Builder>();
  ASSERT_NE(b->made, nullptr);
  EXPECT_TRUE(b->made->is_inside_tree());
  EXPECT_TRUE(b->made->is_ready());
  EXPECT_EQ(b->get_node("Made"), b->made);
}

TEST(NodeNames, ClashesGetNumbersAndRenamesStayUnique) {
  Node parent("P");
  std::vector<std::string> names;
  for (const char* n : {"Label", "Label", "Label", "Label2", "", "", "Box"}) names.push_back(parent.make_child<Node>(n)->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Label", "Label2", "Label3", "Label4", "Node", "Node2", "Box"}));
  Node* box = parent.get_node("Box");
  box->set_name("Label");
  EXPECT_EQ(box->name(), "Label5");
  EXPECT_EQ(parent.get_node("Label5"), box);
  EXPECT_EQ(parent.get_node("Box"), nullptr);
  // Names never break paths.
  EXPECT_EQ(parent.make_child<Node>("a/b")->name(), "a_b");
  EXPECT_EQ(parent.make_child<Node>("..")->name(), "_");
  EXPECT_EQ(parent.get_node("Speed1.5"), nullptr);
  Node* speed = parent.make_child<Node>("Speed1.5");
  EXPECT_EQ(parent.get_node("Speed1.5"), speed);
}

TEST(NodeNames, ManySiblingsStayUniqueAndFindable) {
  Node parent("P");
  std::vector<Node*> made;
  for (int i = 0; i < 300; ++i) made.push_back(parent.make_child<Node>("Row"));
  EXPECT_EQ(made[0]->name(), "Row");
  EXPECT_EQ(made[299]->name(), "Row300");
  for (int i : {0, 1, 57, 299}) EXPECT_EQ(parent.get_node(made[i]->name()), made[i]);
  auto gone = parent.remove_child(made[57]);
  EXPECT_EQ(parent.get_node("Row58"), nullptr);
  EXPECT_EQ(parent.make_child<Node>("Row58")->name(), "Row58");
  // A clash takes the lowest free number, also once numbers came free by a removal or a rename.
  auto gone_too = parent.remove_child(made[9]);  // "Row10"
  EXPECT_EQ(parent.make_child<Node>("Row")->name(), "Row10");
  EXPECT_EQ(parent.make_child<Node>("Row")->name(), "Row301");
  made[19]->set_name("Other");  // "Row20"
  EXPECT_EQ(parent.make_child<Node>("Row")->name(), "Row20");
  EXPECT_EQ(parent.make_child<Node>("Row7")->name(), "Row302") << "a numbered name clashing counts on from its number";
  EXPECT_EQ(parent.make_child<Node>("Row")->name(), "Row303");
}

TEST(NodePaths, RelativeParentAbsoluteAndMissing) {
  HeadlessTree h;
  Node* screen = h.add<Node>("Screen");
  Node* panel = screen->make_child<Node>("Panel");
  Node* content = panel->make_child<Node>("Content");
  Node* other = screen->make_child<Node>("Other");
  struct Case {
    Node* from;
    const char* path;
    Node* want;
  };
  const Case cases[] = {
      {screen, "Panel/Content", content},
      {screen, "Panel//Content/", content},
      {content, "..", panel},
      {content, "../../Other", other},
      {content, ".", content},
      {content, "", content},
      {other, "/root/Screen/Panel/Content", content},
      {other, "/root", &h.root()},
      {other, "/Screen", nullptr},
      {screen, "Panel/Missing", nullptr},
      {&h.root(), "..", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(c.from->get_node(c.path), c.want) << c.path;
  EXPECT_EQ(content->get_path(), "/root/Screen/Panel/Content");
  EXPECT_EQ(screen->get_node<Node>("Panel"), panel);
}

TEST(NodePaths, TypedLookupAndWildcardSearch) {
  struct Label : Node {
    using Node::Node;
  };
  Node root("R");
  Node* box = root.make_child<Node>("Box");
  Label* title = box->make_child<Label>("TitleLabel");
  Node* tip = root.make_child<Node>("Tip");
  EXPECT_EQ(root.get_node<Label>("Box/TitleLabel"), title);
  EXPECT_EQ(root.get_node<Label>("Tip"), nullptr);  // wrong type
  EXPECT_EQ(root.find_child("*Label"), title);
  EXPECT_EQ(root.find_child("T?p"), tip);
  EXPECT_EQ(root.find_child("*Label", false), nullptr);
  EXPECT_EQ(root.find_child<Label>("Title*"), title);
  EXPECT_EQ(root.find_children("*").size(), 3u);
}

TEST(NodeChildren, MoveChildReordersAndNotifies) {
  std::vector<std::string> log;
  Probe parent("P", &log);
  Node* a = parent.make_child<Probe>("A", &log);
  Node* b = parent.make_child<Probe>("B", &log);
  Node* c = parent.make_child<Probe>("C", &log);
  log.clear();
  parent.move_child(c, 0);
  EXPECT_EQ(parent.get_children(), (std::vector<Node*>{c, a, b}));
  EXPECT_EQ(c->get_index(), 0);
  EXPECT_EQ(b->get_index(), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"moved C", "order P"}));
  parent.move_child(a, -1);
  EXPECT_EQ(parent.get_children(), (std::vector<Node*>{c, b, a}));
  EXPECT_EQ(parent.get_child(-1), a);
  EXPECT_EQ(parent.get_child(3), nullptr);
}

TEST(NodeChildren, OwnershipRefusalsAndReparent) {
  HeadlessTree h;
  Node* a = h.add<Node>("A");
  Node* b = h.add<Node>("B");
  Node* leaf = a->make_child<Node>("Leaf");
  // A node that has a parent cannot be added elsewhere; a node cannot go under its descendant.
  EXPECT_EQ(b->remove_child(leaf), nullptr);
  EXPECT_FALSE(a->reparent(leaf));
  EXPECT_TRUE(leaf->reparent(b));
  EXPECT_EQ(leaf->get_parent(), b);
  EXPECT_TRUE(leaf->is_inside_tree());
  EXPECT_EQ(h.root().get_node("B/Leaf"), leaf);
  EXPECT_TRUE(h.root().is_ancestor_of(leaf));
}

TEST(NodeGroupsAndMetas, GroupsInTreeOrderMetasAsJson) {
  HeadlessTree h;
  Node* a = h.add<Node>("A");
  Node* b = a->make_child<Node>("B");
  Node* c = h.add<Node>("C");
  for (Node* n : {c, b}) n->add_to_group("battle_shake");
  b->add_to_group("battle_shake");  // twice is once
  EXPECT_EQ(h.tree.get_nodes_in_group("battle_shake"), (std::vector<Node*>{b, c}));
  int calls = 0;
  h.tree.call_group("battle_shake", [&](Node&) { ++calls; });
  EXPECT_EQ(calls, 2);
  c->remove_from_group("battle_shake");
  EXPECT_EQ(h.tree.get_first_node_in_group("battle_shake"), b);
  EXPECT_FALSE(c->is_in_group("battle_shake"));

  a->set_meta("slot", 3);
  a->set_meta("tags", json::array({"x"}));
  EXPECT_EQ(a->get_meta("slot"), 3);
  EXPECT_TRUE(a->has_meta("tags"));
  EXPECT_EQ(a->get_meta("missing", "d"), "d");
  a->set_meta("slot", nullptr);  // null erases
  EXPECT_FALSE(a->has_meta("slot"));
}

TEST(QueueFree, FreedAtFrameEndWithItsSubtree) {
  std::vector<std::string> log;  // outlives the tree: nodes write to it while leaving
  HeadlessTree h;
  bool destroyed = false;
  auto* p = h.add<Probe>("P", &log);
  p->add_child(std::make_unique<Tracked>(&destroyed));
  NodeRef ref(p);
  p->queue_free();
  EXPECT_TRUE(p->is_queued_for_deletion());
  EXPECT_FALSE(ref.alive());  // owner-bound work stops at once
  EXPECT_NE(ref.get(), nullptr);
  EXPECT_FALSE(destroyed);
  log.clear();
  h.frame();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"exit P", "predelete P"}));
  EXPECT_EQ(h.tree.stats().nodes_freed, 1u);
}

TEST(QueueFree, DuringProcessingOfSiblingsAndSelf) {
  // Each node frees or removes others while the tree walks the nodes.
  struct Killer : Node {
    std::map<std::string, int>* runs;
    std::function<void(Killer&)> act;
    Killer(std::string n, std::map<std::string, int>* r) : Node(std::move(n)), runs(r) {}
    void _process(double) override {
      ++(*runs)[name()];
      if (act) act(*this);
    }
  };
  std::map<std::string, int> runs;
  HeadlessTree h;
  auto* a = h.add<Killer>("A", &runs);
  auto* b = h.add<Killer>("B", &runs);
  auto* c = h.add<Killer>("C", &runs);
  auto* d = h.add<Killer>("D", &runs);
  auto* e = d->make_child<Killer>("E", &runs);
  NodeRef ra(a), rb(b), rc(c), rd(d), re(e);
  std::unique_ptr<Node> kept;
  a->act = [&](Killer& self) {
    b->queue_free();                  // later sibling: skipped this frame, freed at its end
    self.queue_free();                // itself
    kept = h.root().remove_child(d);  // removed outright with its child: not processed any more
  };
  c->act = [&](Killer&) {
    if (!h.root().has_node("Late")) h.add<Killer>("Late", &runs);  // joins the walk next frame
  };
  h.frame();
  EXPECT_EQ(runs, (std::map<std::string, int>{{"A", 1}, {"C", 1}}));
  EXPECT_EQ(ra.get(), nullptr);
  EXPECT_EQ(rb.get(), nullptr);
  EXPECT_NE(rc.get(), nullptr);
  EXPECT_NE(rd.get(), nullptr);  // held by the test, not freed
  kept.reset();
  EXPECT_EQ(re.get(), nullptr);
  h.frame();
  EXPECT_EQ(runs, (std::map<std::string, int>{{"A", 1}, {"C", 2}, {"Late", 1}}));
}

TEST(QueueFree, ParentAndChildBothQueued) {
  HeadlessTree h;
  bool pd = false, cd = false;
  auto* p = h.root().add_child(std::make_unique<Tracked>(&pd, "P"));
  auto* c = p->add_child(std::make_unique<Tracked>(&cd, "C"));
  c->queue_free();
  p->queue_free();
  c->queue_free();  // twice is once
  h.frame();
  EXPECT_TRUE(pd);
  EXPECT_TRUE(cd);
  EXPECT_EQ(h.root().get_child_count(), 0);
}

// A rebuild that drops the old children from inside one of their own signals: they leave at
// once (a new child takes the same name), the code still running on them finishes on live
// memory, and they are deleted at the frame's end; outside a tree they go at once.
TEST(QueueFree, FreeChildTakesOutNowAndDeletesAtTheFrameEnd) {
  struct Host : Node {
    Signal<> poke;
    using Node::Node;
  };
  HeadlessTree h;
  auto* box = h.add<Node>("Box");
  bool destroyed = false;
  auto* old = box->add_child(std::make_unique<Tracked>(&destroyed, "Row"));
  auto* button = old->make_child<Host>("Button");
  NodeRef ref(old);
  std::string seen_after;
  button->poke.connect(h.root().get_child(0), [&] {
    EXPECT_TRUE(box->free_child(old));
    EXPECT_FALSE(old->is_inside_tree());
    EXPECT_FALSE(ref.alive());
    box->make_child<Node>("Row");
    seen_after = button->name();  // still the sender's own memory
  });
  button->poke.emit();
  EXPECT_EQ(seen_after, "Button");
  EXPECT_FALSE(destroyed);
  ASSERT_EQ(box->get_child_count(), 1);
  EXPECT_EQ(box->get_child(0)->name(), "Row") << "the name was free for the new child";
  EXPECT_FALSE(box->free_child(old)) << "no longer a child";
  h.frame();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(ref.get(), nullptr);

  Node loose("Loose");
  bool gone = false;
  auto* c = loose.add_child(std::make_unique<Tracked>(&gone));
  EXPECT_TRUE(loose.free_child(c));
  EXPECT_TRUE(gone) << "outside a tree nothing would delete it later";

  // A tree torn down with nodes still waiting deletes them too (the sanitizer sees a leak).
  auto t = std::make_unique<HeadlessTree>();
  bool late = false;
  auto* w = t->root().add_child(std::make_unique<Tracked>(&late));
  t->root().free_child(w);
  t.reset();
  EXPECT_TRUE(late);
}

TEST(NodeRefs, AFreedNodeReadsNullEvenOnceAnotherTakesItsPlace) {
  EXPECT_TRUE(NodeRef().empty());
  EXPECT_TRUE(NodeRef(nullptr).empty());
  EXPECT_EQ(NodeRef(nullptr).get(), nullptr);

  // Freed and made again many times over: every old reference stays null, the new one reads its
  // own node, copies of a reference read what it reads.
  std::vector<NodeRef> old;
  for (int i = 0; i < 40; ++i) {
    auto node = std::make_unique<Node>("N" + std::to_string(i));
    NodeRef ref(node.get());
    NodeRef copy = ref;
    EXPECT_EQ(copy.get(), node.get());
    EXPECT_TRUE(copy.alive());
    for (const NodeRef& o : old) {
      EXPECT_EQ(o.get(), nullptr);
      EXPECT_FALSE(o.alive());
      EXPECT_FALSE(o.empty());
    }
    node.reset();
    EXPECT_EQ(copy.get(), nullptr);
    old.push_back(copy);
  }

  // Many nodes alive at once (the table grows under existing references).
  std::vector<std::unique_ptr<Node>> nodes;
  std::vector<Ref<Node>> refs;
  for (int i = 0; i < 300; ++i) {
    nodes.push_back(std::make_unique<Node>());
    refs.emplace_back(nodes.back().get());
  }
  for (int i = 0; i < 300; ++i) EXPECT_EQ(refs[i].get(), nodes[i].get());
  nodes.erase(nodes.begin() + 100);
  EXPECT_EQ(refs[100].get(), nullptr);
  EXPECT_EQ(refs[101].get(), nodes[100].get());
}

TEST(NodeRefs, AQueuedNodeIsNotAliveFromTheCallOnIncludingLaterReferences) {
  HeadlessTree h;
  auto* n = h.add<Node>("N");
  n->queue_free();
  NodeRef late(n);  // the first reference to the node, made after the call
  EXPECT_FALSE(late.alive());
  EXPECT_EQ(late.get(), n);
  h.frame();
  EXPECT_EQ(late.get(), nullptr);
}

TEST(NodeRefs, ANodeFreedInsideItsOwnCallbackReadsNullAfterIt) {
  HeadlessTree h;
  struct Host : Node {
    Signal<> poke;
    using Node::Node;
  };
  auto* host = h.add<Host>("Host");
  auto* victim = h.add<Node>("Victim");
  NodeRef outside(victim);
  NodeRef seen_inside;
  bool later_ran = false;
  host->poke.connect(victim, [&] {
    seen_inside = NodeRef(victim);
    h.root().remove_child(victim).reset();  // destroyed outright, not queued
    EXPECT_EQ(seen_inside.get(), nullptr);
  });
  host->poke.connect(victim, [&] { later_ran = true; });  // bound to the freed node: skipped
  host->poke.emit();
  EXPECT_EQ(outside.get(), nullptr);
  EXPECT_FALSE(outside.alive());
  EXPECT_FALSE(later_ran);
  EXPECT_EQ(host->poke.connection_count(), 0u);
  // A new node in the freed one's place is not what the old references read.
  auto* next = h.add<Node>("Next");
  NodeRef next_ref(next);
  EXPECT_EQ(outside.get(), nullptr);
  EXPECT_EQ(next_ref.get(), next);
}

TEST(NodeRefs, ReferencesOutliveTheTree) {
  NodeRef root_ref, screen_ref, child_ref;
  {
    HeadlessTree h;
    auto* screen = h.add<Node>("Screen");
    root_ref = &h.root();
    screen_ref = screen;
    child_ref = screen->make_child<Node>("Child");
    screen->queue_free();  // still queued when the tree goes
    EXPECT_NE(child_ref.get(), nullptr);
  }
  for (const NodeRef* r : {&root_ref, &screen_ref, &child_ref}) {
    EXPECT_EQ(r->get(), nullptr);
    EXPECT_FALSE(r->alive());
  }
  NodeRef copy = child_ref;
  copy.reset();
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(child_ref.get(), nullptr);
}

TEST(ProcessModes, WhoRunsPausedAndUnpaused) {
  struct Counter : Node {
    int runs = 0;
    double last = -1;
    using Node::Node;
    void _process(double d) override {
      ++runs;
      last = d;
    }
  };
  struct Case {
    ProcessMode parent;
    ProcessMode child;
    bool runs_unpaused;
    bool runs_paused;
  };
  const Case cases[] = {
      {ProcessMode::Inherit, ProcessMode::Inherit, true, false},
      {ProcessMode::Always, ProcessMode::Inherit, true, true},
      {ProcessMode::WhenPaused, ProcessMode::Inherit, false, true},
      {ProcessMode::Disabled, ProcessMode::Inherit, false, false},
      {ProcessMode::Always, ProcessMode::Pausable, true, false},
      {ProcessMode::Pausable, ProcessMode::Always, true, true},
      {ProcessMode::Disabled, ProcessMode::WhenPaused, false, true},
  };
  for (const auto& c : cases) {
    HeadlessTree h;
    auto* parent = h.add<Counter>("P");
    auto* child = parent->make_child<Counter>("C");
    parent->set_process_mode(c.parent);
    child->set_process_mode(c.child);
    h.tree.set_time_scale(2.0);
    h.frame(0.5);
    EXPECT_EQ(child->runs, c.runs_unpaused ? 1 : 0);
    if (c.runs_unpaused) {
      EXPECT_DOUBLE_EQ(child->last, 1.0);  // scaled delta
    }
    h.tree.set_paused(true);
    h.frame(0.5);
    EXPECT_EQ(child->runs, (c.runs_unpaused ? 1 : 0) + (c.runs_paused ? 1 : 0));
    EXPECT_EQ(child->runs_when_paused(), c.runs_paused);
  }
}

// The frame walks only the nodes that process, yet what a node switches during the walk counts
// as if every node were visited in tree order: a later node switched on runs in the same frame,
// an earlier one from the next, a node switched off is skipped at once, and pausing the tree
// from inside the walk stops nobody until the next frame.
TEST(ProcessModes, SwitchesDuringTheWalkKeepTreeOrder) {
  struct Logger : Node {
    std::vector<std::string>* log;
    std::function<void()> act;
    Logger(std::string n, std::vector<std::string>* l) : Node(std::move(n)), log(l) {}
    void _process(double) override {
      log->push_back(name());
      if (act) {
        auto once = std::move(act);
        act = nullptr;
        once();
      }
    }
  };
  struct Nodes {
    Logger *a, *b, *c, *d, *d1, *e;
  };
  struct Case {
    const char* name;
    std::function<void(Nodes&, SceneTree&)> act;  // run by C in the first frame
    std::vector<std::string> first, second;
  };
  const Case cases[] = {
      {"nothing", [](Nodes&, SceneTree&) {}, {"A", "C", "D"}, {"A", "C", "D"}},
      {"a later node on", [](Nodes& n, SceneTree&) { n.e->set_process(true); }, {"A", "C", "D", "E"},
       {"A", "C", "D", "E"}},
      {"an earlier node on", [](Nodes& n, SceneTree&) { n.b->set_process(true); }, {"A", "C", "D"},
       {"A", "B", "C", "D"}},
      {"a later node off", [](Nodes& n, SceneTree&) { n.d->set_process(false); }, {"A", "C"}, {"A", "C"}},
      {"on and off again", [](Nodes& n, SceneTree&) {
         n.e->set_process(true);
         n.e->set_process(false);
       },
       {"A", "C", "D"}, {"A", "C", "D"}},
      {"a child between later nodes on",
       [](Nodes& n, SceneTree&) {
         n.d1->set_process(true);
         n.a->set_process(false);
       },
       {"A", "C", "D", "D1"}, {"C", "D", "D1"}},
      {"itself off, a later one on",
       [](Nodes& n, SceneTree&) {
         n.c->set_process(false);
         n.e->set_process(true);
       },
       {"A", "C", "D", "E"}, {"A", "D", "E"}},
      {"the tree paused", [](Nodes&, SceneTree& t) { t.set_paused(true); }, {"A", "C", "D"}, {"C"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> log;
    HeadlessTree h;
    Nodes n{};
    n.a = h.add<Logger>("A", &log);
    n.b = h.add<Logger>("B", &log);
    n.c = h.add<Logger>("C", &log);
    n.d = h.add<Logger>("D", &log);
    n.d1 = n.d->make_child<Logger>("D1", &log);
    n.e = h.add<Logger>("E", &log);
    n.c->set_process_mode(ProcessMode::Always);
    for (Logger* off : {n.b, n.d1, n.e}) off->set_process(false);
    h.frame();  // the walk has seen this set-up once
    log.clear();
    n.c->act = [&] { c.act(n, h.tree); };
    h.frame();
    EXPECT_EQ(log, c.first) << c.name;
    log.clear();
    h.frame();
    EXPECT_EQ(log, c.second) << c.name;
  }
}
