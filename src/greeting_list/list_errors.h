#pragma once

#include "system/program_stop.h"

namespace yulora {

// A greeting list, or a folder's manifest, that is not one the run can read.
struct ListError : ProgramStop {
  using ProgramStop::ProgramStop;
};

// The mails of a list's folder: a mails file, an attachment or an address that is not one, or
// a journal of those sent that cannot be read, held or kept.
struct MailError : ProgramStop {
  using ProgramStop::ProgramStop;
};

// The recorders of a list's videos cannot be started or waited for.
struct VideoJobError : ProgramStop {
  using ProgramStop::ProgramStop;
};

}  // namespace yulora
