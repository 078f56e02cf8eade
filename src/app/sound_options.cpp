/*
 * Binds both options to the caller's variables, which must outlive parsing. An option not given
 * leaves its variable untouched, so the defaults are the caller's to set.
 */
#include "app/sound_options.h"

#include "app/commands.h"

namespace yulora {

void addSoundOptions(CLI::App& app, double& volume, std::string& speaker) {
  app.add_option("--volume", volume,
                 "loudness from 0 to 1; the default 0.65 is about -16 LUFS, and 1 never clips")
      ->check(numberBetween(0, 1));
  app.add_option("--speaker", speaker,
                 "pc: the tones through a small cone speaker, as the machine gave them "
                 "(default); flat: the bare square waves")
      ->check(CLI::IsMember({"pc", "flat"}));
}

}  // namespace yulora
