/*
 * Builds each sound as mono float samples from sines and seeded noise. A recipe sizes a silent
 * buffer first, then the Add helpers mix voices into it by addition, so notes may overlap and
 * whatever passes the buffer's end is dropped. The click and the flip compute their samples
 * directly instead. Normalise comes last everywhere, so loudness values within a recipe set only
 * the balance between voices. The theme also runs an echo and folds its ringing tail back onto its
 * start.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace assetgen {
namespace {

constexpr float TwoPi = 2 * std::numbers::pi_v<float>;
constexpr float Rate = SampleRate;

// Note 69 is 440 Hz and 12 steps double the frequency, so 57 gives 220 Hz.
float Note(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

std::size_t Samples(float seconds) { return static_cast<std::size_t>(seconds * Rate); }

// One gain for the whole buffer sets its loudest sample to `peak`, raising quiet sounds as well as
// lowering loud ones. A silent buffer is left as it is, which avoids dividing by zero.
void Normalise(std::vector<float>& sound, float peak) {
  float loudest = 0;
  for (const float s : sound) loudest = std::max(loudest, std::abs(s));
  if (loudest > 0) {
    for (float& s : sound) s *= peak / loudest;
  }
}

// A struck bell or glockenspiel tone: a sine with an inharmonic partial, dying away.
void AddBell(std::vector<float>& out, float start, int midi, float length, float loudness) {
  const float f = Note(midi);
  const std::size_t first = Samples(start);
  for (std::size_t i = 0; i < Samples(length) && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / Rate;
    // The 4 ms ramp starts the tone from zero, since a sudden full-strength start would click.
    const float attack = std::min(1.0f, t / 0.004f);
    // Decay times scale with `length`: at 0.5 s the body falls to 1/e in 0.175 s and the shimmer
    // in 0.06 s, so the metallic edge goes first.
    const float body = std::sin(TwoPi * f * t) * std::exp(-t / (length * 0.35f));
    const float shimmer = 0.35f * std::sin(TwoPi * f * 2.76f * t) * std::exp(-t / (length * 0.12f));
    out[first + i] += loudness * attack * (body + shimmer);
  }
}

// A plucked string: bright at first, mellowing as it fades.
void AddPluck(std::vector<float>& out, float start, int midi, float length, float loudness) {
  const float f = Note(midi);
  const std::size_t first = Samples(start);
  for (std::size_t i = 0; i < Samples(length) && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / Rate;
    const float decay = std::exp(-t / 0.28f);
    // The overtones carry their own faster decay on top of the shared one, leaving nearly a plain
    // sine after the first tenths of a second.
    const float tone = std::sin(TwoPi * f * t) + 0.4f * std::exp(-t / 0.08f) * std::sin(TwoPi * 2 * f * t) +
                       0.15f * std::exp(-t / 0.04f) * std::sin(TwoPi * 3 * f * t);
    out[first + i] += loudness * std::min(1.0f, t / 0.003f) * decay * tone;
  }
}

// The chord holds for `length`, then rings 0.6 s more while fading to about 5%. In the theme this
// overlaps the next bar's swell, so chords cross-fade.
void AddPad(std::vector<float>& out, float start, float length, const std::vector<int>& chord, float loudness) {
  const std::size_t first = Samples(start);
  for (std::size_t i = 0; i < Samples(length + 0.6f) && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / Rate;
    const float swell = std::min(1.0f, t / 0.35f) * (t > length ? std::exp(-(t - length) / 0.2f) : 1.0f);
    float sum = 0;
    for (const int midi : chord) {
      const float f = Note(midi);
      // Each note is two sines tuned 0.3% apart from it on either side. At 440 Hz they beat about
      // 2.6 times a second, which makes the pad shimmer slowly.
      sum += std::sin(TwoPi * f * 0.997f * t) + std::sin(TwoPi * f * 1.003f * t);
    }
    out[first + i] += loudness * swell * sum;
  }
}

void AddBass(std::vector<float>& out, float start, int midi, float length, float loudness) {
  const float f = Note(midi);
  const std::size_t first = Samples(start);
  for (std::size_t i = 0; i < Samples(length) && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / Rate;
    const float envelope = std::min(1.0f, t / 0.01f) * std::exp(-t / 0.45f);
    out[first + i] += loudness * envelope * (std::sin(TwoPi * f * t) + 0.25f * std::sin(TwoPi * 2 * f * t));
  }
}

void AddKick(std::vector<float>& out, float start, float loudness) {
  const std::size_t first = Samples(start);
  float phase = 0;
  for (std::size_t i = 0; i < Samples(0.25f) && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / Rate;
    // The pitch drops from 125 Hz towards 45 Hz. Phase is summed sample by sample because
    // multiplying a changing frequency by t would bend the pitch wrongly.
    phase += TwoPi * (45 + 80 * std::exp(-t / 0.03f)) / Rate;
    out[first + i] += loudness * std::exp(-t / 0.12f) * std::sin(phase);
  }
}

void AddNoiseHit(std::vector<float>& out, float start, float decay, float loudness, std::mt19937& random, bool bright) {
  std::uniform_real_distribution<float> white(-1, 1);
  const std::size_t first = Samples(start);
  float previous = 0;
  // Six decay times bring the noise down to about 0.25%, so the cut at the end is not heard.
  for (std::size_t i = 0; i < Samples(decay * 6) && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / Rate;
    const float n = white(random);
    const float shaped = bright ? n - previous : (n + previous) * 0.5f;  // high-passed or low-passed
    previous = n;
    out[first + i] += loudness * std::exp(-t / decay) * shaped;
  }
}

// A short echo gives the track some room.
void Echo(std::vector<float>& sound, float delay, float feedback) {
  const std::size_t offset = Samples(delay);
  // Working forwards in place lets echoes feed later echoes: with feedback 0.22 they return at
  // 0.22, 0.048, 0.011 and so on.
  for (std::size_t i = offset; i < sound.size(); ++i) sound[i] += sound[i - offset] * feedback;
}

}  // namespace

std::vector<float> SynthClick() {
  std::vector<float> out(Samples(0.07f));
  std::mt19937 random(5);
  std::uniform_real_distribution<float> white(-1, 1);
  float phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / Rate;
    // The tone slides from 1800 Hz towards 900 Hz, with a 2 ms burst of noise as the tick.
    phase += TwoPi * (900 + 900 * std::exp(-t / 0.01f)) / Rate;
    out[i] = std::sin(phase) * std::exp(-t / 0.012f) + 0.25f * white(random) * std::exp(-t / 0.002f);
  }
  Normalise(out, 0.6f);
  return out;
}

std::vector<float> SynthFlip() {
  std::vector<float> out(Samples(0.14f));
  std::mt19937 random(9);
  std::uniform_real_distribution<float> white(-1, 1);
  float low = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / Rate;
    const float sweep = 0.05f + 0.25f * t / 0.14f;  // the swish brightens as the card turns
    // A one-pole low-pass: `low` moves a fraction `sweep` towards each noise value, and a larger
    // fraction, rising from 0.05 to 0.3, lets more treble through.
    low += (white(random) - low) * sweep;
    // Half a sine wave as envelope, so the sound starts and ends at silence.
    out[i] = low * std::sin(std::numbers::pi_v<float> * t / 0.14f);
  }
  Normalise(out, 0.45f);
  return out;
}

std::vector<float> SynthPair() {
  std::vector<float> out(Samples(0.6f));
  AddBell(out, 0, 88, 0.4f, 0.5f);
  // Seven semitones above the first bell, which is still ringing; it ends at 0.59 s, just inside
  // the buffer.
  AddBell(out, 0.09f, 95, 0.5f, 0.5f);
  Normalise(out, 0.55f);
  return out;
}

std::vector<float> SynthMiss() {
  std::vector<float> out(Samples(0.36f));
  AddPluck(out, 0, 57, 0.2f, 0.5f);
  AddPluck(out, 0.11f, 53, 0.25f, 0.5f);
  Normalise(out, 0.3f);
  return out;
}

std::vector<float> SynthWin() {
  std::vector<float> out(Samples(1.4f));
  const int notes[] = {72, 76, 79, 84, 88};
  // The notes climb 0.1 s apart, and the last rings a full second to fill the buffer exactly.
  for (int i = 0; i < 5; ++i) AddBell(out, 0.1f * static_cast<float>(i), notes[i], i == 4 ? 1.0f : 0.5f, 0.5f);
  AddPad(out, 0.4f, 0.5f, {60, 64, 67, 72}, 0.04f);
  Normalise(out, 0.7f);
  return out;
}

std::vector<float> SynthLose() {
  std::vector<float> out(Samples(1.2f));
  const int notes[] = {67, 63, 60, 55};
  // The last pluck starts at 0.54 s and ends at 1.14 s, within the 1.2 s buffer.
  for (int i = 0; i < 4; ++i) AddPluck(out, 0.18f * static_cast<float>(i), notes[i], 0.6f, 0.5f);
  Normalise(out, 0.6f);
  return out;
}

std::vector<float> SynthBlip(const std::string& name) {
  std::vector<float> out(Samples(0.3f));
  // The name's length picks one of seven pitches, 76 to 82: four letters give 80. Names of equal
  // length sound the same.
  const int pitch = 76 + static_cast<int>(name.size() % 7);
  AddBell(out, 0, pitch, 0.28f, 0.5f);
  Normalise(out, 0.5f);
  return out;
}

std::vector<float> SynthTheme() {
  constexpr float Beat = 60.0f / 100.0f;  // 100 beats a minute
  constexpr int Bars = 16;
  const float length = Beat * 4 * Bars;
  const float tail = 2.0f;
  // 16 bars of 2.4 s make 38.4 s, plus 2 s to catch notes and echoes that outlast the last bar.
  std::vector<float> out(Samples(length + tail));
  std::mt19937 random(17);
  // I - vi - IV - V in C major, one chord a bar.
  const std::vector<std::vector<int>> chords{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const int roots[] = {36, 33, 29, 31};
  // A pentatonic tune over the four chords: scale steps per beat, -1 for a rest.
  const int tune[4][8] = {{76, -1, 79, 76, 74, -1, 72, -1}, {72, -1, 76, 74, 72, -1, 69, -1},
                          {69, 72, 74, -1, 72, -1, 69, 67}, {67, -1, 71, 74, 79, -1, 74, -1}};
  for (int bar = 0; bar < Bars; ++bar) {
    const int chord = bar % 4;
    const float start = static_cast<float>(bar) * 4 * Beat;
    AddPad(out, start, 4 * Beat, chords[static_cast<std::size_t>(chord)], 0.018f);
    AddBass(out, start, roots[chord], 1.6f * Beat, 0.22f);
    AddBass(out, start + 2 * Beat, roots[chord], 1.2f * Beat, 0.18f);
    AddBass(out, start + 3.5f * Beat, roots[chord] + 7, 0.5f * Beat, 0.12f);
    for (int eighth = 0; eighth < 8; ++eighth) {
      const auto& tones = chords[static_cast<std::size_t>(chord)];
      // The chord's three notes cycle and the second half of the bar is an octave up; the first
      // bar plays 60, 64, 67, 60, 76, 79, 72, 76.
      const int tone = tones[static_cast<std::size_t>(eighth % 3)] + (eighth >= 4 ? 12 : 0);
      AddPluck(out, start + static_cast<float>(eighth) * Beat / 2, tone, 0.5f, 0.05f);
    }
    // The tune sits out the first four bars and comes in from the fifth.
    if (bar >= 4) {
      for (int step = 0; step < 8; ++step) {
        int midi = tune[chord][step];
        if (midi < 0) continue;
        // Rests are skipped before this, or -1 would become a real note. From bar 12 steps 2 and 6
        // rise a whole tone, so 79 becomes 81.
        if (bar >= 12 && step % 4 == 2) midi += 2;  // a small change the second time round
        AddBell(out, start + static_cast<float>(step) * Beat / 2, midi, 0.9f, 0.07f);
      }
    }
    for (int beat = 0; beat < 4; ++beat) {
      const float at = start + static_cast<float>(beat) * Beat;
      if (beat % 2 == 0) AddKick(out, at, 0.3f);
      // Drums enter in layers: kick from the start, bright off-beat ticks from bar 1, and these
      // duller hits on the second and fourth beats from bar 2.
      if (beat % 2 == 1 && bar >= 2) AddNoiseHit(out, at, 0.06f, 0.08f, random, false);
      if (bar >= 1) AddNoiseHit(out, at + Beat / 2, 0.015f, 0.05f, random, true);
    }
  }
  // The echo must run before the tail is folded back, so that echoes past the end wrap round too.
  Echo(out, Beat * 0.75f, 0.22f);
  // What rings past the end is laid over the start, so the loop joins without a seam.
  const std::size_t loop = Samples(length);
  for (std::size_t i = loop; i < out.size(); ++i) out[i - loop] += out[i];
  out.resize(loop);
  // Folding adds to the opening samples, so the peak is known only now.
  Normalise(out, 0.8f);
  return out;
}

}  // namespace assetgen
