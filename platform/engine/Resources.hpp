#pragma once
// Resources by path: settings assets read from assets/<path>.json, and object templates (trees
// built in code) registered by content under paths such as "Player Vehicles/" + name.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/engine/Format.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Object.hpp"
#include "platform/engine/Reflect.hpp"

namespace engine {

class GameObject;
class Transform;

// An object template: its name and the code that fills a fresh root object.
class Prefab {
  public:
    using Builder = std::function<void(GameObject& root)>;
    Prefab() = default;
    Prefab(std::string name, Builder build);
    explicit operator bool() const { return static_cast<bool>(def_); }
    const std::string& name() const;
    // A component of the template itself (built once, inactive, never started).
    template <class T>
    T* GetComponent() const;
    GameObject* Peek() const;

    // Shared definition; copies of a Prefab share it.
    struct Def {
        std::string name;
        Builder build;
        GameObject* peek = nullptr;
        std::weak_ptr<ControlBlock> peekRef;
    };
    std::shared_ptr<Def> def_;
};

// A copy of the template named name + "(Clone)"; its creation and enable steps run before it returns.
GameObject* Instantiate(const Prefab& prefab, const Vector3& position = Vector3(0),
                        const Quaternion& rotation = Quaternion(1, 0, 0, 0), Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Transform* parent);

class Resources {
  public:
    static void SetAssetsDir(std::filesystem::path dir);
    static const std::filesystem::path& AssetsDir();

    // A settings asset. Absent (null) when the file is missing; a malformed one is absent too,
    // with an error line naming the file, the field and the reason. Loaded assets are shared.
    // Paths stay inside the assets folder: "..", absolute paths and links out are refused.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        std::string key = std::string(path) + "#" + typeid(T).name();
        auto it = Cache().find(key);
        if (it != Cache().end()) return std::static_pointer_cast<T>(it->second);
        // An asset naming itself, directly or round a loop, would never finish loading.
        if (!LoadingStarts(key)) {
            Report(path, "it names itself through its own fields");
            return nullptr;
        }
        struct Done {
            std::string key;
            ~Done() { LoadingEnds(key); }
        } done{key};
        auto json = ReadJsonFile(path);
        if (!json) return nullptr;
        auto asset = std::make_shared<T>();
        try {
            json_io::Read(*json, *asset, "");
        } catch (const AssetError& e) {
            Report(path, "field '" + Printable(e.field) + "': " + e.reason);
            return nullptr;
        } catch (const std::exception& e) {
            Report(path, e.what());
            return nullptr;
        }
        Cache()[key] = asset;
        return asset;
    }
    // Parses a JSON text into T with the same rules; on error fills `error` and returns false.
    template <class T>
    static bool Parse(const std::string& text, T& out, std::string* error) {
        try {
            nlohmann::json j;
            if (!ParseJson(text, &j, error)) return false;
            json_io::Read(j, out, "");
            return true;
        } catch (const AssetError& e) {
            if (error) *error = "field '" + Printable(e.field) + "': " + e.reason;
        } catch (const std::exception& e) {
            if (error) *error = e.what();
        }
        return false;
    }
    // Why the latest load of path found nothing ("" when it has not failed): the file is
    // missing, malformed (with the field and reason) or refused. Start-up checks report it.
    static std::string Problem(std::string_view path);
    // assets/<path>.json, or false with the reason when path would leave the assets folder.
    static bool Resolve(std::string_view path, std::filesystem::path* file, std::string* why);
    // Parses JSON text; on error the message names the field where the text went wrong.
    static bool ParseJson(const std::string& text, nlohmann::json* out, std::string* error);
    // Forgets loaded assets (tests that edit asset files).
    static void UnloadAll();

    static void RegisterTemplate(std::string path, Prefab::Builder build);
    // The name of the template is the last part of its path.
    static Prefab LoadPrefab(std::string_view path);
    static bool HasTemplate(std::string_view path);
    static void ClearTemplates();

    static std::filesystem::path FilePath(std::string_view path);

  private:
    static std::map<std::string, std::shared_ptr<void>>& Cache();
    static std::unique_ptr<nlohmann::json> ReadJsonFile(std::string_view path);
    // Logs "<file>: text" as an error and keeps text as the path's problem.
    static void Report(std::string_view path, const std::string& text);
    static bool LoadingStarts(const std::string& key);
    static void LoadingEnds(const std::string& key);
};

}  // namespace engine

#include "platform/engine/GameObject.hpp"

namespace engine {
template <class T>
T* Prefab::GetComponent() const {
    GameObject* go = Peek();
    return go ? go->GetComponent<T>() : nullptr;
}
template <class T>
std::shared_ptr<T> json_io::LoadReferencedAsset(const std::string& assetPath) {
    return Resources::Load<T>(assetPath);
}
}  // namespace engine
