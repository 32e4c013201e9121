/*
 * Moves its object behind its siblings in list order whenever it is enabled.
 */
#include "game/race_ui/DrawOnTop.hpp"

void DrawOnTop::OnEnable() {
    transform().SetAsLastSibling();
}
