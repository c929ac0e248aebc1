/*
 * Builds one hero's clothes shop and turns touches on its rows into purchases or outfit changes.
 * The constructor reads the records and price tables and hands them to Wardrobe, which from then
 * on answers for ownership, choice and diamonds; create draws what Wardrobe reports. A touched row
 * goes through columnTouch, which asks Wardrobe first and then has rowUpdate bring the buttons
 * into line, so the screen follows the records. Rows are numbered from 1 outside the vectors, and
 * the same number picks price, ownership and picture.
 */
#include "scenes/items.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/recordfields.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/shapes.h"
#include "engine/transitions.h"
#include "globals.h"
#include "libraries/fonts.h"
#include "libraries/textfit.h"
#include "modules/audiomodule.h"
#include "modules/modulegpgs.h"
#include "scenes/menu.h"

namespace game {

using data::ShopColumn;

namespace {

// Indexed by hero number less one, like the two tables below and pictures(), so all four must list
// the heroes in the same order.
constexpr std::array<const char*, 6> kScenes = {"scenes.itemsbrek",   "scenes.itemstalvo",
                                                "scenes.itemspindle", "scenes.itemshurlan",
                                                "scenes.itemslumika", "scenes.itemsferolin"};
constexpr std::array<const char*, 6> kTitleKeys = {"itemsbrek",   "itemstalvo",  "itemspindle",
                                                   "itemshurlan", "itemslumika", "itemsferolin"};
constexpr std::array<const char*, 6> kFolders = {"graphics/brekshopitems",   "graphics/talvoshopitems",
                                                 "graphics/pindleshopitems", "graphics/hurlanshopitems",
                                                 "graphics/lumikashopitems", "graphics/ferolinshopitems"};

using Names = std::vector<const char*>;
struct HeroPictures {
    Names tops, legs, head;
};
// Every hero's row pictures, in row order (files without ".png").
const std::array<HeroPictures, 6>& pictures() {
    // A name's place in its list is its shop row, so moving a name puts another picture beside the
    // same price and stored choice. The head lists differ in length: six entries for heroes 1 and
    // 4, five for 2 and 3, four for 5 and 6.
    static const std::array<HeroPictures, 6> kPictures = {{
        {{"tshirtblue", "tshirtorange", "tshirtgreen", "hoodypurple", "hoodyblue", "hoodygreen",
          "blouseyellow", "blousepurple", "blousered"},
         {"shortsgreen", "shortspurple", "shortsblack", "trousersbrown", "trousersyellow", "trouserspurple"},
         {"hairblack", "hairblonde", "hairwhite", "hatblue", "hatorange", "hatgreen"}},
        {{"tshirtgreen", "tshirtorange", "tshirtyellow", "hoodyblue", "hoodywhite", "hoodypurple",
          "blouseyellow", "blousegreen", "blousepurple"},
         {"shortsblue", "shortsgreen", "shortspink", "trousersblue", "trousersbrown", "trouserspurple"},
         {"haircutone", "haircuttwo", "hatyellow", "hatblue", "hatpink"}},
        {{"blousegreener", "blouseblack", "blousegreen", "tshirtblue", "tshirtyellow", "tshirtlightblue",
          "hoodygreen", "hoodypink", "hoodypurple"},
         {"shortspurple", "shortsred", "shortsgreen", "trousersblack", "trousersorange", "trouserspink"},
         {"beardone", "beardtwo", "hatgreen", "hatred", "hatpink"}},
        {{"tshirtorange", "tshirtblue", "tshirtpurple", "hoodyyellow", "hoodypurple", "hoodyred",
          "blousebrown", "blouseblue", "blouseblueish"},
         {"shortsgreen", "shortsblue", "shortspurple", "trousersblack", "trousersblue", "trouserspink"},
         {"hairblack", "hairblonde", "hairwhite", "hatred", "hatpink", "hatblue"}},
        {{"blousepink", "blousegreen", "blousegreener", "hoodypurple", "hoodypink", "hoodyblue", "tshirtred",
          "tshirtgreen", "tshirtbrown"},
         {"skirtonegreen", "skirtoneblue", "skirtoneblack", "skirttwopurple", "skirttwopink", "skirttwored"},
         {"haircutone", "haircuttwo", "handband", "tiara"}},
        {{"hoodypink", "hoodyblue", "hoodyorange", "blouseblue", "blousepurple", "blousebluerer",
          "tshirtorange", "tshirtgreen", "tshirtyellow"},
         {"skirtoneblue", "skirtonepurple", "skirtonepink", "skirttwogreen", "skirttwoyellow",
          "skirttwogreenie"},
         {"haircuttwo", "haircutone", "handband", "tiara"}},
    }};
    return kPictures;
}

bool validHero(int hero) { return hero >= 1 && hero <= 6; }
// Needs a hero that validHero accepts: 0 would become a huge index, not a negative one.
std::size_t at(int hero) { return static_cast<std::size_t>(hero - 1); }

// Gives a column's slot in columns_, columnTitles_ and lastTouchedRow_. The head case leaves the
// switch for the return at the end, so every path yields a value.
std::size_t indexOf(ShopColumn c) {
    switch (c) {
        case ShopColumn::tops: return 0;
        case ShopColumn::legs: return 1;
        case ShopColumn::head: break;
    }
    return 2;
}

// The folder names are the same for all heroes, so skirts lie under trousers, and hats and beards
// under hair.
const char* subfolder(ShopColumn c) {
    switch (c) {
        case ShopColumn::tops: return "blouses";
        case ShopColumn::legs: return "trousers";
        case ShopColumn::head: break;
    }
    return "hair";
}

// "x 1000": the price as a whole number when it is one.
std::string priceText(double price) {
    char buf[48];
    // 1000 becomes "x 1000" and 12.5 becomes "x 12.5". The limit keeps the first form to 15 digits
    // at most, well within the 48 bytes; larger values go through %g, which rounds to six
    // significant digits.
    if (price == std::floor(price) && std::fabs(price) < 1e15)
        std::snprintf(buf, sizeof buf, "x %.0f", price);
    else std::snprintf(buf, sizeof buf, "x %g", price);
    return buf;
}

// Null when no audio module has been published, so callers test the result before they play
// anything.
AudioModule* sounds() { return G().audiomodule.get(); }

}  // namespace

// A hero outside 1 to 6 gets an empty name instead of a read past the table.
const char* shopSceneFor(int hero) { return validHero(hero) ? kScenes[at(hero)] : ""; }

// Hero 6, head column, row 1 gives graphics/ferolinshopitems/hair/haircuttwo.png. A hero outside 1
// to 6, or a row beyond the hero's list, gives an empty string.
std::string ItemsScene::pictureFile(int hero, ShopColumn c, int k) {
    if (!validHero(hero)) return "";
    const HeroPictures& p = pictures()[at(hero)];
    const Names& names = c == ShopColumn::tops ? p.tops : c == ShopColumn::legs ? p.legs : p.head;
    if (k < 1 || static_cast<std::size_t>(k) > names.size()) return "";
    return std::string(kFolders[at(hero)]) + "/" + subfolder(c) + "/" +
           names[static_cast<std::size_t>(k - 1)] + ".png";
}

// The legs lists of heroes 5 and 6 hold skirts only, hence their own title key.
const char* ItemsScene::columnTitleKey(int hero, ShopColumn c) {
    switch (c) {
        case ShopColumn::tops: return "theblouses";
        case ShopColumn::legs: return hero >= 5 ? "theskirts" : "thelegs";
        case ShopColumn::head: break;
    }
    return "thehair";
}

// ---- the module's load

ItemsScene::ItemsScene(int hero) : hero_(validHero(hero) ? hero : 1) {
    // The initialiser has already replaced an invalid hero by 1, so at(hero_) can be used from
    // here on without another check.
    auto& cache = engine::Engine::get().modules();
    // The price tables of head items and legs, then the records, then the tops' prices.
    acce_ = cache.require<data::PriceTable>(data::PriceTable::kHead);
    legs_ = cache.require<data::PriceTable>(data::PriceTable::kLegs);
    data::Record game = data::read(data::RecordId::game);
    checks_ = data::read(data::RecordId::checks);
    data::Record head = data::read(data::RecordId::headItems);
    data::Record legs = data::read(data::RecordId::legsItems);
    data::Record top = data::read(data::RecordId::topItems);
    companions_ = cache.require<data::PriceTable>(data::PriceTable::kTops);
    // A missing table is logged but does not stop the load; its null pointer goes on to Wardrobe
    // with the others.
    if (!acce_ || !legs_ || !companions_)
        engine::log("wardrobe shop: a price table is not defined; its column stays empty");
    // The four records are moved, so the locals must not be read after this statement; later reads
    // go through wardrobe_. Prices takes its tables in the order tops (companions_), legs, head
    // items (acce_), which is not the order of loading.
    wardrobe_ = std::make_unique<Wardrobe>(hero_, std::move(game), std::move(top), std::move(legs),
                                           std::move(head), Wardrobe::Prices{companions_, legs_, acce_});
    texts_ = texts::pickTable(cache, data::wholeField(data::RecordId::checks, checks_, "languagechosen"));
    gpgs_ = cache.require<ModuleGpgs>(ModuleGpgs::kName);
}

const ItemsScene::Column& ItemsScene::column(ShopColumn c) const { return columns_[indexOf(c)]; }
ItemsScene::Column& ItemsScene::col(ShopColumn c) { return columns_[indexOf(c)]; }
const engine::TextRef& ItemsScene::columnTitle(ShopColumn c) const { return columnTitles_[indexOf(c)]; }
int ItemsScene::lastTouchedRow(ShopColumn c) const { return lastTouchedRow_[indexOf(c)]; }

// ---- create

void ItemsScene::create(const engine::SceneEvent&) {
    Globals& g = G();
    engine::Group& v = view();

    // 1. Backdrop: white, the menu picture either side of the centre, the floor along the bottom.
    auto white = engine::newRect(&v, g.acw, g.ach);
    white->fill = {1, 1, 1, 1};
    white->setPosition(g.cx, g.cy);
    auto bigBg = engine::newImageRect(&v, "graphics/menugfx/menuimage.png", 1920, 1080);
    bigBg->anchorX = 1;
    bigBg->anchorY = 1;
    bigBg->setPosition(g.cx, g.bottom);
    auto rightBg = engine::newImageRect(&v, "graphics/menugfx/menuimage.png", 1152, 864);
    rightBg->anchorX = 0;
    rightBg->anchorY = 1;
    rightBg->setPosition(g.cx, g.bottom);
    for (int i = 0; i < 2; ++i) {
        auto floor = engine::newImageRect(&v, "graphics/levelsgfx/floor/floor.png", 1024, 128);
        floor->anchorX = i == 0 ? 1 : 0;
        floor->anchorY = 1;
        floor->setPosition(g.cx, g.bottom);
    }

    // 2. The ribbon, its lower edge behind the panel's top; then the panel.
    const double W = g.acw / 1.1, panelH = 500;
    // The vertical layout hangs on the panel: its edges lie at cy - 230 and cy + 270, and the
    // ribbon, titles, columns and currency panel are placed from those two values.
    const double panelY = g.cy + 20;
    const double panelTop = panelY - panelH / 2, panelBottom = panelY + panelH / 2;
    const double panelLeft = g.cx - W / 2, panelRight = g.cx + W / 2;
    auto ribbon = engine::newImageRect(&v, "graphics/ui/titleribbon.png", 350, 80);
    ribbon->setPosition(g.cx, panelTop - 20);
    auto panel = engine::newImageRect(&v, "graphics/ui/bgtable.png", W, panelH);
    panel->setPosition(g.cx, panelY);
    panel->contentInsets = textfit::kTable;

    // Where the three columns go: tops at the left, head items at the right, legs in the middle
    // over both where they overlap. Rows keep their buttons clear of the legs column.
    const double sideW = W / 2.5, legsW = W / 3.5;
    const double viewTop = panelTop + 68;
    const double topsLeft = panelLeft, headLeft = panelRight - sideW, legsLeft = g.cx - legsW / 2;
    // Width of the tops view that the legs column leaves free. With acw = 1100, W is 1000, a side
    // column is 400 wide and the legs column about 286, so about 357 points stay free and the last
    // 43 are covered.
    const double topsUsable = std::min(sideW, legsLeft - topsLeft);
    // The same overlap seen from the other side: the first 43 points or so of the head view are
    // covered in that example. With the present divisors the columns always overlap; the limits at
    // 0 and at sideW matter only if those change.
    const double headUsable0 = std::max(0.0, legsLeft + legsW - headLeft);

    // 3. Column titles.
    const double titleY = panelTop + 38;
    auto title = [&](ShopColumn c, double x) {
        auto t =
            engine::newText(&v, texts_->text(columnTitleKey(hero_, c)), fonts::kItalic, 30, {1, 1, 1, 1});
        t->setPosition(x, titleY);
        t->holder = panel;
        return t;
    };
    columnTitles_[indexOf(ShopColumn::tops)] = title(ShopColumn::tops, topsLeft + topsUsable / 2);
    columnTitles_[indexOf(ShopColumn::legs)] = title(ShopColumn::legs, g.cx);
    // Centred over the free part of the view, from headUsable0 to sideW, because buildColumn
    // centres the rows there too.
    columnTitles_[indexOf(ShopColumn::head)] = title(ShopColumn::head, headLeft + (headUsable0 + sideW) / 2);

    // 4. The shop's title on the ribbon (on its part above the panel).
    auto heading = engine::newText(&v, texts_->text(kTitleKeys[at(hero_)]), fonts::kBoldItalic,
                                   texts_->size("itemstitlesize"), {1, 1, 1, 1});
    heading->setPosition(g.cx, panelTop - 30);
    // Set before holdIn, which is given the ribbon as the heading's holder.
    ribbon->contentInsets = textfit::kRibbon;
    textfit::holdIn(*heading, ribbon);
    title_ = heading;

    // 5. The currency panel across the panel's lower edge, the diamonds on it.
    auto currency = engine::newImageRect(&v, "graphics/ui/poweruptable.png", 400, 95);
    currency->setPosition(g.cx, panelBottom - 5);
    auto diamond = engine::newImageRect(&v, "graphics/ui/fragment.png", 60, 60);
    diamond->setPosition(g.cx - 70, currency->y());
    auto count = engine::newText(&v, std::to_string(wardrobe_->diamonds()), fonts::kItalic, 50, {1, 1, 1, 1});
    // Anchored at its left edge, so a count that loses a digit keeps its distance from the
    // diamond.
    count->anchorX = 0;
    count->setPosition(g.cx - 25, currency->y());
    count->holder = currency;
    diamondCount_ = count;

    // 6. The columns: tops, head items, legs (the last in front).
    buildColumn(ShopColumn::tops, topsLeft, viewTop, sideW, 0, topsUsable);
    buildColumn(ShopColumn::head, headLeft, viewTop, sideW, headUsable0, sideW);
    buildColumn(ShopColumn::legs, legsLeft, viewTop, legsW, 0, legsW);

    // 7. The wheel button in the top-left corner, its label beside it; it pulses.
    engine::ButtonOptions wo;
    wo.id = "wheelitems";
    wo.width = 100;
    wo.height = 100;
    wo.defaultFile = "graphics/fortunewheel/wheel_imageitems.png";
    wo.label = texts_->text("itemswindiamonds");
    wo.font = fonts::kBoldItalic;
    wo.fontSize = 25;
    wo.labelColorDefault = {1, 1, 1, 1};
    wo.labelColorOver = {1, 1, 1, 0.6f};
    wo.onEvent = [this](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended) waysOut("wheelitems");
    };
    wheel_ = engine::newButton(&v, std::move(wo));
    wheel_->name = "wheelitems";
    wheel_->setPosition(g.left + 60, g.top + 58);
    // The label starts 55 points from the wheel's centre, 5 beyond its edge. The wrap width runs
    // from there to the ribbon's left edge (cx - 175) less 10 points, but never below 120: with
    // left = 0 and cx = 640 it is 465 - 115 - 10 = 340.
    if (engine::Text* label = wheel_->labelText()) {
        // Beside the wheel, in two lines at most, clear of the ribbon.
        label->setWrapWidth(std::max(120.0, (g.cx - 175) - (wheel_->x() + 55) - 10));
        label->anchorX = 0;
        label->setPosition(55, 0);
    }
    startPulse();

