/*
 * Opens preference databases read-only, runs statements on them, and moves a typed value in and
 * out of two neighbouring columns. Errors in prepare and run_single go to open_failed, which sorts
 * damaged content (BadFile) from other trouble (runtime_error); open_read_only instead returns an
 * empty connection and an error text. decode and bind are two halves of one format, a type tag
 * followed by the value, so they must change together.
 */
#include "platform/prefs/prefs_sqlite.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

namespace platform::prefs_sqlite {

bool means_bad_file(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool means_read_only(int rc) { return (rc & 0xff) == SQLITE_READONLY; }

std::string describe(sqlite3* db, int rc) {
    // The connection's message belongs to its most recent call, so nothing else may use the
    // connection before this runs.
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return fmt::format("{} (code {})", msg ? msg : sqlite3_errstr(rc), rc);
}

// Throws on both paths, so callers need no handling after it. A plain SQLITE_ERROR counts as a bad
// file only in a schema step.
void open_failed(sqlite3* db, int rc, std::string_view what, bool schema_step) {
    std::string text = fmt::format("{}: {}", what, describe(db, rc));
    if (means_bad_file(rc) || (schema_step && (rc & 0xff) == SQLITE_ERROR)) throw BadFile(text);
    throw std::runtime_error(text);
}

Statement prepare(sqlite3* db, std::string_view sql, bool schema_step) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK) open_failed(db, rc, sql, schema_step);
    return stmt;
}

std::string run_single(sqlite3* db, std::string_view sql, bool schema_step) {
    Statement stmt = prepare(db, sql, schema_step);
    std::string first;
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        // The text is fetched before its byte count, since fetching may convert the value. NULL
        // leaves the result empty, just as no row does.
        if (auto text = sqlite3_column_text(stmt.get(), 0))
            first.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt.get(), 0));
        while (sqlite3_step(stmt.get()) == SQLITE_ROW) {}
    } else if (rc != SQLITE_DONE) {
        open_failed(db, rc, sql, schema_step);
    }
    return first;
}

int run_plain(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string column_string(sqlite3_stmt* stmt, int col) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)))
                : std::string();
}

// The type tag is in column first and the value in the next one. An unknown tag, or one that
// disagrees with the storage class, gives nullopt rather than a converted value.
std::optional<Value> decode(sqlite3_stmt* stmt, int first) {
    const int type = sqlite3_column_int(stmt, first);
    const int col = first + 1;
    const int storage = sqlite3_column_type(stmt, col);
    switch (type) {
        case stored_int:
            if (storage == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(stmt, col);
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    return Value(static_cast<int>(v));
            }
            break;
        case stored_float:
            // REAL normally; a NaN (which SQLite turns into NULL) is kept as its bit pattern.
            if (storage == SQLITE_FLOAT) return Value(static_cast<float>(sqlite3_column_double(stmt, col)));
            if (storage == SQLITE_INTEGER) {
                // For example, 2143289344 is 0x7fc00000, which becomes a quiet NaN again.
                const sqlite3_int64 bits = sqlite3_column_int64(stmt, col);
                if (bits >= 0 && bits <= std::numeric_limits<std::uint32_t>::max())
                    return Value(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
            }
            break;
        case stored_text:
            if (storage == SQLITE_TEXT) return Value(column_string(stmt, col));
            break;
    }
    return std::nullopt;
}

// Here first is a parameter index, counted from 1, whereas decode takes a column index, counted
// from 0. Text is bound without a copy (SQLITE_STATIC), so the value must stay alive and unchanged
// until the statement has run.
void bind(sqlite3_stmt* stmt, int first, const Value& value) {
    const int col = first + 1;
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(stmt, first, stored_int);
        sqlite3_bind_int(stmt, col, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(stmt, first, stored_float);
        if (std::isnan(*f))
            sqlite3_bind_int64(stmt, col, std::bit_cast<std::uint32_t>(*f));
        else
            sqlite3_bind_double(stmt, col, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(stmt, first, stored_text);
        sqlite3_bind_text64(stmt, col, text.c_str(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
}

namespace {

// "file:" URI for `file`; the characters a URI gives meaning to are percent-encoded.
std::string file_uri(const std::filesystem::path& file, std::string_view query) {
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        // Left bare, a # or ? would end the path early and a % would start an escape; a#b becomes
        // a%23b.
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    uri += '?';
    uri += query;
    return uri;
}

}  // namespace

Connection open_read_only(const std::filesystem::path& file, std::string& error) {
    // The second try tells SQLite that the file cannot change, so it needs neither locks nor a
    // shared-memory file.
    for (std::string_view query : {"mode=ro", "mode=ro&immutable=1"}) {
        sqlite3* raw = nullptr;
        const std::string uri = file_uri(file, query);
        int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        Connection db(raw);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(raw, 1);
            // The first read is where a missing shared-memory file shows up.
            rc = run_plain(raw, "SELECT count(*) FROM sqlite_master");
            if (rc == SQLITE_OK) return db;
        }
        // Taken while the connection is still open. The text stays set even if the second try
        // succeeds, so callers must judge by the returned connection.
        error = describe(raw, rc);
        if (means_bad_file(rc)) break;  // the content, not the folder, is the problem
    }
    return nullptr;
}

}  // namespace platform::prefs_sqlite
