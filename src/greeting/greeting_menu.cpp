/*
 * Draws a menu of three choices and carries out the one picked. Choice 1 has the user type a
 * message, saves it and then shows how to make the disk; choice 2 hands the desk on to the card
 * printing. The message belongs to the caller, so what is typed here is still there after the menu
 * returns, when the panel has been cleared again.
 */
#include "greeting/greeting_menu.h"

#include <array>

#include "core/field_input.h"
#include "greeting/holiday_message.h"
#include "greeting/name_file.h"
#include "printing/print_greeting_card.h"

namespace yulora {

namespace {

struct Placed {
  int row, column;
  bool bullet;
  const char* text;
};

void printPlaced(Machine& m, const Placed& p) {
  m.locate(p.row, p.column);
  if (p.bullet) m.print(kBulletPrefix);
  m.print(p.text);
}

// Any other digit is passed over and asked for again at the same spot. Column 23 is the last blank
// of "Option:  ", whose nine characters start at column 15.
int readChoice(Machine& m) {
  for (;;) {
    m.locate(21, 23);
    const int choice = ReadDigit(m);
    if (choice >= 1 && choice <= 3) return choice;
  }
}

}  // namespace

void GreetingMenu(CardDesk& desk, Message& message) {
  Machine& m = desk.machine;
  ClearPanel(m);
  m.printLineAt(9, 9, "1. Create a Greeting Disk");
  m.printLineAt(11, 9, "2. Create a Greeting Card");
  m.printAt(13, 9, "3. Exit");
  m.printLineAt(21, 15, "Option:  ");

  switch (readChoice(m)) {
    case 1:
      CreateGreetingDisk(m, message);
      break;
    case 2:
      PrintGreetingCard(desk);
      break;
    default:
      ClearPanel(m);
      break;
  }
  ClearPanel(m);
}

void CreateGreetingDisk(Machine& m, Message& message) {
  ClearPanel(m);
  static constexpr std::array<Placed, 5> kAsk{{
      {3, 8, false, "CREATE-A-DISK INSTRUCTIONS"},
      {5, 3, true, "Type a holiday message on the"},
      {6, 3, false, "   following lines. Press ENTER "},
      {7, 3, false, "   after each line.  This message "},
      {8, 3, false, "   will appear on the created disk."},
  }};
  for (const Placed& p : kAsk) printPlaced(m, p);
  ReadMessageFields(m, message, 10, 15);

  // Saving comes before the instructions: a failed write leaves by ProgramExit, so they appear
  // only once the message is saved.
  WriteNameFile(m.files(), message);
  m.markFileSaved(m.files().resolve(kNameFile));

  m.fillBox(16, 32, 296, 188, 0);
  static constexpr std::array<Placed, 10> kMake{{
      {6, 3, true, "Next exit this program."},
      {8, 3, true, "Then format a disk."},
      {10, 3, true, "Insert your Yulora Disk in"},
      {11, 3, false, "   drive A and from the A> prompt"},
      {12, 3, false, "   type:    "},
      {15, 3, false, "   CREATE A  (for one drive systems)"},
      {17, 3, false, "           or                  "},
      {19, 3, false, "   CREATE B  (for two drive systems)"},
      {21, 3, true, "Follow screen instructions."},
      {23, 13, false, "Press any key to continue"},
  }};
  for (const Placed& p : kMake) printPlaced(m, p);

  // Keys typed ahead are dropped first, or one of them would dismiss the page unread.
  KeyboardFlush(m);
  m.markScreen("key");
  m.waitKey("the greeting disk instructions");
}

}  // namespace yulora
