/*
 * Shows the rectangle through Instance(), which may create the service, and hides it through a
 * search that never does.
 */
#include "game/ads/KL_UImrec.hpp"

#include "game/ads/KL_AdHandler.hpp"

void KL_HideMRecIfServiceLives() {
    if (auto* ads = engine::FindObjectOfType<KL_AdHandler>()) ads->HideMRec();
}

void KL_UImrec::OnEnable() {
    KL_AdHandler::Instance()->ShowMRec();
}
void KL_UImrec::OnDisable() {
    KL_HideMRecIfServiceLives();
}
