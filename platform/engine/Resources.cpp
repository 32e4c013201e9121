/*
 * Finds, checks and parses JSON asset files, and keeps the object templates that code registers
 * under paths. ReadJsonFile resolves a path inside the assets folder, reads the file and parses
 * it; the Load template in the header turns the result into a typed, cached asset. Failures are
 * kept per path in a table that Problem reads, which is how a referring asset can say why its
 * reference failed. Templates hold a builder function that runs anew for each Instantiate, while
 * Peek builds one inactive copy and keeps it. The tables are function-local statics without locks,
 * so calls must not overlap across threads.
 */
#include "platform/engine/Resources.hpp"

#include <climits>
#include <set>
#include <sstream>

#include "platform/engine/Runtime.hpp"

namespace engine {
namespace {
// The environment variable wins if it is set and not empty, then the folder compiled in, then
// "assets" under the working directory. This is decided once, on first use; later changes go
// through SetAssetsDir.
std::filesystem::path& AssetsDirRef() {
    static std::filesystem::path dir = [] {
        if (const char* env = std::getenv("TRAFFIC_RACER_ASSETS"); env && *env)
            return std::filesystem::path(env);
#ifdef TR_ASSETS_DIR
        return std::filesystem::path(TR_ASSETS_DIR);
#else
        return std::filesystem::path("assets");
#endif
    }();
    return dir;
}
// The std::less<> ordering lets a string_view be looked up without building a string.
std::map<std::string, Prefab, std::less<>>& Templates() {
    static std::map<std::string, Prefab, std::less<>> t;
    return t;
}
// Keyed by path alone, while the asset cache is keyed by path and type, so the latest outcome for
// a path replaces the earlier one whatever type was asked for.
std::map<std::string, std::string, std::less<>>& Problems() {
    static std::map<std::string, std::string, std::less<>> p;
    return p;
}
// Keys of the loads now in progress; meeting one again means a loop of references.
std::set<std::string>& Loading() {
    static std::set<std::string> s;
    return s;
}

// Follows the parser through the text to name the field it was reading when it stopped: the
// parser's own message only gives a byte offset.
class FieldAtError : public nlohmann::json_sax<nlohmann::json> {
  public:
    // Stays empty when the error lies outside any named field or array, for example in an empty
    // text.
    std::string field;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& k) override {
        // The key stays set after its value ends, so an error just behind a value still names that
        // field.
        stack_.back().key = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    // Joins the open containers from the outermost in. For {"a": [1, 2, x]} the object frame has
    // key a and the array frame has counted two values, which gives "a[2]". Returning false stops
    // the parser.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        for (const Frame& f : stack_) {
            if (f.array)
                field += "[" + std::to_string(f.index) + "]";
            else if (!f.key.empty())
                field += (field.empty() ? "" : ".") + f.key;
        }
        return false;
    }

  private:
    struct Frame {
        bool array = false;
        size_t index = 0;
        std::string key;
    };
    // Containers open at this point, outermost first.
    std::vector<Frame> stack_;
    // Only arrays count their values; the index then points at the element expected next.
    bool Value() {
        if (!stack_.empty() && stack_.back().array) ++stack_.back().index;
        return true;
    }
    bool Open(bool array) {
        stack_.push_back({array, 0, {}});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        // A finished container is itself one value of the array around it, so it is counted after
        // its own frame is gone.
        return Value();
    }
};

// nlohmann's messages start with "[json.exception.parse_error.101] "; the player needs the rest.
std::string Plain(const char* what) {
    std::string s = what;
    if (s.rfind("[json.exception.", 0) == 0) {
        size_t end = s.find("] ");
        if (end != std::string::npos) s.erase(0, end + 2);
    }
    return s;
}

// Whether `inner` is `outer` or lies under it, both already canonical.
bool Inside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    // Compares whole path components, so "/data/assets2" does not count as lying under
    // "/data/assets", as a text prefix would.
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o) return false;
    return true;
}
}  // namespace

