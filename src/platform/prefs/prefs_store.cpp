// The preferences store. Sections: opening (writable, read-only, damaged files), saving (single
// changes, batches, the whole state after refused writes), stale side files, the public API.
#include "platform/prefs/prefs_store.hpp"

#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include "platform/prefs/prefs_salvage.hpp"
#include "platform/prefs/prefs_sqlite.hpp"
#include "platform/services/log.hpp"

namespace platform {
namespace {

using namespace prefs_sqlite;

constexpr int default_busy_ms = 2000;

// The file opened but refuses writes: reading it read-only is the way to go on.
struct NotWritable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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

// A read-only open of a WAL database leaves its -wal/-shm files created with the database's
// read-only mode; once the database is writable again those files still refuse every write.
// Gives them the database's mode back, or, where that is not ours to change, removes what holds
// no data (the shared-memory index is rebuilt from the journal by the next opener, and nobody can
// have been writing through files nobody can write). Returns whether anything changed.
bool repair_side_files(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    struct stat db_stat {};
    if (::access(file.c_str(), W_OK) != 0 || ::stat(file.c_str(), &db_stat) != 0) return false;
    bool changed = false;
    for (std::string_view side : {"-shm", "-wal"}) {
        const fs::path p = with_suffix(file, side);
        std::error_code ec;
        if (!fs::exists(p, ec) || ::access(p.c_str(), W_OK) == 0) continue;
        if (::chmod(p.c_str(), db_stat.st_mode & 07777) == 0 && ::access(p.c_str(), W_OK) == 0) {
            log::info("prefs: {} was left read-only; gave it the mode of {} again", p.string(), file.string());
            changed = true;
        } else if (side == "-shm" || fs::file_size(p, ec) == 0) {
            if (fs::remove(p, ec)) {
                log::info("prefs: removed stale {}", p.string());
                changed = true;
            }
        } else {
            log::warning("prefs: {} cannot be written and still holds saved changes; it is left as it is",
                         p.string());
        }
    }
    return changed;
}

// One change to save: a key set or deleted, or every key deleted.
struct Change {
    enum Kind { set, remove, remove_all } kind;
    std::string_view key;
    const Value* value = nullptr;

    std::string describe() const {
        switch (kind) {
            case set: return fmt::format("key '{}'", key);
            case remove: return fmt::format("deletion of key '{}'", key);
            case remove_all: return "deletion of all keys";
        }
        return {};
    }
};

}  // namespace

struct PrefsStore::Impl {
    std::filesystem::path file;  // empty for an in-memory store
    sqlite3* db = nullptr;       // null while no writable connection is open
    Statement upsert, remove, remove_all;
    std::map<std::string, Value, std::less<>> cache;
    bool read_only = false;  // the file did not take writes the last time we tried
    bool dirty = false;      // the file lacks changes the cache has: the next save writes them all
    int batch_depth = 0;
    bool in_transaction = false;  // a batch's transaction is open
    std::vector<std::string> batch_changes;  // what the open transaction holds, for the warning
    int busy_ms = default_busy_ms;
    std::size_t failed_writes = 0;
    mutable std::mutex mutex;

    ~Impl() {
        commit_batch();
        close_connection();
    }

    // ---- opening ----------------------------------------------------------------------------------

    void close_connection() {
        upsert.reset();
        remove.reset();
        remove_all.reset();
        if (db) sqlite3_close(db);
        db = nullptr;
        in_transaction = false;
    }

    // Preparing against the table doubles as the check that it has the layout we write.
    void prepare_statements() {
        prepare(db, "SELECT key, type, value FROM prefs");
        upsert = prepare(db, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
        remove = prepare(db, "DELETE FROM prefs WHERE key = ?1");
        remove_all = prepare(db, "DELETE FROM prefs");
    }

    void load_rows(sqlite3* from) {
        Statement select = prepare(from, "SELECT key, type, value FROM prefs");
        int step;
        while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
            if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) continue;
            std::string key = column_string(select.get(), 0);
            if (auto value = decode(select.get(), 1))
                cache.insert_or_assign(std::move(key), std::move(*value));
            else
                log::warning("prefs: ignoring unreadable value of '{}' in {}", key, file.string());
        }
        if (step != SQLITE_DONE) open_failed(from, step, "reading preferences", false);
    }

