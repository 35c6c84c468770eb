/*
 * Runs several storage operations as one Together call and checks what is left in the SQLite file
 * afterwards. A failure caught inside the callback undoes its own operation alone, while a
 * TransactionLost that leaves the callback undoes them all. Results are read through a newly
 * opened database.
 */
#include "StorageDatabase.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace async_storage;

namespace {

class StorageDatabaseTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Resets the old database first, so that it is closed before the same file is opened again.
    // The value then comes from the file, and later calls in the test use the new connection.
    std::optional<std::string> StoredAfterReopening(std::string const& key) {
        database.reset();
        database = std::make_unique<StorageDatabase>(file);
        return database->Get({key}).at(0);
    }

    // Members initialise in order of declaration: the path, then the folder made within the
    // initialiser of file, then the database in it. The process id keeps test processes running
    // side by side apart.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("quillet-storage-test-" + std::to_string(getpid()));
    std::filesystem::path file =
        (std::filesystem::create_directories(folder), folder / "store.sqlite");
    std::unique_ptr<StorageDatabase> database = std::make_unique<StorageDatabase>(file);
};

TEST_F(StorageDatabaseTest, OperationsTogetherCommitWhatSucceededAndNothingOfWhatFailed) {
    database->Set({{"profile", "plain text"}, {"json", R"({"a":1})"}});
    std::vector<std::string> failures;
    database->Together([&] {
        database->Set({{"first", "1"}});
        try {
            // Its first pair merges, its second cannot: neither is written.
            database->Merge({{"json", R"({"b":2})"}, {"profile", R"({"c":3})"}});
        } catch (StorageError const& error) {
            failures.push_back(error.message);
        }
        database->Set({{"last", "2"}});
    });
    EXPECT_EQ(failures,
              std::vector<std::string>{"the value stored for 'profile' is no JSON object"});
    EXPECT_EQ(StoredAfterReopening("first"), "1");
    EXPECT_EQ(StoredAfterReopening("last"), "2");
    EXPECT_EQ(StoredAfterReopening("json"), R"({"a":1})");
    EXPECT_EQ(StoredAfterReopening("profile"), "plain text");
}

TEST_F(StorageDatabaseTest, OperationsTogetherAreAllLostWhenTheTransactionIs) {
    EXPECT_THROW(database->Together([&] {
        database->Set({{"first", "1"}});
        throw TransactionLost{{"the disk is full"}};
    }),
                 TransactionLost);
    EXPECT_EQ(StoredAfterReopening("first"), std::nullopt);
    // The store is usable again, each operation on its own.
    database->Set({{"after", "yes"}});
    EXPECT_EQ(StoredAfterReopening("after"), "yes");
}

} // namespace