    // 8. Home in the top-right corner.
    home_ = menus::newHomeButton(v, "backtomenu", g.right - 50, g.top + 50,
                                 [this](const engine::TouchEvent&) { waysOut("backtomenu"); });

    // 9. Change hero in the bottom-right corner.
    engine::ButtonOptions no;
    no.id = "newcharacter";
    no.width = 160;
    no.height = 69;
    no.defaultFile = "graphics/menugfx/blueButton.png";
    no.label = texts_->text("itemschangecharacter");
    no.font = fonts::kBoldItalic;
    no.fontSize = 20;
    no.labelColorDefault = {1, 1, 1, 1};
    no.labelColorOver = {1, 1, 1, 0.6f};
    no.onEvent = [this](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended) waysOut("newcharacter");
    };
    newcharacter_ = engine::newButton(&v, std::move(no));
    newcharacter_->name = "newcharacter";
    newcharacter_->setPosition(g.right - 95, g.bottom - 45);

    // 10. Music by the switch; the effects wait for show.
    applySoundSwitches(checks_, {.lastEffectChannel = 0});
}

// left, top and width place the scroll view on the screen, while usableLeft and usableRight count
// from the view's own left edge and bound the part no other column covers. Wardrobe sets the
// number of rows, and no rows leaves an empty view.
void ItemsScene::buildColumn(ShopColumn c, double left, double top, double width, double usableLeft,
                             double usableRight) {
    Column& column = col(c);
    engine::ScrollViewOptions so;
    so.left = left;
    so.top = top;
    so.width = width;
    so.height = 500 / 1.5;
    so.scrollWidth = 640;
    so.scrollHeight = 800;
    so.horizontal = false;
    so.vertical = true;
    so.background = false;
    column.view = engine::newScrollView(&view(), so);
    column.view->name = c == ShopColumn::tops   ? "topsview"
                        : c == ShopColumn::legs ? "levelSelectGroup2"
                                                : "levelSelectGroup1";
    engine::Group& content = column.view->content();

    const int rows = wardrobe_->rows(c);
    const int chosen = wardrobe_->chosen(c);
    // Picture (with the price under it) at the left, the buttons at the right.
    const double mid = (usableLeft + usableRight) / 2;
    // In a legs column 286 points wide mid is 143: the picture is centred at 78 and the 90 point
    // button runs from 160 to 250, inside the view.
    const double pictureX = mid - 65, buttonX = mid + 62;
    for (int k = 1; k <= rows; ++k) {
        const double y = kFirstRowY + kRowSpacing * (k - 1);
        const bool owned = wardrobe_->owns(c, k);
        // A stored choice counts as worn only when its row is owned as well.
        const bool worn = owned && chosen == k;

        auto pad = engine::newRect(&content, 320, 119);
        pad->fill = {1, 1, 1, 1};
        pad->alpha = 0.01f;
        pad->setPosition(width / 2, y);

        // The two buttons of a row share place, id and handler, so it makes no difference which of
        // them hears the touch; their alpha alone tells the row's state.
        auto button = [&](const char* file, const char* over, const char* kind) {
            engine::ButtonOptions bo;
            bo.id = std::to_string(k);
            bo.width = 90;
            bo.height = 91;
            bo.defaultFile = file;
            bo.overFile = over;
            // The row travels as text in the button's id and is read back with atoi, so the id
            // must remain a plain number.
            bo.onEvent = [this, c](const engine::TouchEvent& e) {
                if (e.phase != engine::TouchPhase::Ended || !e.target) return;
                // A drag of more than 10 points hands the touch to this column's view (the
                // button then hears "cancelled"), so a drag never buys.
                columnTouch(c, std::atoi(e.target->id.c_str()));
            };
            auto b = engine::newButton(&content, std::move(bo));
            b->name = std::string(kind) + std::to_string(k);
            b->setPosition(buttonX, y);
            return b;
        };
        auto get = button("graphics/ui/getBtn.png", "graphics/ui/getBtnOver.png", "get");
        get->alpha = owned ? 0.0f : 1.0f;
        auto active = button("graphics/ui/activeBtn.png", "graphics/ui/activeBtnOver.png", "active");
        // A row has three states: not owned shows get at 1 and active at 0, owned shows active at
        // 0.5, worn shows it at 1. rowUpdate looks for exactly 1, so the values must match in both
        // places.
        active->alpha = worn ? 1.0f : owned ? 0.5f : 0.0f;

        auto icon = engine::newImageRect(&content, "graphics/ui/fragment.png", 20, 21);
        icon->setPosition(pictureX - 32, y + 33);
        icon->alpha = owned ? 0.0f : 1.0f;

        // The price is optional, and a row without one reads "x 0". An owned row shows the bought
        // text in the same place.
        const std::optional<double> price = wardrobe_->price(c, k);
        engine::TextRef text = owned ? engine::newText(&content, texts_->text("theblousesbought"),
                                                       fonts::kItalic, 20, {1, 1, 1, 1})
                                     : engine::newText(&content, priceText(price.value_or(0)),
                                                       fonts::kRegular, 20, {1, 1, 1, 1});
        text->setPosition(pictureX + 8, y + 33);

        auto picture = engine::newImageRect(&content, pictureFile(hero_, c, k), 60, 60);
        picture->setPosition(pictureX, y - 18);

        // Each vector gets one entry per row, so index k - 1 finds the same row in all five;
        // rowUpdate relies on this.
        column.get.push_back(get);
        column.active.push_back(active);
        column.icons.push_back(icon);
        column.prices.push_back(text);
        column.pictures.push_back(picture);
    }
}

