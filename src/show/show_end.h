#pragma once

#include "system/program_stop.h"

namespace yulora {

// The user chose to end the show at its title menu.
class ExitChosen : public NormalEnd {};

}  // namespace yulora
