#pragma once
// Writes an RGB picture as a PNG file, compressing row by row: a full-window screenshot needs
// little memory beyond the picture itself.
#include <string>

namespace render {

// `rgb` holds `height` rows of `width` pixels, top row first. False (with the reason in the
// log) when the file cannot be written.
bool WritePngFile(const std::string& path, int width, int height, const unsigned char* rgb);

}  // namespace render
