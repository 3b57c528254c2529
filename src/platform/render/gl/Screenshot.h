#pragma once
#include <string>

#include "platform/render/RgbaImage.h"

namespace ember {

// Reads back what the renderer drew and saves it as a PNG.
class Screenshot {
  public:
    // The current framebuffer's colour (call after Renderer::Render, before the buffers are
    // swapped), rows from the top.
    static RgbaImage Capture(int width, int height);
    // False with the reason in `error` (bad image, cannot write the file).
    static bool WritePng(const RgbaImage& image, const std::string& path, std::string& error);
};

}  // namespace ember
