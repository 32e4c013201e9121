#pragma once
// The game's one persistent ad service: starts the ad, attribution and analytics services, keeps
// a rewarded video loaded (retrying failed loads with a growing delay), answers every reward
// feature through WatchReward, places the medium rectangle, and reports paid impressions.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/services/AdMediation.hpp"

class KL_AdHandler : public engine::SceneInstance<KL_AdHandler> {
  public:
    using RewardResult = std::function<void(bool isReward)>;

    static KL_AdHandler* Instance();

    void Init();
    void WatchReward(RewardResult rewardResult);
    void ShowMRec();
    void HideMRec();
    float GetBannerHeight();
    static float DpToCanvasUnits(float dp);
    void InitializeRewardedAds();
    void InitializeMRecAds();

    int rvRetryAttempt = 0;
    bool isSdkInitialized = false;
    std::string rvAdUnitId;
    std::string mrecAdUnitId;
    // A truth value that the analytics check's worker thread sets once. The flag itself is shared
    // with that thread, so a late answer never touches a service that is gone.
    class SharedFlag {
      public:
        operator bool() const { return value_->load(); }
        SharedFlag& operator=(bool b) {
            value_->store(b);
            return *this;
        }
        std::shared_ptr<std::atomic<bool>> Share() const { return value_; }

      private:
        std::shared_ptr<std::atomic<bool>> value_ = std::make_shared<std::atomic<bool>>(false);
    };
    SharedFlag isSendingEvents;
    double collectingUntilSend = 0;
    RewardResult OnRewardResult;

    // The screen the medium rectangle is placed on (pixels and dots per inch).
    static void SetScreenMetrics(float widthPx, float heightPx, float dpi);
    // Where InitializeMRecAds put the rectangle, in dp.
    float mrecX = 0, mrecY = 0;

    void Awake() override;
    void OnDestroy() override;

    ENGINE_MESSAGES(engine::Msg("LoadRewardedAd", &KL_AdHandler::LoadRewardedAd))

  private:
    void LoadRewardedAd();
    void OnSdkInitialized(const services::SdkConfiguration& config);
    void OnRewardedAdLoadedEvent(const std::string& unit, const services::AdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& unit, const std::string& error);
    void OnRewardedAdHiddenEvent(const std::string& unit, const services::AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& unit, const std::string& error,
                                          const services::AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& unit, const services::AdInfo& info);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const services::AdInfo& impressionData);

    std::vector<engine::Subscription> subscriptions_;
};
