#include "platform/prefs/prefs_store.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include <sqlite3.h>

#include "platform/services/log.hpp"

namespace platform {
namespace {

using Value = std::variant<int, float, std::string>;

// Type tags in the database's `type` column. Fixed numbers: files outlive any enum ordering.
constexpr int stored_int = 1;
constexpr int stored_float = 2;
constexpr int stored_text = 3;

constexpr int default_busy_ms = 2000;

// The file exists but is not a preferences database we can use: it gets moved aside.
struct BadFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

bool means_bad_file(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string describe(sqlite3* db, int rc) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return fmt::format("{} (code {})", msg ? msg : sqlite3_errstr(rc), rc);
}

// Throws BadFile when `rc` says the content is damaged (or, for `schema_step`, shaped wrongly),
// else a plain runtime_error: the file may be fine, we just cannot use it right now.
[[noreturn]] void open_failed(sqlite3* db, int rc, std::string_view what, bool schema_step) {
    std::string text = fmt::format("{}: {}", what, describe(db, rc));
    if (means_bad_file(rc) || (schema_step && (rc & 0xff) == SQLITE_ERROR)) throw BadFile(text);
    throw std::runtime_error(text);
}

Statement prepare(sqlite3* db, std::string_view sql, bool schema_step = true) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK) open_failed(db, rc, sql, schema_step);
    return stmt;
}

// Runs a pragma or DDL statement and returns the first column of its first row ("" if none).
std::string run_single(sqlite3* db, std::string_view sql, bool schema_step = true) {
    Statement stmt = prepare(db, sql, schema_step);
    std::string first;
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        if (auto text = sqlite3_column_text(stmt.get(), 0))
            first.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt.get(), 0));
        while (sqlite3_step(stmt.get()) == SQLITE_ROW) {}
    } else if (rc != SQLITE_DONE) {
        open_failed(db, rc, sql, schema_step);
    }
    return first;
}

// sqlite3_bind_text treats a null pointer as SQL NULL; an empty view may carry one.
const char* non_null(std::string_view s) { return s.data() ? s.data() : ""; }

std::string column_string(sqlite3_stmt* stmt, int col) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)))
                : std::string();
}

// One row as written by this store; anything else yields nullopt.
std::optional<Value> decode(sqlite3_stmt* stmt) {
    const int type = sqlite3_column_int(stmt, 1);
    const int storage = sqlite3_column_type(stmt, 2);
    switch (type) {
        case stored_int:
            if (storage == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    return Value(static_cast<int>(v));
            }
            break;
        case stored_float:
            // REAL normally; a NaN (which SQLite turns into NULL) is kept as its bit pattern.
            if (storage == SQLITE_FLOAT) return Value(static_cast<float>(sqlite3_column_double(stmt, 2)));
            if (storage == SQLITE_INTEGER) {
                const sqlite3_int64 bits = sqlite3_column_int64(stmt, 2);
                if (bits >= 0 && bits <= std::numeric_limits<std::uint32_t>::max())
                    return Value(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
            }
            break;
        case stored_text:
            if (storage == SQLITE_TEXT) return Value(column_string(stmt, 2));
            break;
    }
    return std::nullopt;
}

PrefType type_of(const Value& v) {
    switch (v.index()) {
        case 0: return PrefType::integer;
        case 1: return PrefType::floating;
        default: return PrefType::text;
    }
}

std::filesystem::path with_suffix(std::filesystem::path p, std::string_view suffix) {
    p += std::string(suffix);
    return p;
}

// Renames a damaged database (and its WAL/shared-memory files, which belong to it and must not
// be replayed into the fresh one) to "<file>.corrupt-<unix time>[-n]". Returns the new name.
std::filesystem::path move_aside(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    fs::path target = with_suffix(file, ".corrupt-" + stamp);
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(with_suffix(target, "-wal"), ec); ++n)
        target = with_suffix(file, fmt::format(".corrupt-{}-{}", stamp, n));

    fs::rename(file, target, ec);
    if (ec)
        throw std::runtime_error(fmt::format("cannot move damaged preferences {} to {}: {}",
                                             file.string(), target.string(), ec.message()));
    for (std::string_view side : {"-wal", "-shm", "-journal"}) {
        const fs::path from = with_suffix(file, side);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, with_suffix(target, side), ec);
        if (ec)
            throw std::runtime_error(fmt::format("cannot move {} aside: {}", from.string(), ec.message()));
    }
    return target;
}

}  // namespace

struct PrefsStore::Impl {
    std::filesystem::path file;
    sqlite3* db = nullptr;  // null for an in-memory store
    Statement upsert, remove, remove_all;
    std::map<std::string, Value, std::less<>> cache;
    std::size_t failed_writes = 0;
    mutable std::mutex mutex;

    ~Impl() { close(); }

    void close() {
        upsert.reset();
        remove.reset();
        remove_all.reset();
        if (db) sqlite3_close(db);
        db = nullptr;
        cache.clear();
    }

