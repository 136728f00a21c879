// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArgumentScan.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "support/LowerCase.h"

namespace vantel::cli {

namespace {

// PICTURE and OUTPUT.
constexpr int kPositionals = 2;
// A misspelling is at most this many letters away from the option meant.
constexpr std::size_t kMaxTypos = 2;

// Counts the letters to insert, delete or replace to turn a into b, keeping one row of the usual
// table. Before pass i, row[j] is the distance from the first i - 1 letters of a to the first j of
// b; diagonal saves the entry that the previous column overwrote. Two swapped neighbours count as
// 2, as from "fsp" to "fps".
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The long options that a mistyped name may have meant, with their dashes:
// the one it names in other case or with other dashes, else those it
// begins, else the nearest within a few letters.
std::vector<std::string> Meant(const CLI::App& app, const std::string& argument) {
  std::string name = ToLowerAscii(argument.substr(0, argument.find('=')));
  // A name of nothing but dashes is erased whole and so has no suggestions.
  name.erase(0, name.find_first_not_of('-'));
  if (name.empty()) return {};
  std::vector<std::string> longNames;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& longName : option->get_lnames()) longNames.push_back(longName);
  }
  std::vector<std::string> meant;
  // Adds the options that fit and tells whether there are any, so the first rule that finds
  // something ends the search.
  const auto collect = [&](const auto& fits) {
    for (const std::string& longName : longNames) {
      if (fits(longName)) meant.push_back("--" + longName);
    }
    return !meant.empty();
  };
  if (collect([&](const std::string& longName) { return longName == name; })) return meant;
  if (collect([&](const std::string& longName) { return longName.rfind(name, 0) == 0; })) return meant;
  // The limit stays below the name's length, or a short name would match options it shares no
  // letter with: one letter allows 0 typos, two allow 1, three or more allow 2.
  std::size_t nearest = std::min(kMaxTypos, name.size() - 1);
  for (const std::string& longName : longNames) nearest = std::min(nearest, EditDistance(name, longName));
  // An equal name has already returned above, so 0 comes from a one-letter name here.
  if (nearest == 0) return {};
  // Options equally near are all suggested. If none is within the limit, nearest still holds the
  // limit and nothing matches.
  collect([&](const std::string& longName) { return EditDistance(name, longName) == nearest; });
  return meant;
}

std::string UnknownOption(const CLI::App& app, const std::string& argument) {
  const std::vector<std::string> meant = Meant(app, argument);
  std::string text = "unknown option '" + argument + "'";
  if (meant.empty()) return text + " (a PICTURE or OUTPUT whose name begins with '-' goes after --)";
  text += " (did you mean ";
  for (std::size_t i = 0; i < meant.size(); ++i) {
    // Joins three names as "--a, --b or --c".
    if (i > 0) text += i + 1 == meant.size() ? " or " : ", ";
    text += meant[i];
  }
  return text + "?)";
}

}  // namespace

// Walks the arguments in order and returns the text for the first one at fault, or an empty string
// when it finds none.
std::string ArgumentAtFault(const CLI::App& app, const std::vector<std::string>& arguments) {
  int positionals = 0;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!optionsEnd && argument == "--") {
      optionsEnd = true;
      continue;
    }
    // A lone "-" and an empty argument count as positionals, as does everything after "--".
    if (optionsEnd || argument.size() < 2 || argument[0] != '-') {
      if (++positionals > kPositionals) {
        return "unexpected argument '" + argument + "': PICTURE and OUTPUT are already given";
      }
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const CLI::Option* option = app.get_option_no_throw(name);
    if (option == nullptr) return UnknownOption(app, argument);
    const bool takesValue = option->get_expected_max() > 0;
    if (equals == std::string::npos) {
      // The next argument is the value, whatever it looks like.
      if (takesValue) ++i;
      continue;
    }
    const std::string value = argument.substr(equals + 1);
    // Reached with an "=" in the argument, so even an empty value, as in "--name=", is refused for
    // an option that takes none.
    if (!takesValue) return name + " takes no value, not \"" + value + "\"";
    if (value.empty()) return name + "= needs a value";
  }
  return {};
}

}  // namespace vantel::cli