namespace json_io {
std::string TypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_float:
            return "a decimal number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        default:
            return "something else";
    }
}
void Fail(const std::string& path, const std::string& reason) {
    // The empty path means the top-level value itself.
    throw AssetError(path.empty() ? "(root)" : path, reason);
}
// Meant to be called straight after a failed load, before another load of the same path changes
// the stored reason.
std::string ReferenceProblem(const std::string& assetPath) {
    std::string p = Resources::Problem(assetPath);
    return p.empty() ? "not found" : p;
}
void ReadFloats(const Json& j, float* out, int n, const std::string& path) {
    // A wrong length and a wrong type share one message, so an array of 2 where 3 are needed reads
    // "expected an array of 3 numbers, found an array".
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        Fail(path, "expected an array of " + std::to_string(n) + " numbers, found " + TypeName(j));
    for (int i = 0; i < n; ++i) Read(j[static_cast<size_t>(i)], out[i], path + "[" + std::to_string(i) + "]");
}
long long ReadInteger(const Json& j, const std::string& path) {
    // True for signed and unsigned integers alike, hence the separate test of the unsigned ones
    // below.
    if (!j.is_number_integer()) Fail(path, "expected an integer, found " + TypeName(j));
    if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
        Fail(path, "integer out of range");
    return j.get<long long>();
}
}  // namespace json_io

// Only stores the builder; nothing is built until Peek or Instantiate. Copies share the definition
// and so the same peek copy.
Prefab::Prefab(std::string name, Builder build)
    : def_(std::make_shared<Def>(Def{std::move(name), std::move(build), nullptr, {}})) {}

const std::string& Prefab::name() const {
    // Gives an empty Prefab something lasting to return a reference to.
    static const std::string empty;
    return def_ ? def_->name : empty;
}

GameObject* Prefab::Peek() const {
    if (!def_) return nullptr;
    // The raw pointer may outlive its object, so it is used only after the control block says the
    // object is still alive.
    if (def_->peek) {
        // The peek copy lives under a hidden holder; rebuild it after a runtime reset.
        auto control = def_->peekRef.lock();
        if (control && control->alive) return def_->peek;
    }
    GameObject* holder = Runtime::CreateGameObject("__hidden template " + def_->name);
    // Switched off before the root is created under it, so that the builder never fills an object
    // that is active in the scene.
    holder->SetActive(false);
    Runtime::DontDestroyOnLoad(holder);
    {
        ConstructionScope scope;
        GameObject* root = Runtime::CreateGameObject(def_->name, &holder->transform());
        def_->build(*root);
        // Recorded only after the builder has returned: if it throws, the next call builds again.
        def_->peek = root;
        def_->peekRef = root->Control();
    }
    return def_->peek;
}

// Runs the builder on a new object instead of copying the peek copy, so changes made to the peek
// copy do not show in instances. An empty prefab is logged and gives null.
GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template to copy is missing");
        return nullptr;
    }
    // Opened before the object exists, so that the builder can finish the whole tree before the
    // creation steps run.
    ConstructionScope scope;
    GameObject* go = Runtime::CreateGameObject(prefab.name() + "(Clone)");
    prefab.def_->build(*go);
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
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
    // Cached assets are keyed without the folder, so those from the old one would otherwise still
    // be returned.
    UnloadAll();
}
const std::filesystem::path& Resources::AssetsDir() {
    return AssetsDirRef();
}

// Joins the names without checking them, unlike Resolve; here it serves to name the file in error
// lines.
std::filesystem::path Resources::FilePath(std::string_view path) {
    return AssetsDirRef() / (std::string(path) + ".json");
}

// A shared_ptr<void> still destroys the asset as its real type. The type name in the key is what
// makes the cast back in Load correct.
std::map<std::string, std::shared_ptr<void>>& Resources::Cache() {
    static std::map<std::string, std::shared_ptr<void>> c;
    return c;
}

void Resources::UnloadAll() {
    // Drops only the cache's share: assets held elsewhere live on, and the next load reads the
    // file into a separate object. Templates are not affected.
    Cache().clear();
    Problems().clear();
}

