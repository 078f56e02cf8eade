#pragma once

#include <string_view>

#include "core/show_state.h"

namespace yulora {

// Reads one field at the cursor into s.field.FieldText, taking what s.field.InputMode allows,
// at most s.field.FieldMaxLength characters. Keys typed before the call are lost.
void FieldInput(ShowState& s);

// Discards the keys typed ahead; the screens call it before waiting for a single key.
void KeyboardFlush(ShowState& s);

inline constexpr int kMessageLineLength = 10;

// One line of the holiday message: capitals, space, apostrophe and dash, ten at most.
void MessageLineInput(ShowState& s);

// Whether a field in the given mode takes the character with code k (after capitals).
bool InputModeAccepts(std::string_view mode, int k);

}  // namespace yulora
