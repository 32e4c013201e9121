#pragma once
// Small helpers for the lists of live things the modules keep (renderers, lights, sources).
#include <algorithm>
#include <vector>

namespace engine {

// Removes `item` from a list searched from its back: things made last usually go first (a scene
// unloads newest first), so a scene's worth of removals stays linear.
template <class T>
void EraseFromBack(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.rbegin(), list.rend(), item);
    if (it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace engine
