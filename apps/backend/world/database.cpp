/*
 * Wraps a SQLite connection and its prepared statements, turning failures of preparing, binding
 * and running into IoError. Database::Prepare hands out one cached Statement per SQL text; With
 * resets and binds it, and Step, Run or FirstInt runs it. Users of the same text share its cursor,
 * so rows must be read out before that text is used again.
 */
#include "backend/world/database.h"

#include <fmt/core.h>
#include <sqlite3.h>

#include "base/errors.h"

namespace karvex::backend {
namespace {

[[noreturn]] void Fail(sqlite3* database, std::string_view what) {
    throw IoError(fmt::format("{}: {}", what, sqlite3_errmsg(database)));
}

void Check(sqlite3* database, int result, std::string_view what) {
    if (result != SQLITE_OK) Fail(database, what);
}

}  // namespace

// Compiles only the first statement of the text; several in one text need Database::Execute.
Statement::Statement(sqlite3* database, std::string_view sql) : _database(database) {
    Check(database,
          sqlite3_prepare_v3(database, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &_statement,
                             nullptr),
          fmt::format("Cannot prepare \"{}\"", sql));
}

Statement::~Statement() {
    sqlite3_finalize(_statement);
}

void Statement::Reset() {
    // The result is ignored because it only repeats the failure of the last run, which Step has
    // already thrown.
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
}

void Statement::Bind(int index, std::int64_t value) {
    Check(_database, sqlite3_bind_int64(_statement, index, value), "Cannot bind a number");
}

void Statement::Bind(int index, double value) {
    Check(_database, sqlite3_bind_double(_statement, index, value), "Cannot bind a number");
}

void Statement::Bind(int index, std::string_view text) {
    // An empty view may have no characters at all, which the library would take for null.
    Check(_database,
          sqlite3_bind_text64(_statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8),
          "Cannot bind a text");
}

void Statement::Bind(int index, std::nullptr_t) {
    Check(_database, sqlite3_bind_null(_statement, index), "Cannot bind null");
}

bool Statement::Step() {
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // Copied before the reset, since later calls on the connection may replace the message.
    const std::string message = sqlite3_errmsg(_database);
    sqlite3_reset(_statement);
    throw IoError(fmt::format("\"{}\" failed: {}", sqlite3_sql(_statement), message));
}

void Statement::Run() {
    while (Step()) {
    }
}

std::optional<std::int64_t> Statement::FirstInt() {
    std::optional<std::int64_t> value;
    // No row and a null first column both give an empty result.
    if (Step() && !IsNull(0)) value = Int(0);
    Finish();
    return value;
}

std::optional<std::string> Statement::FirstText() {
    std::optional<std::string> value;
    if (Step() && !IsNull(0)) value = Text(0);
    Finish();
    return value;
}

void Statement::Finish() {
    sqlite3_reset(_statement);
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(_statement, column);
}

double Statement::Double(int column) const {
    return sqlite3_column_double(_statement, column);
}

std::string Statement::Text(int column) const {
    // The text must be fetched before its length, because fetching may convert the value and
    // change its size.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))) : std::string();
}

Database::Database(const std::filesystem::path& file) {
    const std::string name = file.empty() ? ":memory:" : file.string();
    const int result = sqlite3_open_v2(name.c_str(), &_database,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed.
        const std::string message = _database ? sqlite3_errmsg(_database) : sqlite3_errstr(result);
        sqlite3_close(_database);
        throw IoError(fmt::format("Cannot open {}: {}", name, message));
    }
    sqlite3_busy_timeout(_database, 5000);
    // SQLite sets foreign key checks per connection. The negative cache size counts KiB, so 262144
    // means 256 MiB.
    Execute("PRAGMA foreign_keys = ON; PRAGMA cache_size = -262144; PRAGMA mmap_size = 1073741824");
    if (!file.empty()) Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL");
}

Database::~Database() {
    // Statements go first: sqlite3_close refuses to close a connection that still has any.
    _statements.clear();
    sqlite3_close(_database);
}

Statement& Database::Prepare(std::string_view sql) {
    auto known = _statements.find(sql);
    if (known == _statements.end()) {
        // The unique_ptr keeps each Statement at a fixed address, so references handed out earlier
        // survive later insertions.
        known = _statements.emplace(std::string(sql), std::make_unique<Statement>(_database, sql)).first;
    }
    return *known->second;
}

void Database::Execute(std::string_view sql) {
    char* error = nullptr;
    // Statements of the text that ran before a failing one keep their effect unless a transaction
    // surrounds them.
    if (sqlite3_exec(_database, std::string(sql).c_str(), nullptr, nullptr, &error) == SQLITE_OK) return;
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw IoError(fmt::format("\"{}\" failed: {}", sql, message));
}

std::int64_t Database::LastInsertId() const {
    return sqlite3_last_insert_rowid(_database);
}

int Database::Changes() const {
    return sqlite3_changes(_database);
}

void Database::Begin() {
    // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
    // halfway through the work. A nested Begin fails.
    Prepare("BEGIN IMMEDIATE").With().Run();
}

void Database::Commit() {
    // A half-read query would otherwise keep its read open past the commit.
    FinishStatements();
    Prepare("COMMIT").With().Run();
}

void Database::Rollback() {
    FinishStatements();
    // Some errors make SQLite roll back by itself; a second ROLLBACK would then throw and hide the
    // first error.
    if (InTransaction()) Prepare("ROLLBACK").With().Run();
}

void Database::FinishStatements() {
    for (const auto& [sql, statement] : _statements) statement->Finish();
}

bool Database::InTransaction() const {
    // Autocommit is off exactly while a transaction begun with BEGIN is open.
    return sqlite3_get_autocommit(_database) == 0;
}

}  // namespace karvex::backend
