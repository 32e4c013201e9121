#include "game/content/Content.hpp"

namespace content {
void RegisterAll() {}
}  // namespace content
