#pragma once
// The ad-mediation service the game talks to, and its local stand-in: a simulated ad network whose
// fill rate, load latency, video length and outcome come from assets/ad-network.json. Everything it
// reports reaches its listeners on the main thread, from the runtime's frame.
#include <functional>
#include <string>

#include "platform/engine/Event.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Reflect.hpp"

namespace services {

struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName = "LocalNetwork";
    std::string placement;
    std::string format;  // "REWARDED" or "MREC"
    double revenue = 0;  // in US dollars, for one impression
    std::string revenuePrecision = "estimated";
};

enum class ConsentGeography { Unknown = 0, Gdpr = 1, Other = 2 };

struct SdkConfiguration {
    ConsentGeography consentGeography = ConsentGeography::Unknown;
};

// How the simulated network behaves. The window shows a rewarded video as a full-screen countdown.
struct AdNetworkSettings {
    float startDelay = 0.5f;         // seconds until the service reports its start
    float fillRate = 1.0f;           // chance that a load succeeds
    float loadLatency = 1.0f;        // seconds a load takes
    float videoLength = 5.0f;        // seconds a rewarded video plays
    std::string outcome = "reward";  // "reward", "close" (closed early), "fail" (display fails)
    double revenuePerImpression = 0.012;
    int consentGeography = 2;
    float screenDensity = 1.0f;  // pixels per dp
    float bannerHeightDp = 50.0f;
    ENGINE_REFLECT(startDelay, fillRate, loadLatency, videoLength, outcome, revenuePerImpression,
                   consentGeography, screenDensity, bannerHeightDp)
};

class AdMediation {
  public:
    // Rewarded video events.
    static engine::Event<SdkConfiguration>& OnSdkInitialized();
    static engine::Event<std::string, AdInfo>& OnRewardedLoaded();
    static engine::Event<std::string, std::string>& OnRewardedLoadFailed();  // unit, error
    static engine::Event<std::string, AdInfo>& OnRewardedDisplayed();
    static engine::Event<std::string, AdInfo>& OnRewardedClicked();
    static engine::Event<std::string, AdInfo>& OnRewardedRevenuePaid();
    static engine::Event<std::string, AdInfo>& OnRewardedHidden();
    static engine::Event<std::string, std::string, AdInfo>& OnRewardedDisplayFailed();
    static engine::Event<std::string, std::string, int, AdInfo>& OnRewardedReceivedReward();  // label, amount
    // Medium rectangle events.
    static engine::Event<std::string, AdInfo>& OnMRecLoaded();
    static engine::Event<std::string, std::string>& OnMRecLoadFailed();
    static engine::Event<std::string, AdInfo>& OnMRecClicked();
    static engine::Event<std::string, AdInfo>& OnMRecRevenuePaid();
    static engine::Event<std::string, AdInfo>& OnMRecExpanded();
    static engine::Event<std::string, AdInfo>& OnMRecCollapsed();

    static void SetSdkKey(const std::string& key);
    static void InitializeSdk();
    static bool IsInitialized();
    static void LoadRewardedAd(const std::string& adUnit);
    static bool IsRewardedAdReady(const std::string& adUnit);
    static void ShowRewardedAd(const std::string& adUnit);
    static void CreateMRec(const std::string& adUnit, float xDp, float yDp);
    static void ShowMRec(const std::string& adUnit);
    static void HideMRec(const std::string& adUnit);
    static bool IsMRecShowing(const std::string& adUnit);
    // Any medium rectangle on screen, and where the last one was created (dp, top-left corner).
    static bool AnyMRecShowing();
    static engine::Vector2 MRecPosition();
    // The bottom banner strip (the window draws it while it is shown).
    static void ShowBanner();
    static void HideBanner();
    static bool IsBannerShowing();
    static float GetAdaptiveBannerHeight(float widthDp);
    static float GetScreenDensity();

    // The simulation.
    static void Configure(const AdNetworkSettings& s);
    static const AdNetworkSettings& Settings();
    // Advances pending loads, starts and videos by dt seconds of real time (the runtime calls it).
    static void Advance(double dt);
    // A rewarded video is on screen (the window draws it); seconds left of it.
    static bool IsShowingVideo();
    static float VideoSecondsLeft();
    // The player closes the video early.
    static void CloseVideo();
    // Back to a fresh, unstarted service (tests).
    static void Reset();
};

}  // namespace services
