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

// A file drawn at a size of its own (newImageRect): decoded at that size.
engine::ScenePicture drawn(const char* path, double w, double h) {
    engine::ScenePicture p{path};
    p.drawW = w;
    p.drawH = h;
    return p;
}

engine::ScenePictureList pictures(Pictures list) {
    return [list] { return list; };
}

engine::ScenePictureList files(std::vector<std::string> paths) {
    return [paths] {
        Pictures out;
        for (const std::string& p : paths) out.push_back({p});
        return out;
    };
}

engine::ScenePictureList withFiles(Pictures (*sheets)(), Pictures more) {
    return [sheets, more] {
        Pictures out = sheets();
        out.insert(out.end(), more.begin(), more.end());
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
    const double flagW = LanguageScene::kFlagW, flagH = LanguageScene::kFlagH;
    scenes.setPictures(LanguageScene::kName, pictures({{kMenuPicture},
                                                       drawn("graphics/flags/greeceflag.png", flagW, flagH),
                                                       drawn("graphics/flags/englandflag.png", flagW, flagH)}));
    scenes.setPictures(IntroScene::kName,
                       withFiles(introHeroSheets,
                                 {{"graphics/levelsgfx/backgrounds/forest/bga1.png"},
                                  {"graphics/levelsgfx/backgrounds/forest/bga2.png"},
                                  {"graphics/levelsgfx/floor/forest/floor.png"},
                                  {"graphics/levelsgfx/floor/forest/top.png"},
                                  drawn("graphics/menugfx/zinnoarunlogo.png", IntroScene::kLogoW, IntroScene::kLogoH)}),
                       {FortuneWheelIntro::kName});
    const double wheel = FortuneWheelScene::kWheelSize, pointer = FortuneWheelScene::kPointerSize;
    scenes.setPictures(FortuneWheelIntro::kName,
                       pictures({drawn("graphics/fortunewheel/wheel_imagemenu.png", wheel, wheel),
                                 drawn("graphics/fortunewheel/pointerm.png", pointer, pointer)}),
                       {MenuScene::kName});
    // The menu's previews are made at the hero screen's size, so that the two share them; its
    // running hero is the chosen hero as a run builds it.
    scenes.setPictures(MenuScene::kName, withFiles(menuHeroSheets, {{kMenuPicture}}),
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
