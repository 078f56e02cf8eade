#pragma once

#include "host/backend.h"

namespace yulora {

// No window and no sound device: time runs as fast as the host allows and keys come only
// from the key script.
class HeadlessBackend : public Backend {
 public:
  void sync(Machine&) override {}
  void noKey(Machine& machine, std::string_view where) override;
};

}  // namespace yulora
