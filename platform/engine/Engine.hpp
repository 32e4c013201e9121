#pragma once
// Everything game code needs of the runtime.
#include "platform/engine/Coroutine.hpp"
#include "platform/engine/Event.hpp"
#include "platform/engine/Format.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Layers.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Runtime.hpp"
#include "platform/engine/Scenes.hpp"
#include "platform/engine/Time.hpp"
