#pragma once
// The least each library needs to turn a file in memory into raw RGB rows: the yardstick for
// the image factory's decoders. Each returns false when the library fails.
#include <cstdint>
#include <string>
#include <vector>

bool minimalPng(const std::string& file, std::vector<uint8_t>& rgb);
bool minimalJpeg(const std::string& file, std::vector<uint8_t>& rgb);
// The first frame only, as the general decoder takes it.
bool minimalGif(const std::string& file, std::vector<uint8_t>& rgb);

// A photo-like picture (smooth shading with fine noise) encoded by each library.
std::string encodePng(int width, int height);
std::string encodeJpeg(int width, int height);
