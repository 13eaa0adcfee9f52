#pragma once
// The add-in's icons (ui/icon_shapes.h) painted with QPainter, at the sizes
// and pixel ratios the lists, toolbars and tab strips ask for.
#include <QIcon>
#include <string_view>

namespace qzforms {

// The icon of an image-list key ("good", "add", ...); a null icon for a key we do not draw.
QIcon IconFor(std::string_view key);

} // namespace qzforms
