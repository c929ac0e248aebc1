// The wardrobe shop, headless: the price tables, the six shop screens (one design), the row
// states, buying and equipping through injected touches, the cloud copy after a purchase, the ways
// out, the avatar that wears what was equipped, and screenshots in Greek and English.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "data/heroesalldata.h"
#include "data/prices.h"
#include "data/records.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/savecodec.h"
#include "engine/scenes.h"
#include "engine/services/gameservices.h"
#include "engine/testing.h"
#include "gamefixture.h"
#include "picture.h"
#include "globals.h"
#include "modules/audiomodule.h"
#include "modules/avatarglue.h"
#include "modules/modulegpgs.h"
#include "registry.h"
#include "scenes/heroes.h"
#include "scenes/items.h"
#include "scenes/menu.h"

namespace {

namespace data = game::data;
namespace svc = engine::services;
using data::Record;
using data::RecordId;
using data::ShopColumn;
using Lines = std::vector<std::string>;

// A game-services account whose snapshots already hold a record (the start-up sync filled them);
// it writes down every snapshot that is saved.
class Account : public svc::GameServicesClient {
public:
    // Names in the order they were saved. Tests compare the whole list, so a repeated or
    // unexpected save fails as surely as a missing one.
    Lines saves;
    // Snapshot name to text, as the cloud would hold it. It is public so that a test can seed it
    // before the game starts and parse it after a purchase.
    std::map<std::string, std::string> cloud;

    // An open snapshot edits its own copy of the text: setContents changes just that copy, and the
    // account's cloud map sees it when save runs. The Account is held by reference and must
    // outlive the Snap.
    class Snap : public svc::Snapshot {
    public:
        // Looking the name up with [] makes an empty entry for a name the cloud does not know yet,
        // so a new snapshot opens with empty text.
        Snap(Account& a, std::string name) : a_(a), name_(std::move(name)), text_(a.cloud[name_]) {}
        std::string contents() const override { return text_; }
        void setContents(const std::string& t) override { text_ = t; }
        // The listener is left uncalled, so code that waits for the answer to a save gets none
        // from this account.
        void save(const std::string&, svc::GameServicesListener) override {
            a_.cloud[name_] = text_;
            a_.saves.push_back(name_);
        }

    private:
        Account& a_;
        std::string name_, text_;
    };

    // The answer is queued with deliverLater instead of being given inside the call, so callers
    // meet the same late arrival as with a real service and tests must step frames before they
    // check.
    void init(svc::GameServicesListener l) override {
        svc::deliverLater([l] { l({}); });
    }
    // Gives no answer: a login neither succeeds nor fails here.
    void login(bool, svc::GameServicesListener) override {}
    // Each opening builds a new Snap from the current cloud text and replaces the one kept under
    // that name. The name doubles as the snapshot id, which is how snapshot() finds it from the
    // event.
    void openSnapshot(const std::string& name, bool, svc::SnapshotOpenListener l) override {
        svc::SnapshotOpenEvent e;
        e.name = name;
        e.snapshotId = name;
        snaps_[name] = std::make_shared<Snap>(*this, name);
        svc::deliverLater([l, e] { l(e); });
    }
    // Null for an id that was not opened first.
    std::shared_ptr<svc::Snapshot> snapshot(const std::string& id) override {
        auto it = snaps_.find(id);
        return it == snaps_.end() ? nullptr : it->second;
    }

private:
    // Keeps opened snapshots alive between the open event and the later lookup by id.
    std::map<std::string, std::shared_ptr<Snap>> snaps_;
};

// Heroes are numbered from 1 and the name array from 0, so hero 1 reads index 0. Hero 0 would
// index far outside the array; callers pass 1 to 6.
const char* heroName(int hero) { return data::kHeroNames[static_cast<std::size_t>(hero - 1)]; }

// Labels for trace messages; whatever is neither tops nor legs comes out as "head".
std::string layerOf(ShopColumn c) {
    return c == ShopColumn::tops ? "tops" : c == ShopColumn::legs ? "legs" : "head";
}

// Fixture for the shop tests. Helpers beginning with "stored" read the records back from storage,
// while rowState, states and countText read what the screen shows, so a test can check that the
// two agree. Rows and heroes are counted from 1 throughout, and the helpers subtract 1 where they
// index a list.
class Shop : public ::testing::Test {
protected:
    // Everything is put into the options before start(), because the account and the first records
    // have to exist when the game comes up.
    void SetUp() override {
        gametest::Options o;
        o.passPhrase = "test-only:shop/pass#phrase27";
        o.introOver = true;
        o.bootstrap = false;
        o.registrations = [](engine::ModuleCache& cache) {
            game::registerSoundAndServices(cache);
            game::registerHeroAvatar(cache);
            game::registerWardrobeShop(cache);
        };
        // Stand-ins for the screens the shop leads to.
        o.standIns = {"scenes.menu", "scenes.fortunewheelitems"};
        // Each of the three wardrobe snapshots gets the default record, so cloud and files begin
        // alike. Language 2 is English, which rowState relies on when it compares with "OWNED".
        o.prepare = [this](gametest::GameFixture&) {
            account_ = std::make_shared<Account>();
            for (RecordId id : {RecordId::topItems, RecordId::headItems, RecordId::legsItems})
                account_->cloud[game::snapshotName(id)] = data::defaultRecord(id).dump();
            game::setGameServicesClient(account_);
            store(RecordId::checks, "languagechosen", 2);
        };
        game_.start(o);
    }
    // The game stops while its services client is still set; clearing the global client afterwards
    // keeps this test's account from reaching the next test.
    void TearDown() override {
        game_.stop();
        game::setGameServicesClient(nullptr);
    }

