// The pieces of SQLite the preferences store and its salvage share: statements, the row format
// (key TEXT, type INTEGER, value) and how values are bound and decoded. Internal to prefs/.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include <sqlite3.h>

namespace platform::prefs_sqlite {

using Value = std::variant<int, float, std::string>;

// Type tags in the database's `type` column. Fixed numbers: files outlive any enum ordering.
inline constexpr int stored_int = 1;
inline constexpr int stored_float = 2;
inline constexpr int stored_text = 3;

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

// The file exists but is not a preferences database we can use: it gets moved aside.
struct BadFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool means_bad_file(int rc);
// Any of SQLite's "attempt to write a readonly database" family.
bool means_read_only(int rc);
std::string describe(sqlite3* db, int rc);

// Throws BadFile when `rc` says the content is damaged (or, for `schema_step`, shaped wrongly),
// else a plain runtime_error: the file may be fine, we just cannot use it right now.
[[noreturn]] void open_failed(sqlite3* db, int rc, std::string_view what, bool schema_step);

Statement prepare(sqlite3* db, std::string_view sql, bool schema_step = true);
// Runs a pragma or DDL statement and returns the first column of its first row ("" if none).
std::string run_single(sqlite3* db, std::string_view sql, bool schema_step = true);
// Runs a statement that returns no rows; gives SQLite's result code instead of throwing.
int run_plain(sqlite3* db, const char* sql);

// sqlite3_bind_text treats a null pointer as SQL NULL; an empty view may carry one.
inline const char* non_null(std::string_view s) { return s.data() ? s.data() : ""; }

std::string column_string(sqlite3_stmt* stmt, int col);
// Columns `first` and `first + 1` of a row as written by this store (type, value); anything else
// yields nullopt.
std::optional<Value> decode(sqlite3_stmt* stmt, int first);
// Binds `value` to parameters `first` (type) and `first + 1` (value). The value must outlive the
// statement's next step.
void bind(sqlite3_stmt* stmt, int first, const Value& value);

// Opens `file` for reading only, never creating or changing it. A WAL database whose folder
// cannot be written has no shared-memory file to read through; it is then opened as a file
// nobody changes (only valid while this connection reads it at once and closes). Returns null
// and sets `error` when even that fails.
Connection open_read_only(const std::filesystem::path& file, std::string& error);

}  // namespace platform::prefs_sqlite
