#pragma once
// The one component of a type that the game reaches through a static `Instance()`: a component
// joins when it wakes and leaves when it is destroyed, so asking while there is none costs one
// test instead of a walk over every object. With several, the earliest woken one still there
// answers.
#include <algorithm>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Object.hpp"

namespace engine {

template <class T, class Base = Component>
class SceneInstance : public Base {
  public:
    static T* Instance() {
        auto& list = Joined();
        while (!list.empty()) {
            if (T* t = list.front().Get()) return t;
            list.erase(list.begin());  // freed without leaving (a runtime reset)
        }
        return nullptr;
    }

    void JoinScene() override {
        Base::JoinScene();
        Adopt(static_cast<T*>(this));
    }
    void LeaveScene() override {
        auto& list = Joined();
        T* self = static_cast<T*>(this);
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Raw() == self; }),
                   list.end());
        Base::LeaveScene();
    }

  protected:
    // For an accessor that makes its instance on demand: it answers at once, even while a scene
    // is being built and the new component's wake is still queued.
    static T* Adopt(T* t) {
        auto& list = Joined();
        if (std::none_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Raw() == t; }))
            list.push_back(Ref<T>(t));
        return t;
    }

  private:
    static std::vector<Ref<T>>& Joined() {
        static std::vector<Ref<T>> list;
        return list;
    }
};

}  // namespace engine
