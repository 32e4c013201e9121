#include "game/content/Content.hpp"

namespace content { void RegisterRaceContent() {} }
