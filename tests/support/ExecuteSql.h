#pragma once

// SQL run on a database file behind the program's back, as another program or a damaged copy
// would leave it: triggers that refuse a write, tables dropped or renamed.

#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace test_support {

inline void ExecuteSql(const std::string& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
    char* message = nullptr;
    const int result = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &message);
    const std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(connection);
    ASSERT_EQ(result, SQLITE_OK) << text;
}

} // namespace test_support
