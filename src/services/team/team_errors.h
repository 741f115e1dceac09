#pragma once
// The failures of the shared register on a database server, each with the
// French sentence ornavel::userMessage() gives for it.

#include <QString>

#include <stdexcept>
#include <string>

// The server cannot be reached (not started, network down, connection
// lost): nothing of the write was held, and nothing falls back to local data.
class TeamServerUnreachableError : public std::runtime_error {
 public:
  explicit TeamServerUnreachableError(const std::string& detail)
      : std::runtime_error("The team server cannot be reached: " + detail) {}
};

// The server refused a statement (rights, constraint, schema): nothing of
// the write was held.
class TeamServerError : public std::runtime_error {
 public:
  TeamServerError(const std::string& detail, QString sqlState)
      : std::runtime_error("The team server refused the operation: " + detail),
        sqlState_(std::move(sqlState)) {}
  // The five characters of the server's error code ("42501": no right).
  const QString& sqlState() const { return sqlState_; }

 private:
  QString sqlState_;
};

// The server's database was made by a newer version of the application.
class TeamSchemaTooNewError : public std::runtime_error {
 public:
  explicit TeamSchemaTooNewError(int version)
      : std::runtime_error("The team database has schema version " + std::to_string(version) +
                           ", newer than this application knows.") {}
};

// Publishing refused: the server's database already holds records.
class TeamDatabaseNotEmptyError : public std::runtime_error {
 public:
  TeamDatabaseNotEmptyError() : std::runtime_error("The team database is not empty.") {}
};
