/*
 * Builds one JSON table per shop column and answers price and row questions from it. The
 * constructor picks the builder for its column; the lookups then spell the same keys as that
 * builder, and at() throws on a key that is absent, so both sides must change together. Heroes and
 * slots count from 1, while the arrays behind them count from 0. price() and rows() turn away a
 * hero outside 1 to 6 before they build a key from his name.
 */
#include "data/prices.h"

#include <array>
#include <memory>

namespace game::data {
namespace {

using nlohmann::json;

// A price far above any balance the game can reach: the lists' last entries.
constexpr double kOutOfReach = 3.1e+41;

// Per hero (Brek ... Ferolin): how many head items the shop sells.
constexpr std::array<int, 6> kHeadRows = {6, 5, 5, 6, 4, 4};

// With lastOutOfReach set, only the final entry differs: length 11 at 1000 gives ten entries of
// 1000, then kOutOfReach.
json priceList(int length, double each, bool lastOutOfReach) {
    json list = json::array();
    for (int k = 1; k <= length; ++k) list.push_back(lastOutOfReach && k == length ? kOutOfReach : each);
    return list;
}

// The index is not checked here, so hero must already be 1 to 6; hero 1 takes element 0.
std::string heroName(int hero) { return kHeroNames[static_cast<std::size_t>(hero - 1)]; }

json companionsCost() {
    json settings = json::object();
    for (int hero = 1; hero <= 6; ++hero) settings["availablecompanions" + heroName(hero)] = 9;
    settings["availablecompanions"] = 3;  // read by no column
    return {{"companionzcost", priceList(21, 1000, false)}, {"companionssettings", settings}};
}

json legsCost() {
    json legs = {{"prices", priceList(11, 1000, true)}};
    for (int hero = 1; hero <= 6; ++hero) legs["availablelegs" + heroName(hero)] = 6;
    legs["availablelegs"] = 2;  // read by no column
    return {{"thelegscost", legs}};
}

json acceCost() {
    json t = json::object();
    for (int hero = 1; hero <= 6; ++hero)
        t[heroName(hero) + "Accessories"] = {
            {"prices", priceList(21, 1000, true)},
            {"availableaccessories", kHeadRows[static_cast<std::size_t>(hero - 1)]}};
    return t;
}

bool validHero(int hero) { return hero >= 1 && hero <= 6; }

}  // namespace

RecordId wardrobeOf(ShopColumn column) {
    switch (column) {
        case ShopColumn::tops: return RecordId::topItems;
        case ShopColumn::legs: return RecordId::legsItems;
        case ShopColumn::head: break;
    }
    return RecordId::headItems;
}

const char* PriceTable::moduleName(ShopColumn column) {
    switch (column) {
        case ShopColumn::tops: return kTops;
        case ShopColumn::legs: return kLegs;
        case ShopColumn::head: break;
    }
    return kHead;
}

PriceTable::PriceTable(ShopColumn column) : column_(column) {
    switch (column) {
        case ShopColumn::tops: table_ = companionsCost(); break;
        case ShopColumn::legs: table_ = legsCost(); break;
        case ShopColumn::head: table_ = acceCost(); break;
    }
}

const json& PriceTable::prices(int hero) const {
    // Static because the function returns a reference, which must outlive the call.
    static const json kNone = json::array();
    switch (column_) {
        case ShopColumn::tops: return table_.at("companionzcost");
        case ShopColumn::legs: return table_.at("thelegscost").at("prices");
        case ShopColumn::head: break;
    }
    // Only the head lists depend on the hero; the two shared lists above are returned whatever
    // hero is.
    if (!validHero(hero)) return kNone;
    return table_.at(heroName(hero) + "Accessories").at("prices");
}

std::optional<double> PriceTable::price(int hero, int k) const {
    if (!validHero(hero)) return std::nullopt;
    const json& list = prices(hero);
    // The bound is the list's length, not rows(): for legs, k = 11 still gives the out-of-reach
    // price and k = 12 gives nothing. Testing k < 1 first keeps zero and negatives away from the
    // unsigned cast.
    if (k < 1 || static_cast<std::size_t>(k) > list.size()) return std::nullopt;
    return list[static_cast<std::size_t>(k - 1)].get<double>();
}

int PriceTable::rows(int hero) const {
    if (!validHero(hero)) return 0;
    switch (column_) {
        case ShopColumn::tops:
            return table_.at("companionssettings").at("availablecompanions" + heroName(hero)).get<int>();
        case ShopColumn::legs:
            return table_.at("thelegscost").at("availablelegs" + heroName(hero)).get<int>();
        case ShopColumn::head: break;
    }
    return table_.at(heroName(hero) + "Accessories").at("availableaccessories").get<int>();
}

// The factory captures c by value, since the loop variable is gone once its step ends.
void registerPriceTables(engine::ModuleCache& cache) {
    for (ShopColumn c : kShopColumns)
        cache.define(PriceTable::moduleName(c), [c] { return std::make_shared<PriceTable>(c); });
}

}  // namespace game::data
