#include "platform/engine/Resources.hpp"

#include <sstream>

#include "platform/engine/Runtime.hpp"

namespace engine {
namespace {
std::filesystem::path& AssetsDirRef() {
    static std::filesystem::path dir = [] {
        if (const char* env = std::getenv("TRAFFIC_RACER_ASSETS"); env && *env) return std::filesystem::path(env);
#ifdef TR_ASSETS_DIR
        return std::filesystem::path(TR_ASSETS_DIR);
#else
        return std::filesystem::path("assets");
#endif
    }();
    return dir;
}
std::map<std::string, Prefab, std::less<>>& Templates() {
    static std::map<std::string, Prefab, std::less<>> t;
    return t;
}
}  // namespace

namespace json_io {
std::string TypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_float: return "a decimal number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        default: return "something else";
    }
}
void Fail(const std::string& path, const std::string& reason) { throw AssetError(path.empty() ? "(root)" : path, reason); }
void ReadFloats(const Json& j, float* out, int n, const std::string& path) {
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        Fail(path, "expected an array of " + std::to_string(n) + " numbers, found " + TypeName(j));
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) Fail(path + "[" + std::to_string(i) + "]", "expected a number");
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
}
}  // namespace json_io

Prefab::Prefab(std::string name, Builder build) : def_(std::make_shared<Def>(Def{std::move(name), std::move(build), nullptr, {}})) {}

const std::string& Prefab::name() const {
    static const std::string empty;
    return def_ ? def_->name : empty;
}

GameObject* Prefab::Peek() const {
    if (!def_) return nullptr;
    if (def_->peek) {
        // The peek copy lives under a hidden holder; rebuild it after a runtime reset.
        auto control = def_->peekRef.lock();
        if (control && control->alive) return def_->peek;
    }
    GameObject* holder = Runtime::CreateGameObject("__hidden template " + def_->name);
    holder->SetActive(false);
    Runtime::DontDestroyOnLoad(holder);
    {
        ConstructionScope scope;
        GameObject* root = Runtime::CreateGameObject(def_->name, &holder->transform());
        def_->build(*root);
        def_->peek = root;
        def_->peekRef = root->Control();
    }
    return def_->peek;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template to copy is missing");
        return nullptr;
    }
    ConstructionScope scope;
    GameObject* go = Runtime::CreateGameObject(prefab.name() + "(Clone)");
    prefab.def_->build(*go);
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    // The outer scope holds the creation steps until the copy stands at its pose.
    ConstructionScope scope;
    GameObject* go = Instantiate(prefab, parent);
    if (!go) return nullptr;
    go->transform().SetPosition(position);
    go->transform().SetRotation(rotation);
    return go;
}

void Resources::SetAssetsDir(std::filesystem::path dir) {
    AssetsDirRef() = std::move(dir);
    UnloadAll();
}
const std::filesystem::path& Resources::AssetsDir() { return AssetsDirRef(); }

std::filesystem::path Resources::FilePath(std::string_view path) {
    return AssetsDirRef() / (std::string(path) + ".json");
}

std::map<std::string, std::shared_ptr<void>>& Resources::Cache() {
    static std::map<std::string, std::shared_ptr<void>> c;
    return c;
}

void Resources::UnloadAll() { Cache().clear(); }

std::unique_ptr<nlohmann::json> Resources::ReadJsonFile(std::string_view path) {
    auto file = FilePath(path);
    std::ifstream in(file);
    if (!in) return nullptr;
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return std::make_unique<nlohmann::json>(nlohmann::json::parse(ss.str()));
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error(file.string() + ": not valid JSON: " + e.what());
        return nullptr;
    }
}

void Resources::RegisterTemplate(std::string path, Prefab::Builder build) {
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    Templates()[path] = Prefab(name, std::move(build));
}

Prefab Resources::LoadPrefab(std::string_view path) {
    auto it = Templates().find(path);
    return it == Templates().end() ? Prefab() : it->second;
}

bool Resources::HasTemplate(std::string_view path) { return Templates().find(path) != Templates().end(); }

void Resources::ClearTemplates() { Templates().clear(); }

}  // namespace engine
