#pragma once
// `modules.moduleads`: the advertising network. At start-up (initializeAds, once per process) it
// initialises the client for the game's account, runs the privacy consent form when the network
// asks for one, and keeps a full-screen advert and a rewarded video loaded. No screen shows an
// advert yet. Every request says consent was given only when the network reports consent
// obtained or not required.
//
// The account's identifiers are configuration values (adsSettings), never written into code.
#include <memory>
#include <string>

#include "data/records.h"
#include "engine/modules.h"
#include "engine/services/adverts.h"
#include "texts/texts.h"

namespace game {

struct AdsSettings {
    std::string appId;             // passed at initialisation
    std::string interstitialUnit;  // the full-screen advert's unit
    std::string rewardedUnit;      // the rewarded video's unit
};
// ZINNOA_ADS_APP_ID, ZINNOA_ADS_INTERSTITIAL_UNIT, ZINNOA_ADS_REWARDED_UNIT from the environment,
// else the build's values of the same names; a test may set its own.
AdsSettings adsSettings();
void setAdsSettings(const AdsSettings& settings);

// The advertising client of this process: the one the settings ask for
// (engine::services::advertisingFromSettings), made on first use; a test may hand another, or
// nullptr for none. Handing a client also forgets an earlier initialisation.
engine::services::AdvertisingRef advertisingClient();
void setAdvertisingClient(engine::services::AdvertisingRef client);

// True when the network reports consent obtained or not required.
bool adConsentGiven(const engine::services::AdvertisingClient& client);

// The one listener of the client's events, installed by initializeAds for the whole process.
void adListener(const engine::services::AdEvent& event);

class ModuleAds : public engine::Module {
public:
    static constexpr const char* kName = "modules.moduleads";
    static constexpr const char* kInterstitial = "interstitial";
    static constexpr const char* kRewarded = "rewardedVideo";
    static constexpr int64_t kConsentCheckDelayMs = 1000;

    ModuleAds();  // reads the checks record and picks its text table

    // Installs the listener and initialises the client; a second call does nothing.
    void initializeAds();

    bool isLoaded(const std::string& type) const;
    void showInterstitial();
    void showRewardedVideo();
    void hideBanner();

private:
    data::Record checks_;
    std::shared_ptr<const texts::TextTable> texts_;
};

}  // namespace game
