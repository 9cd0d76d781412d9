#pragma once

#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace quillmar {

// quillmar-lookup's options as CLI11 takes them.
class CommandLine {
 public:
  // What the arguments come to.
  struct Parsed {
    enum Kind { kLookUp, kAnswered, kUsageError };
    Kind kind;
    std::string text;  // help or the version when answered, else a usage error's reason
    int exitCode = 0;  // when answered
  };

  CommandLine();
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // The arguments after the program name, in UTF-8.
  Parsed parse(std::vector<std::string> args);
  // Once parsed:
  bool hasQuery() const;
  const std::string& query() const { return query_; }
  bool list() const { return list_; }
  bool json() const { return json_; }

 private:
  std::unique_ptr<CLI::App> app_;
  std::string query_;
  bool list_ = false;
  bool json_ = false;
  const CLI::Option* queryGiven_;
};

}  // namespace quillmar
