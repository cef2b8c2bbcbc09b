// The persistent preferences store: named int / float / string values shared by every scene,
// kept in a small SQLite database in the player's data folder.
//
// Every set is committed (WAL journal, synchronous=FULL) before it returns, so nothing is lost
// when the game is killed or the machine loses power; the game never flushes. Reads come from an
// in-memory copy loaded at open.
//
// Type rule: a typed getter only reads a key stored with that type; get_int of a float or string
// key (and every other mismatch) returns the default, and has_key still reports the key.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// The database file inside the data folder.
inline constexpr const char* prefs_file_name = "prefs.db";

enum class PrefType { integer, floating, text };

struct PrefEntry {
    std::string key;
    PrefType type;
    std::variant<int, float, std::string> value;
    friend bool operator==(const PrefEntry&, const PrefEntry&) = default;
};

class PrefsStore {
public:
    // Opens (or creates) the database file and its parent folders. A file that is not a database,
    // is damaged, or holds a table of another shape is renamed to "<file>.corrupt-<unix time>"
    // (its -wal/-shm files follow as "<that name>-wal"/"-shm"; nothing is deleted), a warning
    // names both paths, and a fresh store starts. Throws std::runtime_error only when no store can
    // be created at that path at all (folder not writable, database held locked by another
    // process, ...); the caller then falls back to in_memory().
    explicit PrefsStore(std::filesystem::path file);
    // A store that lives only as long as the object (tests, last-resort fallback); file() is empty.
    static PrefsStore in_memory();

    // A moved-from store may only be destroyed or assigned to.
    PrefsStore(PrefsStore&&) noexcept;
    PrefsStore& operator=(PrefsStore&&) noexcept;
    ~PrefsStore();

    bool has_key(std::string_view key) const;
    int get_int(std::string_view key, int default_value = 0) const;
    float get_float(std::string_view key, float default_value = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view default_value = "") const;

    // A set replaces the key's value and type. If the database write fails the error is logged
    // and the new value still reads back for the rest of the run.
    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    void delete_key(std::string_view key);
    void delete_all();

    std::vector<PrefEntry> entries() const;  // sorted by key (byte order)
    const std::filesystem::path& file() const;

    // Database writes that failed since open (each was logged as an error).
    std::size_t failed_writes() const;
    // How long a write waits for another process's lock before giving up (default 2 s).
    void set_busy_timeout(std::chrono::milliseconds timeout);

    struct Impl;

private:
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// $XDG_DATA_HOME/axestorm when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/axestorm.
std::filesystem::path default_data_dir();

}  // namespace platform
