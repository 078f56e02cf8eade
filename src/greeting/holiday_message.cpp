#include "greeting/holiday_message.h"

#include <array>
#include <string>

#include "core/field_input.h"

namespace yulora {

namespace {

constexpr int kLineLength = 10;
const std::string kEmptyField(kLineLength, '_');
const std::string kBlankField(kLineLength, ' ');

}  // namespace

void ReadMessageLines(Machine& m, HolidayLines& lines, int firstRow, int column) {
  for (int row = firstRow; row < firstRow + 3; ++row) {
    m.printAt(row, column, kEmptyField);
  }
  const int centre = column + kLineLength / 2;
  for (int k = 1; k <= 3; ++k) {
    const int row = firstRow + k - 1;
    m.locate(row, column);
    lines[k] = readMessageLine(m);
    m.printLineAt(row, column, kBlankField);
    const std::string& line = lines[k];
    m.printAt(row, centre - static_cast<int>(line.size()) / 2, line);
  }
}

void EnterHolidayMessage(Machine& m, HolidayLines& lines) {
  m.fillBox(169, 101, 270, 182, 0);
  // The background stays colour 0 with the intensity bit, as start-up set it: nothing in
  // this program changes it, so there is nothing to set again.
  static const std::array<const char*, 6> kInstruction{"TYPE A     ", "HOLIDAY    ", "MESSAGE,   ",
                                                       "PRESSING   ", "ENTER AFTER", "EACH LINE  "};
  for (int i = 0; i < 6; ++i) {
    m.printAt(14 + i, 23, kInstruction[i]);
  }
  ReadMessageLines(m, lines, 20, 23);
}

}  // namespace yulora
