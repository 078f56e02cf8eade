#pragma once

#include <string_view>

#include "machine/screen_memory.h"

namespace yulora {

inline constexpr int kTextColumns = 40;
inline constexpr int kTextRows = 25;

// The 40 x 25 text grid that lies over the graphics screen, with its one cursor.
// Characters are drawn in colour 3 and rewrite their whole cell.
class TextGrid {
 public:
  explicit TextGrid(ScreenMemory& screen) : screen_(screen) {}

  void locate(int row, int column);
  int row() const { return row_; }
  int column() const { return column_; }
  void home() { row_ = column_ = 1; }

  // Prints text at the cursor; returns the number of cells drawn.
  int print(std::string_view text);
  void newLine();

 private:
  void drawCell(unsigned char code);

  ScreenMemory& screen_;
  int row_ = 1;
  int column_ = 1;
};

}  // namespace yulora
