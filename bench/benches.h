#pragma once

// Each benchmark prints its figures on standard output, each beside its target, and returns
// whether every figure met its target.
bool benchPacing();
bool benchRecording();
bool benchWindowShow();
