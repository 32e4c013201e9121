/*
 * Steps the state machine along with the frame clock: Step picks a starting state if none is
 * current, lets at most one transition fire, then advances time_ and reports progress through the
 * state's float parameter and onUpdate. Enter is the single way into a state, whether from Play, a
 * transition, a finished state's next or enabling. The current state is held by name and looked up
 * again through Find, and pending triggers wait in a list until a transition consumes them or they
 * are cleared.
 */
#include "platform/render/Animator.hpp"

#include <algorithm>

#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace render {

AnimatorState& Animator::AddState(AnimatorState s) {
    states_.push_back(std::move(s));
    return states_.back();
}

// Adding order is priority: TryTransitions takes the first one that matches.
void Animator::AddTransition(AnimatorTransition t) {
    transitions_.push_back(std::move(t));
}

const AnimatorState* Animator::Find(std::string_view name) const {
    // With duplicate names the state added first wins.
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!Find(state)) {
        engine::Log::Warning("Animator on '" + name() + "': no state named '" + std::string(state) + "'");
        return;
    }
    Enter(std::string(state), normalizedTime);
}

void Animator::Enter(const std::string& name, float normalizedTime) {
    // Runs while current_ still names the old state, so onExit sees where it is leaving from.
    if (auto* old = Find(current_); old && old->onExit) old->onExit();
    current_ = name;
    const AnimatorState* s = Find(name);
    time_ = s ? std::max(0.0f, normalizedTime) * s->duration : 0;
    stateHistory_.push_back(name);
    if (!s) return;
    // Set before onEnter, so the callbacks already read the starting value.
    if (!s->floatParam.empty())
        SetFloat(s->floatParam, s->from + (s->to - s->from) * std::min(1.0f, normalizedTime));
    if (s->onEnter) s->onEnter();
    if (s->onUpdate) s->onUpdate(normalizedTime);
}

void Animator::SetTrigger(std::string_view name) {
    triggerHistory_.emplace_back(name);
    // Pending names are held once, while the history keeps repeats.
    if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

int Animator::GetInteger(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = Find(current_);
    if (!s) return 0;
    // A state without duration counts as finished at once.
    return s->duration > 0 ? time_ / s->duration : 1.0f;
}

bool Animator::TryTransitions() {
    for (auto& t : transitions_) {
        if (!t.from.empty() && t.from != current_) continue;
        if (!t.trigger.empty()) {
            if (!IsTriggerSet(t.trigger)) continue;
            ResetTrigger(t.trigger);
        } else if (!t.boolParam.empty()) {
            // A bool transition into the state we are in would restart it every step.
            if (GetBool(t.boolParam) != t.boolValue || t.to == current_) continue;
        } else {
            continue;
        }
        if (Find(t.to)) Enter(t.to, 0);
        return true;
    }
    return false;
}

void Animator::Step(float dt) {
    if (current_.empty()) {
        if (!defaultState.empty() && Find(defaultState))
            Enter(defaultState, 0);
        else if (!states_.empty())
            Enter(states_[0].name, 0);
        else
            return;
    }
    // Runs before the clock moves, so a state entered here already receives this step's dt.
    TryTransitions();
    const AnimatorState* s = Find(current_);
    if (!s) return;
    time_ += dt * speed;
    float nt = normalizedTime();
    if (!s->loop && nt >= 1.0f) {
        float over = time_ - s->duration;
        // A state with no next comes back here each step: the clock is pinned to the end and
        // onUpdate gets 1 again.
        time_ = s->duration;
        if (!s->floatParam.empty()) SetFloat(s->floatParam, s->to);
        if (s->onUpdate) s->onUpdate(1.0f);
        if (!s->next.empty() && Find(s->next)) {
            // Carry the overshoot into the next state so chains keep their timing.
            std::string next = s->next;
            Enter(next, 0);
            // With duration 1, time 0.9 and a step of 0.25, the next state starts at 0.15. The cap
            // keeps it from starting past its own end.
            if (const AnimatorState* n = Find(next); n && over > 0) time_ = std::min(over, n->duration);
        }
        return;
    }
    // time_ keeps growing in a loop, so 2.25 rounds played gives 0.25.
    float t = s->loop ? nt - std::floor(nt) : nt;
    if (!s->floatParam.empty()) SetFloat(s->floatParam, s->from + (s->to - s->from) * t);
    if (s->onUpdate) s->onUpdate(t);
}

void Animator::OnEnable() {
    // Enabling starts from the default state, unless something already chose a state.
    if (!current_.empty()) return;
    time_ = 0;
    if (!defaultState.empty() && Find(defaultState))
        Enter(defaultState, 0);
    else if (!states_.empty())
        Enter(states_[0].name, 0);
}

void Animator::OnDisable() {
    // Clearing the name lets OnEnable start afresh; onExit is not called, and parameters and
    // histories stay.
    current_.clear();
    triggers_.clear();
    time_ = 0;
}

void Animator::Update() {
    Step(updateMode == AnimatorUpdateMode::UnscaledTime ? engine::Time::unscaledDeltaTime()
                                                        : engine::Time::deltaTime());
}

}  // namespace render
