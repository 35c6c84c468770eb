// "RNCAsyncStorage": @react-native-async-storage/async-storage's native side, over the
// application's key-value store (StorageDatabase.h) in its data folder. Each call runs on
// the module's own thread, one after another in the order the script made them, and
// answers the script's callback with its errors ({message, key}) and its result. A key or a
// value that is not a string is refused, whatever the script sent.
//
// Changes asked one after another, with nothing else asked between them, are written in
// one transaction while the thread is busy with what came before: each keeps its own all
// or nothing, and each is answered once the whole is committed. An app that sets many keys
// without waiting pays for a few commits instead of one a key.

#include "PackageLibrary.h"
#include "SerialWorker.h"
#include "StorageDatabase.h"
#include "platform/log.h"
#include "platform/react/react_module_builder.h"
#include "platform/storage/application_data.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>

using namespace platform;
using namespace platform::react;
using async_storage::Pairs;
using async_storage::StorageDatabase;
using async_storage::StorageError;
using async_storage::TransactionLost;

namespace {

JSValue ErrorsOf(std::optional<StorageError> const& error) {
    if (!error) {
        return nullptr;
    }
    JSValueObject entry{{"message", error->message}};
    if (error->key) {
        entry["key"] = *error->key;
    }
    return JSValueArray{std::move(entry)};
}

// The keys the script gave, or the error for the first that is no string.
std::optional<StorageError> KeysOf(JSValue const& given, std::vector<std::string>& keys) {
    for (auto const& key : given.AsArray()) {
        if (key.Type() != JSValueType::String) {
            return StorageError{"a key must be a string, not " + key.AsString()};
        }
        keys.push_back(key.AsString());
    }
    return std::nullopt;
}

std::optional<StorageError> PairsOf(JSValue const& given, Pairs& pairs) {
    for (auto const& pair : given.AsArray()) {
        auto const& items = pair.AsArray();
        if (items.size() != 2 || items[0].Type() != JSValueType::String) {
            return StorageError{"a key must be a string"};
        }
        if (items[1].Type() != JSValueType::String) {
            return StorageError{"the value for key '" + items[0].AsString() +
                                    "' is not a string: store text (JSON.stringify it)",
                                items[0].AsString()};
        }
        pairs.emplace_back(items[0].AsString(), items[1].AsString());
    }
    return std::nullopt;
}

using Change = std::function<void(StorageDatabase&)>;

// What the worker thread keeps: the database, opened on the first call.
struct Store {
    std::unique_ptr<StorageDatabase> database;
    std::optional<StorageError> failedToOpen;

    // Runs `operation` on the database, or gives the error that stopped it.
    template <typename Operation>
    std::optional<StorageError> With(Operation operation) {
        try {
            if (!database && !failedToOpen) {
                database = std::make_unique<StorageDatabase>(platform::storage::LocalFolder() /
                                                             "async-storage.sqlite");
            }
        } catch (StorageError const& error) {
            failedToOpen = error;
        } catch (std::exception const& error) {
            failedToOpen = StorageError{error.what()};
        }
        if (failedToOpen) {
            return failedToOpen;
        }
        try {
            operation(*database);
            return std::nullopt;
        } catch (StorageError const& error) {
            return error;
        } catch (std::exception const& error) {
            return StorageError{std::string("the store failed: ") + error.what()};
        }
    }

    // Each change's error, all of them written in one transaction.
    std::vector<std::optional<StorageError>> WithAll(std::vector<Change> const& changes) {
        std::vector<std::optional<StorageError>> errors(changes.size());
        auto whole = With([&](StorageDatabase& db) {
            db.Together([&] {
                for (size_t i = 0; i < changes.size(); ++i) {
                    try {
                        changes[i](db);
                    } catch (TransactionLost const&) {
                        throw;
                    } catch (StorageError const& error) {
                        errors[i] = error;
                    }
                }
            });
        });
        if (whole) {
            std::fill(errors.begin(), errors.end(), whole);
        }
        return errors;
    }
};

// Changes that will be written together. The UI thread adds to it until the worker takes
// it; what the worker took is answered through `answers`, which only the UI thread touches.
class ChangeBatch : package::LibraryObject {
public:
    // False, leaving `change` as it was, once the worker has taken the batch.
    bool Add(Change& change) {
        std::lock_guard lock(mutex_);
        if (taken_) {
            return false;
        }
        changes_.push_back(std::move(change));
        return true;
    }
    std::vector<Change> Take() {
        std::lock_guard lock(mutex_);
        taken_ = true;
        return std::move(changes_);
    }

