#pragma once
// Our own small icon set, drawn in code: the status icons of the lists, the
// toolbar images, the tab images and the add-in's picture. Every image is a
// filled shape with a dark outline and light marks, so it reads on light and
// dark themes alike.
#include <QIcon>
#include <string_view>

namespace qzforms {

// The icon of an image-list key ("good", "add", ...); a null icon for a key we do not draw.
QIcon IconFor(std::string_view key);

} // namespace qzforms
