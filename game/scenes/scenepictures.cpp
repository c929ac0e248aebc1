#include "scenes/scenepictures.h"

#include <string>
#include <vector>

#include "modules/herobuilder.h"
#include "scenes/achievements.h"
#include "scenes/boss1.h"
#include "scenes/fortunewheel.h"
#include "scenes/game.h"
#include "scenes/gameover.h"
#include "scenes/gamewon.h"
#include "scenes/heroes.h"
#include "scenes/intro.h"
#include "scenes/items.h"
#include "scenes/languagez.h"
#include "scenes/levelselect.h"
#include "scenes/menu.h"
#include "scenes/settings.h"

namespace game {

namespace {

using Pictures = std::vector<engine::ScenePicture>;

constexpr const char* kMenuPicture = "graphics/menugfx/menuimage.png";

engine::ScenePictureList files(std::vector<std::string> paths) {
    return [paths] {
        Pictures out;
        for (const std::string& p : paths) out.push_back({p});
        return out;
    };
}

engine::ScenePictureList withFiles(Pictures (*sheets)(), std::vector<std::string> paths) {
    return [sheets, paths] {
        Pictures out = sheets();
        for (const std::string& p : paths) out.push_back({p});
        return out;
    };
}

Pictures menuHeroSheets() {
    Pictures out = previewSheets();
    for (engine::ScenePicture& p : playingHeroSheets()) out.push_back(std::move(p));
    return out;
}

}  // namespace

void registerScenePictures(engine::Scenes& scenes) {
    scenes.setPictures(LanguageScene::kName,
                       files({kMenuPicture, "graphics/flags/greeceflag.png", "graphics/flags/englandflag.png"}));
    scenes.setPictures(IntroScene::kName,
                       withFiles(introHeroSheets, {"graphics/levelsgfx/backgrounds/forest/bga1.png",
                                                   "graphics/levelsgfx/backgrounds/forest/bga2.png",
                                                   "graphics/levelsgfx/floor/forest/floor.png",
                                                   "graphics/levelsgfx/floor/forest/top.png",
                                                   "graphics/menugfx/zinnoarunlogo.png"}),
                       {FortuneWheelIntro::kName});
    scenes.setPictures(FortuneWheelIntro::kName,
                       files({"graphics/fortunewheel/wheel_imagemenu.png", "graphics/fortunewheel/pointerm.png"}),
                       {MenuScene::kName});
    // The menu's previews are made at the hero screen's size, so that the two share them; its
    // running hero is the chosen hero as a run builds it.
    scenes.setPictures(MenuScene::kName, withFiles(menuHeroSheets, {kMenuPicture}),
                       {HeroesScene::kName, LevelSelectScene::kName});
    // Every screen the menu leads to leads back to it: the menu's hero stills and running hero
    // are decoded while that screen shows, not on the frame the menu comes back.
    scenes.setPictures(HeroesScene::kName, previewSheets, {MenuScene::kName});
    scenes.setPictures(LevelSelectScene::kName, files({kMenuPicture}), {GameScene::kName, MenuScene::kName});
    for (int hero = 1; hero <= 6; ++hero) scenes.setPictures(shopSceneFor(hero), {}, {MenuScene::kName});
    for (const char* scene : {SettingsScene::kName, AchievementsScene::kName, FortuneWheelMenu::kName})
        scenes.setPictures(scene, {}, {MenuScene::kName});
    scenes.setPictures(GameScene::kName, playingHeroSheets);
    // The results and the boss stage lead on to a run or back to the menu.
    scenes.setPictures(GameWonScene::kName, files({kMenuPicture}), {GameScene::kName, MenuScene::kName});
    scenes.setPictures(GameOverScene::kName, files({kMenuPicture}), {GameScene::kName, MenuScene::kName});
    scenes.setPictures(Boss1Scene::kName, playingHeroSheets, {MenuScene::kName});
}

void preloadFirstScreens(engine::Scenes& scenes) {
    scenes.preload(LanguageScene::kName);
    scenes.preload(IntroScene::kName);
}

}  // namespace game
