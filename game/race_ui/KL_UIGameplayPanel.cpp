/*
 * Awake notes where each popup rests and sets up the finish-line and bonus displays for the kind
 * of race. A spawn event supplies the player and shows the content; after that Update moves the
 * popups and the damage bar, and LateUpdate writes the numbers, both reading straight from the
 * player. A win or a death clears the player, which idles both updates and hides the content.
 */
#include "game/race_ui/KL_UIGameplayPanel.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/data/KL_Consts.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "game/race_ui/KL_UISpeedometer.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

namespace {

// The image that holds a label: on the label's own object, else on its nearest ancestor.
ui::Image* HoldingImage(const ui::Text* label) {
    // A null label gives a null image, and RectOf and Slide accept null in turn, so a popup
    // without an image simply does not move.
    return label ? label->GetComponentInParent<ui::Image>() : nullptr;
}

ui::RectTransform* RectOf(const ui::Image* image) {
    return image ? image->GetComponent<ui::RectTransform>() : nullptr;
}

// Eases a popup toward its shown or hidden place.
void Slide(ui::RectTransform* rt, engine::Vector2 shownPos, bool shown, float t) {
    if (!rt) return;
    // The two places differ in x only, so popups slide sideways.
    const engine::Vector2 target =
        shown ? shownPos : shownPos - engine::Vector2(KL_UIGameplayPanel::kHiddenOffset, 0);
    const engine::Vector2 p = rt->anchoredPosition();
    // Covers the share t of the remaining way, so the motion slows near its goal: going from 0 to
    // 100 with t 0.25 it reaches 25, then 43.75.
    rt->SetAnchoredPosition(p + (target - p) * t);
}

void SetShown(engine::GameObject* go, bool on) {
    // Update calls this every frame for the bomb bar, so SetActive is reached only on a real
    // change.
    if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

void KL_UIGameplayPanel::Awake() {
    if (auto* l = combo.Get()) {
        comboMImage = HoldingImage(l);
        // The resting place must be read before the first Slide moves the popup, as both its shown
        // and hidden places are measured from it.
        if (auto* rt = RectOf(comboMImage.Get())) comboDefPos = rt->anchoredPosition();
    }
    if (auto* l = highSpeed.Get()) {
        highSpeedImage = HoldingImage(l);
        if (auto* rt = RectOf(highSpeedImage.Get())) highSpeedDefPos = rt->anchoredPosition();
    }
    if (auto* l = oppositeDirection.Get()) {
        oppositeDirectionImage = HoldingImage(l);
        if (auto* rt = RectOf(oppositeDirectionImage.Get())) oppositeDirectionDefPos = rt->anchoredPosition();
    }
    if (auto* l = timeLeft.Get()) timeAttackImage = HoldingImage(l);

    // This flag outranks the level table: when it is set, the current level's bonus setting is not
    // looked at, and both the finish line and the bonus display are hidden.
    if (prefs::PlayerPrefs::GetInt(KL_Consts::IS_LEVEL_NODE, 0) != 0) {
        if (auto* t = timeLeftTitle.Get()) t->text = "Time Passed";
        SetShown(finishLine.Get(), false);
        SetShown(bonusLevel.Get(), false);
        isBonusLevel = false;
    } else if (KL_LevelDef::GetCurrentLevel().IsBonusLevel) {
        isBonusLevel = true;
        SetShown(finishLine.Get(), false);
        SetShown(bonusLevel.Get(), true);
    } else {
        isBonusLevel = false;
        SetShown(finishLine.Get(), true);
        SetShown(bonusLevel.Get(), false);
    }

    if (auto* s = bombSlider.Get()) {
        bombRect = s->GetComponent<ui::RectTransform>();
        if (auto* rt = bombRect.Get()) bombDefPos = rt->anchoredPosition();
    }
}

void KL_UIGameplayPanel::OnEnable() {
    engine::Ref<KL_UIGameplayPanel> ref(this);
    // The callbacks hold a Ref and do nothing if it no longer resolves to the panel.
    subscriptions_[0] = KL_GamePlayHandler::OnPlayerSpawned.Listen([ref](KL_PlayerHandler* p) {
        if (auto* self = ref.Get()) self->PlayerSpawned(p);
    });
    subscriptions_[1] =
        KL_GamePlayHandler::OnPlayerWon.Listen([ref](KL_PlayerHandler*, const std::array<int, 4>&) {
            if (auto* self = ref.Get()) self->PlayerFinished();
        });
    subscriptions_[2] = KL_GamePlayHandler::OnPlayerDied.Listen([ref](KL_PlayerHandler*) {
        if (auto* self = ref.Get()) self->PlayerFinished();
    });
}

void KL_UIGameplayPanel::OnDisable() {
    subscriptions_[0].Reset();
    subscriptions_[1].Reset();
    subscriptions_[2].Reset();
}

void KL_UIGameplayPanel::Start() {
    // The stored index counts from 0, so index 0 reads "Level 1".
    if (auto* l = levelInfo.Get())
        l->text = "Level " + std::to_string(KL_LevelDef::GetCurrentLevelIndex() + 1);
}

void KL_UIGameplayPanel::PlayerSpawned(KL_PlayerHandler* p) {
    player = p;
    SetShown(content.Get(), true);
    // The dial's range comes from the spawned player, so it is set again at each spawn.
    if (auto* dial = speedometer.Get(); dial && p) dial->setMaxSpeed(p->maxSpeed);
}

void KL_UIGameplayPanel::PlayerFinished() {
    // Without a player both update methods return early, so the labels and bars keep their last
    // values.
    player = nullptr;
    SetShown(content.Get(), false);
}

bool KL_UIGameplayPanel::BombRace() {
    auto* gph = KL_GamePlayHandler::Instance();
    // With no race controller the answer is false, which keeps the bomb bar hidden.
    return gph && gph->mode == KL_GamePlayHandler::Mode::Bomb;
}

void KL_UIGameplayPanel::Update() {
    auto* p = player.Get();
    if (!p) return;
    // Limited to 1 so that a long frame lands a popup on its target instead of past it.
    const float t = std::clamp(engine::Time::deltaTime() * kSlideRate, 0.0f, 1.0f);
    // A popup needs its label; one whose label sits on no image has nothing to move.
    if (combo) Slide(RectOf(comboMImage.Get()), comboDefPos, p->combo >= 2, t);
    // The popup comes in only above 0.1, so a value at or close to zero keeps it away.
    if (highSpeed) Slide(RectOf(highSpeedImage.Get()), highSpeedDefPos, p->highSpeedCurrent > 0.1f, t);
    if (oppositeDirection)
        Slide(RectOf(oppositeDirectionImage.Get()), oppositeDirectionDefPos,
              p->opposideDirectionCurrent > 0.1f, t);

    if (auto* l = timeLeft.Get(); l && !l->gameObject()->activeSelf())
        if (auto* img = timeAttackImage.Get()) SetShown(img->gameObject(), true);

    if (auto* s = damageSlider.Get()) s->SetValue(p->damage);

    if (auto* s = bombSlider.Get()) {
        // The bar is active throughout a bomb race, but it slides into view only while the bomb is
        // triggered.
        SetShown(s->gameObject(), BombRace());
        Slide(bombRect.Get(), bombDefPos, p->bombTriggered, t);
    }
}

void KL_UIGameplayPanel::LateUpdate() {
    auto* p = player.Get();
    if (!p) return;
    if (auto* l = score.Get()) l->text = engine::FormatFixed(p->score, 0);
    if (auto* dial = speedometer.Get()) dial->updateSpeed(p->speed);
    if (auto* l = speed.Get()) l->text = engine::FormatFixed(p->speed, 0);
    if (auto* l = distance.Get()) l->text = engine::FormatFixed(p->distance, 2);
    if (auto* l = highSpeed.Get()) l->text = engine::FormatFixed(p->highSpeedCurrent, 1);
    if (auto* l = oppositeDirection.Get()) l->text = engine::FormatFixed(p->opposideDirectionCurrent, 1);
    if (auto* l = timeLeft.Get()) {
        // The bonus timer below reuses this text, so both show the same digits.
        l->text = engine::FormatFixed(p->timeLeft, 1);
        if (isBonusLevel)
            if (auto* b = bonusLevelTimer.Get()) b->text = l->text;
    }
    // Endless races have no target: the bar stays where it is rather than fill with NaN.
    if (!isBonusLevel)
        if (auto* s = distancePercentage.Get(); s && p->targetDistance > 0)
            s->SetValue(p->distance / p->targetDistance);
    if (auto* l = combo.Get()) l->text = std::to_string(p->combo);
    // Scales the health for the slider: 40 becomes 0.4. Outside bomb races the bar is hidden and
    // its value is left alone.
    if (auto* s = bombSlider.Get(); s && BombRace()) s->SetValue(p->bombHealth / 100.0f);
}
