/*
 * Keeps one advertising client and its flags in state shared by the whole process, so every
 * ModuleAds object works on the same client. initializeAds picks the client and hands it
 * adListener; from then on the client's events drive the loading of adverts and the consent form.
 * The show and hide methods use the client only if one has already been chosen, so initializeAds
 * or setAdvertisingClient has to come first.
 */
#include "modules/moduleads.h"

#include <optional>

#include "data/recordfields.h"
#include "engine/engine.h"
#include "engine/services/gameservices.h"
#include "engine/timers.h"

// The advertising account's identifiers: build settings (empty unless the build gives them),
// overridable at run time by the environment variables of the same names.
#ifndef ZINNOA_ADS_APP_ID
#define ZINNOA_ADS_APP_ID ""
#endif
#ifndef ZINNOA_ADS_INTERSTITIAL_UNIT
#define ZINNOA_ADS_INTERSTITIAL_UNIT ""
#endif
#ifndef ZINNOA_ADS_REWARDED_UNIT
#define ZINNOA_ADS_REWARDED_UNIT ""
#endif

namespace game {

using engine::services::AdEvent;
using engine::services::AdvertisingRef;

namespace {

struct AdsState {
    AdvertisingRef client;
    // Tells "not asked yet" from "asked, and there is none": a null client with this set is not
    // looked up again.
    bool clientChosen = false;
    bool initialised = false;
    std::optional<AdsSettings> settings;
};
AdsState& state() {
    static AdsState s;
    return s;
}

void loadAdvert(const char* type) {
    AdsState& s = state();
    if (!s.client) return;
    const AdsSettings ids = adsSettings();
    // The reference points into ids, so that local copy must outlive the load call. Any type other
    // than kInterstitial gets the rewarded unit.
    const std::string& unit =
        std::string(type) == ModuleAds::kInterstitial ? ids.interstitialUnit : ids.rewardedUnit;
    // Consent is read anew for each request: a load made while the status is "required" passes
    // false, and one made after it turns "obtained" passes true.
    s.client->load(type, unit, adConsentGiven(*s.client));
}

// A second after initialisation the network knows whether it wants the form.
void checkConsent(const AdvertisingRef& client) {
    if (client->consentFormStatus() == "available" && client->consentStatus() == "required")
        client->loadConsentForm();
}

int language(const data::Record& checks) {
    return static_cast<int>(data::wholeField(data::RecordId::checks, checks, "languagechosen"));
}

}  // namespace

AdsSettings adsSettings() {
    // Settings handed in replace all three values together; an empty field in them does not fall
    // back to the environment or the build.
    if (state().settings) return *state().settings;
    using engine::services::setting;
    return {setting("ZINNOA_ADS_APP_ID", ZINNOA_ADS_APP_ID),
            setting("ZINNOA_ADS_INTERSTITIAL_UNIT", ZINNOA_ADS_INTERSTITIAL_UNIT),
            setting("ZINNOA_ADS_REWARDED_UNIT", ZINNOA_ADS_REWARDED_UNIT)};
}

void setAdsSettings(const AdsSettings& settings) { state().settings = settings; }

AdvertisingRef advertisingClient() {
    AdsState& s = state();
    if (!s.clientChosen) {
        s.client = engine::services::advertisingFromSettings();
        s.clientChosen = true;
    }
    return s.client;
}

void setAdvertisingClient(AdvertisingRef client) {
    AdsState& s = state();
    s.client = std::move(client);
    s.clientChosen = true;
    // Without this reset, initializeAds would return early and the new client would get neither
    // init nor the listener.
    s.initialised = false;
}

bool adConsentGiven(const engine::services::AdvertisingClient& client) {
    const std::string status = client.consentStatus();
    // Any other status, an empty one included, counts as no consent.
    return status == "obtained" || status == "notRequired";
}

void adListener(const AdEvent& event) {
    AdvertisingRef client = state().client;
    if (!client) return;
    if (event.phase == "init") {
        client->updateConsentInfo(false);  // the player is not under age
        // The timer holds its own reference, so the check runs on this client even if another is
        // set within the delay.
        engine::Engine::get().timers().after(ModuleAds::kConsentCheckDelayMs,
                                             [client](const engine::TimerEvent&) { checkConsent(client); });
        // The adverts are asked for at once, before any form is answered.
        loadAdvert(ModuleAds::kInterstitial);
        loadAdvert(ModuleAds::kRewarded);
    } else if (event.phase == "loaded" && event.type == "ump") {
        client->showConsentForm();
    } else if (event.phase == "displayed") {
        // Asked for after any advert is displayed, whichever type it was; the rewarded video is
        // asked for only when none is loaded.
        loadAdvert(ModuleAds::kInterstitial);
        if (!client->isLoaded(ModuleAds::kRewarded)) loadAdvert(ModuleAds::kRewarded);
    }
    // "failed" and everything else: nothing; a failed advert waits for the next "displayed".
}

ModuleAds::ModuleAds()
    : checks_(data::read(data::RecordId::checks)),
      texts_(texts::pickTable(engine::Engine::get().modules(), language(checks_))) {}

void ModuleAds::initializeAds() {
    AdvertisingRef client = advertisingClient();
    // With no client the flag stays false, so a later call can still initialise one.
    if (!client || state().initialised) return;
    // Set before init, so a call made while init runs returns at once.
    state().initialised = true;
    client->init(adListener, adsSettings().appId);
}

bool ModuleAds::isLoaded(const std::string& type) const {
    AdvertisingRef client = state().client;
    return client && client->isLoaded(type);
}

void ModuleAds::showInterstitial() {
    // isLoaded is false when there is no client, so the pointer is not null here.
    if (isLoaded(kInterstitial)) state().client->show(kInterstitial);
}

void ModuleAds::showRewardedVideo() {
    if (isLoaded(kRewarded)) state().client->show(kRewarded);
}

void ModuleAds::hideBanner() {
    if (AdvertisingRef client = state().client) client->hide("banner");
}

}  // namespace game