// Judges the text of the path first and the file system after that. A file that does not exist
// still resolves; ReadJsonFile reports it as missing. Both out pointers may be null.
bool Resources::Resolve(std::string_view path, std::filesystem::path* file, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (path.empty()) return refuse("an empty asset path");
    // File calls that take C strings would stop at the NUL and open a different name from the one
    // checked.
    if (path.find('\0') != std::string_view::npos) return refuse("a path with a NUL byte in it");
    if (path.front() == '/') return refuse("an absolute path, outside the assets folder");
    const std::filesystem::path relative(std::string(path) + ".json");
    // Only a whole component counts, so a name such as "a..b" is accepted.
    for (const auto& part : relative)
        if (part == "..") return refuse("a path with '..' in it, which leaves the assets folder");
    const std::filesystem::path joined = AssetsDirRef() / relative;
    // A link inside the folder may still point out of it: judge where the file really is.
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is absent is judged too.
    if (std::filesystem::exists(std::filesystem::symlink_status(joined, ec))) {
        const auto real = std::filesystem::weakly_canonical(joined, ec);
        // The folder is resolved as well; otherwise an assets folder that is itself reached
        // through a link would seem to contain none of its files.
        const auto root = std::filesystem::weakly_canonical(AssetsDirRef(), ec);
        if (ec || !Inside(real, root)) return refuse("a link that leads out of the assets folder");
    }
    if (file) *file = joined;
    return true;
}

bool Resources::ParseJson(const std::string& text, nlohmann::json* out, std::string* error) {
    try {
        *out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& e) {
        // The text is parsed a second time only after a failure, just to find the field. `out` is
        // not assigned in that case.
        FieldAtError where;
        nlohmann::json::sax_parse(text, &where);
        if (error)
            *error = (where.field.empty() ? std::string() : "field '" + Printable(where.field) + "': ") +
                     "not valid JSON: " + Printable(Plain(e.what()));
    }
    return false;
}

std::string Resources::Problem(std::string_view path) {
    auto it = Problems().find(path);
    return it == Problems().end() ? std::string() : it->second;
}

void Resources::Report(std::string_view path, const std::string& text) {
    Log::Error(FilePath(path).string() + ": " + text);
    Problems()[std::string(path)] = text;
}

bool Resources::LoadingStarts(const std::string& key) {
    // False when the key is already in the set, that is, when this load was started from within
    // itself.
    return Loading().insert(key).second;
}
void Resources::LoadingEnds(const std::string& key) {
    Loading().erase(key);
}

// Returns null on failure, with the reason kept for Problem. A missing file is a warning; a
// refused or malformed one is an error.
std::unique_ptr<nlohmann::json> Resources::ReadJsonFile(std::string_view path) {
    std::filesystem::path file;
    std::string why;
    if (!Resolve(path, &file, &why)) {
        Report(path, "refused: " + why);
        return nullptr;
    }
    // Only a regular file is read (through a link as well): opening a named pipe or a device
    // would wait for ever or never end.
    std::error_code ec;
    // Not found and unknown types pass on to the open below, whose failure handles them as
    // missing.
    const auto type = std::filesystem::status(file, ec).type();
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found &&
        type != std::filesystem::file_type::none) {
        Report(path, "refused: it is " + std::string(FileTypeName(type)) + ", not a regular file");
        return nullptr;
    }
    std::ifstream in(file);
    if (!in) {
        // Said once per path: some callers try again on every use while it is missing.
        const bool first = Problems().find(path) == Problems().end();
        Problems()[std::string(path)] = "missing (no file " + file.string() + ")";
        if (first) Log::Warning(file.string() + ": missing, not used");
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto json = std::make_unique<nlohmann::json>();
    if (!in.good() && !in.eof()) {
        Report(path, "cannot be read");
        return nullptr;
    }
    if (!ParseJson(ss.str(), json.get(), &why)) {
        Report(path, why);
        return nullptr;
    }
    // Clears an earlier failure once the text parses. If Load then finds a bad field, it reports a
    // new problem for the path.
    Problems().erase(std::string(path));
    return json;
}

void Resources::RegisterTemplate(std::string path, Prefab::Builder build) {
    // "Player Vehicles/Bus" gives "Bus"; a path without a slash is used whole.
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    // Registering a path again replaces its entry, while Prefab copies handed out earlier keep the
    // old definition.
    Templates()[path] = Prefab(name, std::move(build));
}

Prefab Resources::LoadPrefab(std::string_view path) {
    auto it = Templates().find(path);
    // An unknown path gives an empty Prefab, which tests false and logs nothing until someone
    // tries to instantiate it.
    return it == Templates().end() ? Prefab() : it->second;
}

bool Resources::HasTemplate(std::string_view path) {
    return Templates().find(path) != Templates().end();
}

void Resources::ClearTemplates() {
    // Prefabs already handed out stay usable, since they share ownership of their definition.
    Templates().clear();
}

}  // namespace engine
