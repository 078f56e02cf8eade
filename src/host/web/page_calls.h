/*
 * Declares the calls through which the C++ side reaches the page: its clock, sound, pictures and
 * keys, and the reports of a run.
 */
#pragma once

#include <cstdint>

// The page's side of the web backend, in web_backend.js.
extern "C" {
void yulora_web_wait_for_tap();
double yulora_web_clock();
int yulora_web_hidden();
int yulora_web_audio_rate();
double yulora_web_audio_latency();
double yulora_web_audio_moved();
// `firstSample` counts from machine time 0, and `base` is the page time at which sample 0 would
// sound.
void yulora_web_audio_play(const float* samples, int count, double firstSample, double base);
void yulora_web_picture(const std::uint8_t* screen, const std::uint8_t* palette, double at);
// Callers keep reading until this gives 0.
int yulora_web_next_key();
void yulora_web_mark(const char* label, const char* hash);
void yulora_web_sound(double start, int frequency, int ticks);
void yulora_web_waiting(int waiting);
void yulora_web_saved(const char* path);
void yulora_web_card(const std::uint8_t* bytes, int size, const std::uint8_t* paper, int width,
                     int height);
void yulora_web_end(int code, const char* message, const std::uint8_t* screen,
                    const std::uint8_t* palette);
}
