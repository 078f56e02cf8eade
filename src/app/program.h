#pragma once

namespace yulora {

// The command line: the show with its options, or one of the subcommands.
int runProgram(int argc, char** argv);

}  // namespace yulora
