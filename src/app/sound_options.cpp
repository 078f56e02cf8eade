/*
 * Binds --volume and --speaker to variables the caller owns, which have to live until the command
 * line is parsed, so that commands share one wording and one range check.
 */
#include "app/sound_options.h"

#include "app/choice_option.h"
#include "app/commands.h"

namespace yulora {

void addSoundOptions(CLI::App& app, double& volume, SpeakerKind& speaker) {
  app.add_option("--volume", volume,
                 "loudness from 0 to 1; the default 0.65 is about -16 LUFS, and 1 never clips")
      ->check(numberBetween(0, 1));
  addChoiceOption(app, "--speaker", speaker, kSpeakerNames,
                  "pc: the tones through a small cone speaker, as the machine gave them "
                  "(default); flat: the bare square waves");
}

}  // namespace yulora
