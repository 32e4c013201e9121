/*
 * Turns a struct's field list into code that fills the struct from a JSON value, choosing how to
 * read each type at compile time. ENGINE_REFLECT generates a Reflect method that hands each listed
 * field's name and reference to a visitor, and the visitors here either collect names or read
 * values. Read is the one recursive entry point: it branches on the target type, calls itself for
 * elements and fields, and lengthens the path text as it descends. A bad value raises AssetError
 * through Fail, which abandons the whole read, so the target may be left partly filled.
 */
#pragma once
// Field lists for settings assets read from JSON. Inside a struct:
//   ENGINE_REFLECT(scoreThreshold, coinsPerKm, clips)
// Reading is strict: an unknown field is an error, a missing one keeps the class default, and
// every error names the field's path ("levels[3].distance") and the reason. A class may also
// declare `void CheckRead(const std::string& path) const`, called once its fields are read, to
// refuse values out of its own bounds with json_io::Fail(path + ".field", reason).
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Format.hpp"
#include "platform/engine/Math.hpp"

// The extra pass makes preprocessors that hand __VA_ARGS__ on as one argument split it at its
// commas again.
#define ENGINE_R_EXPAND(x) x
// The JSON key is the member's own spelling, so renaming a member changes the file format. `v` is
// the parameter of the generated Reflect method.
#define ENGINE_R_FIELD(f) v(#f, f);
// Yields its 49th argument. ENGINE_REFLECT puts the fields first and ENGINE_R48 down to ENGINE_R1
// after them, so each field pushes the list one place along: with 3 fields the 49th argument is
// the 46th macro of the list, ENGINE_R3.
#define ENGINE_R_GET(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, \
                     _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36,  \
                     _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, NAME, ...)                \
    NAME
