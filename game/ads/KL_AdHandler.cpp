/*
 * Connects the game's reward requests and revenue reports to the ad, attribution and analytics
 * services. Init subscribes and starts the mediation SDK; its ready event runs OnSdkInitialized,
 * which subscribes to the ad events, asks for the first video and creates the rectangle.
 * WatchReward keeps the caller's callback in OnRewardResult for the reward and display-failure
 * events to answer. Revenue is summed in collectingUntilSend until isSendingEvents turns true.
 * Awake fills in the ad unit ids that loading and showing rely on.
 */
#include "game/ads/KL_AdHandler.hpp"

#include <cmath>

#include "game/data/KL_KorvelProperties.hpp"
#include "game/widgets/KL_UICanvasUtils.hpp"
#include "game/widgets/MenuLink.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/BuildSettings.hpp"

namespace {
// A reward given in the menu and then undone leaves the showroom as it was.
void ShowMenuIfUndone() {
    if (auto* menu = MenuLink::Get()) menu->ShowStoredIfUndone();
}
}  // namespace

namespace {
float g_screenW = 1280, g_screenH = 720, g_dpi = 160;
}  // namespace

// Returns the live service or builds one that outlives scene loads, so any caller may be the one
// that creates it.
KL_AdHandler* KL_AdHandler::Instance() {
    if (auto* ads = SceneInstance::Instance()) return ads;
    engine::GameObject* go = engine::CreateGameObject("KL_AdHandler");
    auto* ads = Adopt(go->AddComponent<KL_AdHandler>());
    engine::DontDestroyOnLoad(go);
    return ads;
}

void KL_AdHandler::Awake() {
    const auto& b = services::BuildSettings::Get();
    rvAdUnitId = b.rewardedAdUnitId;
    mrecAdUnitId = b.mrecAdUnitId;
}

// The listeners capture a raw this, so the subscriptions go with the component.
void KL_AdHandler::OnDestroy() {
    subscriptions_.clear();
}

void KL_AdHandler::Init() {
    using services::AdMediation;
    // Cleared before the check below starts: its answer comes from a worker thread, and clearing
    // later could overwrite a true.
    isSendingEvents = false;
    services::ThirdPartySharing first;
    first.enabled = true;
    services::Attribution::TrackThirdPartySharing(first);
    // Listening starts before InitializeSdk so that the ready event cannot be missed.
    subscriptions_.push_back(AdMediation::OnSdkInitialized().Listen(
        [this](services::SdkConfiguration c) { OnSdkInitialized(c); }));
    AdMediation::SetSdkKey(services::BuildSettings::Get().sdkKey);
    AdMediation::InitializeSdk();
    // Whatever the check finds, revenue is reported from then on.
    services::Analytics::CheckAndFixDependenciesAsync(
        [flag = isSendingEvents.Share()](services::DependencyStatus) { flag->store(true); });
}

void KL_AdHandler::OnSdkInitialized(const services::SdkConfiguration& config) {
    InitializeRewardedAds();
    InitializeMRecAds();
    services::AttributionConfig attribution{services::BuildSettings::Get().attributionAppToken, "production"};
    services::ThirdPartySharing second;
    const std::string& partner = services::BuildSettings::Get().consentPartnerName;
    bool gdpr = config.consentGeography == services::ConsentGeography::Gdpr;
    // "eea" is "1" only when the SDK reports the GDPR geography; the options are sent before
    // Attribution::Start.
    second.granularOptions.emplace_back(partner, "eea", gdpr ? "1" : "0");
    second.granularOptions.emplace_back(partner, "ad_personalization", "1");
    second.granularOptions.emplace_back(partner, "ad_user_data", "1");
    services::Attribution::TrackThirdPartySharing(second);
    services::Attribution::Start(attribution);
    isSdkInitialized = true;
}

void KL_AdHandler::InitializeRewardedAds() {
    using services::AdInfo;
    using services::AdMediation;
    subscriptions_.push_back(AdMediation::OnRewardedLoaded().Listen(
        [this](std::string u, AdInfo i) { OnRewardedAdLoadedEvent(u, i); }));
    subscriptions_.push_back(AdMediation::OnRewardedLoadFailed().Listen(
        [this](std::string u, std::string e) { OnRewardedAdLoadFailedEvent(u, e); }));
    subscriptions_.push_back(AdMediation::OnRewardedRevenuePaid().Listen(
        [this](std::string u, AdInfo i) { OnAdRevenuePaidEvent(u, i); }));
    subscriptions_.push_back(AdMediation::OnRewardedHidden().Listen(
        [this](std::string u, AdInfo i) { OnRewardedAdHiddenEvent(u, i); }));
    subscriptions_.push_back(AdMediation::OnRewardedDisplayFailed().Listen(
        [this](std::string u, std::string e, AdInfo i) { OnRewardedAdFailedToDisplayEvent(u, e, i); }));
    subscriptions_.push_back(AdMediation::OnRewardedReceivedReward().Listen(
        [this](std::string u, std::string, int, AdInfo i) { OnRewardedAdReceivedRewardEvent(u, i); }));
    // Requested last, so the load result finds its listeners in place.
    LoadRewardedAd();
}

// Counts only when called before InitializeMRecAds, which reads the values once; otherwise 1280 x
// 720 at 160 dpi applies.
void KL_AdHandler::SetScreenMetrics(float w, float h, float dpi) {
    g_screenW = w;
    g_screenH = h;
    g_dpi = dpi;
}

