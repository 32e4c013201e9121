/*
 * Start takes an execution order 10 above the race handler's, so the handler's finish line is set
 * before it is copied to the shift.
 */
#include "game/traffic/FinishLineFollowsShift.hpp"

#include "game/race/KL_GamePlayHandler.hpp"
#include "game/traffic/KL_FixFloatingOrigin.hpp"

int FinishLineFollowsShift::ExecutionOrder() const {
    return KL_GamePlayHandler::kExecutionOrder + 10;
}

void FinishLineFollowsShift::Start() {
    auto* race = KL_GamePlayHandler::Instance();
    auto* shift = engine::FindObjectOfType<KL_FixFloatingOrigin>(true);
    if (race && shift && race->finishLine) shift->finishLine = race->finishLine;
}
