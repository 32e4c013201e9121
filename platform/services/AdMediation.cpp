/*
 * Simulates an ad network inside the process, with everything it knows held in one shared State.
 * Requests mostly set flags or countdowns there, and Advance, which the driver runs before each
 * frame, counts them down and raises the matching events. Medium rectangle events, display events
 * and an early close are raised straight from the call that causes them. A rewarded ad needs its
 * steps in order: InitializeSdk, the start event, LoadRewardedAd, the loaded event, then
 * ShowRewardedAd, which uses the ad up.
 */
#include "platform/services/AdMediation.hpp"

#include <map>
#include <set>

#include "platform/engine/Log.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Runtime.hpp"
#include "platform/engine/Time.hpp"
#include "platform/services/AdOverlay.hpp"
#include "platform/ui/UI.hpp"

namespace services {
namespace {
struct PendingLoad {
    std::string unit;
    double due;
};
struct State {
    AdNetworkSettings settings;
    bool configured = false;
    bool started = false;
    // Negative means no start is pending; zero or more is the seconds left. A start delay of 0 is
    // therefore still pending until the next Advance.
    double startDue = -1;
    std::vector<PendingLoad> loads;
    std::set<std::string> ready;
    std::map<std::string, bool> mrecShowing;
    engine::Vector2 mrecAt{0, 0};
    bool bannerShowing = false;
    std::string showingUnit;
    // Means something only while showingUnit is not empty; CloseVideo leaves the old value behind.
    double videoLeft = 0;
    std::string sdkKey;
};
State& S() {
    static State s;
    return s;
}
// Reads the settings resource at first use. The flag is set even when loading fails, so the
// defaults then stay and the load is not tried again on every call.
const AdNetworkSettings& Cfg() {
    auto& s = S();
    if (!s.configured) {
        if (auto loaded = engine::Resources::Load<AdNetworkSettings>("ad-network")) s.settings = *loaded;
        s.configured = true;
    }
    return s.settings;
}
AdInfo Info(const std::string& unit, const char* format) {
    AdInfo i;
    i.adUnitIdentifier = unit;
    i.format = format;
    i.revenue = Cfg().revenuePerImpression;
    return i;
}
// Drives the simulation from the frame, on real time, so a video plays on while the race is paused.
class Driver : public engine::System {
  public:
    int Order() const override { return -50; }
    void BeforeFrame() override {
        // In the window the network shows its ads; headless, their outcomes stay as the settings say.
        if (ui::UI::windowed()) AdOverlay::Ensure();
        AdMediation::Advance(engine::Time::unscaledDeltaTime());
    }
};
Driver g_driver;
void EnsureDriver() {
    engine::Runtime::AddSystem(&g_driver);
}
}  // namespace

// Each event is a function-local static, built on first use, so listeners can subscribe before
// anything else here has run. The variadic part carries the whole list of argument types, commas
// included.
#define TR_EVENT(Name, ...)                           \
    engine::Event<__VA_ARGS__>& AdMediation::Name() { \
        static engine::Event<__VA_ARGS__> e;          \
        return e;                                     \
    }
TR_EVENT(OnSdkInitialized, SdkConfiguration)
TR_EVENT(OnRewardedLoaded, std::string, AdInfo)
TR_EVENT(OnRewardedLoadFailed, std::string, std::string)
TR_EVENT(OnRewardedDisplayed, std::string, AdInfo)
TR_EVENT(OnRewardedClicked, std::string, AdInfo)
TR_EVENT(OnRewardedRevenuePaid, std::string, AdInfo)
TR_EVENT(OnRewardedHidden, std::string, AdInfo)
TR_EVENT(OnRewardedDisplayFailed, std::string, std::string, AdInfo)
TR_EVENT(OnRewardedReceivedReward, std::string, std::string, int, AdInfo)
TR_EVENT(OnMRecLoaded, std::string, AdInfo)
TR_EVENT(OnMRecLoadFailed, std::string, std::string)
TR_EVENT(OnMRecClicked, std::string, AdInfo)
TR_EVENT(OnMRecRevenuePaid, std::string, AdInfo)
TR_EVENT(OnMRecExpanded, std::string, AdInfo)
TR_EVENT(OnMRecCollapsed, std::string, AdInfo)
#undef TR_EVENT

void AdMediation::SetSdkKey(const std::string& key) {
    S().sdkKey = key;
}

void AdMediation::InitializeSdk() {
    EnsureDriver();
    auto& s = S();
    // A second call while the start is pending, or after it, neither restarts the countdown nor
    // raises the event again.
    if (s.started || s.startDue >= 0) return;
    s.startDue = Cfg().startDelay;
}

bool AdMediation::IsInitialized() {
    return S().started;
}

// A request made before the start is dropped without an event, so callers wait for
// OnSdkInitialized. A unit that is already ready may be loaded again; the set still holds it once.
void AdMediation::LoadRewardedAd(const std::string& unit) {
    EnsureDriver();
    auto& s = S();
    if (!s.started) return;
    for (auto& l : s.loads)
        if (l.unit == unit) return;  // one load at a time per unit
    s.loads.push_back({unit, Cfg().loadLatency});
}

bool AdMediation::IsRewardedAdReady(const std::string& unit) {
    return S().ready.count(unit) > 0;
}

void AdMediation::ShowRewardedAd(const std::string& unit) {
    auto& s = S();
    // A unit refused because another video is playing stays ready and can be shown later.
    if (!s.ready.count(unit) || !s.showingUnit.empty()) {
        OnRewardedDisplayFailed().Raise(unit, "not ready", Info(unit, "REWARDED"));
        return;
    }
    // Used up before the outcome is looked at, so a failed display also needs a new load.
    s.ready.erase(unit);
    if (Cfg().outcome == "fail") {
        OnRewardedDisplayFailed().Raise(unit, "display failed", Info(unit, "REWARDED"));
        return;
    }
    // Set before the events, so their listeners already see a video playing.
    s.showingUnit = unit;
    s.videoLeft = Cfg().videoLength;
    OnRewardedDisplayed().Raise(unit, Info(unit, "REWARDED"));
    OnRewardedRevenuePaid().Raise(unit, Info(unit, "REWARDED"));
}

// Reports the load at once, without waiting for the SDK's start. The position is shared by all
// units, so the latest call moves it for every one, and creating a unit again marks it hidden.
void AdMediation::CreateMRec(const std::string& unit, float xDp, float yDp) {
    auto& s = S();
    s.mrecAt = {xDp, yDp};
    s.mrecShowing[unit] = false;
    OnMRecLoaded().Raise(unit, Info(unit, "MREC"));
}

void AdMediation::ShowMRec(const std::string& unit) {
    auto& s = S();
    auto it = s.mrecShowing.find(unit);
    if (it == s.mrecShowing.end()) return;
    // Revenue is paid only on the change from hidden to shown: show, show, hide, show pays twice.
    if (!it->second) OnMRecRevenuePaid().Raise(unit, Info(unit, "MREC"));
    it->second = true;
}

void AdMediation::HideMRec(const std::string& unit) {
    auto it = S().mrecShowing.find(unit);
    if (it != S().mrecShowing.end()) it->second = false;
}

bool AdMediation::IsMRecShowing(const std::string& unit) {
    auto it = S().mrecShowing.find(unit);
    return it != S().mrecShowing.end() && it->second;
}

bool AdMediation::AnyMRecShowing() {
    for (auto& [unit, on] : S().mrecShowing)
        if (on) return true;
    return false;
}
engine::Vector2 AdMediation::MRecPosition() {
    return S().mrecAt;
}
void AdMediation::ShowBanner() {
    S().bannerShowing = true;
}
void AdMediation::HideBanner() {
    S().bannerShowing = false;
}
bool AdMediation::IsBannerShowing() {
    return S().bannerShowing;
}

// The width is ignored; the height comes from the settings alone.
float AdMediation::GetAdaptiveBannerHeight(float) {
    return Cfg().bannerHeightDp;
}
float AdMediation::GetScreenDensity() {
    return Cfg().screenDensity;
}

// Marks the settings as configured, so the resource is not read over them. Countdowns already
// running keep their length, while fill rate and outcome are read when a load or video ends.
void AdMediation::Configure(const AdNetworkSettings& settings) {
    S().settings = settings;
    S().configured = true;
}

const AdNetworkSettings& AdMediation::Settings() {
    return Cfg();
}

// Runs the start, then the loads, then the video. Work that a listener begins in an earlier stage
// is therefore shortened by the same dt: a load requested from OnSdkInitialized already loses this
// frame's time.
void AdMediation::Advance(double dt) {
    auto& s = S();
    if (s.startDue >= 0) {
        s.startDue -= dt;
        if (s.startDue <= 0) {
            // Both fields change before the event, so a listener can request a load right away.
            s.startDue = -1;
            s.started = true;
            SdkConfiguration c;
            c.consentGeography = static_cast<ConsentGeography>(Cfg().consentGeography);
            OnSdkInitialized().Raise(c);
        }
    }
    // Goes by index because listeners may append loads while it runs. The index stays put after an
    // erase, since the next entry has moved into that slot.
    for (size_t i = 0; i < s.loads.size();) {
        s.loads[i].due -= dt;
        if (s.loads[i].due > 0) {
            ++i;
            continue;
        }
        // Copied and erased before the events, so a listener can request the same unit again
        // without meeting the one-load rule.
        std::string unit = s.loads[i].unit;
        s.loads.erase(s.loads.begin() + static_cast<long>(i));
        // The network's own draw: kept off the game's shared generator so ads never change a race.
        static uint32_t lcg = 12345u;
        // Unsigned arithmetic wraps at 32 bits. The state is a local static outside State, so
        // Reset does not restart the sequence.
        lcg = lcg * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give a value from 0 up to but not including 1, so a rate of 1
        // always fills and 0 never does. The first draw is 342300 / 16777216, about 0.0204.
        float roll = static_cast<float>(lcg >> 8) / static_cast<float>(1u << 24);
        if (roll < Cfg().fillRate) {
            s.ready.insert(unit);
            OnRewardedLoaded().Raise(unit, Info(unit, "REWARDED"));
        } else {
            OnRewardedLoadFailed().Raise(unit, "no fill");
        }
    }
    if (!s.showingUnit.empty()) {
        s.videoLeft -= dt;
        if (s.videoLeft <= 0) {
            std::string unit = s.showingUnit;
            // Cleared before the events, so a listener can show another ready ad. The reward comes
            // before the hidden event, and any outcome but "reward" raises the hidden event alone.
            s.showingUnit.clear();
            if (Cfg().outcome == "reward")
                OnRewardedReceivedReward().Raise(unit, "reward", 1, Info(unit, "REWARDED"));
            OnRewardedHidden().Raise(unit, Info(unit, "REWARDED"));
        }
    }
}

bool AdMediation::IsShowingVideo() {
    return !S().showingUnit.empty();
}
float AdMediation::VideoSecondsLeft() {
    return static_cast<float>(S().videoLeft);
}

// Never grants the reward, whatever the configured outcome.
void AdMediation::CloseVideo() {
    auto& s = S();
    if (s.showingUnit.empty()) return;
    std::string unit = s.showingUnit;
    s.showingUnit.clear();
    OnRewardedHidden().Raise(unit, Info(unit, "REWARDED"));
}

void AdMediation::Reset() {
    // The events live outside State, so each one has to be cleared by name below; a new event
    // needs its own line here.
    S() = State{};
    for (auto* e : {&OnSdkInitialized()}) e->Clear();
    OnRewardedLoaded().Clear();
    OnRewardedLoadFailed().Clear();
    OnRewardedDisplayed().Clear();
    OnRewardedClicked().Clear();
    OnRewardedRevenuePaid().Clear();
    OnRewardedHidden().Clear();
    OnRewardedDisplayFailed().Clear();
    OnRewardedReceivedReward().Clear();
    OnMRecLoaded().Clear();
    OnMRecLoadFailed().Clear();
    OnMRecClicked().Clear();
    OnMRecRevenuePaid().Clear();
    OnMRecExpanded().Clear();
    OnMRecCollapsed().Clear();
}

}  // namespace services
