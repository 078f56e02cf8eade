#pragma once

// A figure of a benchmark against its target: a figure that misses it is said so on its own
// line, and the benchmark fails.
bool atMost(const char* figure, double value, double target, const char* unit);
bool atLeast(const char* figure, double value, double target, const char* unit);
