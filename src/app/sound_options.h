#pragma once

#include <CLI/CLI.hpp>

#include "host/voice/speaker.h"

namespace yulora {

// --volume and --speaker, the same for the show and for `play`.
void addSoundOptions(CLI::App& app, double& volume, SpeakerKind& speaker);

}  // namespace yulora