    // Opens `file` for writing, checks it, creates the table if needed and, with `load`, reads
    // every row into the cache. Throws BadFile for damage, NotWritable when the file reads but
    // refuses writes, runtime_error for anything else.
    void open_connection(bool load) {
        const int rc = sqlite3_open_v2(file.c_str(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
        if (rc != SQLITE_OK) open_failed(db, rc, "open", false);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busy_ms);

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
        // SQLite quietly opens a file it may not write read-only.
        if (sqlite3_db_readonly(db, "main") == 1) throw NotWritable("the file is read-only");

        const std::string mode = run_single(db, "PRAGMA journal_mode=WAL", false);
        if (mode != "wal")
            log::warning("prefs: {} runs in journal mode '{}', not WAL", file.string(), mode);
        run_single(db, "PRAGMA synchronous=FULL", false);
        if (!has_table) {
            run_single(db, "CREATE TABLE IF NOT EXISTS prefs("
                           "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
            prepare_statements();
        }
        if (load) load_rows(db);

        // Taking the write lock is what a read-only shared-memory file refuses. A lock another
        // process holds right now is no reason to give up writing.
        sqlite3_busy_timeout(db, 0);
        const int probe = run_plain(db, "BEGIN IMMEDIATE");
        sqlite3_busy_timeout(db, busy_ms);
        if (probe == SQLITE_OK) run_plain(db, "ROLLBACK");
        else if (means_read_only(probe)) throw NotWritable(describe(db, probe));
        else if ((probe & 0xff) != SQLITE_BUSY) open_failed(db, probe, "taking the write lock", false);
    }

    // open_connection, mending stale side files once if they are what refuses the writes.
    void open_for_writing(bool load) {
        try {
            open_connection(load);
        } catch (const NotWritable&) {
            close_connection();
            if (!repair_side_files(file)) throw;
            if (load) cache.clear();
            open_connection(load);
        }
    }

    // Reads every row without writing anything; the connection is closed again at once.
    void load_read_only() {
        std::string error;
        Connection reader = open_read_only(file, error);
        if (!reader) throw std::runtime_error(error);
        load_rows(reader.get());
    }

    // A later write on a store whose file refused writes: open it again, keeping the cache.
    bool reopen(std::string& reason) {
        close_connection();
        try {
            open_for_writing(false);
            read_only = false;
            return true;
        } catch (const std::exception& e) {
            close_connection();
            reason = e.what();
            return false;
        }
    }

    // ---- saving -----------------------------------------------------------------------------------

    int step_change(const Change& change) {
        sqlite3_stmt* s = nullptr;
        switch (change.kind) {
            case Change::set:
                s = upsert.get();
                sqlite3_bind_text64(s, 1, non_null(change.key), change.key.size(), SQLITE_STATIC, SQLITE_UTF8);
                bind(s, 2, *change.value);
                break;
            case Change::remove:
                s = remove.get();
                sqlite3_bind_text64(s, 1, non_null(change.key), change.key.size(), SQLITE_STATIC, SQLITE_UTF8);
                break;
            case Change::remove_all: s = remove_all.get(); break;
        }
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Replaces the table with the cache: after refused writes the file may lack any of it.
    int write_everything() {
        int rc = step_change(Change{Change::remove_all, {}});
        for (auto it = cache.begin(); rc == SQLITE_OK && it != cache.end(); ++it)
            rc = step_change(Change{Change::set, it->first, &it->second});
        return rc;
    }

    void refuse(const std::string& what, const std::string& reason, int rc) {
        ++failed_writes;
        dirty = true;
        log::warning("prefs: could not save {} to {}: {}; the new value holds for this run and the "
                     "next save tries again",
                     what, file.string(), reason);
        // Only a lock held elsewhere passes by itself; anything else needs the file opened again.
        if (db && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) {
            close_connection();
            read_only = true;
        }
    }

    void rollback() {
        if (db) run_plain(db, "ROLLBACK");
        in_transaction = false;
        batch_changes.clear();
    }

    // Saves one change the cache already holds (or, after refused writes, the whole cache).
    void save(const Change& change) {
        if (file.empty()) return;
        std::string reason;
        if (!db && !reopen(reason)) return refuse(change.describe(), reason, SQLITE_CANTOPEN);

        const bool batched = batch_depth > 0;
        // Outside a batch a single change commits by itself; the whole cache needs a transaction.
        const bool own_transaction = !batched && dirty;
        if ((batched && !in_transaction) || own_transaction) {
            const int rc = run_plain(db, "BEGIN IMMEDIATE");
            if (rc != SQLITE_OK) return refuse(change.describe(), describe(db, rc), rc);
            in_transaction = batched;
        }
        const bool everything = dirty;
        int rc = everything ? write_everything() : step_change(change);
        if (rc == SQLITE_OK && own_transaction) rc = run_plain(db, "COMMIT");
        if (rc != SQLITE_OK) {
            const std::string reason_text = describe(db, rc);
            if (batched || own_transaction) rollback();
            return refuse(change.describe(), reason_text, rc);
        }
        // In a batch the file holds it once the batch commits; a failed commit marks it dirty again.
        dirty = false;
        if (batched) batch_changes.push_back(everything ? "every key" : change.describe());
    }

    void commit_batch() {
        if (!in_transaction) return;
        const int rc = run_plain(db, "COMMIT");
        if (rc == SQLITE_OK) {
            in_transaction = false;
            batch_changes.clear();
            return;
        }
        const std::string reason = describe(db, rc);
        std::string what;
        for (const std::string& c : batch_changes) what += (what.empty() ? "" : ", ") + c;
        rollback();
        refuse(what, reason, rc);
    }

    const Value* find(std::string_view key) const {
        auto it = cache.find(key);
        return it == cache.end() ? nullptr : &it->second;
    }

    void set(std::string_view key, Value value) {
        auto [it, inserted] = cache.insert_or_assign(std::string(key), std::move(value));
        save(Change{Change::set, it->first, &it->second});
    }

    // The shared halves of begin_batch/end_batch and Batch.
    void enter_batch() {
        std::lock_guard lock(mutex);
        ++batch_depth;
    }

    void leave_batch() {
        std::lock_guard lock(mutex);
        if (batch_depth == 0) {
            log::error("prefs: end_batch without begin_batch on {}", file.string());
            return;
        }
        if (--batch_depth == 0) commit_batch();
    }
};

// ---- public API -----------------------------------------------------------------------------------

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
    std::string not_writable;
    try {
        impl_->open_for_writing(true);
        return;
    } catch (const BadFile& bad) {
        impl_->close_connection();
        impl_->cache.clear();
        Salvage salvage = salvage_rows(path);
        const std::filesystem::path aside = move_aside(path);
        try {
            impl_->open_for_writing(true);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(
                fmt::format("cannot create fresh preferences {}: {}", path.string(), e.what()));
        }
        log::warning("prefs: {} is not a usable preferences database ({}); moved it to {} and "
                     "started afresh with the {} keys that could still be read",
                     path.string(), bad.what(), aside.string(), salvage.rows.size());
        if (!salvage.rows.empty()) {
            impl_->cache = std::move(salvage.rows);
            impl_->dirty = true;
            impl_->save(Change{Change::remove_all, {}});
        }
        return;
    } catch (const std::runtime_error& e) {
        not_writable = e.what();
    }

    impl_->close_connection();
    impl_->cache.clear();
    std::error_code ec;
    try {
        if (!std::filesystem::exists(path, ec)) throw std::runtime_error("no file to read");
        impl_->load_read_only();
    } catch (const std::runtime_error&) {
        throw std::runtime_error(fmt::format("cannot open preferences {}: {}", path.string(), not_writable));
    }
    impl_->read_only = true;
    log::warning("prefs: {} cannot be written ({}); its {} stored keys hold for this run, but changes "
                 "will not be saved while it stays that way",
                 path.string(), not_writable, impl_->cache.size());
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
    impl_->set(key, Value(value));
}

void PrefsStore::set_float(std::string_view key, float value) {
    std::lock_guard lock(impl_->mutex);
    impl_->set(key, Value(value));
}

void PrefsStore::set_string(std::string_view key, std::string_view value) {
    std::lock_guard lock(impl_->mutex);
    impl_->set(key, Value(std::string(value)));
}

void PrefsStore::delete_key(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return;
    impl_->cache.erase(it);
    impl_->save(Change{Change::remove, key});
}

void PrefsStore::delete_all() {
    std::lock_guard lock(impl_->mutex);
    impl_->cache.clear();
    impl_->save(Change{Change::remove_all, {}});
}

void PrefsStore::begin_batch() { impl_->enter_batch(); }
void PrefsStore::end_batch() { impl_->leave_batch(); }

PrefsStore::Batch::Batch(PrefsStore& store) : impl_(store.impl_.get()) { impl_->enter_batch(); }
PrefsStore::Batch::~Batch() { impl_->leave_batch(); }

std::vector<PrefEntry> PrefsStore::entries() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<PrefEntry> out;
    out.reserve(impl_->cache.size());
    for (const auto& [key, value] : impl_->cache) out.push_back(PrefEntry{key, type_of(value), value});
    return out;
}

const std::filesystem::path& PrefsStore::file() const { return impl_->file; }

bool PrefsStore::read_only() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->read_only;
}

std::size_t PrefsStore::failed_writes() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->failed_writes;
}

void PrefsStore::set_busy_timeout(std::chrono::milliseconds timeout) {
    std::lock_guard lock(impl_->mutex);
    impl_->busy_ms = static_cast<int>(timeout.count());
    if (impl_->db) sqlite3_busy_timeout(impl_->db, impl_->busy_ms);
}

PrefsStore::Durability PrefsStore::durability() const {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->db) return {};
    try {
        return {run_single(impl_->db, "PRAGMA journal_mode", false),
                std::stoi(run_single(impl_->db, "PRAGMA synchronous", false))};
    } catch (const std::exception&) {
        return {};
    }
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
