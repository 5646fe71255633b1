/*
 * Opens the search tables' SQLite file through a rebuildable connection and runs SQL on it that
 * returns nothing, turning a failure into an exception.
 */
#include "catalogue/search_database.h"

#include <sqlite3.h>

#include <stdexcept>

namespace catalogue {

// Without syncing: losing the file costs a rebuild.
SearchDatabase::SearchDatabase(const std::filesystem::path& path)
    : _database(path, {"The search index", "OFF", nullptr, false}) {}

SearchDatabase::~SearchDatabase() = default;

void SearchDatabase::Execute(const char* sql) const {
    char* message = nullptr;
    if (sqlite3_exec(Handle(), sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied before the free below; without a message the connection's own error text stands
        // in.
        std::string text = message != nullptr ? message : sqlite3_errmsg(Handle());
        sqlite3_free(message);
        throw std::runtime_error("search database: " + text);
    }
}

}  // namespace catalogue
