#pragma once
// The advertising-network client: initialisation with one event listener, the privacy consent
// information and form, and adverts loaded by type ("interstitial", "rewardedVideo") and advert
// unit id. Our own interface; a network's client or the stand-in below implements it. Events
// reach the listener later on the main loop, never from inside the call that caused them.
//
// Events by phase: "init" (the client is ready), "loaded" (an advert or, with type "ump", the
// consent form has loaded), "displayed" (an advert was shown), "hidden" (an advert or the form was
// closed), "failed" (a load failed).
#include <functional>
#include <memory>
#include <string>

namespace engine::services {

struct AdEvent {
    std::string phase;
    std::string type;  // "interstitial", "rewardedVideo", "banner", "ump" (the consent form)
    bool isError = false;
    std::string response;  // the network's words on a failure
};
using AdListener = std::function<void(const AdEvent&)>;

// Consent-form status: "unknown", "available", "unavailable".
// Consent status: "unknown", "required", "notRequired", "obtained".
class AdvertisingClient {
public:
    virtual ~AdvertisingClient() = default;
    virtual void init(AdListener listener, const std::string& appId) = 0;
    // Asks the network whether consent is needed; underAge tells it the user's age group.
    virtual void updateConsentInfo(bool underAge) = 0;
    virtual std::string consentFormStatus() const = 0;
    virtual std::string consentStatus() const = 0;
    virtual void loadConsentForm() = 0;
    virtual void showConsentForm() = 0;
    // hasUserConsent: the request may use personalised advertising.
    virtual void load(const std::string& type, const std::string& adUnitId, bool hasUserConsent) = 0;
    virtual bool isLoaded(const std::string& type) const = 0;
    virtual void show(const std::string& type) = 0;
    virtual void hide(const std::string& type) = 0;
};
using AdvertisingRef = std::shared_ptr<AdvertisingClient>;

// The stand-in: initialises, reports consent as not required (or, with askForConsent, as
// required with a form available; showing the form records consent as obtained), loads nothing
// from any network (every advert load ends "failed") and never shows an advert.
AdvertisingRef newStandInAdvertisingClient(bool askForConsent);

// The client the settings ask for: ZINNOA_ADS "standin" (the default) or "none" (nullptr);
// ZINNOA_ADS_CONSENT "form" makes the stand-in ask for the consent form.
AdvertisingRef advertisingFromSettings();

}  // namespace engine::services