    void store(RecordId id, const std::string& key, Record value) { game_.store(id, key, std::move(value)); }
    // Marks slot k of hero's list in a column's record as owned (or not).
    void own(ShopColumn c, int hero, int k, int flag = 1) {
        // Changes the whole record by read, modify and write. Row 3, for instance, is entry 2 of
        // the hero's list.
        const RecordId id = data::wardrobeOf(c);
        Record r = data::read(id);
        r[data::ownedKey(id, hero)][static_cast<std::size_t>(k - 1)]["isbought"] = flag;
        // A failed ASSERT returns from this helper alone: the calling test records the failure and
        // goes on.
        ASSERT_TRUE(data::write(id, r));
    }
    // Writes the stored balance, not the count on an open screen, so call it before enter() unless
    // the difference between the two is what the test is about.
    void setDiamonds(int64_t d) { store(RecordId::game, "playersdiamonds", d); }
    int64_t storedDiamonds() { return data::read(RecordId::game).at("playersdiamonds").get<int64_t>(); }
    // The chosen row is stored as a number per hero, separately from the owned flags, so it can
    // name a row that is not owned.
    int storedChosen(ShopColumn c, int hero) {
        const RecordId id = data::wardrobeOf(c);
        return data::read(id).at(data::chosenKey(id, hero)).get<int>();
    }
    int storedOwned(ShopColumn c, int hero, int k) {
        const RecordId id = data::wardrobeOf(c);
        return data::read(id)
            .at(data::ownedKey(id, hero))
            .at(static_cast<std::size_t>(k - 1))
            .at("isbought")
            .get<int>();
    }
    // Every save file's text, to show that nothing was written.
    std::map<std::string, std::string> files() {
        // A record without a file is left out of the map, so comparing two of these maps also
        // shows a file that was created or removed.
        std::map<std::string, std::string> out;
        for (RecordId id : data::kAllRecords)
            if (auto t = data::fetch(data::fileName(id))) out[data::fileName(id)] = *t;
        return out;
    }

    // Two frames let the scene change take place before the helper looks for the shop. The shop
    // builds its rows from the stored records, so set up records before this call.
    void enter(int hero) {
        h_->engine().scenes().gotoScene(game::shopSceneFor(hero));
        h_->step(2);
        ASSERT_NE(scene(), nullptr);
    }
    // Hero 0 means the shop now on screen. Passing a hero asks whether that hero's shop is loaded,
    // which also works after leaving it; the result is null when it is not.
    std::shared_ptr<game::ItemsScene> scene(int hero = 0) {
        const std::string name = game::shopSceneFor(hero ? hero : shown_());
        return game_.loaded<game::ItemsScene>(name);
    }
    // Finds the hero by comparing the current scene's name with the six shop names. On any other
    // screen it falls back to 1, so scene() then looks for hero 1's shop and gives null if that is
    // not loaded.
    int shown_() {
        const std::string cur = h_->engine().scenes().currentName();
        for (int h = 1; h <= 6; ++h)
            if (cur == game::shopSceneFor(h)) return h;
        return 1;
    }
    // The reference points into the scene, which the temporary pointer used here does not keep
    // alive. Do not hold it across a scene change.
    const game::ItemsScene::Column& column(ShopColumn c) { return scene()->column(c); }
    void tapButton(const engine::ButtonRef& b) { game_.tapOn(*b); }
    // Taps row k: its get button when that shows, else its active button.
    void tapRow(ShopColumn c, int k) {
        const auto& col = column(c);
        const auto i = static_cast<std::size_t>(k - 1);
        // Visibility decides which button is meant: a row for sale has its get button at alpha
        // above 0, and an owned row has it at 0.
        tapButton(col.get[i]->alpha > 0 ? col.get[i] : col.active[i]);
    }
    // A state counts only if both buttons, the icon and the text agree; a half-updated row, such
    // as an owned label beside a visible price icon, comes out as "odd" and fails the comparison.
    // The exact float tests work because 0, 0.5 and 1 have exact binary forms. The texts are the
    // English ones, so do not use it with Greek chosen.
    std::string rowState(ShopColumn c, int k) {
        const auto& col = column(c);
        const auto i = static_cast<std::size_t>(k - 1);
        const float get = col.get[i]->alpha, act = col.active[i]->alpha, icon = col.icons[i]->alpha;
        const std::string text = col.prices[i]->text();
        if (get == 1 && act == 0 && icon == 1 && text == "x 1000") return "price";
        if (get == 0 && act == 0.5f && icon == 0 && text == "OWNED") return "owned";
        if (get == 0 && act == 1 && icon == 0 && text == "OWNED") return "worn";
        return "odd";
    }
    // The number of rows comes from the column itself, so comparing the result with a full list
    // checks the row count as well.
    std::vector<std::string> states(ShopColumn c) {
        std::vector<std::string> out;
        for (std::size_t k = 1; k <= column(c).get.size(); ++k)
            out.push_back(rowState(c, static_cast<int>(k)));
        return out;
    }
    // Counts every click recorded since the game started. A test that loops over cases has to
    // compare against a count taken beforehand.
    int clicks() const { return static_cast<int>(game_.played(game::AudioModule::kClick).size()); }
    std::string countText() { return scene()->diamondCount()->text(); }

