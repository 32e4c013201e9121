/*
 * Makes a new audio source on the main camera for each click, with the clip named in the
 * properties and the current sound volume. Without a camera, properties or clip name the click is
 * silent and clickSound keeps its earlier value.
 */
#include "game/widgets/KL_UIButtonSound.hpp"

#include "game/data/KL_API.hpp"
#include "game/data/KL_CreateAudioSource.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/render/Camera.hpp"

void KL_UIButtonSound::OnPointerClick(ui::PointerEventData&) {
    auto* cam = render::Camera::main();
    auto* props = KL_KorvelProperties::Instance();
    if (!cam || !props || props->buttonClickAudioClip.empty()) return;
    const std::string& name = props->buttonClickAudioClip;
    clickSound = KL_CreateAudioSource::NewAudioSource(cam->gameObject(), name, 0, 0, KL_API::GetSoundVolume(),
                                                      audio::Clips::Get(name), false, true, true);
    if (auto* s = clickSound.Get()) s->ignoreListenerPause = true;
}
