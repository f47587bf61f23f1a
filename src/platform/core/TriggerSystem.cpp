/*
 * Rebuilds the set of overlapping area pairs on each step and compares it with the set kept from
 * the step before; the differences go out as exit and enter messages. The new set is stored before
 * the first message is sent. Pairs and behaviours are held through Refs while messages go out,
 * because a handler may destroy areas, objects or other behaviours.
 */
#include "platform/core/TriggerSystem.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/TriggerArea2D.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

namespace {

bool Overlap(const TriggerArea2D::Box& a, const TriggerArea2D::Box& b) {
  // Touching edges do not count.
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

enum class Change { Enter, Exit };

// Sends the message to every behaviour of `to`, looking each one up again
// before its call: an earlier handler may have destroyed things.
void Send(Change change, ViewObject& to, ViewObject& other) {
  // A snapshot, so a handler that adds or removes components does not disturb the loop that calls
  // them.
  std::vector<Ref<Behaviour>> behaviours;
  for (const auto& c : to.Components())
    behaviours.emplace_back(c.get());
  Ref<ViewObject> otherRef(other);
  for (auto& ref : behaviours) {
    Behaviour* b = ref.Get();
    if (b == nullptr || !otherRef) continue;
    if (change == Change::Enter) {
      b->OnTriggerEnter2D(other);
    } else {
      b->OnTriggerExit2D(other);
    }
  }
}

}  // namespace

TriggerSystem::TriggerSystem(Engine& engine) : engine_(engine) {}
TriggerSystem::~TriggerSystem() = default;

void TriggerSystem::Step() {
  // When the last area goes off, pairs may be left over, so one more step runs: it finds no
  // overlaps, sends the exits and leaves pairs_ empty.
  if (enabledAreas_ == 0 && pairs_.empty()) return;
  std::vector<TriggerArea2D*> areas;
  engine_.VisitActive([&](ViewObject& o) {
    for (const auto& c : o.Components()) {
      if (auto* area = dynamic_cast<TriggerArea2D*>(c.get()); area != nullptr && area->Enabled()) {
        areas.push_back(area);
      }
    }
    return true;
  });

  std::vector<TriggerArea2D::Box> boxes;
  boxes.reserve(areas.size());
  for (const TriggerArea2D* area : areas)
    boxes.push_back(area->WorldBox());

  std::vector<Pair> now;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    // Starting at i + 1 tests each pair once: three areas give 0-1, 0-2 and 1-2.
    for (std::size_t j = i + 1; j < areas.size(); ++j) {
      if (&areas[i]->GetObject() == &areas[j]->GetObject()) continue;
      if (Overlap(boxes[i], boxes[j])) now.push_back({Ref(areas[i]), Ref(areas[j])});
    }
  }

  // The order within a pair depends on the order of the tree visit, so (a, b) and (b, a) must
  // count as the same pair if that order changes between steps.
  const auto samePair = [](const Pair& p, const Pair& q) {
    return (p.a == q.a && p.b == q.b) || (p.a == q.b && p.b == q.a);
  };
  std::vector<Pair> entered;
  for (const Pair& p : now) {
    const bool known =
        std::any_of(pairs_.begin(), pairs_.end(), [&](const Pair& q) { return samePair(p, q); });
    if (!known) entered.push_back(p);
  }
  std::vector<Pair> exited;
  for (const Pair& q : pairs_) {
    if (!q.a || !q.b) continue;  // a destroyed area: its object is gone
    const bool still =
        std::any_of(now.begin(), now.end(), [&](const Pair& p) { return samePair(p, q); });
    if (!still) exited.push_back(q);
  }
  // Stored before the handlers run, so OverlapCount already gives them the new state.
  pairs_ = std::move(now);

  // Exits first, so a handler sees an area leave before another one enters.
  for (const auto* list : {&exited, &entered}) {
    const Change change = list == &exited ? Change::Exit : Change::Enter;
    for (const Pair& p : *list) {
      TriggerArea2D* a = p.a.Get();
      TriggerArea2D* b = p.b.Get();
      if (a == nullptr || b == nullptr) continue;
      Send(change, a->GetObject(), b->GetObject());
      // Looked up again because handlers in the first Send may have destroyed either area.
      a = p.a.Get();
      b = p.b.Get();
      if (a != nullptr && b != nullptr) Send(change, b->GetObject(), a->GetObject());
    }
  }
}

}  // namespace fenomen
