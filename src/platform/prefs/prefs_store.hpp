// The persistent preferences store: named int / float / string values shared by every scene,
// kept in a small SQLite database in the player's data folder.
//
// Every set outside a batch is committed (WAL journal, synchronous=FULL) before it returns, so
// nothing is lost when the game is killed or the machine loses power; the game never flushes.
// Inside a batch (one game step) the sets of the step reach the file together in one transaction
// when the outermost batch ends. Reads always come from an in-memory copy loaded at open, which a
// set updates at once.
//
// When the file cannot be written (read-only file or folder, stale side files) the store still
// reads it and keeps every value for the run; each refused write is logged as a warning, and the
// next write tries again and, once the file takes writes, saves the whole in-memory state.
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
    struct Impl;

    // Opens (or creates) the database file and its parent folders.
    // - A file that is not a database, is damaged, or holds a table of another shape is renamed to
    //   "<file>.corrupt-<unix time>" (its -wal/-shm files follow as "<that name>-wal"/"-shm";
    //   nothing is deleted). Every row that can still be read is copied into the fresh store
    //   first; one warning names both paths and how many keys were kept.
    // - A file that can be read but not written opens read-only: its values read back, a warning
    //   says that changes will not be saved, and later writes retry (see above).
    // Throws std::runtime_error only when no store can be read or created at that path at all
    // (folder not writable and no readable file, database held locked by another process, ...);
    // the caller then falls back to in_memory().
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

    // A set replaces the key's value and type. The new value reads back at once for the rest of
    // the run, whether or not the file took it.
    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    void delete_key(std::string_view key);
    void delete_all();

    // One game step: sets inside a batch read back at once as always, but reach the file together
    // in one transaction when the outermost batch ends (a commit the file refuses is a warning,
    // and the next save retries with the whole in-memory state). Batches nest. The first write
    // opens the transaction, so a batch that writes nothing takes no lock. Every begin_batch()
    // needs its end_batch(); Batch pairs them.
    void begin_batch();
    void end_batch();
    class Batch {
    public:
        explicit Batch(PrefsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Impl* impl_;  // survives the store being moved; the store must outlive the batch
    };

    std::vector<PrefEntry> entries() const;  // sorted by key (byte order)
    const std::filesystem::path& file() const;

    // True while the file does not take writes: opened read-only, or a write was refused for a
    // reason other than another process holding the lock. The next write tries the file again.
    bool read_only() const;
    // Database writes refused since open (each was logged as a warning).
    std::size_t failed_writes() const;
    // How long a write waits for another process's lock before giving up (default 2 s).
    void set_busy_timeout(std::chrono::milliseconds timeout);

    // The live connection's journal mode ("wal") and synchronous level (2 = FULL), as SQLite
    // reports them; {"", -1} when no file is open.
    struct Durability {
        std::string journal_mode;
        int synchronous = -1;
    };
    Durability durability() const;

private:
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// $XDG_DATA_HOME/axestorm when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/axestorm.
std::filesystem::path default_data_dir();

}  // namespace platform
