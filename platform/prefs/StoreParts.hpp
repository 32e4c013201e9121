#pragma once
// What the store's sources share: running SQL and writing log lines. Internal to platform/prefs.
#include <sqlite3.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace prefs::store_parts {

// A key as it appears in log lines: quoted and cut short.
inline std::string Quoted(std::string_view key) {
    constexpr size_t kMax = 64;
    std::string s = "'";
    s.append(key.substr(0, kMax));
    if (key.size() > kMax) s.append("...");
    s.push_back('\'');
    return s;
}

// Joins the pieces of a message. (GCC 12 at -O3 warns falsely on "literal" + std::string.)
inline std::string Cat(std::initializer_list<std::string_view> pieces) {
    std::string s;
    for (auto piece : pieces) s.append(piece);
    return s;
}

// A file as it appears in log lines.
inline std::string Quoted(const std::filesystem::path& p) {
    return Cat({"'", p.native(), "'"});
}

inline int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

}  // namespace prefs::store_parts
