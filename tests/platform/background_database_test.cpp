#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/background_database.h"

namespace ruvezuv {
namespace {

using namespace std::chrono_literals;

// A slow database that notes the thread each call runs on.
struct Calls {
    std::vector<std::thread::id> threads;
};

class SlowDatabase : public Database {
public:
    explicit SlowDatabase(Calls& calls) : calls_(calls) {}
    std::vector<std::string> tableNames() override {
        note();
        return {"DietInfo"};
    }
    Result<RecordSet> openTable(const std::string& name) override {
        note();
        if (name != "DietInfo")
            return Result<RecordSet>::failure("no table " + name);
        return RecordSet({{DbValue::num(3000)}}, 1);
    }
    Result<RecordSet> selectWhereEquals(const std::string&, const std::string&, double value) override {
        note();
        return RecordSet({{DbValue::num(value)}}, 1);
    }
    Result<std::vector<std::string>> columnNames(const std::string&) override {
        note();
        return std::vector<std::string>{"Energy"};
    }

private:
    void note() {
        calls_.threads.push_back(std::this_thread::get_id());
        std::this_thread::sleep_for(60ms);
    }
    Calls& calls_;
};

class SlowProvider : public DatabaseProvider {
public:
    explicit SlowProvider(Calls& calls) : calls_(calls) {}
    Result<std::unique_ptr<Database>> open(const std::string& path) override {
        calls_.threads.push_back(std::this_thread::get_id());
        if (path == "missing.mdb")
            return Result<std::unique_ptr<Database>>::failure(
                "The database file missing.mdb does not exist.");
        return Result<std::unique_ptr<Database>>(std::make_unique<SlowDatabase>(calls_));
    }

private:
    Calls& calls_;
};

TEST(BackgroundDatabase, EveryCallRunsOffTheCallingThreadWhileTheHooksRunOnIt) {
    Calls calls;
    std::vector<std::string> events;
    int waits = 0;
    ReadingHooks hooks;
    hooks.started = [&](const std::string& path) { events.push_back("start " + path); };
    const std::thread::id caller = std::this_thread::get_id();
    hooks.waiting = [&] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++waits;
    };
    hooks.finished = [&] { events.push_back("end"); };
    BackgroundDatabaseProvider provider(std::make_unique<SlowProvider>(calls), hooks);

    auto db = provider.open("feed.mdb");
    ASSERT_TRUE(db.ok()) << db.error();
    EXPECT_EQ(db.value()->tableNames(), std::vector<std::string>{"DietInfo"});
    auto rs = db.value()->openTable("DietInfo");
    ASSERT_TRUE(rs.ok());
    EXPECT_EQ(rs->field(0).number, 3000);
    EXPECT_EQ(db.value()->selectWhereEquals("DietInfo", "Energy", 2.5)->field(0).number, 2.5);
    EXPECT_EQ(db.value()->columnNames("DietInfo").value(), std::vector<std::string>{"Energy"});
    auto failed = db.value()->openTable("Other");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "no table Other");
    auto missing = provider.open("missing.mdb");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "The database file missing.mdb does not exist.");

    ASSERT_EQ(calls.threads.size(), 7u);
    for (const auto& id : calls.threads)
        EXPECT_NE(id, caller);
    EXPECT_GE(waits, 7);  // each 60 ms call waited in 15 ms steps
    ASSERT_EQ(events.size(), 14u);
    EXPECT_EQ(events.front(), "start feed.mdb");
    EXPECT_EQ(events[1], "end");
    EXPECT_EQ(events[12], "start missing.mdb");
}

}  // namespace
}  // namespace ruvezuv