    // Preparing against the table doubles as the check that it has the layout we write.
    void prepare_statements() {
        prepare(db, "SELECT key, type, value FROM prefs");
        upsert = prepare(db, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
        remove = prepare(db, "DELETE FROM prefs WHERE key = ?1");
        remove_all = prepare(db, "DELETE FROM prefs");
    }

    // Opens `file`, checks it, creates the table if needed and loads every row.
    void open() {
        const int rc = sqlite3_open_v2(file.c_str(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
        if (rc != SQLITE_OK) open_failed(db, rc, "open", false);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, default_busy_ms);

        // The first statement to read the file is where "not a database" shows up. Everything up
        // to the layout check only reads, so a file we reject is moved aside exactly as found.
        std::string integrity = run_single(db, "PRAGMA integrity_check(1)");
        if (integrity != "ok") {
            for (char& c : integrity) if (c == '\n') c = ' ';
            throw BadFile("integrity check: " + integrity);
        }
        const bool has_table = run_single(db, "SELECT count(*) FROM sqlite_master "
                                              "WHERE type = 'table' AND name = 'prefs'") != "0";
        if (has_table) prepare_statements();

        const std::string mode = run_single(db, "PRAGMA journal_mode=WAL", false);
        if (mode != "wal")
            log::warning("prefs: {} runs in journal mode '{}', not WAL", file.string(), mode);
        run_single(db, "PRAGMA synchronous=FULL", false);
        if (!has_table) {
            run_single(db, "CREATE TABLE IF NOT EXISTS prefs("
                           "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
            prepare_statements();
        }

        Statement select = prepare(db, "SELECT key, type, value FROM prefs");
        int step;
        while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
            if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) continue;
            std::string key = column_string(select.get(), 0);
            if (auto value = decode(select.get()))
                cache.insert_or_assign(std::move(key), std::move(*value));
            else
                log::warning("prefs: ignoring unreadable value of '{}' in {}", key, file.string());
        }
        if (step != SQLITE_DONE) open_failed(db, step, "reading preferences", false);
    }

    // Steps one bound write statement; a failure is logged and the cache keeps the new value.
    void commit(sqlite3_stmt* stmt, std::string_view what) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            ++failed_writes;
            log::error("prefs: could not save {} to {}: {}", what, file.string(), describe(db, rc));
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

    void write(std::string_view key, const Value& value) {
        cache.insert_or_assign(std::string(key), value);
        if (!db) return;
        sqlite3_stmt* s = upsert.get();
        sqlite3_bind_text64(s, 1, non_null(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(s, 2, stored_int);
            sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(s, 2, stored_float);
            if (std::isnan(*f))
                sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(*f));
            else
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_int(s, 2, stored_text);
            sqlite3_bind_text64(s, 3, text.c_str(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        commit(s, fmt::format("key '{}'", key));
    }

    const Value* find(std::string_view key) const {
        auto it = cache.find(key);
        return it == cache.end() ? nullptr : &it->second;
    }
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrefsStore::PrefsStore(std::filesystem::path file) : impl_(std::make_unique<Impl>()) {
    impl_->file = std::move(file);
    const std::filesystem::path& path = impl_->file;
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec)
            throw std::runtime_error(fmt::format("cannot create folder {} for preferences: {}",
                                                 path.parent_path().string(), ec.message()));
    }
    try {
        impl_->open();
        return;
    } catch (const BadFile& bad) {
        impl_->close();
        const std::filesystem::path aside = move_aside(path);
        log::warning("prefs: {} is not a usable preferences database ({}); moved it to {} and "
                     "starting with empty preferences",
                     path.string(), bad.what(), aside.string());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(fmt::format("cannot open preferences {}: {}", path.string(), e.what()));
    }
    try {
        impl_->open();
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(
            fmt::format("cannot create fresh preferences {}: {}", path.string(), e.what()));
    }
}

PrefsStore PrefsStore::in_memory() { return PrefsStore(std::make_unique<Impl>()); }

PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;
PrefsStore& PrefsStore::operator=(PrefsStore&&) noexcept = default;
PrefsStore::~PrefsStore() = default;

bool PrefsStore::has_key(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->find(key) != nullptr;
}

int PrefsStore::get_int(std::string_view key, int default_value) const {
    std::lock_guard lock(impl_->mutex);
    const Value* v = impl_->find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : default_value;
}

float PrefsStore::get_float(std::string_view key, float default_value) const {
    std::lock_guard lock(impl_->mutex);
    const Value* v = impl_->find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : default_value;
}

std::string PrefsStore::get_string(std::string_view key, std::string_view default_value) const {
    std::lock_guard lock(impl_->mutex);
    const Value* v = impl_->find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(default_value);
}

void PrefsStore::set_int(std::string_view key, int value) {
    std::lock_guard lock(impl_->mutex);
    impl_->write(key, Value(value));
}

void PrefsStore::set_float(std::string_view key, float value) {
    std::lock_guard lock(impl_->mutex);
    impl_->write(key, Value(value));
}

void PrefsStore::set_string(std::string_view key, std::string_view value) {
    std::lock_guard lock(impl_->mutex);
    impl_->write(key, Value(std::string(value)));
}

void PrefsStore::delete_key(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return;
    impl_->cache.erase(it);
    if (!impl_->db) return;
    sqlite3_stmt* s = impl_->remove.get();
    sqlite3_bind_text64(s, 1, non_null(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    impl_->commit(s, fmt::format("deletion of key '{}'", key));
}

void PrefsStore::delete_all() {
    std::lock_guard lock(impl_->mutex);
    impl_->cache.clear();
    if (impl_->db) impl_->commit(impl_->remove_all.get(), "deletion of all keys");
}

std::vector<PrefEntry> PrefsStore::entries() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<PrefEntry> out;
    out.reserve(impl_->cache.size());
    for (const auto& [key, value] : impl_->cache) out.push_back(PrefEntry{key, type_of(value), value});
    return out;
}

const std::filesystem::path& PrefsStore::file() const { return impl_->file; }

std::size_t PrefsStore::failed_writes() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->failed_writes;
}

void PrefsStore::set_busy_timeout(std::chrono::milliseconds timeout) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->db) sqlite3_busy_timeout(impl_->db, static_cast<int>(timeout.count()));
}

std::filesystem::path default_data_dir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "axestorm";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "axestorm";
    return std::filesystem::temp_directory_path() / "axestorm";
}

}  // namespace platform
