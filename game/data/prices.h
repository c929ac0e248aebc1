#pragma once
// The wardrobe's price tables: what every item costs in diamonds and how many rows each hero's
// shop shows in each of its three columns. Three data modules, loaded by the shop and never
// written:
//   data.companionscost  `companionzcost` (21 prices, all heroes) and `companionssettings`
//                        (`availablecompanionsBrek` ... : the tops rows, 9 each)
//   data.legscost        `thelegscost`: 11 prices (all heroes) with the legs rows beside them
//                        (`availablelegsBrek` ... : 6 each)
//   data.accecost        `BrekAccessories` ... `FerolinAccessories`: 21 prices per hero, each with
//                        that hero's head rows in `availableaccessories` (6, 5, 5, 6, 4, 4)
// A table that holds a list and named fields beside it keeps the list under "prices".
//
// One index runs through the whole wardrobe: price k is outfit slot k of the layer, row k of the
// shop column, slot k of the wardrobe record's owned list and appearance record k of the hero.
// Only prices 1 to the column's row count are ever read; every one of them is 1000. The entries
// past the counts include 3.1e+41, a price no balance can reach.
//
//   auto legs = cache.require<data::PriceTable>(data::PriceTable::kLegs);
//   int rows = legs->rows(hero);                 // 6
//   std::optional<double> p = legs->price(hero, 3);   // 1000
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/records.h"
#include "engine/modules.h"

namespace game::data {

// The shop's three columns, left to right on screen: top garments, legs, head items.
enum class ShopColumn { tops, legs, head };
inline constexpr ShopColumn kShopColumns[] = {ShopColumn::tops, ShopColumn::legs, ShopColumn::head};

// The wardrobe record a column sells into (topItems, legsItems, headItems).
RecordId wardrobeOf(ShopColumn column);

class PriceTable : public engine::Module {
public:
    static constexpr const char* kTops = "data.companionscost";
    static constexpr const char* kLegs = "data.legscost";
    static constexpr const char* kHead = "data.accecost";
    static const char* moduleName(ShopColumn column);

    explicit PriceTable(ShopColumn column);

    ShopColumn column() const { return column_; }
    // The module's table, as the game's data names it.
    const nlohmann::json& table() const { return table_; }

    // The price list that hero (1-6) pays from: the shared list, or the hero's own head list.
    const nlohmann::json& prices(int hero) const;
    // Price of outfit slot k (1-based) for hero; nothing outside the list (or for a hero outside
    // 1-6).
    std::optional<double> price(int hero, int k) const;
    // The rows hero's column shows (0 for a hero outside 1-6).
    int rows(int hero) const;

private:
    ShopColumn column_;
    nlohmann::json table_;
};

// Defines the three price modules.
void registerPriceTables(engine::ModuleCache& cache);

}  // namespace game::data
