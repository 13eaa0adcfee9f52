#pragma once
// Our own small icon set: the face images of the add-in's buttons (by face
// id) and of the IDE's standard controls (by control id), drawn, not loaded.
#include <cstdint>

#include <QIcon>

namespace desktop {

// A null icon when the set has no image for either number.
QIcon FaceIcon(int32_t faceId, int32_t controlId);

} // namespace desktop
