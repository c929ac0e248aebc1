/*
 * Decides what a touch on a shop row does and carries it out on the stored records. touch looks up
 * price and ownership in the copies held here, then hands over to buy or equip. Both change a
 * local copy of the wardrobe record, write it, and read it back into the member whether or not the
 * write succeeded. buy also reads the game record afresh, because the balance held here may be out
 * of date.
 */
#include "modules/wardrobe.h"

#include <algorithm>

#include "data/recordfields.h"
#include "engine/log.h"
#include "modules/modulegpgs.h"

namespace game {

using data::Record;
using data::ShopColumn;

namespace {

// The numbers must match the order in which the constructor fills records_: tops, legs, head.
std::size_t indexOf(ShopColumn column) {
    switch (column) {
        case ShopColumn::tops: return 0;
        case ShopColumn::legs: return 1;
        case ShopColumn::head: break;
    }
    return 2;
}

// Slot k's entry of an owned list, made when the list is short or damaged.
Record& ownedEntry(Record& record, const std::string& key, int k) {
    Record& list = record[key];
    // A missing key has just been created as null by the lookup above, so it is replaced here just
    // like a value of the wrong kind.
    if (!list.is_array()) list = Record::array();
    while (list.size() < static_cast<std::size_t>(std::max(k, data::kWardrobeSlots)))
        list.push_back({{"isbought", 0}});
    Record& entry = list[static_cast<std::size_t>(k - 1)];
    if (!entry.is_object()) entry = {{"isbought", 0}};
    return entry;
}

}  // namespace

Wardrobe::Wardrobe(int hero, Record game, Record top, Record legs, Record head, Prices prices)
    : hero_(hero),
      game_(std::move(game)),
      records_{std::move(top), std::move(legs), std::move(head)},
      prices_(std::move(prices)) {}

// Static so that buy can apply the same reading to a freshly read game record as diamonds()
// applies to the copy.
int64_t Wardrobe::diamondsIn(const Record& game) {
    return data::wholeField(data::RecordId::game, game, "playersdiamonds");
}

int64_t Wardrobe::diamonds() const { return diamondsIn(game_); }

const Record& Wardrobe::record(ShopColumn column) const { return records_[indexOf(column)]; }
Record& Wardrobe::copy(ShopColumn column) { return records_[indexOf(column)]; }

int Wardrobe::rows(ShopColumn column) const {
    const data::PriceTable* t = column == ShopColumn::tops   ? prices_.tops.get()
                                : column == ShopColumn::legs ? prices_.legs.get()
                                                             : prices_.head.get();
    // A column without a price table counts as having no rows, which makes price() refuse any k.
    return t ? t->rows(hero_) : 0;
}

std::optional<double> Wardrobe::price(ShopColumn column, int k) const {
    if (k < 1 || k > rows(column)) return std::nullopt;
    const data::PriceTable* t = column == ShopColumn::tops   ? prices_.tops.get()
                                : column == ShopColumn::legs ? prices_.legs.get()
                                                             : prices_.head.get();
    // The pointer cannot be null here: without a table rows() is 0 and the range check has already
    // returned.
    return t->price(hero_, k);
}

bool Wardrobe::owns(ShopColumn column, int k) const {
    // Bounded by the slot count, not by the priced rows, since k - 1 indexes the owned list below.
    if (k < 1 || k > data::kWardrobeSlots) return false;
    const data::RecordId id = data::wardrobeOf(column);
    return data::listField(id, record(column), data::ownedKey(id, hero_))[static_cast<std::size_t>(k - 1)] ==
           1;
}

int Wardrobe::chosen(ShopColumn column) const {
    const data::RecordId id = data::wardrobeOf(column);
    return static_cast<int>(data::wholeField(id, record(column), data::chosenKey(id, hero_)));
}

Wardrobe::Outcome Wardrobe::touch(ShopColumn column, int k) {
    // Asked first, so a row without a price ends here even if its slot is marked as owned.
    const std::optional<double> p = price(column, k);
    if (!p) return Outcome::nothing;
    const bool owned = owns(column, k);
    // An exact match is enough: 50 diamonds buy an item priced 50. This test uses the held copy;
    // buy repeats it on the stored balance.
    if (!owned && static_cast<double>(diamonds()) >= *p) return buy(column, k, *p);
    if (owned) return equip(column, k);
    return Outcome::nothing;
}

Wardrobe::Outcome Wardrobe::buy(ShopColumn column, int k, double price) {
    // The balance as stored now: the price is taken from it, so it must cover the price too.
    Record fresh = data::read(data::RecordId::game);
    const int64_t balance = diamondsIn(fresh);
    if (static_cast<double>(balance) < price) {
        engine::log("wardrobe: the stored balance no longer covers the price; nothing bought");
        // With 100 in the copy, 40 stored and a price of 60, the purchase stops here and
        // diamonds() reports 40 from then on.
        game_ = std::move(fresh);
        return Outcome::nothing;
    }

    // The item first: while it is not stored, no diamond is taken.
    const data::RecordId id = data::wardrobeOf(column);
    // Works on a separate copy, so the member still holds the old state if the write fails.
    Record changed = record(column);
    ownedEntry(changed, data::ownedKey(id, hero_), k)["isbought"] = 1;
    changed[data::chosenKey(id, hero_)] = k;
    if (!data::write(id, changed)) {
        engine::log("wardrobe: the item could not be stored; nothing bought, nothing paid");
        copy(column) = data::read(id);
        return Outcome::failed;
    }
    copy(column) = data::read(id);

    // Then the price. Should this store fail, the player keeps the item and the diamonds.
    fresh["playersdiamonds"] = balance - static_cast<int64_t>(price);
    // With 100 diamonds and a price of 60, this writes 40. A failure is only logged and the
    // outcome stays bought, because the item is already stored.
    if (!data::write(data::RecordId::game, fresh))
        engine::log("wardrobe: the new balance could not be stored; the item is kept unpaid");
    game_ = data::read(data::RecordId::game);
    return Outcome::bought;
}

// Does not check ownership itself; touch must have done so before calling it.
Wardrobe::Outcome Wardrobe::equip(ShopColumn column, int k) {
    const data::RecordId id = data::wardrobeOf(column);
    Record changed = record(column);
    changed[data::chosenKey(id, hero_)] = k;
    const bool stored = data::write(id, changed);
    // Read back before the result is tested, so success and failure both leave the copy matching
    // what the record layer returns.
    copy(column) = data::read(id);
    if (!stored) {
        engine::log("wardrobe: the worn item could not be stored");
        return Outcome::failed;
    }
    return Outcome::equipped;
}

void saveToCloud(ModuleGpgs& gpgs, ShopColumn column, const Record& record) {
    switch (column) {
        case ShopColumn::tops: gpgs.saveBodyItems(record); return;
        case ShopColumn::legs: gpgs.saveLegItems(record); return;
        case ShopColumn::head: gpgs.saveHeadItems(record); return;
    }
}

}  // namespace game
