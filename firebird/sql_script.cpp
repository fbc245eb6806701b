#include "firebird/sql_script.h"

#include "base/text.h"

namespace paytrans {

namespace {

// The blanks around a statement, line ends included.
constexpr std::string_view kStatementBlanks = " \t\r\n";

void AddStatement(std::string& current, std::vector<std::string>& out) {
  const std::string_view statement = Trim(current, kStatementBlanks);
  if (!statement.empty()) out.emplace_back(statement);
  current.clear();
}

}  // namespace

std::vector<std::string> SplitSqlScript(const std::string& script) {
  std::vector<std::string> statements;
  std::string current;
  const std::size_t size = script.size();
  for (std::size_t i = 0; i < size; ++i) {
    const char c = script[i];
    const char next = i + 1 < size ? script[i + 1] : '\0';
    if (c == '-' && next == '-') {
      i = script.find('\n', i);
      if (i == std::string::npos) break;
      current += '\n';
    } else if (c == '/' && next == '*') {
      const auto close = script.find("*/", i + 2);
      if (close == std::string::npos) break;
      i = close + 1;
      current += ' ';
    } else if (c == '\'' || c == '"') {
      // A doubled quote inside a quoted text is the quote itself, which the
      // plain scan to the next quote handles as two adjacent quoted parts.
      const auto close = script.find(c, i + 1);
      const auto end = close == std::string::npos ? size : close + 1;
      current.append(script, i, end - i);
      i = end - 1;
    } else if (c == ';') {
      AddStatement(current, statements);
    } else {
      current += c;
    }
  }
  AddStatement(current, statements);
  return statements;
}

}  // namespace paytrans
