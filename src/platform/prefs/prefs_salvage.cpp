#include "platform/prefs/prefs_salvage.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/runtime/whole_file.hpp"

namespace platform::prefs_sqlite {
namespace {

// After a stretch that cannot be read, how many rowids are looked up one by one before the rest
// of the table is given up. Our rowids are dense, so a damaged page hides a few dozen at most.
constexpr sqlite3_int64 max_lookups_per_stretch = 100000;

Statement try_prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Statement(raw);
}

std::optional<sqlite3_int64> max_rowid(sqlite3* db) {
    Statement stmt = try_prepare(db, "SELECT max(rowid) FROM prefs");
    if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW || sqlite3_column_type(stmt.get(), 0) != SQLITE_INTEGER)
        return std::nullopt;
    return sqlite3_column_int64(stmt.get(), 0);
}

// Biggest damaged file read into memory when SQLite will not read it in place.
constexpr std::size_t max_copy_bytes = 64 * mebibyte;

unsigned read_be(const std::string& bytes, std::size_t at, std::size_t n) {
    unsigned v = 0;
    for (std::size_t i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// A private in-memory copy of a file SQLite refuses to read at all, most often because it was cut
// short: the missing tail, from the first incomplete page on, is filled with zeros (pages that then
// read as damaged, so only their rows are lost) and the copy is marked as not using a write-ahead
// log.
Connection open_padded_copy(const std::filesystem::path& file) {
    WholeFile read = read_whole_file(file, max_copy_bytes);
    if (!read.ok()) return nullptr;
    std::string bytes = std::move(read.bytes);
    if (bytes.size() < 100 || bytes.compare(0, 16, std::string_view("SQLite format 3\0", 16)) != 0) return nullptr;
    unsigned page_size = read_be(bytes, 16, 2);
    if (page_size == 1) page_size = 65536;
    if (page_size < 512 || (page_size & (page_size - 1)) != 0) return nullptr;
    const std::size_t wanted = std::size_t{page_size} * read_be(bytes, 28, 4);
    if (wanted > bytes.size() && wanted <= max_copy_bytes) {
        // A page cut in two is as good as missing: its rows would read back partly as zeros.
        bytes.resize(bytes.size() / page_size * page_size);
        bytes.resize(wanted, '\0');
    }
    bytes[18] = bytes[19] = 1;  // legacy journal: an in-memory copy has no WAL

    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return nullptr;
    }
    Connection db(raw);
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!buffer) return nullptr;
    std::memcpy(buffer, bytes.data(), bytes.size());
    if (sqlite3_deserialize(raw, "main", buffer, bytes.size(), bytes.size(),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        return nullptr;
    return db;
}

}  // namespace

Salvage salvage_rows(const std::filesystem::path& file) {
    Salvage out;
    std::string error;
    // In place first: that also reads the write-ahead log, which holds the latest saves.
    Connection db = open_read_only(file, error);
    // Columns: key, type, value (and the rowid last for the range scan).
    const char* range_sql = "SELECT key, type, value, rowid FROM prefs WHERE rowid > ?1 ORDER BY rowid";
    Statement range = db ? try_prepare(db.get(), range_sql) : nullptr;
    if (!range) {
        range.reset();
        db = open_padded_copy(file);
        if (db) range = try_prepare(db.get(), range_sql);
    }
    Statement point = range ? try_prepare(db.get(), "SELECT key, type, value FROM prefs WHERE rowid = ?1") : nullptr;
    if (!range || !point) return out;

    auto take = [&](sqlite3_stmt* row) {
        std::optional<Value> value;
        if (sqlite3_column_type(row, 0) == SQLITE_TEXT) value = decode(row, 1);
        if (value) out.rows.insert_or_assign(column_string(row, 0), std::move(*value));
    };

    const std::optional<sqlite3_int64> last_rowid = max_rowid(db.get());
    sqlite3_int64 last = std::numeric_limits<sqlite3_int64>::min();
    while (true) {
        sqlite3_reset(range.get());
        sqlite3_bind_int64(range.get(), 1, last);
        int rc;
        while ((rc = sqlite3_step(range.get())) == SQLITE_ROW) {
            take(range.get());
            last = sqlite3_column_int64(range.get(), 3);
        }
        if (rc == SQLITE_DONE) break;

        // The scan broke after `last`: find the next row that can be read by its rowid.
        if (last == std::numeric_limits<sqlite3_int64>::min()) last = 0;  // our rowids start at 1
        const sqlite3_int64 room = std::numeric_limits<sqlite3_int64>::max() - last;
        sqlite3_int64 end = last + std::min(room, max_lookups_per_stretch);
        if (last_rowid) end = std::min(end, *last_rowid);
        bool found = false;
        for (sqlite3_int64 id = last + 1; id <= end && !found; ++id) {
            sqlite3_reset(point.get());
            sqlite3_bind_int64(point.get(), 1, id);
            if (sqlite3_step(point.get()) == SQLITE_ROW) {
                take(point.get());
                last = id;
                found = true;
            }
            if (id == std::numeric_limits<sqlite3_int64>::max()) break;
        }
        if (!found) break;
    }
    return out;
}

}  // namespace platform::prefs_sqlite
