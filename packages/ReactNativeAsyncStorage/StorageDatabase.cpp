/*
 * Keeps string pairs in one SQLite table, reached through short-lived prepared statements. Changes
 * go through InTransaction, which opens a transaction of its own or, inside Together, a savepoint,
 * so that a failed operation can be undone without losing its neighbours. Get and Keys read
 * directly, without that wrapper. SQLite failures surface as StorageError, and TransactionLost
 * tells Together's caller that the surrounding transaction is gone. The connection and the
 * together_ flag are shared by all calls and have no lock, so calls must not overlap.
 */
#include "StorageDatabase.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace async_storage {

namespace {

// A prepared statement, finalised with its scope.
class Statement {
public:
    Statement(sqlite3* db, char const* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
            throw StorageError{std::string("the store cannot be read: ") + sqlite3_errmsg(db)};
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(Statement const&) = delete;
    Statement& operator=(Statement const&) = delete;

    void Bind(int index, std::string const& text) {
        // The explicit length keeps text with embedded zero bytes whole, and SQLITE_TRANSIENT
        // makes SQLite take its own copy, so the caller's string may go away before Step.
        sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    // True while a row is there to read.
    bool Step() {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result != SQLITE_DONE) {
            throw StorageError{std::string("the store failed: ") + sqlite3_errmsg(db_)};
        }
        return false;
    }
    std::string Text(int column) {
        // The text is asked for before its byte count, since fetching it may convert the value and
        // change the size. The result is copied because SQLite's pointer dies at the next step or
        // reset.
        auto const* text = reinterpret_cast<char const*>(sqlite3_column_text(statement_, column));
        return text ? std::string(text, size_t(sqlite3_column_bytes(statement_, column)))
                    : std::string();
    }
    void Reset() {
        // A reset alone keeps the old bindings; clearing them means a forgotten Bind gives NULL
        // rather than the previous key's text.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Merges in place, recursing only where both sides hold an object. With {"a":{"x":1},"b":2} as
// target and {"a":{"y":3},"b":{"z":4}} as source, a becomes {"x":1,"y":3} and b is replaced by
// {"z":4}. A null in the source is stored as null; it does not delete the key.
void MergeInto(nlohmann::json& target, nlohmann::json const& source) {
    for (auto const& [key, value] : source.items()) {
        if (value.is_object() && target.contains(key) && target[key].is_object()) {
            MergeInto(target[key], value);
        } else {
            target[key] = value;
        }
    }
}

} // namespace

StorageDatabase::StorageDatabase(std::filesystem::path const& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it holds the message, so
        // the text is copied before the handle is closed.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError{"the store " + file.string() + " cannot be opened: " + why};
    }
    // Waits up to 5000 ms for another connection's lock before reporting busy; set first, so that
    // the setup statements below wait as well.
    sqlite3_busy_timeout(db_, 5000);
    try {
        // The write-ahead log keeps each transaction whole through a crash; a commit waits
        // for no disk flush of its own, only checkpoints do.
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=NORMAL");
        Execute(
            "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
            "WITHOUT ROWID");
    } catch (...) {
        // A constructor that throws gets no destructor call, so the connection has to be closed
        // here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

StorageDatabase::~StorageDatabase() {
    sqlite3_close(db_);
}

void StorageDatabase::Execute(char const* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StorageError{"the store failed: " + why};
    }
}

template <typename Steps>
void StorageDatabase::InTransaction(Steps steps) {
    // SQLite refuses a BEGIN inside a transaction, so an operation within Together marks its start
    // with a savepoint instead.
    if (together_) {
        Execute("SAVEPOINT operation");
        try {
            steps();
            Execute("RELEASE operation");
        } catch (StorageError const& error) {
            // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then removes
            // it. Their result is ignored so that the first error is the one reported.
            sqlite3_exec(db_, "ROLLBACK TO operation; RELEASE operation", nullptr, nullptr,
                         nullptr);
            // Some failures end the whole transaction, savepoints and all; what would
            // follow must not be written on its own.
            if (sqlite3_get_autocommit(db_) != 0) {
                throw TransactionLost{error};
            }
            throw;
        } catch (...) {
            // Exceptions of other types undo the savepoint too, but WithAll does not catch them
            // per change, so they go on to roll back the whole batch.
            sqlite3_exec(db_, "ROLLBACK TO operation; RELEASE operation", nullptr, nullptr,
                         nullptr);
            throw;
        }
        return;
    }
    // Writing from the start: a read lock later raised to a write lock could fail at once
    // where another process holds the store, rather than wait its turn.
    Execute("BEGIN IMMEDIATE");
    try {
        steps();
        Execute("COMMIT");
    } catch (...) {
        // Needed after a failed COMMIT as well, which can leave the transaction open. If SQLite
        // has already ended it, this fails harmlessly and the original exception still goes out.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void StorageDatabase::Together(std::function<void()> const& steps) {
    InTransaction([&] {
        // Set only once BEGIN has succeeded and cleared on both ways out, before COMMIT or
        // ROLLBACK; left on, it would make the next lone operation open a savepoint with no
        // transaction around it.
        together_ = true;
        try {
            steps();
        } catch (...) {
            together_ = false;
            throw;
        }
        together_ = false;
    });
}

std::vector<std::optional<std::string>> StorageDatabase::Get(std::vector<std::string> const& keys) {
    Statement select(db_, "SELECT value FROM kv WHERE key = ?");
    std::vector<std::optional<std::string>> values;
    values.reserve(keys.size());
    for (auto const& key : keys) {
        select.Bind(1, key);
        // One entry per requested key, in the same order and with duplicates repeated, because
        // multiGet pairs values with keys by index.
        values.push_back(select.Step() ? std::optional(select.Text(0)) : std::nullopt);
        select.Reset();
    }
    return values;
}

void StorageDatabase::Set(Pairs const& pairs) {
    InTransaction([&] {
        // The statement lives inside the lambda, so it is finalised before the COMMIT or RELEASE
        // that follows. When a key occurs twice in the pairs, the last value wins.
        Statement insert(db_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?, ?)");
        for (auto const& [key, value] : pairs) {
            insert.Bind(1, key);
            insert.Bind(2, value);
            insert.Step();
            insert.Reset();
        }
    });
}

void StorageDatabase::Remove(std::vector<std::string> const& keys) {
    InTransaction([&] {
        Statement remove(db_, "DELETE FROM kv WHERE key = ?");
        for (auto const& key : keys) {
            remove.Bind(1, key);
            remove.Step();
            remove.Reset();
        }
    });
}

void StorageDatabase::Merge(Pairs const& pairs) {
    InTransaction([&] {
        Statement select(db_, "SELECT value FROM kv WHERE key = ?");
        Statement insert(db_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?, ?)");
        for (auto const& [key, value] : pairs) {
            // With exceptions turned off, bad JSON comes back as a discarded value, which is
            // turned into an error naming the key.
            const auto given = nlohmann::json::parse(value, nullptr, false);
            if (given.is_discarded() || !given.is_object()) {
                throw StorageError{"the value to merge into '" + key + "' is no JSON object", key};
            }
            select.Bind(1, key);
            // Without a stored row the given text is written exactly as it came, spacing included;
            // only a real merge is serialised again.
            std::string merged = value;
            // The select sees rows written earlier in this same transaction, so a key listed twice
            // merges its second value into the result of the first.
            if (select.Step()) {
                auto stored = nlohmann::json::parse(select.Text(0), nullptr, false);
                if (stored.is_discarded() || !stored.is_object()) {
                    throw StorageError{"the value stored for '" + key + "' is no JSON object", key};
                }
                MergeInto(stored, given);
                merged = stored.dump();
            }
            select.Reset();
            insert.Bind(1, key);
            insert.Bind(2, merged);
            insert.Step();
            insert.Reset();
        }
    });
}

std::vector<std::string> StorageDatabase::Keys() {
    Statement select(db_, "SELECT key FROM kv");
    std::vector<std::string> keys;
    while (select.Step()) {
        keys.push_back(select.Text(0));
    }
    return keys;
}

void StorageDatabase::Clear() {
    InTransaction([&] { Execute("DELETE FROM kv"); });
}

} // namespace async_storage
