#pragma once
// The game's sounds, synthesised: short effects (click, card flip, pair, miss, win, lose) and a
// looping music track whose end runs into its start without a seam.
#include <string>
#include <vector>

namespace assetgen {

constexpr int SampleRate = 44100;

std::vector<float> SynthClick();
std::vector<float> SynthFlip();
std::vector<float> SynthPair();
// A wrong pair: two soft low plucks falling, quieter than the pair's bells.
std::vector<float> SynthMiss();
std::vector<float> SynthWin();
std::vector<float> SynthLose();
// A soft blip for an effect no recipe knows.
std::vector<float> SynthBlip(const std::string& name);
std::vector<float> SynthTheme();

}  // namespace assetgen