// End of the chain. Each longer macro emits its first field and passes the rest to the next
// shorter one; separate names are needed because a macro cannot expand itself again.
#define ENGINE_R1(f) ENGINE_R_FIELD(f)
#define ENGINE_R2(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R1(__VA_ARGS__))
#define ENGINE_R3(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R2(__VA_ARGS__))
#define ENGINE_R4(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R3(__VA_ARGS__))
#define ENGINE_R5(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R4(__VA_ARGS__))
#define ENGINE_R6(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R5(__VA_ARGS__))
#define ENGINE_R7(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R6(__VA_ARGS__))
#define ENGINE_R8(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R7(__VA_ARGS__))
#define ENGINE_R9(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R8(__VA_ARGS__))
#define ENGINE_R10(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R9(__VA_ARGS__))
#define ENGINE_R11(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R10(__VA_ARGS__))
#define ENGINE_R12(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R11(__VA_ARGS__))
#define ENGINE_R13(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R12(__VA_ARGS__))
#define ENGINE_R14(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R13(__VA_ARGS__))
#define ENGINE_R15(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R14(__VA_ARGS__))
#define ENGINE_R16(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R15(__VA_ARGS__))
#define ENGINE_R17(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R16(__VA_ARGS__))
#define ENGINE_R18(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R17(__VA_ARGS__))
#define ENGINE_R19(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R18(__VA_ARGS__))
#define ENGINE_R20(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R19(__VA_ARGS__))
#define ENGINE_R21(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R20(__VA_ARGS__))
#define ENGINE_R22(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R21(__VA_ARGS__))
#define ENGINE_R23(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R22(__VA_ARGS__))
#define ENGINE_R24(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R23(__VA_ARGS__))
#define ENGINE_R25(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R24(__VA_ARGS__))
#define ENGINE_R26(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R25(__VA_ARGS__))
#define ENGINE_R27(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R26(__VA_ARGS__))
#define ENGINE_R28(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R27(__VA_ARGS__))
#define ENGINE_R29(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R28(__VA_ARGS__))
#define ENGINE_R30(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R29(__VA_ARGS__))
#define ENGINE_R31(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R30(__VA_ARGS__))
#define ENGINE_R32(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R31(__VA_ARGS__))
#define ENGINE_R33(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R32(__VA_ARGS__))
#define ENGINE_R34(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R33(__VA_ARGS__))
#define ENGINE_R35(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R34(__VA_ARGS__))
#define ENGINE_R36(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R35(__VA_ARGS__))
#define ENGINE_R37(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R36(__VA_ARGS__))
#define ENGINE_R38(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R37(__VA_ARGS__))
#define ENGINE_R39(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R38(__VA_ARGS__))
#define ENGINE_R40(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R39(__VA_ARGS__))
#define ENGINE_R41(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R40(__VA_ARGS__))
#define ENGINE_R42(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R41(__VA_ARGS__))
#define ENGINE_R43(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R42(__VA_ARGS__))
#define ENGINE_R44(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R43(__VA_ARGS__))
#define ENGINE_R45(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R44(__VA_ARGS__))
#define ENGINE_R46(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R45(__VA_ARGS__))
#define ENGINE_R47(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R46(__VA_ARGS__))
// The longest list allowed is 48 fields. Raising the limit takes a new macro here, one more
// placeholder in ENGINE_R_GET and one more name at the head of the list in ENGINE_REFLECT.
#define ENGINE_R48(f, ...) ENGINE_R_FIELD(f) ENGINE_R_EXPAND(ENGINE_R47(__VA_ARGS__))
// Needs at least one field and must stand in a public part of the class, or IsReflected will not
// see the method. A derived class with its own list hides its base's Reflect, so inherited fields
// must be listed again.
#define ENGINE_REFLECT(...)                                                                                  \
    template <class V>                                                                                       \
    void Reflect(V& v) {                                                                                     \
        ENGINE_R_EXPAND(ENGINE_R_GET(                                                                        \
            __VA_ARGS__, ENGINE_R48, ENGINE_R47, ENGINE_R46, ENGINE_R45, ENGINE_R44, ENGINE_R43, ENGINE_R42, \
            ENGINE_R41, ENGINE_R40, ENGINE_R39, ENGINE_R38, ENGINE_R37, ENGINE_R36, ENGINE_R35, ENGINE_R34,  \
            ENGINE_R33, ENGINE_R32, ENGINE_R31, ENGINE_R30, ENGINE_R29, ENGINE_R28, ENGINE_R27, ENGINE_R26,  \
            ENGINE_R25, ENGINE_R24, ENGINE_R23, ENGINE_R22, ENGINE_R21, ENGINE_R20, ENGINE_R19, ENGINE_R18,  \
            ENGINE_R17, ENGINE_R16, ENGINE_R15, ENGINE_R14, ENGINE_R13, ENGINE_R12, ENGINE_R11, ENGINE_R10,  \
            ENGINE_R9, ENGINE_R8, ENGINE_R7, ENGINE_R6, ENGINE_R5, ENGINE_R4, ENGINE_R3, ENGINE_R2,          \
            ENGINE_R1)(__VA_ARGS__))                                                                         \
    }

