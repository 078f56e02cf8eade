#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace yulora {

// The holiday message: three lines, each as the typing screens keep it (capitals, blanks,
// apostrophes and dashes, at most kLineLength). A message read back from NAME.DAT holds what
// the file held; only parse and checked check the lines.
class Message {
 public:
  static constexpr int kLines = 3;
  static constexpr int kLineLength = 10;

  Message() = default;
  Message(std::string line1, std::string line2, std::string line3)
      : lines_{std::move(line1), std::move(line2), std::move(line3)} {}

  // The message written as one text, "LINE 1/LINE 2/LINE 3", each line kept as the typing
  // screen keeps it: small letters become capitals. Fewer than three lines leave the rest
  // empty. Throws ProgramExit (kExitError) with a message saying what the typing screen
  // would not take.
  static Message parse(std::string_view text);
  // This message's lines checked and kept as parse keeps them, for lines given apart (a
  // greetings list's columns). Throws as parse does.
  Message checked() const;

  // The lines from 0.
  std::string& operator[](int k) { return lines_[k]; }
  const std::string& operator[](int k) const { return lines_[k]; }
  auto begin() const { return lines_.begin(); }
  auto end() const { return lines_.end(); }

  // The message as parse takes it.
  std::string text() const;

  bool operator==(const Message&) const = default;

 private:
  std::array<std::string, kLines> lines_;
};

}  // namespace yulora
