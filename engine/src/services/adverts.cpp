/*
 * Stands in for an advert service without loading or showing an advert: a load is answered with a
 * failure, and only the consent form has any state behind it. updateConsentInfo() has to run
 * before loadConsentForm() and showConsentForm(), because until then the form's status is
 * "unknown" and it is treated as absent. Events reach the listener given to init() through send()
 * and deliverLater(), not inside the call that caused them.
 */
#include "engine/services/adverts.h"

#include "engine/log.h"
#include "engine/services/gameservices.h"

namespace engine::services {
namespace {

class StandIn : public AdvertisingClient {
public:
    explicit StandIn(bool askForConsent) : askForConsent_(askForConsent) {}

    void init(AdListener listener, const std::string&) override {
        listener_ = std::move(listener);
        send({"init", "", false, ""});
    }
    void updateConsentInfo(bool) override {
        // Consent once given stands: a later update does not turn "obtained" back into "required".
        if (status_ == "obtained") return;
        status_ = askForConsent_ ? "required" : "notRequired";
        formStatus_ = askForConsent_ ? "available" : "unavailable";
    }
    std::string consentFormStatus() const override { return formStatus_; }
    std::string consentStatus() const override { return status_; }
    void loadConsentForm() override {
        const bool ok = formStatus_ == "available";
        send({ok ? "loaded" : "failed", "ump", !ok, ok ? "" : "no form"});
    }
    void showConsentForm() override {
        // Nothing to ask on a device without a network: the form counts as answered.
        if (formStatus_ != "available") return;
        status_ = "obtained";
        send({"hidden", "ump", false, ""});
    }
    void load(const std::string& type, const std::string&, bool) override {
        send({"failed", type, true, "the stand-in loads no adverts"});
    }
    bool isLoaded(const std::string&) const override { return false; }
    void show(const std::string&) override {}
    void hide(const std::string&) override {}

private:
    void send(AdEvent e) {
        if (!listener_) return;
        // The lambda owns a copy of the listener, so a queued event depends neither on this object
        // nor on a later init().
        AdListener l = listener_;
        deliverLater([l, e = std::move(e)] { l(e); });
    }
    bool askForConsent_;
    AdListener listener_;
    std::string status_ = "unknown", formStatus_ = "unknown";
};

}  // namespace

AdvertisingRef newStandInAdvertisingClient(bool askForConsent) {
    return std::make_shared<StandIn>(askForConsent);
}

AdvertisingRef advertisingFromSettings() {
    const std::string kind = setting("ZINNOA_ADS", "standin");
    if (kind == "none") return nullptr;
    if (kind != "standin") log("services: ZINNOA_ADS is not standin or none; the stand-in is used");
    // Only the exact value "form" gives a client that asks for consent.
    return newStandInAdvertisingClient(setting("ZINNOA_ADS_CONSENT") == "form");
}

}  // namespace engine::services