// Starts an endless timer that hide cancels.
void ItemsScene::startPulse() {
    engine::TimerOptions o;
    o.iterations = 0;
    o.target = wheel_;
    // The callback holds the wheel weakly, so the lambda does not keep the button alive, and a
    // tick after its removal does nothing.
    std::weak_ptr<engine::Button> wheel = wheel_;
    pulse_ = engine::Engine::get().timers().start(
        kPulseMs,
        [wheel](const engine::TimerEvent&) {
            auto w = wheel.lock();
            if (!w || w->removed()) return;
            // Sets the small size outright before growing back to 1, so each pulse starts from the
            // same scale.
            w->xScale = w->yScale = 0.5;
            engine::Engine::get().transitions().to(
                w, engine::TransitionSpec().toScale(1).over(kPulseGrowMs).eased(engine::Easing::outElastic));
        },
        o);
}

// ---- the row update

void ItemsScene::rowUpdate(ShopColumn c, int k) {
    // Serves both a purchase and a change of outfit; in the second case the get button, icon and
    // text already have these values. Going from worn row 2 to row 5 takes active button 2 to 0.5
    // and button 5 to 1.
    Column& column = col(c);
    const int rows = static_cast<int>(column.get.size());
    if (k < 1 || k > rows) return;
    const std::size_t i = static_cast<std::size_t>(k - 1);
    column.get[i]->alpha = 0;
    // Has to run before the touched row is lit, or that row would be dimmed again. Buttons at 0
    // belong to rows not owned and must stay hidden, so only a value of exactly 1 is changed.
    for (const engine::ButtonRef& a : column.active)
        if (a->alpha == 1.0f) a->alpha = 0.5f;
    column.active[i]->alpha = 1;
    column.icons[i]->alpha = 0;
    column.prices[i]->setText(texts_->text("theblousesbought"));
}

