#pragma once

// Each benchmark prints its figures on standard output.
void benchPacing();
void benchRecording();
void benchWindowShow();
