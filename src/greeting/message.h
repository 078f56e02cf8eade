#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "greeting/greeting_errors.h"

namespace yulora {

// A letter given outside that the PC's character set lacks, taken as the plain letters that
// stand in for it (Ł as L).
struct FoldedLetter {
  std::string letter, as;  // UTF-8
  int line;                // from 1
};

// The holiday message: three lines, each as the typing screens keep it, in the codes of the
// PC's character set (capitals, the accented letters of messageLetters(), blanks, apostrophes
// and dashes, at most kLineLength). A message read back from NAME.DAT holds what the file
// held; only parse and checked check the lines.
class Message {
 public:
  static constexpr int kLines = 3;
  static constexpr int kLineLength = 10;

  Message() = default;
  Message(std::string line1, std::string line2, std::string line3)
      : lines_{std::move(line1), std::move(line2), std::move(line3)} {}

  // The message written as one UTF-8 text, "LINE 1/LINE 2/LINE 3", each line kept as the
  // typing screen keeps it: small letters become capitals, a letter the character set lacks
  // becomes its plain letter (told in folded). Fewer than three lines leave the rest empty.
  // Throws MessageError saying what the typing screen would not take.
  static Message parse(std::string_view text, std::vector<FoldedLetter>* folded = nullptr);
  // This message's lines, given apart in UTF-8 (a greetings list's columns), checked and
  // kept as parse keeps them. Throws as parse does.
  Message checked(std::vector<FoldedLetter>* folded = nullptr) const;

  // The lines from 0.
  std::string& operator[](int k) { return lines_[k]; }
  const std::string& operator[](int k) const { return lines_[k]; }
  auto begin() const { return lines_.begin(); }
  auto end() const { return lines_.end(); }

  // The message as parse takes it, in UTF-8.
  std::string text() const;
  // Line k as the outside reads it, in UTF-8.
  std::string lineText(int k) const;

  bool operator==(const Message&) const = default;

 private:
  std::array<std::string, kLines> lines_;
};

// What a run tells of the letters parse folded: "the message takes Ł as L (line 1): ...", or
// empty when none was.
std::string foldedNote(const std::vector<FoldedLetter>& folded);

}  // namespace yulora
