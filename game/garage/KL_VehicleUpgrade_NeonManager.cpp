/*
 * Turns a neon's index into its bought-key suffix; for -1 the text is empty and Upgrade stores the
 * selection without a bought key.
 */
#include "game/garage/KL_VehicleUpgrade_NeonManager.hpp"

std::string KL_VehicleUpgrade_NeonManager::KeyText(int i) const {
    switch (i) {
        case 0:
            return red;
        case 1:
            return green;
        case 2:
            return blue;
        case 3:
            return yellow;
        case 4:
            return orange;
        case 5:
            return white;
        default:
            return {};
    }
}