namespace engine {

// Carries the field path and the reason apart, so that a catcher can word its own message; what()
// holds the reason alone.
class AssetError : public std::runtime_error {
  public:
    // The base class is built first and copies `reason` before the member initialiser moves from
    // it.
    AssetError(std::string field, std::string reason)
        : std::runtime_error(reason), field(std::move(field)), reason(std::move(reason)) {}
    std::string field;
    std::string reason;
};

namespace json_io {

using Json = nlohmann::json;

// True for types with a Reflect method that accepts a visitor. It is what sends a type to the
// object branch of Read.
template <class T, class = void>
struct IsReflected : std::false_type {};
// Does nothing; it only gives the IsReflected test a visitor type to name.
struct NullVisitor {
    template <class F>
    void operator()(const char*, F&) {}
};
template <class T>
struct IsReflected<T, std::void_t<decltype(std::declval<T&>().Reflect(std::declval<NullVisitor&>()))>>
    : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
// Matches only the default ordering and allocator: a map declared with std::less<> falls through
// to the static_assert in Read.
template <class T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};

std::string TypeName(const Json& j);
// Never returns, so code after a failed check can use the value without an else branch.
[[noreturn]] void Fail(const std::string& path, const std::string& reason);
// `out` must have room for `n` floats in a row; the JSON array must hold exactly that many.
void ReadFloats(const Json& j, float* out, int n, const std::string& path);
// Another settings asset named by its path (defined with Resources, which loads and shares it).
template <class T>
std::shared_ptr<T> LoadReferencedAsset(const std::string& assetPath);
// Why that load found nothing.
std::string ReferenceProblem(const std::string& assetPath);

// Declared ahead of FieldReader, whose call to Read has to find this template although the body
// comes later.
template <class T>
void Read(const Json& j, T& out, const std::string& path);

// A JSON integer as a long long, refusing unsigned ones beyond that range (they would wrap).
long long ReadInteger(const Json& j, const std::string& path);

// Detects the optional CheckRead by its call on a const object, so a non-const CheckRead is not
// found and is silently not called.
template <class T, class = void>
struct HasCheckRead : std::false_type {};
template <class T>
struct HasCheckRead<
    T, std::void_t<decltype(std::declval<const T&>().CheckRead(std::declval<const std::string&>()))>>
    : std::true_type {};

// Visitor that fills the fields present in one JSON object. It holds references to the object and
// the path, so it must not outlive the Read call that makes it.
template <class T>
struct FieldReader {
    const Json& j;
    const std::string& path;
    int matched = 0;
    template <class F>
    void operator()(const char* name, F& field) {
        auto it = j.find(name);
        // An absent key leaves the member as its constructor set it.
        if (it == j.end()) return;
        ++matched;
        // At the root the path is empty and the name stands alone, as in "distance"; deeper down a
        // dot joins them, so "levels[3]" gives "levels[3].distance".
        Read(*it, field, path.empty() ? std::string(name) : path + "." + name);
    }
};

// Visitor that collects the declared names without touching the values, for the unknown-field
// check.
struct FieldNames {
    std::vector<std::string> names;
    template <class F>
    void operator()(const char* name, F&) {
        names.emplace_back(name);
    }
};

// The order of the branches matters where types overlap: bool is also an integral type, so it has
// to be tested first. On failure it throws, and whatever was already written to `out` stays
// written.
template <class T>
void Read(const Json& j, T& out, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) Fail(path, "expected true or false, found " + TypeName(j));
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        using Under = std::underlying_type_t<T>;
        // Enums are written as numbers. Only the range of the underlying type is checked, so a
        // number without an enumerator gets through; a class that minds must refuse it in
        // CheckRead.
        long long v = ReadInteger(j, path);
        if (v < static_cast<long long>(std::numeric_limits<Under>::min()) ||
            v > static_cast<long long>(std::numeric_limits<Under>::max()))
            Fail(path, "integer out of range");
        out = static_cast<T>(v);
    } else if constexpr (std::is_integral_v<T>) {
        // Range is checked before narrowing, so for a uint8_t both 256 and -1 are refused instead
        // of wrapping. A decimal such as 3.0 is refused by ReadInteger.
        long long v = ReadInteger(j, path);
        if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
            v > static_cast<long long>(std::numeric_limits<T>::max()))
            Fail(path, "integer out of range");
        out = static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Integers are accepted too: 3 reads as 3.0.
        if (!j.is_number()) Fail(path, "expected a number, found " + TypeName(j));
        const double v = j.get<double>();
        // Converting a double beyond the float's range is undefined, and no field wants one.
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
            Fail(path, "number out of range");
        // For a float, 1e39 has been refused by now, as the largest float is about 3.4e38; a value
        // in range is only rounded.
        out = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) Fail(path, "expected a string, found " + TypeName(j));
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vector2>) {
        // Writes through the address of x, so y must directly follow it in memory; Vector3 relies
        // on the same for z.
        ReadFloats(j, &out.x, 2, path);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        ReadFloats(j, &out.x, 3, path);
    } else if constexpr (std::is_same_v<T, Color>) {
        // Alpha stays 1 when only three numbers are given. Other lengths go to the four-number
        // case, whose error then asks for 4 numbers.
        float c[4] = {1, 1, 1, 1};
        if (j.is_array() && j.size() == 3) {
            ReadFloats(j, c, 3, path);
        } else {
            ReadFloats(j, c, 4, path);
        }
        out = Color(c[0], c[1], c[2], c[3]);
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            // Read into a fresh value first, so a failure leaves the optional as it was and no old
            // contents mix with the new.
            typename T::value_type v{};
            Read(j, v, path);
            out = std::move(v);
        }
    } else if constexpr (IsSharedPtr<T>::value) {
        // A reference to another asset: its path ("Traffic/City"), an inline object, or null.
        using Element = typename T::element_type;
        if (j.is_null()) {
            out.reset();
        } else if (j.is_string()) {
            const std::string named = j.get<std::string>();
            // A named asset goes through the Resources cache and is shared with its other users. A
            // loop of names ends here as well: the inner load returns null, and each asset on the
            // way out fails with the reason.
            out = LoadReferencedAsset<Element>(named);
            if (!out) Fail(path, "cannot use asset '" + Printable(named) + "': " + ReferenceProblem(named));
        } else {
            // An inline object, by contrast, belongs to this field alone and never enters the
            // cache.
            auto v = std::make_shared<Element>();
            Read(j, *v, path);
            out = std::move(v);
        }
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) Fail(path, "expected an array, found " + TypeName(j));
        // Clearing first makes each element start from its class defaults, not from an element the
        // vector held before.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type& e = out[i];
            Read(j[i], e, path + "[" + std::to_string(i) + "]");
        }
    } else if constexpr (IsStdArray<T>::value) {
        // The length must match exactly. Elements are read in place, so a field missing from an
        // element keeps what the owning class put in that slot, unlike in a vector.
        if (!j.is_array() || j.size() != out.size())
            Fail(path, "expected an array of " + std::to_string(out.size()) + " values");
        for (size_t i = 0; i < out.size(); ++i) Read(j[i], out[i], path + "[" + std::to_string(i) + "]");
    } else if constexpr (IsStringMap<T>::value) {
        if (!j.is_object()) Fail(path, "expected an object, found " + TypeName(j));
        // The file's map replaces the default entries and is not merged with them.
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) Read(it.value(), out[it.key()], path + "." + it.key());
    } else if constexpr (IsReflected<T>::value) {
        if (!j.is_object()) Fail(path, "expected an object, found " + TypeName(j));
        // Unknown names are refused before a field of this object is written. With fields `clips`
        // and `coinsPerKm`, a key "coinPerKm" fails as an unknown field instead of quietly leaving
        // the default in place.
        FieldNames names;
        out.Reflect(names);
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (auto& n : names.names) known = known || n == it.key();
            if (!known) Fail(path.empty() ? it.key() : path + "." + it.key(), "unknown field");
        }
        FieldReader<T> reader{j, path};
        out.Reflect(reader);
        // Runs after the fields are read, so it can compare them with each other. Nested objects
        // have run their own check by then.
        if constexpr (HasCheckRead<T>::value) out.CheckRead(path);
    } else {
        // The condition depends on T, so it fires only when Read is used with an unsupported type
        // and not whenever the header is included.
        static_assert(sizeof(T) == 0, "type cannot be read from JSON");
    }
}

}  // namespace json_io
}  // namespace engine
