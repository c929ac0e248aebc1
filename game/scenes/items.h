#pragma once
// The wardrobe shop: one screen per hero, `scenes.itemsbrek` ... `scenes.itemsferolin`, all six
// this one design bound to its hero. Three scrolling columns on a table panel (tops at the left,
// legs in the middle, head items at the right) with one row per item the hero's shop sells: the
// item's picture, its price in diamonds or the owned label, and a get button (not owned) or an
// active button on the same spot (lit: worn; half lit: owned). The currency panel shows the
// diamonds; the wheel button leads to the diamond wheel, home to the main menu, change-hero to
// the hero selection screen.
//
// The module's load reads the price tables, the game, checks and three wardrobe records, the text
// table and the game-services wrapper; every entry loads it afresh (the scene removes itself when
// it hides), so the screen always shows what is stored. A tap on a row buys or equips it (see
// modules/wardrobe.h); after a purchase the column's record goes to its cloud copy.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/prices.h"
#include "data/records.h"
#include "engine/image.h"
#include "engine/modules.h"
#include "engine/scenes.h"
#include "engine/text.h"
#include "engine/timers.h"
#include "engine/widgets.h"
#include "modules/wardrobe.h"
#include "texts/texts.h"

namespace game {

class ModuleGpgs;

// The shop scene of hero 1-6 ("scenes.itemsbrek" ...); "" outside 1-6.
const char* shopSceneFor(int hero);

class ItemsScene : public engine::Scene, public std::enable_shared_from_this<ItemsScene> {
public:
    static constexpr int kPulseMs = 3000;       // the wheel button's pulse period
    static constexpr int kPulseGrowMs = 1000;   // from half size back to full
    static constexpr int kLeaveFadeMs = 100;    // every way out
    static constexpr double kRowSpacing = 128;  // between row centres in a column
    static constexpr double kFirstRowY = 60;    // row 1's centre below the column's top

    explicit ItemsScene(int hero);

    void create(const engine::SceneEvent& e) override;
    void show(const engine::SceneEvent& e) override;
    void hide(const engine::SceneEvent& e) override;
    void destroy(const engine::SceneEvent& e) override;

    // The row update of a column: row k becomes owned and worn, the row lit before becomes owned
    // and not worn; nothing is stored.
    void rowUpdate(data::ShopColumn column, int k);
    // What an "ended" touch on row k's get or active button does.
    void columnTouch(data::ShopColumn column, int k);
    // What an "ended" touch on a way out does: "backtomenu", "newcharacter", "wheelitems".
    void waysOut(const std::string& id);

    // ---- for tests and tools
    struct Column {
        engine::ScrollViewRef view;
        std::vector<engine::ButtonRef> get, active;  // [row - 1]
        std::vector<engine::ImageRef> icons, pictures;
        std::vector<engine::TextRef> prices;
    };
    int hero() const { return hero_; }
    const Column& column(data::ShopColumn c) const;
    const Wardrobe& wardrobe() const { return *wardrobe_; }
    const engine::ButtonRef& wheelButton() const { return wheel_; }
    const engine::ButtonRef& homeButton() const { return home_; }
    const engine::TimerHandle& pulseTimer() const { return pulse_; }
    // The shop's title on the ribbon, a column's title and the diamond count (none once hidden).
    const engine::TextRef& titleText() const { return title_; }
    const engine::TextRef& columnTitle(data::ShopColumn c) const;
    const engine::TextRef& diamondCount() const { return diamondCount_; }
    const engine::ButtonRef& changeHeroButton() const { return newcharacter_; }
    // The row of a column last touched (0: none since create).
    int lastTouchedRow(data::ShopColumn c) const;
    bool leaving() const { return leaving_; }
    // Picture file of row k of a column for hero (1-6), or "" past the column's pictures.
    static std::string pictureFile(int hero, data::ShopColumn column, int k);
    // Title key of a column for hero: "theblouses", "thelegs" or "theskirts", "thehair".
    static const char* columnTitleKey(int hero, data::ShopColumn column);

private:
    Column& col(data::ShopColumn c);
    void buildColumn(data::ShopColumn c, double left, double top, double width, double usableLeft,
                     double usableRight);
    void startPulse();

    int hero_;
    std::shared_ptr<const data::PriceTable> acce_, legs_, companions_;
    data::Record checks_;
    std::unique_ptr<Wardrobe> wardrobe_;
    std::shared_ptr<const texts::TextTable> texts_;
    std::shared_ptr<ModuleGpgs> gpgs_;
    bool leaving_ = false;  // set by home and change-hero

    std::array<Column, 3> columns_;  // tops, legs, head
    engine::ButtonRef wheel_, home_, newcharacter_;
    engine::TimerHandle pulse_;
    engine::TextRef title_, diamondCount_;
    std::array<engine::TextRef, 3> columnTitles_;  // like columns_
    std::array<int, 3> lastTouchedRow_{};          // like columns_
};

}  // namespace game
