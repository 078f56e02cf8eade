/*
 * Judges a figure against an inclusive bound, prints a line only on a miss, and hands the verdict
 * back.
 */
#include "targets.h"

#include <cstdio>

namespace {

bool met(bool ok, const char* figure, double value, const char* bound, double target,
         const char* unit) {
  // A NaN figure compares false either way, so it counts as a miss.
  if (!ok)
    std::printf("target missed: %s %.3g %s, target %s %.3g %s\n", figure, value, unit, bound,
                target, unit);
  return ok;
}

}  // namespace

bool atMost(const char* figure, double value, double target, const char* unit) {
  return met(value <= target, figure, value, "<=", target, unit);
}

bool atLeast(const char* figure, double value, double target, const char* unit) {
  return met(value >= target, figure, value, ">=", target, unit);
}