// ---- touches

void ItemsScene::columnTouch(ShopColumn c, int k) {
    // Noted before the outcome is known, so a touch that changes nothing counts too.
    lastTouchedRow_[indexOf(c)] = k;
    // Wardrobe acts before the screen does, because the diamond count and the cloud copy below are
    // read back from it.
    const Wardrobe::Outcome outcome = wardrobe_->touch(c, k);
    // Without a purchase or a change of outfit there is no click and the row keeps its look.
    if (outcome == Wardrobe::Outcome::nothing || outcome == Wardrobe::Outcome::failed) return;

    if (auto* a = sounds()) a->clicksound();
    rowUpdate(c, k);
    // Changing to an owned item ends here; the diamond count and the cloud copy belong to
    // purchases.
    if (outcome != Wardrobe::Outcome::bought) return;

    if (diamondCount_) diamondCount_->setText(std::to_string(wardrobe_->diamonds()));
    // Sends just the record of the touched column, and nothing when the module could not be
    // loaded.
    if (gpgs_) saveToCloud(*gpgs_, c, wardrobe_->record(c));
}

// Takes the ids given to the three corner buttons; any other id does nothing.
void ItemsScene::waysOut(const std::string& id) {
    auto& scenes = engine::Engine::get().scenes();
    if (id == "wheelitems") {
        if (auto* a = sounds()) a->clicksound();
        scenes.gotoScene("scenes.fortunewheelitems", engine::SceneEffect::fade, kLeaveFadeMs);
        return;
    }
    // Home and change hero share this flag, so the first one tapped wins and a second tap during
    // the fade asks for nothing more.
    if (leaving_) return;
    const char* to = id == "backtomenu" ? "scenes.menu" : id == "newcharacter" ? "scenes.heroes" : nullptr;
    if (!to) return;
    // Raised only once a target is known, so an unknown id does not block the exits.
    leaving_ = true;
    if (auto* a = sounds()) a->clicksound();
    scenes.gotoScene(to, engine::SceneEffect::fade, kLeaveFadeMs);
}

