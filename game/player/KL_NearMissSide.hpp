#pragma once
// The side a traffic car was passed on in a near miss; the HUD shifts its popup by it.
#include <cstdint>

enum class KL_NearMissSide : int32_t { Left = 0, Right = 1, Center = 2 };