    std::vector<MethodResultCallback> answers;

private:
    std::mutex mutex_;
    std::vector<Change> changes_;
    bool taken_ = false;
};

class AsyncStorage final : public Object, package::LibraryObject {
public:
    void Register(IReactModuleBuilder& builder) {
        Add(builder, u"multiGet", [this](JSValueArray const& a, MethodResultCallback done) {
            std::vector<std::string> keys;
            if (auto error = KeysOf(a.at(0), keys)) {
                return done({ErrorsOf(error), nullptr});
            }
            Queue(
                [store = store_, keys] {
                    std::vector<std::optional<std::string>> values;
                    auto error = store->With([&](StorageDatabase& db) { values = db.Get(keys); });
                    return std::make_pair(error, values);
                },
                [keys, done](auto result) {
                    JSValueArray pairs;
                    for (size_t i = 0; i < result.second.size(); ++i) {
                        pairs.push_back(JSValueArray{
                            keys[i], result.second[i] ? JSValue(*result.second[i]) : JSValue()});
                    }
                    done({ErrorsOf(result.first), std::move(pairs)});
                });
        });
        Add(builder, u"multiSet", [this](JSValueArray const& a, MethodResultCallback done) {
            Pairs pairs;
            if (auto error = PairsOf(a.at(0), pairs)) {
                return done({ErrorsOf(error)});
            }
            Answer(
                [pairs](StorageDatabase& db) {
                    log::Debug("async-storage: setting " + std::to_string(pairs.size()) +
                               " key(s)");
                    db.Set(pairs);
                },
                done);
        });
        Add(builder, u"multiMerge", [this](JSValueArray const& a, MethodResultCallback done) {
            Pairs pairs;
            if (auto error = PairsOf(a.at(0), pairs)) {
                return done({ErrorsOf(error)});
            }
            Answer([pairs](StorageDatabase& db) { db.Merge(pairs); }, done);
        });
        Add(builder, u"multiRemove", [this](JSValueArray const& a, MethodResultCallback done) {
            std::vector<std::string> keys;
            if (auto error = KeysOf(a.at(0), keys)) {
                return done({ErrorsOf(error)});
            }
            Answer([keys](StorageDatabase& db) { db.Remove(keys); }, done);
        });
        Add(builder, u"getAllKeys", [this](JSValueArray const&, MethodResultCallback done) {
            Queue(
                [store = store_] {
                    std::vector<std::string> keys;
                    auto error = store->With([&](StorageDatabase& db) { keys = db.Keys(); });
                    return std::make_pair(error, keys);
                },
                [done](auto result) {
                    JSValueArray keys(result.second.begin(), result.second.end());
                    done({result.first ? ErrorsOf(result.first).AsArray()[0] : JSValue(),
                          std::move(keys)});
                });
        });
        Add(builder, u"clear", [this](JSValueArray const&, MethodResultCallback done) {
            Queue([store = store_] { return store->With([](StorageDatabase& db) { db.Clear(); }); },
                  [done](std::optional<StorageError> error) {
                      done({error ? ErrorsOf(error).AsArray()[0] : JSValue()});
                  });
        });
    }

private:
    // A method whose last argument is the script's callback.
    template <typename Method>
    static void Add(IReactModuleBuilder& builder, char16_t const* name, Method method) {
        builder.AddMethod(
            name, MethodReturnType::Callback,
            [method](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                if (a.empty()) {
                    a.emplace_back();
                }
                method(a, std::move(done));
            });
    }

    // Runs a change on the store and answers with its errors alone, joining the changes
    // asked just before it when the worker has not taken them yet.
    void Answer(Change change, MethodResultCallback done) {
        if (!open_ || !open_->Add(change)) {
            open_ = platform::MakeLiveShared<package::Library, ChangeBatch>();
            open_->Add(change);
            worker_.Run([store = store_, batch = open_] { return store->WithAll(batch->Take()); },
                        [batch = open_](std::vector<std::optional<StorageError>> errors) {
                            for (size_t i = 0; i < errors.size(); ++i) {
                                batch->answers[i]({ErrorsOf(errors[i])});
                            }
                        });
        }
        open_->answers.push_back(std::move(done));
    }

    // Anything else runs in its turn: the changes asked after it wait for it.
    template <typename Work, typename Answer>
    void Queue(Work work, Answer answer) {
        open_.reset();
        worker_.Run(std::move(work), std::move(answer));
    }

    // Declared before the worker, so that it outlives the worker's thread.
    std::shared_ptr<Store> store_ = platform::MakeLiveShared<package::Library, Store>();
    package::SerialWorker worker_;
    // The batch changes join, UI thread only.
    std::shared_ptr<ChangeBatch> open_;
};

} // namespace

void package::RegisterPackage(IReactPackageBuilder& builder) {
    builder.AddModule(u"RNCAsyncStorage", [](IReactModuleBuilder& moduleBuilder) {
        auto module = platform::MakeLiveShared<package::Library, AsyncStorage>();
        module->Register(moduleBuilder);
        return module;
    });
}
