#pragma once
// The wardrobe's purchase and equip rules for one hero's shop, over the shop's own copies of the
// game record and the three wardrobe records.
//
// A touch on row k of a column does exactly one of three things:
//   buy     the slot is not owned and the balance covers its price: the slot becomes owned and
//           worn, the price comes off `playersdiamonds`;
//   equip   the slot is owned (whatever the balance): it becomes the worn slot; no diamonds move;
//   nothing too few diamonds for an unowned slot: no store, no change.
// Every change is written at once (the whole record) and read back into the copy, so the copies
// always hold what was last stored. Only the shop's own hero's keys change; the other heroes'
// entries are written back as they were read.
//
// A purchase never takes diamonds without granting the item: the wardrobe record is stored
// first, and the diamonds are taken only once it has been stored. The balance is checked again
// against the game record as stored just before the price comes off, so it never goes below 0.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "data/prices.h"
#include "data/records.h"

namespace game {

class ModuleGpgs;

class Wardrobe {
public:
    struct Prices {
        std::shared_ptr<const data::PriceTable> tops, legs, head;
    };
    enum class Outcome {
        bought,    // stored: owned, worn and paid for
        equipped,  // stored: worn
        nothing,   // too few diamonds, or no such row: nothing stored
        failed,    // a store failed: the item was neither granted nor paid for (or not worn)
    };

    // hero 1-6; the records as the shop read them at its load.
    Wardrobe(int hero, data::Record game, data::Record top, data::Record legs, data::Record head,
             Prices prices);

    int hero() const { return hero_; }
    int rows(data::ShopColumn column) const;
    // Price of row k; nothing for a row the column does not show.
    std::optional<double> price(data::ShopColumn column, int k) const;
    bool owns(data::ShopColumn column, int k) const;
    // The column's chosen key: the slot the hero wears on that layer (0 when the record holds
    // no number there).
    int chosen(data::ShopColumn column) const;
    int64_t diamonds() const;

    const data::Record& game() const { return game_; }
    const data::Record& record(data::ShopColumn column) const;

    // Buy, equip or nothing, for a touch on row k (1 .. rows).
    Outcome touch(data::ShopColumn column, int k);

    // `playersdiamonds` of a game record as a whole number (0 when it holds none).
    static int64_t diamondsIn(const data::Record& game);

private:
    data::Record& copy(data::ShopColumn column);
    Outcome buy(data::ShopColumn column, int k, double price);
    Outcome equip(data::ShopColumn column, int k);

    int hero_;
    data::Record game_;
    std::array<data::Record, 3> records_;  // tops, legs, head
    Prices prices_;
};

// The cloud copy after a purchase: the record of the column goes to its own snapshot only
// (tops saveBodyItems, head items saveHeadItems, legs saveLegItems).
void saveToCloud(ModuleGpgs& gpgs, data::ShopColumn column, const data::Record& record);

}  // namespace game
