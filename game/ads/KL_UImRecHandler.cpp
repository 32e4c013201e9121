#include "game/ads/KL_UImRecHandler.hpp"

#include "game/ads/KL_AdHandler.hpp"
#include "game/ads/KL_UImrec.hpp"

// No count of open panels: the first one to close hides the rectangle.
void KL_UImRecHandler::OnEnable() {
    KL_AdHandler::Instance()->ShowMRec();
}
void KL_UImRecHandler::OnDisable() {
    KL_HideMRecIfServiceLives();
}