void KL_AdHandler::InitializeMRecAds() {
    // A screen that reports no density is taken as the baseline 160 dpi, so the position stays finite.
    float dpi = (g_dpi > 0 && std::isfinite(g_dpi)) ? g_dpi : 160.0f;
    // Pixels become dp: 1280 x 720 px at 320 dpi is 640 x 360 dp. The rectangle is 300 x 250 dp,
    // so x = 640 * 0.25 - 150 = 10 centres it on the left quarter line, and y = (360 - 250) * 0.5
    // = 55 centres it vertically.
    float widthDp = g_screenW / (dpi / 160.0f);
    float heightDp = g_screenH / (dpi / 160.0f);
    mrecX = widthDp * 0.25f - 150.0f;
    mrecY = (heightDp - 250.0f) * 0.5f;
    services::AdMediation::CreateMRec(mrecAdUnitId, mrecX, mrecY);
    subscriptions_.push_back(services::AdMediation::OnMRecRevenuePaid().Listen(
        [this](std::string u, services::AdInfo i) { OnAdRevenuePaidEvent(u, i); }));
}

void KL_AdHandler::LoadRewardedAd() {
    services::AdMediation::LoadRewardedAd(rvAdUnitId);
}

void KL_AdHandler::OnRewardedAdLoadedEvent(const std::string&, const services::AdInfo&) {
    rvRetryAttempt = 0;
}

void KL_AdHandler::OnRewardedAdLoadFailedEvent(const std::string&, const std::string&) {
    if (rvRetryAttempt < 1000000) ++rvRetryAttempt;  // only the exponent is used past 6
    // The delay doubles with each failure in a row: 2, 4, 8, 16, 32, then 64 from the sixth on. A
    // successful load sets the count back to 0.
    float delay = std::pow(2.0f, static_cast<float>(std::min(6, rvRetryAttempt)));
    // Invoke finds the method by this name through ENGINE_MESSAGES in the header, so the two must
    // be renamed together.
    Invoke("LoadRewardedAd", delay);
}

void KL_AdHandler::OnRewardedAdHiddenEvent(const std::string&, const services::AdInfo&) {
    LoadRewardedAd();
}

void KL_AdHandler::OnRewardedAdFailedToDisplayEvent(const std::string&, const std::string&,
                                                    const services::AdInfo&) {
    LoadRewardedAd();
    if (OnRewardResult) OnRewardResult(false);
}

void KL_AdHandler::OnRewardedAdReceivedRewardEvent(const std::string&, const services::AdInfo&) {
    // Whatever the reward stores is saved as one action.
    prefs::Transaction reward;
    ShowMenuIfUndone();
    if (OnRewardResult) OnRewardResult(true);
}

// Answers at once with true when ads are free, or with false when no video is ready; otherwise the
// answer comes later from the ad events. The callback can therefore run before this returns, and a
// new request replaces the stored callback.
void KL_AdHandler::WatchReward(RewardResult rewardResult) {
    OnRewardResult = rewardResult;
    auto props = KL_KorvelProperties::Instance();
    if (props && props->_freeAds) {
        prefs::Transaction reward;
        ShowMenuIfUndone();
        if (rewardResult) rewardResult(true);
        return;
    }
    if (services::AdMediation::IsRewardedAdReady(rvAdUnitId)) {
        services::AdMediation::ShowRewardedAd(rvAdUnitId);
        return;
    }
    if (rewardResult) rewardResult(false);
}

void KL_AdHandler::ShowMRec() {
    services::AdMediation::ShowMRec(mrecAdUnitId);
}
void KL_AdHandler::HideMRec() {
    services::AdMediation::HideMRec(mrecAdUnitId);
}

float KL_AdHandler::GetBannerHeight() {
    float h = services::AdMediation::GetAdaptiveBannerHeight(-1);
    return DpToCanvasUnits(h);
}

// Density turns dp into pixels and scaleFactor turns pixels into canvas units: 50 dp at density 2
// and scale 0.5 gives 50.
float KL_AdHandler::DpToCanvasUnits(float dp) {
    return services::AdMediation::GetScreenDensity() * dp * KL_UICanvasUtils::scaleFactor;
}

void KL_AdHandler::OnAdRevenuePaidEvent(const std::string&, const services::AdInfo& impressionData) {
    // Until the analytics check has answered, amounts are only summed. With 0.02 held back, the
    // first impression logged afterwards, worth 0.01, carries the value 0.03; the sum then returns
    // to 0 so it is not counted twice.
    if (!isSendingEvents) {
        collectingUntilSend += impressionData.revenue;
        return;
    }
    const auto& b = services::BuildSettings::Get();
    std::vector<services::Parameter> params{
        {"ad_platform", b.adPlatformName},
        {"ad_source", impressionData.networkName},
        {"ad_unit_name", impressionData.adUnitIdentifier},
        {"ad_format", impressionData.format},
        {"value", impressionData.revenue + collectingUntilSend},
        {"currency", std::string("USD")},
    };
    services::Analytics::LogEvent("ad_impression", params);
    services::Analytics::LogEvent("ad_paid_event", params);
    services::AdRevenueRecord r;
    r.source = b.attributionRevenueSource;
    r.revenue = impressionData.revenue;
    r.currency = "USD";
    r.network = impressionData.networkName;
    r.adUnit = impressionData.adUnitIdentifier;
    r.placement = impressionData.placement;
    services::Attribution::TrackAdRevenue(r);
    collectingUntilSend = 0;
}
