#pragma once
// The add-in's icons (ui/icon_shapes.h) painted with our own small
// antialiasing rasteriser, needing nothing of the system: 4 x 4 samples a
// pixel, shape by shape in painting order.
#include <cstdint>
#include <string_view>
#include <vector>

namespace winforms {

// The image of `key` at `size` pixels square, top row first, premultiplied BGRA; transparent for a key we do
// not draw.
std::vector<uint32_t> IconPixels(std::string_view key, int size);

} // namespace winforms
