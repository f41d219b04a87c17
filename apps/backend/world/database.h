#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The library's own handles, kept opaque here so that no route sees the library.
struct sqlite3;
struct sqlite3_stmt;

namespace karvex::backend {

/// One SQL statement, prepared once and run again with other parameters. Values only ever reach it as bound
/// parameters, never as text of the statement.
class Statement {
public:
    Statement(sqlite3* database, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Binds the parameters ?1, ?2 ... in order, after forgetting the earlier run and its parameters.
    template <class... Values>
    Statement& With(const Values&... values) {
        Reset();
        [[maybe_unused]] int index = 0;
        (Bind(++index, values), ...);
        return *this;
    }

    void Bind(int index, std::int64_t value);
    void Bind(int index, int value) { Bind(index, std::int64_t{value}); }
    void Bind(int index, bool value) { Bind(index, std::int64_t{value}); }
    void Bind(int index, double value);
    void Bind(int index, std::string_view text);
    void Bind(int index, const std::string& text) { Bind(index, std::string_view(text)); }
    void Bind(int index, const char* text) { Bind(index, std::string_view(text)); }
    void Bind(int index, std::nullptr_t);
    template <class T>
    void Bind(int index, const std::optional<T>& value) {
        value ? Bind(index, *value) : Bind(index, nullptr);
    }

    /// Moves to the next row: false once there is none. Throws IoError when the statement fails.
    bool Step();
    /// Runs the statement to its end.
    void Run();
    /// The first row's first column, if there is a row.
    std::optional<std::int64_t> FirstInt();
    std::optional<std::string> FirstText();
    /// Ends a run that stopped before its last row, letting go of what it reads.
    void Finish();

    // The columns of the current row, from 0.
    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    double Double(int column) const;
    std::string Text(int column) const;

private:
    void Reset();

    sqlite3* _database;
    sqlite3_stmt* _statement = nullptr;
};

/// A SQLite database file, used from one thread at a time. Its statements are prepared on first use and kept.
class Database {
public:
    /// Opens or creates the file, in write-ahead mode, so that a committed transaction survives the process being
    /// killed. An empty path keeps the database in memory. Throws IoError.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// The statement of that text, ready to bind. The text is always a constant of the code.
    Statement& Prepare(std::string_view sql);
    /// Runs statements without parameters, such as the schema.
    void Execute(std::string_view sql);
    std::int64_t LastInsertId() const;
    /// Rows changed by the last statement.
    int Changes() const;

    void Begin();
    void Commit();
    void Rollback();
    bool InTransaction() const;

private:
    void FinishStatements();

    sqlite3* _database = nullptr;
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> _statements;
};

/// Runs the work inside a transaction: committed when it returns, rolled back when it throws.
template <class Work>
decltype(auto) InTransaction(Database& database, Work&& work) {
    database.Begin();
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            database.Commit();
        } else {
            decltype(auto) result = work();
            database.Commit();
            return result;
        }
    } catch (...) {
        database.Rollback();
        throw;
    }
}

}  // namespace karvex::backend
