/*
 * Converts between sprites and PNG files through stb, whose implementation is compiled privately
 * into this translation unit. Both directions reverse the row order, so a sprite written and read
 * back keeps its orientation. Failures come back as false or null with the error text filled in.
 */
#include "engine/render/PngFile.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

bool WritePng(const std::string& path, const Sprite& image, std::string& error) {
    // The size_t casts keep the product from overflowing int; a short pixel buffer would make the
    // encoder read past its end.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < size_t(image.width) * size_t(image.height) * 4) {
        error = Format("{0}: nothing to write (empty image)", path);
        return false;
    }
    // PNG rows run top-down, ours bottom-up.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        error = Format("{0}: cannot write the PNG file", path);
        return false;
    }
    return true;
}

SpritePtr ReadPng(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand every image to RGBA, whatever channel count the file has.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = Format("{0}: cannot read the PNG file ({1})", path, stbi_failure_reason());
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = path;
    s->width = w;
    s->height = h;
    s->pixels.resize(size_t(w) * size_t(h) * 4);
    // With h = 3, sprite row 0 comes from file row 2, and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(data + size_t(h - 1 - y) * size_t(w) * 4, size_t(w) * 4, s->pixels.data() + size_t(y) * size_t(w) * 4);
    stbi_image_free(data);
    return s;
}

}  // namespace engine
