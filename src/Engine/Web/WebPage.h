#pragma once
// The page's side of the browser backend (page.js, linked as a JavaScript library): the
// canvas, its pictures and texts, sound, links and the hidden text field a phone types into.
// Called on the main thread only.
#include <cstdint>

extern "C" {
// The canvas's size in device pixels.
int pairly_canvas_width();
int pairly_canvas_height();
// Draws a frame: `count` commands of WebCommandInts each (see WebRenderer.cpp).
void pairly_play(const std::int32_t* commands, int count);
// A handle for the picture at resource `path`, fetched when first asked for; 0 when the build
// has no such picture.
int pairly_image(const char* path);
int pairly_image_opaque(int handle);
// A handle for `text` laid out in a box (wrapped, then shrunk until it fits), its size in
// `size[0]`, `size[1]`.
int pairly_text(const char* text, int pixelSize, int bold, int align, int boxWidth, int boxHeight, int* size);
void pairly_forget(int handle);
// Sound: a voice id for `clip` playing from its start.
int pairly_sound_play(const char* clip, float volume, int loop);
void pairly_sound_stop(int voice);
void pairly_sound_volume(int voice, float volume);
int pairly_sound_playing(int voice);
// Opens `url` in a new tab; false when the browser refused.
int pairly_open_url(const char* url);
// The text field being edited: shown over `x, y, w, h` (device pixels) with `text`, or gone.
void pairly_edit_begin(int x, int y, int w, int h, int password, const char* text);
void pairly_edit_end();
// The next step of the loop: after `milliseconds` (0: the next animation frame).
void pairly_schedule(double milliseconds);
// The game asked to end (its update button): a page cannot close itself; it saves the
// device's files and loads itself again, which brings the newest build.
void pairly_quit();
// A frame was drawn (the page's tests count them).
void pairly_drawn();
}
