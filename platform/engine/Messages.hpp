/*
 * Lets component methods be called by name. Msg wraps a member pointer in a function taking a
 * Component and a std::any, ENGINE_MESSAGES gathers such entries in a static table behind the
 * virtual Messages, and Find picks one out.
 */
#pragma once
// Calls by method name (timers, SendMessage, BroadcastMessage) resolve through a small table of
// callable methods that each class declares next to itself:
//   ENGINE_MESSAGES(engine::Msg("ChangeLines", &KL_TrafficCar::ChangeLines))
#include <any>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Log.hpp"

namespace engine {

class Component;

using MessageFn = std::function<void(Component&, const std::any&)>;

struct MessageEntry {
    // A view, not a copy: the text must outlive the table, as a string literal does.
    std::string_view name;
    MessageFn fn;
};

struct MessageTable {
    std::vector<MessageEntry> entries;
    // The first of two equal names wins. The result points into entries, so it lasts only while
    // that vector is unchanged.
    const MessageFn* Find(std::string_view name) const {
        for (auto& e : entries)
            if (e.name == name) return &e.fn;
        return nullptr;
    }
};

template <class T>
MessageEntry Msg(std::string_view name, void (T::*method)()) {
    // The cast is unchecked, so the component passed in must really be a T.
    return {name, [method](Component& c, const std::any&) { (static_cast<T&>(c).*method)(); }};
}

template <class T, class A>
MessageEntry Msg(std::string_view name, void (T::*method)(A)) {
    using Arg = std::decay_t<A>;
    return {name, [method, name](Component& c, const std::any& a) {
                // An empty argument becomes a value-initialised one, such as 0 for an int.
                // Otherwise the type must match exactly: an int sent to a float method is logged
                // and not delivered.
                if (!a.has_value()) {
                    (static_cast<T&>(c).*method)(Arg{});
                } else if (const Arg* v = std::any_cast<Arg>(&a)) {
                    (static_cast<T&>(c).*method)(*v);
                } else {
                    Log::Error(std::string("Message ") + std::string(name) +
                               " got an argument of the wrong type");
                }
            }};
}

}  // namespace engine

// Each table stands alone: a subclass using this macro must list inherited messages again to keep
// them.
#define ENGINE_MESSAGES(...)                                      \
    const ::engine::MessageTable* Messages() const override {     \
        static const ::engine::MessageTable table{{__VA_ARGS__}}; \
        return &table;                                            \
    }
