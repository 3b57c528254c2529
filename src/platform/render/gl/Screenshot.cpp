/*
 * Copies the window's back buffer into an RGBA image with its top row first, and writes such an
 * image to a PNG file. The two steps are separate, so an image can be used without being saved.
 */
#include "platform/render/gl/Screenshot.h"

#include <epoxy/gl.h>

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace ember {

RgbaImage Screenshot::Capture(int width, int height) {
    RgbaImage image;
    // A size without pixels gives an empty image, which WritePng then refuses.
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The finished frame is in the back buffer until the swap.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    // GL returns the bottom row first, so rows are copied in reverse: with height 3, output row 0
    // comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;  // the window is opaque
    return image;
}

bool Screenshot::WritePng(const RgbaImage& image, const std::string& path, std::string& error) {
    // The encoder reads width * height * 4 bytes without knowing the buffer's size, so a mismatch
    // is turned away here.
    if (image.Empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        error = "screenshot " + path + ": the image is empty";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        error = "screenshot " + path + ": cannot write the file";
        return false;
    }
    return true;
}

}  // namespace ember