// ---- show, hide, destroy

void ItemsScene::show(const engine::SceneEvent& e) {
    if (e.phase != engine::ScenePhase::did) return;
    // create passed 0 as the last effect channel; this call, with the default options, lets the
    // effects follow their switch. checks_ is still the record read at construction.
    applySoundSwitches(checks_);
}

void ItemsScene::hide(const engine::SceneEvent& e) {
    // The local name hides the namespace in plain use, but a name before :: is looked up among
    // namespaces and types only, so engine::ScenePhase below still works.
    auto& engine = engine::Engine::get();
    if (e.phase == engine::ScenePhase::will) {
        // Stopped as the fade begins, so no new pulse starts on a screen that is leaving.
        pulse_.cancel();
        // Taken out of the module cache, so that a shop opened later loads them afresh.
        engine.modules().drop(data::PriceTable::kHead);
        engine.modules().drop(data::PriceTable::kTops);
        engine.modules().drop(ModuleGpgs::kName);
    } else if (e.phase == engine::ScenePhase::did) {
        if (auto* a = sounds()) a->stopeffects();
        // Let go of the screen's pieces; the scene itself may outlive its view.
        title_.reset();
        diamondCount_.reset();
        for (engine::TextRef& t : columnTitles_) t.reset();
        // Comes last, after the members have been let go. hero_ is within 1 to 6, so the name is
        // never empty.
        engine.scenes().removeScene(shopSceneFor(hero_));
    }
}

// hide does the releasing, so nothing is left to do here.
void ItemsScene::destroy(const engine::SceneEvent&) {}

}  // namespace game
