/*
 * Defines the table of numbers sampled from a running simulated game, pairing each column's name
 * with a function that reads its value. The values come from the save's store, the player's gold
 * book, counters handed in with the source, engine services and the live house object. Names and
 * values are handed out separately but both follow the one table, so position alone ties a value
 * to its column.
 */
#include "app/SimulateMetrics.h"

#include <array>

#include "app/SimulateGoldBook.h"
#include "collections/CollectionItems.h"
#include "economy/GoldLedger.h"
#include "house/HouseManager.h"
#include "platform/core/Engine.h"
#include "platform/services/PlatformServices.h"
#include "progression/MileStoneManager.h"
#include "state/Keys.h"
#include "wardrobe/CostumeStates.h"

namespace fenomen {

namespace {

// Columns a designer reads per level. The wardrobe (costumes owned) and the ads (shown and rewarded
// by placement) add theirs here when they land; gold spent by source gets a column per spending
// feature the same way.
constexpr std::array kColumns = {
    MetricColumn{"followers",
                 [](const MetricSource& s) {
                   // Reads the store as it stands when the sample is taken, so this is a current
                   // level and not a gain since the previous sample.
                   return static_cast<double>(keys::Follower.Get(s.engine.Store()));
                 }},
    MetricColumn{"gold",
                 [](const MetricSource& s) {
                   // The balance held in the store, while the earned and spent columns below come
                   // from the gold book's running totals.
                   return static_cast<double>(keys::Gold.Get(s.engine.Store()));
                 }},
    MetricColumn{"gold_earned",
                 [](const MetricSource& s) { return static_cast<double>(s.gold.Earned()); }},
    MetricColumn{"gold_spent",
                 [](const MetricSource& s) { return static_cast<double>(s.gold.Spent()); }},
    MetricColumn{"gold_from_start",
                 [](const MetricSource& s) {
                   // A source that has not paid anything yet reads 0, so the gold_from columns
                   // need no check of their own. They count income only: if one source recorded
                   // +100 and then -30, its earned figure stays 100 and the 30 appears under
                   // spending.
                   return static_cast<double>(s.gold.EarnedFrom(gold_source::kStart));
                 }},
    MetricColumn{"gold_from_level",
                 [](const MetricSource& s) {
                   return static_cast<double>(s.gold.EarnedFrom(gold_source::kLevel));
                 }},
    MetricColumn{"gold_from_gift",
                 [](const MetricSource& s) {
                   return static_cast<double>(s.gold.EarnedFrom(gold_source::kGift));
                 }},
    MetricColumn{"gold_from_collection",
                 [](const MetricSource& s) {
                   return static_cast<double>(s.gold.EarnedFrom(gold_source::kCollection));
                 }},
    MetricColumn{"gold_from_sponsor",
                 [](const MetricSource& s) {
                   return static_cast<double>(s.gold.EarnedFrom(gold_source::kSponsor));
                 }},
    MetricColumn{"gold_from_live",
                 [](const MetricSource& s) {
                   return static_cast<double>(s.gold.EarnedFrom(gold_source::kLive));
                 }},
    MetricColumn{"collection_items",
                 [](const MetricSource& s) {
                   return static_cast<double>(collections::CollectedCount(s.engine.Store()));
                 }},
    MetricColumn{"live_levels",
                 [](const MetricSource& s) { return static_cast<double>(s.liveLevels); }},
    MetricColumn{"sponsors",
                 [](const MetricSource& s) {
                   const PrefStore& store = s.engine.Store();
                   // Each nonzero key counts as one whatever its value, so the result is 0, 1 or
                   // 2.
                   return static_cast<double>((keys::SponsorShampoo.Get(store) != 0 ? 1 : 0) +
                                              (keys::SponsorCream.Get(store) != 0 ? 1 : 0));
                 }},
    MetricColumn{"gold_from_house_pins",
                 [](const MetricSource& s) {
                   return static_cast<double>(s.gold.EarnedFrom(gold_source::kHousePin));
                 }},
    MetricColumn{"gold_from_gold_offer",
                 [](const MetricSource& s) {
                   return static_cast<double>(s.gold.EarnedFrom(gold_source::kGoldOffer));
                 }},
    MetricColumn{"gold_on_house",
                 [](const MetricSource& s) {
                   // Spending is stored as a positive amount: a change of -300 under this source
                   // adds 300 here.
                   return static_cast<double>(s.gold.SpentOn(gold_source::kHouse));
                 }},
    MetricColumn{"props_owned",
                 [](const MetricSource&) {
                   // The house is reached through its global instance, not through the source
                   // passed in, so this reads whichever house is live in the process. Before one
                   // exists the column reads 0 instead of dereferencing null.
                   const HouseManager* house = HouseManager::instance.Get();
                   return house != nullptr ? static_cast<double>(house->PropsOwned()) : 0.0;
                 }},
    MetricColumn{"rooms_open",
                 [](const MetricSource&) {
                   const HouseManager* house = HouseManager::instance.Get();
                   // Same fallback as for the props: no house gives 0, which looks the same in the
                   // data as a house with no rooms open.
                   return house != nullptr ? static_cast<double>(house->RoomsOpen()) : 0.0;
                 }},
    MetricColumn{"milestones_claimed",
                 [](const MetricSource& s) {
                   // Counted from the store, so unlike the house columns it needs no live object.
                   return static_cast<double>(MileStoneManager::ClaimedCount(s.engine.Store()));
                 }},
    MetricColumn{"gold_from_milestones",
                 [](const MetricSource& s) {
                   return static_cast<double>(s.gold.EarnedFrom(gold_source::kMilestone));
                 }},
    MetricColumn{"gold_from_balloon",
                 [](const MetricSource& s) {
                   return static_cast<double>(s.gold.EarnedFrom(gold_source::kBalloon));
                 }},
    MetricColumn{"gold_from_multiplier",
                 [](const MetricSource& s) {
                   return static_cast<double>(s.gold.EarnedFrom(gold_source::kMultiplier));
                 }},
    MetricColumn{"gold_from_gold_pin",
                 [](const MetricSource& s) {
                   return static_cast<double>(s.gold.EarnedFrom(gold_source::kGoldPin));
                 }},
    MetricColumn{"costumes_owned",
                 [](const MetricSource& s) {
                   return static_cast<double>(wardrobe::OwnedCount(s.engine.Store()));
                 }},
    MetricColumn{"right_answers",
                 [](const MetricSource& s) { return static_cast<double>(s.rightAnswers); }},
    MetricColumn{"events",
                 [](const MetricSource& s) {
                   return static_cast<double>(s.engine.Services().AnalyticsEventsSent());
                 }},
    MetricColumn{"game_seconds", [](const MetricSource& s) { return s.engine.GetTime().time; }},
};

}  // namespace

// The span points into the constant table above, which lasts as long as the program, so callers
// may keep it.
std::span<const MetricColumn> MetricColumns() {
  return kColumns;
}

// Calls the readers in table order, so values[i] belongs to MetricColumns()[i]. A column added,
// removed or moved in the table changes both together; a sample stored earlier keeps the old
// positions. The source must refer to a live engine and gold book for the duration of the call,
// but the returned numbers are plain copies that outlive both.
std::vector<double> ReadMetrics(const MetricSource& source) {
  std::vector<double> values;
  values.reserve(kColumns.size());
  for (const MetricColumn& column : kColumns)
    values.push_back(column.read(source));
  return values;
}

}  // namespace fenomen