    gametest::GameFixture game_;
    // These are references to the fixture's own pointers, so they see the objects that start()
    // creates later. game_ must stay declared above them, since members are initialised in
    // declaration order.
    std::unique_ptr<engine::Harness>& h_ = game_.h;
    std::shared_ptr<engine::RecordingAudioBackend>& backend_ = game_.backend;
    std::unique_ptr<engine::Audio>& audio_ = game_.audio;
    // Shared with the global services client; this copy lets tests read the saves and the cloud
    // text.
    std::shared_ptr<Account> account_;
};

// ---- price tables ---------------------------------------------------------------------------

TEST_F(Shop, PriceTablesGiveEveryHerosRowsAtAThousandAndNeverTheOutOfReachEntry) {
    auto& cache = h_->engine().modules();
    struct Case {
        int hero, tops, head, legs;
    };
    // Rows per hero in the order tops, head, legs. Only the head column varies, from 4 to 6.
    const Case cases[] = {{1, 9, 6, 6}, {2, 9, 5, 6}, {3, 9, 5, 6}, {4, 9, 6, 6}, {5, 9, 4, 6}, {6, 9, 4, 6}};
    for (const Case& c : cases) {
        for (auto [column, rows] : {std::pair{ShopColumn::tops, c.tops}, std::pair{ShopColumn::head, c.head},
                                    std::pair{ShopColumn::legs, c.legs}}) {
            SCOPED_TRACE(std::string(heroName(c.hero)) + " " + layerOf(column));
            // Fetched through the module cache by name, one table per column, instead of being
            // built by the test.
            auto t = cache.require<data::PriceTable>(data::PriceTable::moduleName(column));
            ASSERT_TRUE(t);
            EXPECT_EQ(t->rows(c.hero), rows);
            // price() gives an optional, so a missing row fails this comparison as well as a wrong
            // price does.
            for (int k = 1; k <= rows; ++k) EXPECT_EQ(t->price(c.hero, k), 1000.0) << k;
            // The counts fit the price list, the owned list, the appearance records and the pictures.
            EXPECT_LE(static_cast<std::size_t>(rows), t->prices(c.hero).size());
            EXPECT_LE(rows, data::kWardrobeSlots);
            EXPECT_LE(rows, data::kAppearanceRecords);
            // Together with the next line this pins where the picture list ends. For hero 5's head
            // column, row 4 has a picture and row 5 gives an empty path.
            EXPECT_FALSE(game::ItemsScene::pictureFile(c.hero, column, rows).empty());
            EXPECT_TRUE(game::ItemsScene::pictureFile(c.hero, column, rows + 1).empty());
            // Rows start at 1, so row 0 has no price and must not wrap round to some list entry.
            EXPECT_EQ(t->price(c.hero, 0), std::nullopt);
        }
    }
    // The last entries of the legs and head lists are far out of reach; the shop never reads them.
    auto legs = cache.require<data::PriceTable>(data::PriceTable::kLegs);
    auto head = cache.require<data::PriceTable>(data::PriceTable::kHead);
    auto tops = cache.require<data::PriceTable>(data::PriceTable::kTops);
    // The lists are longer than the shop's columns: 11 leg prices against 6 rows. The row count
    // therefore has to come from rows(), not from the size of the list.
    EXPECT_EQ(legs->prices(1).size(), 11u);
    EXPECT_EQ(legs->price(1, 11), 3.1e+41);
    EXPECT_EQ(head->prices(5).size(), 21u);
    EXPECT_EQ(head->price(5, 21), 3.1e+41);
    EXPECT_EQ(tops->prices(1).size(), 21u);
    EXPECT_EQ(tops->table().at("companionssettings").at("availablecompanions"), 3);
    EXPECT_EQ(legs->table().at("thelegscost").at("availablelegs"), 2);
}

TEST_F(Shop, EveryRowPictureIsInTheResourceFolder) {
    // The loop below ends at the first empty path, so a gap in a picture list would shorten it
    // without an error; the total at the end catches that.
    int count = 0;
    for (int hero = 1; hero <= 6; ++hero)
        for (ShopColumn c : data::kShopColumns)
            for (int k = 1; !game::ItemsScene::pictureFile(hero, c, k).empty(); ++k, ++count)
                EXPECT_TRUE(engine::imageFileSize(game::ItemsScene::pictureFile(hero, c, k)))
                    << game::ItemsScene::pictureFile(hero, c, k);
    // Six heroes with 9 tops give 54, six with 6 legs give 36, and the head rows 6+5+5+6+4+4 give
    // 30: 120 in all.
    EXPECT_EQ(count, 120);
    EXPECT_EQ(game::ItemsScene::pictureFile(5, ShopColumn::head, 4),
              "graphics/lumikashopitems/hair/tiara.png");
}

// ---- the six screens --------------------------------------------------------------------------

TEST_F(Shop, SixNamesShareOneDesignFilledWithEachHerosData) {
    struct Case {
        int hero;
        const char* title;
        const char* legsTitle;
        int headRows;
        const char* firstLegs;
    };
    // The legs column is titled by hero: trousers for 1 to 4, skirts for 5 and 6, although the
    // picture folder is called trousers for all six.
    const Case cases[] = {
        {1, "BREK'S WARDROBE", "TROUSERS", 6, "graphics/brekshopitems/trousers/shortsgreen.png"},
        {2, "TALVO'S WARDROBE", "TROUSERS", 5, "graphics/talvoshopitems/trousers/shortsblue.png"},
        {3, "PINDLE'S WARDROBE", "TROUSERS", 5, "graphics/pindleshopitems/trousers/shortspurple.png"},
        {4, "HURLAN'S WARDROBE", "TROUSERS", 6, "graphics/hurlanshopitems/trousers/shortsgreen.png"},
        {5, "LUMIKA'S WARDROBE", "SKIRTS", 4, "graphics/lumikashopitems/trousers/skirtonegreen.png"},
        {6, "FEROLIN'S WARDROBE", "SKIRTS", 4, "graphics/ferolinshopitems/trousers/skirtoneblue.png"},
    };
    // Collects the dynamic type name of each scene; a set of size 1 at the end shows that all six
    // names build the same class.
    std::set<std::string> designs;
    std::vector<std::vector<double>> layouts;
    for (const Case& c : cases) {
        SCOPED_TRACE(heroName(c.hero));
        enter(c.hero);
        // This pointer keeps the scene object alive to the end of the pass, so the later null
        // check is about the engine's list of loaded scenes and not about the object being
        // destroyed.
        auto s = scene(c.hero);
        ASSERT_TRUE(s);
        designs.insert(typeid(*s).name());
        EXPECT_EQ(s->hero(), c.hero);
        EXPECT_EQ(s->titleText()->text(), c.title);
        EXPECT_EQ(s->columnTitle(ShopColumn::legs)->text(), c.legsTitle);
        EXPECT_EQ(s->columnTitle(ShopColumn::tops)->text(), "TOPS");
        EXPECT_EQ(s->columnTitle(ShopColumn::head)->text(), "HEAD");
        EXPECT_EQ(s->column(ShopColumn::tops).get.size(), 9u);
        EXPECT_EQ(s->column(ShopColumn::legs).get.size(), 6u);
        EXPECT_EQ(s->column(ShopColumn::head).get.size(), static_cast<std::size_t>(c.headRows));
        EXPECT_EQ(s->column(ShopColumn::legs).pictures[0]->path(), c.firstLegs);
        for (ShopColumn col : data::kShopColumns)
            for (std::size_t k = 0; k < s->column(col).pictures.size(); ++k) {
                EXPECT_EQ(s->column(col).pictures[k]->path(),
                          game::ItemsScene::pictureFile(c.hero, col, static_cast<int>(k + 1)));
                // Button ids are the row numbers as text, counted from 1, on both buttons of a
                // row.
                EXPECT_EQ(s->column(col).get[k]->id, std::to_string(k + 1));
                EXPECT_EQ(s->column(col).active[k]->id, std::to_string(k + 1));
            }
        // Where everything stands is the same in every shop.
        std::vector<double> layout;
        // Six numbers for each of three columns and two for each of two buttons make 22 per shop,
        // compared exactly with the first hero's at the end.
        for (ShopColumn col : data::kShopColumns) {
            const auto& v = s->column(col).view;
            layout.insert(layout.end(), {v->x(), v->y(), v->width(), v->height(), s->column(col).get[0]->x(),
                                         s->column(col).pictures[0]->x()});
        }
        for (const auto& b : {s->wheelButton(), s->homeButton()})
            layout.insert(layout.end(), {b->x(), b->y()});
        layouts.push_back(layout);
        // Leave for the next hero's shop.
        tapButton(s->homeButton());
        // Leaving takes several frames; checked at once, the old shop could still be loaded.
        h_->step(12);
        EXPECT_EQ(scene(c.hero), nullptr);
    }
    EXPECT_EQ(designs.size(), 1u);
    for (const auto& l : layouts) EXPECT_EQ(l, layouts[0]);
}

TEST_F(Shop, RowsShowPriceOwnedOrWornFromTheStoredRecords) {
    // Brek's tops: 1 owned (default), 3 owned, chosen 3. Legs: chosen 5 not owned: nothing lit.
    own(ShopColumn::tops, 1, 3);
    store(RecordId::topItems, data::chosenKey(RecordId::topItems, 1), 3);
    // Chosen and owned disagree on purpose: row 5 must still show its price, and row 1, owned but
    // not chosen, must not light up in its place.
    store(RecordId::legsItems, data::chosenKey(RecordId::legsItems, 1), 5);
    setDiamonds(2500);
    enter(1);
    using V = std::vector<std::string>;
    EXPECT_EQ(states(ShopColumn::tops),
              (V{"owned", "price", "worn", "price", "price", "price", "price", "price", "price"}));
    EXPECT_EQ(states(ShopColumn::legs), (V{"owned", "price", "price", "price", "price", "price"}));
    EXPECT_EQ(states(ShopColumn::head), (V{"worn", "price", "price", "price", "price", "price"}));
    // Owned at build: the italic face; prices in the regular face.
    EXPECT_EQ(column(ShopColumn::tops).prices[0]->font(), "fonts/Roboto-Italic");
    // The font depends on ownership when the row was built, so it tells rows apart even where the
    // text changes later.
    EXPECT_EQ(column(ShopColumn::tops).prices[1]->font(), "fonts/Roboto-Regular");
    EXPECT_EQ(countText(), "2500");
    // Buying in the column with nothing lit lights that row only.
    tapRow(ShopColumn::legs, 3);
    EXPECT_EQ(states(ShopColumn::legs), (V{"owned", "price", "worn", "price", "price", "price"}));
    EXPECT_EQ(states(ShopColumn::tops)[2], "worn");
    // The tops column's last row scrolls into view: its content reaches past the declared area.
    auto view = column(ShopColumn::tops).view;
    // Asks for far more scroll than the column can need, so the view settles at its end.
    view->scrollTo(0, -5000);
    const double rowNine = game::ItemsScene::kFirstRowY + 8 * game::ItemsScene::kRowSpacing;
    // The first check fails if scrolling stops before row nine is fully inside the view, the
    // second if the column scrolls past it and pushes the row out at the top.
    EXPECT_LE(rowNine + 59.5 + view->scrollY(), view->height() + 0.5);
    EXPECT_GE(rowNine + view->scrollY(), 0);
}

// ---- buying -----------------------------------------------------------------------------------

TEST_F(Shop, BuyingWithEnoughDiamondsPaysOwnsWearsAndSavesOnlyThatColumnsCloudCopy) {
    struct Case {
        int hero;
        ShopColumn column;
        int row;
        int64_t diamonds;
        const char* snapshot;
    };
    const Case cases[] = {
        {1, ShopColumn::tops, 2, 1000, "bodyitemsZN"},  // exactly the price: 0 left
        {5, ShopColumn::head, 3, 1999, "headitemsZN"},
        {3, ShopColumn::legs, 2, 5000, "legsitemsZN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(heroName(c.hero)) + " " + layerOf(c.column));
        // Account, game and recorded sounds are shared by all the cases, so the saves are cleared
        // here and the clicks are compared as a difference.
        account_->saves.clear();
        setDiamonds(c.diamonds);
        const RecordId id = data::wardrobeOf(c.column);
        // Taken before the purchase, to compare the other five heroes' entries afterwards.
        const Record before = data::read(id);
        const int clicksBefore = clicks();
        enter(c.hero);
        tapRow(c.column, c.row);
        h_->step(3);  // the cloud's answers come in later frames
        EXPECT_EQ(storedDiamonds(), c.diamonds - 1000);
        // The count on screen must follow the stored balance: 1999 becomes 999 in both places.
        EXPECT_EQ(countText(), std::to_string(c.diamonds - 1000));
        EXPECT_EQ(storedOwned(c.column, c.hero, c.row), 1);
        EXPECT_EQ(storedChosen(c.column, c.hero), c.row);
        EXPECT_EQ(rowState(c.column, c.row), "worn");
        EXPECT_EQ(rowState(c.column, 1), "owned");  // the row worn before
        // A row bought while the shop is open changes its text but keeps the regular face; the
        // italic one appears when the shop is built again.
        EXPECT_EQ(column(c.column).prices[static_cast<std::size_t>(c.row - 1)]->font(),
                  "fonts/Roboto-Regular");
        EXPECT_EQ(clicks(), clicksBefore + 1);
        EXPECT_EQ(scene()->lastTouchedRow(c.column), c.row);
        // The round trip: the shop's copy is what the file holds; the other heroes are untouched.
        const Record after = data::read(id);
        // Compares the shop's in-memory record with the file, so a change made to one and not the
        // other is caught.
        EXPECT_EQ(after, scene()->wardrobe().record(c.column));
        for (int other = 1; other <= 6; ++other) {
            if (other == c.hero) continue;
            EXPECT_EQ(after.at(data::chosenKey(id, other)), before.at(data::chosenKey(id, other)));
            EXPECT_EQ(after.at(data::ownedKey(id, other)), before.at(data::ownedKey(id, other)));
        }
        // Only that column's snapshot, holding the record as stored.
        EXPECT_EQ(account_->saves, Lines{c.snapshot});
        // Parsed before comparing, so differences in spacing or key order of the text do not
        // matter.
        EXPECT_EQ(Record::parse(account_->cloud[c.snapshot]), after);
        // Goes back to the menu so that the next case sets its balance and opens its shop with
        // none on screen.
        tapButton(scene()->homeButton());
        h_->step(12);
    }
}

TEST_F(Shop, TooFewDiamondsChangeNothingAtAll) {
    // One diamond short of the price of 1000.
    setDiamonds(999);
    enter(2);
    // Taken after entering, so that whatever opening the shop may write is not blamed on the taps.
    const auto before = files();
    // Row 2 in each column, because row 1 is owned by default and tapping it would equip it, which
    // does write a record.
    for (ShopColumn c : data::kShopColumns) tapRow(c, 2);
    h_->step(3);
    EXPECT_EQ(files(), before);
    // A refused purchase is silent; the click belongs to taps that take effect.
    EXPECT_EQ(clicks(), 0);
    EXPECT_TRUE(account_->saves.empty());
    for (ShopColumn c : data::kShopColumns) EXPECT_EQ(rowState(c, 2), "price");
    EXPECT_EQ(countText(), "999");
}

TEST_F(Shop, TheSecondPurchaseUsesTheBalanceLeftByTheFirst) {
    // Enough for one item at 1000 but not for two. Checked against the opening balance of 1999,
    // the second purchase would pass; against the remaining 999 it must fail.
    setDiamonds(1999);
    enter(4);
    tapRow(ShopColumn::tops, 2);
    tapRow(ShopColumn::legs, 2);
    h_->step(3);
    EXPECT_EQ(storedDiamonds(), 999);
    EXPECT_EQ(storedOwned(ShopColumn::tops, 4, 2), 1);
    EXPECT_EQ(storedOwned(ShopColumn::legs, 4, 2), 0);
    EXPECT_EQ(rowState(ShopColumn::legs, 2), "price");
    // One entry: the refused legs purchase must not reach the cloud.
    EXPECT_EQ(account_->saves, Lines{"bodyitemsZN"});
}

TEST_F(Shop, ADoubleTapBuysOnceAndWearsTheItem) {
    setDiamonds(5000);
    enter(1);
    auto get = column(ShopColumn::head).get[1];
    // Worked out once, before the first tap. Both taps then hit the same point even though the row
    // swaps its get button for the active one in between.
    engine::Vec2 p = engine::Harness::centreOf(*get);
    // Two quick taps on the same spot, one frame apart.
    h_->touch(engine::TouchPhase::Began, p.x, p.y);
    h_->touch(engine::TouchPhase::Ended, p.x, p.y);
    h_->touch(engine::TouchPhase::Began, p.x, p.y);
    h_->touch(engine::TouchPhase::Ended, p.x, p.y);
    h_->step(3);
    // 4000 and not 3000: the second tap must not pay again.
    EXPECT_EQ(storedDiamonds(), 4000);
    EXPECT_EQ(storedChosen(ShopColumn::head, 1), 2);
    EXPECT_EQ(rowState(ShopColumn::head, 2), "worn");
    // A single save, because equipping, which is what the second tap does, leaves the cloud copy
    // alone.
    EXPECT_EQ(account_->saves, Lines{"headitemsZN"});
    EXPECT_EQ(clicks(), 2);  // the second tap equips what is already worn
}

TEST_F(Shop, ADragStartingOnAButtonScrollsItsOwnColumnAndBuysNothing) {
    setDiamonds(5000);
    enter(1);
    struct Case {
        ShopColumn column;
        double dy;
        bool buys;
    };
    // The distance moved decides: 60 or 40 upwards turns the touch into a scroll and cancels the
    // button, while 8 still counts as a tap and buys.
    const Case cases[] = {
        {ShopColumn::legs, -60, false}, {ShopColumn::head, -40, false}, {ShopColumn::tops, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(layerOf(c.column));
        auto view = column(c.column).view;
        engine::Vec2 p = engine::Harness::centreOf(*column(c.column).get[1]);
        // Starts in the middle of row 2's get button, where the button and the scrolling view both
        // want the touch.
        h_->drag(p.x, p.y, p.x, p.y + c.dy);
        h_->step(2);
        EXPECT_EQ(storedOwned(c.column, 1, 2), c.buys ? 1 : 0);
        if (!c.buys) {
            EXPECT_LT(view->scrollY(), 0);
        }
        // A drag must not leak into the neighbouring columns.
        for (ShopColumn other : data::kShopColumns) {
            if (other != c.column) {
                EXPECT_EQ(column(other).view->scrollY(), 0);
            }
        }
        // Puts the column back at the top, so the zero check on the other columns holds in the
        // next case.
        view->scrollTo(0, 0);
    }
    // Three gestures, one purchase: 5000 less 1000.
    EXPECT_EQ(storedDiamonds(), 4000);
}

// A purchase whose item cannot be stored takes no diamond; one whose price cannot be stored
// keeps the item.
TEST_F(Shop, AFailedStoreNeverTakesDiamondsWithoutGrantingTheItem) {
    setDiamonds(3000);
    enter(6);
    // Makes a store fail by putting a directory where the record's temporary file would go. The
    // file already stored stays readable, so the checks can still read the old values. The block
    // stays for the rest of the test.
    const auto blockStore = [&](RecordId id) {
        std::filesystem::create_directories(h_->documents() / ("." + data::fileName(id) + ".tmp"));
    };
    blockStore(RecordId::topItems);
    tapRow(ShopColumn::tops, 2);
    h_->step(3);
    // The game record can still be written at this point, so a price taken before the item was
    // stored would show here as 2000.
    EXPECT_EQ(storedDiamonds(), 3000);
    EXPECT_EQ(storedOwned(ShopColumn::tops, 6, 2), 0);
    EXPECT_EQ(rowState(ShopColumn::tops, 2), "price");
    EXPECT_EQ(countText(), "3000");
    EXPECT_TRUE(account_->saves.empty());
    EXPECT_EQ(clicks(), 0);

    // Now the balance cannot be written either. The next purchase uses the legs column, because
    // its record is still free while the tops record stays blocked.
    blockStore(RecordId::game);
    tapRow(ShopColumn::legs, 2);
    h_->step(3);
    // The player keeps the item and the diamonds: when one of the two stores fails, the loss falls
    // on the shop's side.
    EXPECT_EQ(storedOwned(ShopColumn::legs, 6, 2), 1);
    EXPECT_EQ(storedDiamonds(), 3000);
    EXPECT_EQ(countText(), "3000");
    EXPECT_EQ(rowState(ShopColumn::legs, 2), "worn");
}

TEST_F(Shop, TheBalanceIsCheckedAgainAsStoredBeforeThePriceComesOff) {
    setDiamonds(1000);
    enter(2);
    setDiamonds(400);  // another writer since the shop read the record
    tapRow(ShopColumn::tops, 2);
    h_->step(2);
    EXPECT_EQ(storedDiamonds(), 400);
    // The 1000 the shop read on entry would cover the price; the 400 in storage does not, and
    // storage decides.
    EXPECT_EQ(storedOwned(ShopColumn::tops, 2, 2), 0);
    EXPECT_EQ(rowState(ShopColumn::tops, 2), "price");
}

// ---- equipping --------------------------------------------------------------------------------

TEST_F(Shop, EquippingAnOwnedItemWithNoDiamondsStoresItLocallyOnly) {
    // Equipping is free, so a zero balance must not stand in its way.
    setDiamonds(0);
    own(ShopColumn::tops, 3, 2);
    enter(3);
    // The whole game record is kept, not just the diamonds, to show that equipping touches none of
    // it.
    const Record gameBefore = data::read(RecordId::game);
    tapRow(ShopColumn::tops, 2);
    h_->step(3);
    EXPECT_EQ(storedChosen(ShopColumn::tops, 3), 2);
    EXPECT_EQ(rowState(ShopColumn::tops, 2), "worn");
    EXPECT_EQ(rowState(ShopColumn::tops, 1), "owned");
    EXPECT_EQ(data::read(RecordId::game), gameBefore);
    EXPECT_TRUE(account_->saves.empty());
    EXPECT_EQ(clicks(), 1);
    // The worn row again: the same state, stored again, a click.
    tapRow(ShopColumn::tops, 2);
    h_->step(2);
    EXPECT_EQ(storedChosen(ShopColumn::tops, 3), 2);
    EXPECT_EQ(rowState(ShopColumn::tops, 2), "worn");
    EXPECT_EQ(clicks(), 2);
    // Back to row 1.
    tapRow(ShopColumn::tops, 1);
    h_->step(2);
    EXPECT_EQ(storedChosen(ShopColumn::tops, 3), 1);
    EXPECT_EQ(states(ShopColumn::tops)[0], "worn");
    EXPECT_EQ(states(ShopColumn::tops)[1], "owned");
}

TEST_F(Shop, WhatIsEquippedIsWornByTheNextAvatarBuilt) {
    setDiamonds(0);
    // The avatar is built for the chosen hero, so this has to be the hero whose wardrobe is
    // changed below.
    store(RecordId::game, "playerschosen", 5);
    own(ShopColumn::tops, 5, 3);
    own(ShopColumn::legs, 5, 2);
    own(ShopColumn::head, 5, 4);
    enter(5);
    tapRow(ShopColumn::tops, 3);
    tapRow(ShopColumn::legs, 2);
    // Brings row 4 of the head column into view; a tap on a row outside the visible part would
    // miss it. The step after it lets the new position take effect.
    column(ShopColumn::head).view->scrollTo(0, -300);
    h_->step(1);
    tapRow(ShopColumn::head, 4);
    h_->step(2);
    // Change hero: the hero screen builds the avatar afresh.
    auto change = scene()->changeHeroButton();
    ASSERT_TRUE(change);
    tapButton(change);
    h_->step(12);
    EXPECT_EQ(h_->engine().scenes().currentName(), game::HeroesScene::kName);
    auto heroes =
        std::dynamic_pointer_cast<game::HeroesScene>(h_->engine().scenes().loaded(game::HeroesScene::kName));
    ASSERT_TRUE(heroes);
    // A reference into the hero screen, kept valid by the local pointer above.
    const game::Avatar& a = heroes->avatar();
    ASSERT_TRUE(a.complete());
    // One sheet per column, matching the tapped rows: tops 3, legs 2, head 4. Checking all three
    // shows that the columns are not mixed up.
    EXPECT_EQ(a.top->sheet()->path(), "graphics/spritesheets/heroes/lumika/blousegreener.png");
    EXPECT_EQ(a.legs->sheet()->path(), "graphics/spritesheets/heroes/lumika/skirtoneblue.png");
    EXPECT_EQ(a.head->sheet()->path(), "graphics/spritesheets/heroes/lumika/tiara.png");
    // And any avatar built from freshly loaded builders (a run builds its hero so).
    auto group = engine::newGroup(&heroes->view());
    // Dropping the builders makes the next avatar load them again, so the second check does not
    // depend on what the hero screen had already loaded.
    game::dropHeroBuilders(h_->engine().modules());
    game::Avatar fresh = game::buildAvatar(*group);
    ASSERT_TRUE(fresh.complete());
    EXPECT_EQ(fresh.head->sheet()->path(), "graphics/spritesheets/heroes/lumika/tiara.png");
}

// ---- the ways out, the pulse, show and hide ----------------------------------------------------

TEST_F(Shop, WaysOutLeadWhereTheySayAndHomeAndChangeHeroTakeOnlyTheFirstTap) {
    enter(1);
    // Held past the exit on purpose: the checks further down read the timer and the diamond count
    // from the scene after the engine has let it go.
    auto s = scene();
    tapButton(s->homeButton());
    // Tapped once home has been taken. If it worked, the test would end on the hero screen; the
    // third tap would show as a second entry or a second click.
    tapButton(s->changeHeroButton());
    tapButton(s->homeButton());
    h_->step(12);
    EXPECT_EQ(h_->engine().scenes().currentName(), "scenes.menu");
    EXPECT_EQ(game_.entries("scenes.menu"), 1);
    EXPECT_EQ(clicks(), 1);
    // Left: the scene is gone, its helpers dropped, the legs prices kept, effects stopped.
    auto& cache = h_->engine().modules();
    EXPECT_FALSE(cache.isLoaded("scenes.itemsbrek"));
    EXPECT_FALSE(cache.isLoaded(data::PriceTable::kHead));
    EXPECT_FALSE(cache.isLoaded(data::PriceTable::kTops));
    EXPECT_FALSE(cache.isLoaded(game::ModuleGpgs::kName));
    // Unlike the other two price tables, the legs table stays in the cache after the shop closes.
    EXPECT_TRUE(cache.isLoaded(data::PriceTable::kLegs));
    EXPECT_FALSE(s->pulseTimer().active());
    EXPECT_FALSE(s->diamondCount());
    // The click still sounding on channel 2 was stopped with the other effects.
    EXPECT_EQ(backend_->fileOn(game::AudioModule::kClick), "");

    // The wheel button leads to the diamond wheel.
    enter(1);
    tapButton(scene()->wheelButton());
    h_->step(12);
    EXPECT_EQ(h_->engine().scenes().currentName(), "scenes.fortunewheelitems");
    EXPECT_EQ(game_.entries("scenes.fortunewheelitems"), 1);
}

TEST_F(Shop, ComingBackShowsWhatWasStored) {
    setDiamonds(2000);
    enter(2);
    tapRow(ShopColumn::legs, 3);
    tapButton(scene()->wheelButton());
    h_->step(12);
    enter(2);
    // 2000 less the 1000 paid before leaving, now read from storage by a newly built shop.
    EXPECT_EQ(countText(), "1000");
    EXPECT_EQ(rowState(ShopColumn::legs, 3), "worn");
    // Italic now, because the row was already owned when this shop was built; straight after a
    // purchase it is still regular.
    EXPECT_EQ(column(ShopColumn::legs).prices[2]->font(), "fonts/Roboto-Italic");
    EXPECT_EQ(rowState(ShopColumn::legs, 1), "owned");
}

TEST_F(Shop, TheWheelButtonPulsesEveryThreeSecondsAndSoundsFollowTheSwitches) {
    store(RecordId::checks, "soundsonoff", 1);
    store(RecordId::checks, "musiconoff", 1);
    // Every channel starts at a known 0.5, so a channel that was silenced can be told from one
    // that was left alone.
    for (int ch = 1; ch <= 12; ++ch) audio_->setVolume(ch, 0.5);
    // Read before entering, so the frames spent in enter() count too; the tolerance of 3 covers
    // them.
    const int64_t start = h_->engine().frame();
    enter(1);
    auto wheel = scene()->wheelButton();
    for (int ch = 2; ch <= 8; ++ch) EXPECT_EQ(audio_->volume(ch), 0) << ch;
    // Channel 9 lies just past the silenced range of 2 to 8 and must keep its volume.
    EXPECT_EQ(audio_->volume(9), 0.5);
    ASSERT_TRUE(h_->runUntil([&] { return wheel->xScale < 1; }, 400));
    // The first frame below full size already shows 0.5, so the button jumps to half size instead
    // of shrinking step by step.
    EXPECT_EQ(wheel->xScale, 0.5);
    // Three seconds at 60 frames a second.
    EXPECT_NEAR(static_cast<double>(h_->engine().frame() - start), 180, 3);
    // Long enough for the button to be back at full size, so the next wait finds a new pulse and
    // not the rest of this one.
    h_->step(65);
    EXPECT_EQ(wheel->xScale, 1);
    ASSERT_TRUE(h_->runUntil([&] { return wheel->xScale < 1; }, 200));
    // Measured from the same start, 2 x 180 = 360, so the time a pulse takes must not be added to
    // the interval.
    EXPECT_NEAR(static_cast<double>(h_->engine().frame() - start), 360, 3);
}

// The whole road with the game's own screens: the menu's looks button opens the chosen hero's
// shop, a purchase there, the diamond wheel and back, and the menu's hero wears the new item.
TEST_F(Shop, TheRoadFromTheMenuThroughTheShopAndTheDiamondWheel) {
    game::registerModules(h_->engine().modules());
    store(RecordId::game, "playerschosen", 3);
    setDiamonds(1000);
    h_->engine().scenes().gotoScene(game::MenuScene::kName);
    h_->step(3);
    // The cast gives null if the object is absent or is not a button, and the ASSERT then stops
    // the test before the tap.
    auto looks = std::dynamic_pointer_cast<engine::Button>(h_->find("looksscene"));
    ASSERT_TRUE(looks);
    tapButton(looks);
    h_->step(20);
    // Hero 3 was stored as chosen, so the looks button has to open Pindle's shop.
    ASSERT_EQ(h_->engine().scenes().currentName(), "scenes.itemspindle");
    tapRow(ShopColumn::tops, 2);
    EXPECT_EQ(storedDiamonds(), 0);
    tapButton(scene()->wheelButton());
    h_->step(20);
    ASSERT_EQ(h_->engine().scenes().currentName(), "scenes.fortunewheelitems");
    // Despite its name, on this road the button leads back to the shop the player came from, as
    // the scene check below shows.
    auto back = std::dynamic_pointer_cast<engine::Button>(h_->find("backtomenu"));
    ASSERT_TRUE(back);
    tapButton(back);
    h_->step(20);
    ASSERT_EQ(h_->engine().scenes().currentName(), "scenes.itemspindle");
    // This shop was built anew after the wheel, so the worn state comes from storage.
    EXPECT_EQ(rowState(ShopColumn::tops, 2), "worn");
    tapButton(scene()->homeButton());
    h_->step(20);
    ASSERT_EQ(h_->engine().scenes().currentName(), game::MenuScene::kName);
    auto menu =
        std::dynamic_pointer_cast<game::MenuScene>(h_->engine().scenes().loaded(game::MenuScene::kName));
    ASSERT_TRUE(menu && menu->runner().complete());
    // The menu's runner wears row 2 of the tops bought above, which ties the shop's stored choice
    // to the menu's avatar.
    EXPECT_EQ(menu->runner().top->sheet()->path(), "graphics/spritesheets/heroes/pindle/blouseblack.png");
}

// ---- screenshots -------------------------------------------------------------------------------

TEST_F(Shop, ScreenshotsInGreekAndEnglish) {
    const std::filesystem::path dir = SHOP_SCREENSHOTS;
    std::filesystem::create_directories(dir);
    struct Case {
        int language, hero;
        const char* file;
        const char *title, *owned, *wheel;
    };
    // Language 1 is Greek and 2 is English. The owned label is checked directly here, because
    // rowState knows just the English text.
    const Case cases[] = {
        {1, 1, "shop-greek-brek.png", "ΝΤΟΥΛΑΠΑ ΤΟΥ ΜΠΡΕΚ", "ΔΙΚΟ ΣΟΥ", "ΚΕΡΔΙΣΕ ΔΙΑΜΑΝΤΙΑ!"},
        {2, 5, "shop-english-lumika.png", "LUMIKA'S WARDROBE", "OWNED", "WIN DIAMONDS!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        store(RecordId::checks, "languagechosen", c.language);
        setDiamonds(2150);
        // Records are stored before enter(), since the rows take their look from them when the
        // shop is built.
        own(ShopColumn::tops, c.hero, 3);
        own(ShopColumn::legs, c.hero, 2);
        store(RecordId::legsItems, data::chosenKey(RecordId::legsItems, c.hero), 2);
        enter(c.hero);
        // Gives the screen time to settle before the picture is taken.
        h_->step(30);
        EXPECT_EQ(scene()->titleText()->text(), c.title);
        EXPECT_EQ(column(ShopColumn::tops).prices[2]->text(), c.owned);
        EXPECT_EQ(scene()->wheelButton()->label(), c.wheel);
        EXPECT_EQ(countText(), "2150");
        EXPECT_TRUE(h_->screenshot(dir / c.file));
        // What the picture shows: the title, the diamond count and the wheel button drawn; in the
        // tops column row 1 owned (its label, no price icon) and row 2 for sale (its icon and price),
        // each with its garment; row 3 lies below the column's edge, cut off.
        EXPECT_GT(gametest::shownShare(*h_, *scene()->titleText()), 0.05) << "the title";
        EXPECT_GT(gametest::shownShare(*h_, *scene()->diamondCount()), 0.05) << "the diamond count";
        EXPECT_GT(gametest::shownShare(*h_, *scene()->wheelButton()), 0.4) << "the wheel button";
        const auto& tops = column(ShopColumn::tops);
        EXPECT_EQ(tops.prices[0]->text(), c.owned);
        EXPECT_GT(gametest::shownShare(*h_, *tops.prices[0]), 0.05) << "the owned label";
        EXPECT_EQ(gametest::shownShare(*h_, *tops.icons[0]), 0) << "no price icon on an owned row";
        EXPECT_GT(gametest::shownShare(*h_, *tops.icons[1]), 0.3) << "the price icon of a row for sale";
        EXPECT_GT(gametest::shownShare(*h_, *tops.prices[1]), 0.05) << "its price";
        for (int row : {0, 1})
            EXPECT_GT(gametest::shownShare(*h_, *tops.pictures[row]), 0.1) << "garment " << row + 1;
        // Row 3's label is set to the owned text, as checked above, yet must hardly appear in the
        // picture: the column has to clip what lies below its edge.
        EXPECT_LT(gametest::shownShare(*h_, *tops.prices[2]), 0.01) << "row 3 cut off";
        // Leaves the shop so that the next case builds its own in the other language.
        tapButton(scene()->homeButton());
        h_->step(12);
    }
}

}  // namespace
