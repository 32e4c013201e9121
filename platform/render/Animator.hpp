#pragma once
// A small state machine for UI and effect animations: named states with durations, transitions
// on triggers or bools (or when a state's time is up), driving callbacks and float parameters.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.hpp"

namespace render {

struct AnimatorState {
    std::string name{};
    float duration = 1.0f;  // seconds at speed 1
    bool loop = false;
    // When the time is up and not looping, go here ("" stays on the last frame).
    std::string next{};
    // Eases float parameter `floatParam` from `from` to `to` over the state (when set).
    std::string floatParam{};
    float from = 0, to = 1;
    std::function<void()> onEnter{};
    std::function<void(float normalizedTime)> onUpdate{};
    std::function<void()> onExit{};
};

struct AnimatorTransition {
    std::string from{};  // "" = from any state
    std::string to{};
    std::string trigger{};    // fires when this trigger is set...
    std::string boolParam{};  // ...or when this bool has `boolValue`
    bool boolValue = true;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public engine::Component {
  public:
    AnimatorState& AddState(AnimatorState s);
    void AddTransition(AnimatorTransition t);
    // The state entered on enable ("" = the first one added).
    std::string defaultState;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Switches now, from the start of the state (or a point in it, 0..1). Unknown names are
    // logged and ignored.
    void Play(std::string_view state, float normalizedTime = 0);
    void CrossFade(std::string_view state, float) { Play(state); }
    // Set until a transition uses it up (at the next step) or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int v) { ints_[std::string(name)] = v; }
    int GetInteger(std::string_view name) const;

    const std::string& GetCurrentState() const { return current_; }
    bool IsInState(std::string_view name) const { return current_ == name; }
    // Time in the current state over its duration (keeps growing when looping).
    float normalizedTime() const;
    bool HasState(std::string_view name) const { return Find(name) != nullptr; }

    // Every trigger set and every state entered, in order, for tests and debugging.
    const std::vector<std::string>& triggerHistory() const { return triggerHistory_; }
    const std::vector<std::string>& stateHistory() const { return stateHistory_; }

    // Advances by dt seconds (Update does this each frame).
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    const AnimatorState* Find(std::string_view name) const;
    void Enter(const std::string& name, float normalizedTime);
    bool TryTransitions();

    std::deque<AnimatorState> states_;  // stable addresses for AddState's reference
    std::vector<AnimatorTransition> transitions_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
    std::vector<std::string> triggers_;
    std::vector<std::string> triggerHistory_, stateHistory_;
    std::string current_;
    float time_ = 0;
};

}  // namespace render
