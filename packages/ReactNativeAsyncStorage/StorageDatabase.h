#pragma once
// The application's key-value store: one SQLite database in its data folder, a table of
// keys and their texts. Each operation is all or nothing, so a crash mid-write leaves every
// key as it was before or after it, never in between (the database's write-ahead log).
// Used from one thread at a time.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace async_storage {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// What failed, and for which key when it was one key's.
struct StorageError {
    std::string message;
    std::optional<std::string> key = {};
};

// An operation within Together whose failure made the database give up the whole
// transaction (a full disk, a failed read): nothing of it is written.
struct TransactionLost : StorageError {};

class StorageDatabase {
public:
    // Opens (and makes) the database; fails with a StorageError that says why.
    explicit StorageDatabase(std::filesystem::path const& file);
    ~StorageDatabase();
    StorageDatabase(StorageDatabase const&) = delete;
    StorageDatabase& operator=(StorageDatabase const&) = delete;

    // Each key's text, or none for a key not stored.
    std::vector<std::optional<std::string>> Get(std::vector<std::string> const& keys);
    void Set(Pairs const& pairs);
    void Remove(std::vector<std::string> const& keys);
    // Each value is a JSON object merged into the one stored (objects within objects
    // merge; anything else is replaced); a key not stored takes the value as it is. A key
    // whose value or stored text is no JSON object fails, and nothing is changed.
    void Merge(Pairs const& pairs);
    std::vector<std::string> Keys();
    void Clear();

    // Runs `steps` in one transaction, committed when they return and rolled back when they
    // throw. The operations within keep their own all or nothing: one that fails leaves
    // the others' changes to commit, unless it throws TransactionLost.
    void Together(std::function<void()> const& steps);

private:
    void Execute(char const* sql);
    // Runs `steps` in a transaction of their own, or within the one under way as a
    // savepoint; rolled back when they throw.
    template <typename Steps>
    void InTransaction(Steps steps);

    sqlite3* db_ = nullptr;
    bool together_ = false;
};

} // namespace async_storage
