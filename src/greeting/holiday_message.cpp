#include "greeting/holiday_message.h"

#include <array>
#include <string>

#include "core/field_input.h"

namespace yulora {

namespace {

const std::string kEmptyField(Message::kLineLength, '_');
const std::string kBlankField(Message::kLineLength, ' ');

}  // namespace

void ReadMessageFields(Machine& m, Message& message, int firstRow, int column) {
  for (int row = firstRow; row < firstRow + Message::kLines; ++row) {
    m.printAt(row, column, kEmptyField);
  }
  const int centre = column + Message::kLineLength / 2;
  for (int k = 0; k < Message::kLines; ++k) {
    const int row = firstRow + k;
    m.locate(row, column);
    message[k] = FieldInput(m, "A+", Message::kLineLength);
    m.printLineAt(row, column, kBlankField);
    const std::string& line = message[k];
    m.printAt(row, centre - static_cast<int>(line.size()) / 2, line);
  }
}

void EnterHolidayMessage(Machine& m, Message& message) {
  m.fillBox(169, 101, 270, 182, 0);
  // The background stays colour 0 with the intensity bit, as start-up set it: nothing in
  // this program changes it, so there is nothing to set again.
  static const std::array<const char*, 6> kInstruction{"TYPE A     ", "HOLIDAY    ", "MESSAGE,   ",
                                                       "PRESSING   ", "ENTER AFTER", "EACH LINE  "};
  for (int i = 0; i < 6; ++i) {
    m.printAt(14 + i, 23, kInstruction[i]);
  }
  ReadMessageFields(m, message, 20, 23);
}

}  // namespace yulora
